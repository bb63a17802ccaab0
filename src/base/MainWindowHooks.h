// The main window's notifications as the logic sends them (the program's own window messages
// 1124..1130 and the idle command refresh). Calls are made on the user-interface thread and are
// handled before they return. kwixel-cli and tests use the do-nothing base.
#pragma once

#include <cstdint>
#include <string>

class IMainWindow {
public:
    virtual ~IMainWindow() = default;
    virtual void ShowStatusText(const std::string& /*text*/) {}          // 1124; empty: default text
    virtual void CorpusSizeChanged() {}                                  // 1125
    virtual void UpdateChildCommands() {}                                // 1126
    virtual void TagSettingsChanged() {}                                 // 1127
    virtual void UrlLoadStarted(const std::string& /*url*/, std::int32_t /*expected*/) {}   // 1128
    virtual void UrlLoadProgress(const std::string& /*url*/, std::int32_t /*received*/) {}  // 1129
    virtual void UrlLoadEnded(const std::string& /*url*/) {}                              // 1130
    virtual void ProcessEvents() {}
    virtual void CloseChildWindows(int /*kind*/) {}
};
