// Readable names for the cases of parameterised tests: a case's PrintTo writes a label, and the
// test runner shows it in the test's name. A label is one line of characters that every test
// listing takes as they are: letters, digits and . : / @ - stay, everything else becomes "_"; an
// empty text is "(empty)".
#pragma once

#include <string>
#include <string_view>

inline std::string CaseLabel(std::string_view text) {
    if (text.empty()) return "(empty)";
    std::string label;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == ':' || c == '/' || c == '@' || c == '-';
        label += plain ? c : '_';
    }
    return label;
}
