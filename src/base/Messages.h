// What the logic asks of a user interface for messages: the five message boxes and the one-line
// input dialog. The desktop program shows real dialogs; kwixel-cli prints to standard error and
// answers questions from its options; tests use recording fakes. User-interface thread only.
#pragma once

#include <string>

#include "base/FontSetting.h"

// What a command whose part of the program is not built yet says, with ShowInfo.
inline constexpr const char* NotAvailableText = "Not available yet";

class IMessages {
public:
    virtual ~IMessages() = default;
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowWarning(const std::string& text) = 0;
    virtual void ShowInfo(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;     // true: Yes
    virtual bool AskOkCancel(const std::string& text) = 0;  // true: OK
    // True when "Ok" was pressed; text receives the edit box's contents in either case.
    virtual bool InputLine(const std::string& title, const std::string& prompt, const TFontSpec& font,
                           std::string& text) = 0;
};

// Says nothing and answers every question with No/Cancel.
class TSilentMessages : public IMessages {
public:
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
    void ShowInfo(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
    bool AskOkCancel(const std::string&) override { return false; }
    bool InputLine(const std::string&, const std::string&, const TFontSpec&, std::string&) override { return false; }
};
