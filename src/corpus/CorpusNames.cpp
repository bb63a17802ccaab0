/*
 * Classifies corpus names and text beginnings, and takes names and "File flags" texts apart by
 * plain string search. The functions work only on their arguments and report what is absent as an
 * empty string or false.
 */
#include "corpus/CorpusNames.h"

#include <cctype>

namespace {

// The prefix must be given in lower case, since only the text's characters are lowered before the
// comparison.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsCountedControl(unsigned char c) {
    return (c >= 1 && c <= 8) || c == 11 || (c >= 14 && c <= 31) || c == 127 || c == 255;
}

}  // namespace

bool IsUrl(const std::string& name) {
    return StartsWithNoCase(name, "http://") || StartsWithNoCase(name, "https://") || StartsWithNoCase(name, "ftp://");
}

bool LooksLikeText(std::string_view head) {
    int controls = 0;
    for (std::size_t i = 0; i < head.size() && i < 256 && head[i] != 0; ++i)
        if (IsCountedControl(static_cast<unsigned char>(head[i]))) ++controls;
    return controls < 5;
}

std::string IndexHeaderName(const std::string& fileName) {
    std::size_t slash = fileName.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = fileName.rfind('.');
    // A dot counts only inside the name itself: "/a.b/idx" has its last dot in the folder, so the
    // whole name is kept and gives "/a.b/idxH.tmp", while "/a.b/idx.tmp" gives the same result by
    // losing its extension.
    std::size_t nameEnd = dot == std::string::npos || dot < nameStart ? fileName.size() : dot;
    return fileName.substr(0, nameEnd) + "H.tmp";
}

std::string ParseFileFlag(char letter, const std::string& flagsText) {
    const char token[3] = {letter, '.', 0};
    std::size_t at = flagsText.find(token);
    if (at == std::string::npos) return "";
    // The value begins after the letter and the dot: in "L.ab12 W.350" the letter L gives "ab12",
    // ended by the space, and W gives "350", ended by the end of the text.
    std::size_t start = at + 2;
    std::size_t end = flagsText.find(' ', start);
    return flagsText.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool IsKeptFileBaseName(const std::string& base) {
    if (base.empty()) return false;
    for (char c : base) {
        auto u = static_cast<unsigned char>(c);
        bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::string RefusedKeptFileText(const std::string& workspaceFile, const std::string& base) {
    return "The workspace " + workspaceFile + " names a kept file that is not valid: " + base +
           ". The text is loaded without it.";
}
