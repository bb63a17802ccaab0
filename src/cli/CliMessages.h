// TCliMessages: the message boxes of the program as kwixel-cli shows them. Errors and warnings
// go to standard error with the program's own texts; information too, so that standard output
// carries only the job's result. Questions are answered without asking: "does not seem to be a
// text file" is answered OK only with --force, every other question No / Cancel, and the
// question with its answer is written to standard error. Counts the errors shown, which make the
// job fail.
#pragma once

#include <cstdio>
#include <string>

#include "base/Messages.h"

// A message text as lines for standard error: its line breaks (CR LF, or a lone CR) become LF.
std::string TerminalLines(const std::string& text);

class TCliMessages : public IMessages {
public:
    explicit TCliMessages(bool force, std::FILE* out = stderr) : force(force), out(out) {}

    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool InputLine(const std::string& title, const std::string& prompt, const TFontSpec& font,
                   std::string& text) override;

    int ErrorCount() const { return errors; }

private:
    void Write(const std::string& text);

    bool force;
    std::FILE* out;
    int errors = 0;
};
