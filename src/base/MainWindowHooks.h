// The main window's notifications as the logic sends them (status text, corpus size, command
// states, tag settings, URL downloads, and the idle command refresh). Calls are made on the
// user-interface thread and are handled before they return. kwixel-cli and tests use the
// do-nothing base.
#pragma once

#include <cstdint>
#include <string>

class IMainWindow {
public:
    virtual ~IMainWindow() = default;
    virtual void ShowStatusText(const std::string& /*text*/) {}  // empty: the default text
    virtual void CorpusSizeChanged() {}
    virtual void UpdateChildCommands() {}
    virtual void TagSettingsChanged() {}
    virtual void UrlLoadStarted(const std::string& /*url*/, std::int32_t /*expected*/) {}
    virtual void UrlLoadProgress(const std::string& /*url*/, std::int32_t /*received*/) {}
    virtual void UrlLoadEnded(const std::string& /*url*/) {}
    virtual void ProcessEvents() {}
    virtual void CloseChildWindows(int /*kind*/) {}
};
