#include "cli/CliMessages.h"

std::string TerminalLines(const std::string& text) {
    // Message texts break lines with CR LF or a lone CR, as a message box shows them; a terminal
    // wants LF, and a lone CR there would overwrite the start of the line.
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            lines += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            lines += '\n';
        }
    }
    return lines;
}

void TCliMessages::Write(const std::string& text) {
    std::fprintf(out, "%s\n", TerminalLines(text).c_str());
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
