/*
 * Changes case and compares text one byte at a time through tables of 256 entries, so a conversion
 * never alters a text's length. The free functions at the end apply the program's own language and
 * settings to its tables.
 */
#include "search/CharTables.h"

#include "app/Program.h"
#include "search/ConcordConfig.h"

class TCollatorCache {};

TCharTables::TCharTables() : collators(std::make_unique<TCollatorCache>()) {
    // Every byte starts out mapped to itself. c is an int because an unsigned char would wrap from
    // 255 to 0 and never end the loop.
    for (int c = 0; c < 256; ++c) {
        TranslateTable[c] = lowerMap[c] = upperMap[c] = static_cast<unsigned char>(c);
    }
}

// Defaulted here, where TCollatorCache is complete, as unique_ptr needs for deleting it.
TCharTables::~TCharTables() = default;

bool TCharTables::RebuildCharTables(std::uint16_t, const ConcordConfig& config) {
    RebuildTranslateTable(config);
    return true;
}

void TCharTables::RebuildTranslateTable(const ConcordConfig&) {}

unsigned char TCharTables::CaseCounterpart(unsigned char c) const {
    if (CharClassTable[c] & cbUpper) return LowerChar(c);
    if (CharClassTable[c] & cbLower) return UpperChar(c);
    // Zero stands for a byte without a counterpart.
    return 0;
}

std::string TCharTables::LowerCaseText(std::string_view text) const {
    std::string result(text);
    LowerCaseInPlace(result);
    return result;
}

void TCharTables::LowerCaseInPlace(std::string& text) const {
    for (char& ch : text) ch = static_cast<char>(LowerChar(static_cast<unsigned char>(ch)));
}

void TCharTables::LowerCaseInPlace(char* text) const {
    // Stops at the first zero byte, whereas the std::string form converts beyond it.
    for (; *text; ++text) *text = static_cast<char>(LowerChar(static_cast<unsigned char>(*text)));
}

int TCharTables::CompareTextLocale(std::string_view a, std::string_view b, bool) const {
    int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

void RebuildCharTables(Program& program) { program.CharTables->RebuildCharTables(program.LanguageId, program.Config); }

void RebuildTranslateTable(Program& program) { program.CharTables->RebuildTranslateTable(program.Config); }
