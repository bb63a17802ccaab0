#include "cli/CliMessages.h"

void TCliMessages::Write(const std::string& text) {
    // Message texts break lines with CR LF, as a message box would show them; a terminal wants LF.
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += text[i];
    }
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
}

void TCliMessages::ShowError(const std::string& text) {
    ++errors;
    Write(text);
}

void TCliMessages::ShowWarning(const std::string& text) { Write(text); }

void TCliMessages::ShowInfo(const std::string& text) { Write(text); }

bool TCliMessages::AskYesNo(const std::string& text) {
    Write(text + " [No]");
    return false;
}

bool TCliMessages::AskOkCancel(const std::string& text) {
    // The only OK/Cancel question of a load is the text-file test; --force opens such files anyway.
    Write(text + (force ? " [OK]" : " [Cancel]"));
    return force;
}

bool TCliMessages::InputLine(const std::string&, const std::string&, const TFontSpec&, std::string&) {
    return false;
}
