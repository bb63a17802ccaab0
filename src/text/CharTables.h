// TCharTables: the language-dependent character tables of the program and the locale operations
// over them. One instance lives in the program state; it answers for one language at a
// time, named by a 16-bit language identifier, whose text is single-byte text in that language's
// ANSI code page. Every answer is computed once per rebuild for the 256 byte values of that code
// page (classification, case mapping) or asked of a collator of the language's locale (comparison).
//
// The tables are rebuilt together by RebuildCharTables; TranslateTable can be rebuilt alone. Between
// rebuilds everything here is read-only, so readers on several threads may share the tables; a
// rebuild itself is a user-interface-thread operation and must not overlap any reader.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/CharTableOptions.h"

// Bits of CharClassTable (character-type-1 classification of a code).
enum TCharClassBits : std::uint8_t {
    cbSpace = 1,
    cbDigit = 2,
    cbUpper = 4,
    cbLower = 8,
    cbXDigit = 16,
    cbControl = 32,
    cbPunct = 64,
    cbBlank = 128,
};

// Bits of WordSyntaxTable (what the regular-expression engine treats as word, space, digit).
enum TWordSyntaxBits : std::uint8_t {
    wsWord = 1,
    wsSpace = 2,
    wsDigit = 4,
};

using TByteTable = std::array<unsigned char, 256>;

class TCollatorCache;

class TCharTables {
public:
    // Tables for English (United States) with the default delimiters and neither case folding nor
    // equal characters, so that the object is usable before the settings are read.
    TCharTables();
    ~TCharTables();
    TCharTables(const TCharTables&) = delete;
    TCharTables& operator=(const TCharTables&) = delete;

    // The language and code page the tables were last built for.
    std::uint16_t LanguageId() const { return languageId; }
    const std::string& CodePage() const { return codePage; }

    // Rebuild all three tables (and the case maps) for a language from the delimiter, case and
    // equal-character options of config. If the language's code page cannot be used, nothing
    // changes and the result is false.
    bool RebuildCharTables(std::uint16_t languageId, const TCharTableOptions& config);
    // Rebuild TranslateTable alone from IgnoreCase, UseSkipEqualChars and EqualCharGroups.
    void RebuildTranslateTable(const TCharTableOptions& config);

    // Per code: cb* bits after the delimiter adjustment (delimiters are exactly cbPunct, other
    // punctuation counts as a letter with cbUpper | cbLower).
    TByteTable CharClassTable{};
    // Per code: ws* bits for the regular-expression engine.
    TByteTable WordSyntaxTable{};
    // Per code: the code it stands for when the regular-expression engine compares characters.
    TByteTable TranslateTable{};

    // The language's lower-case / upper-case form of a code (the code itself when it has none).
    unsigned char LowerChar(unsigned char c) const { return lowerMap[c]; }
    unsigned char UpperChar(unsigned char c) const { return upperMap[c]; }
    // The other-case form of c by CharClassTable: lower form of an upper-case code, upper form of a
    // lower-case one, else 0 (none).
    unsigned char CaseCounterpart(unsigned char c) const;

    // text lower-cased code by code; the result has the same length.
    std::string LowerCaseText(std::string_view text) const;
    // The same, in place (any length).
    void LowerCaseInPlace(std::string& text) const;
    void LowerCaseInPlace(char* text) const;  // a zero-terminated text

    // The language's own letter tests on the unadjusted classification (delimiter settings do not
    // change them): an alphabetic character, an upper-case letter.
    bool IsCharAlpha(unsigned char c) const { return (systemFlags[c] & sfAlpha) != 0; }
    bool IsCharUpper(unsigned char c) const { return (systemFlags[c] & cbUpper) != 0; }

    // Collation order of two texts in the language's locale: -1, 0 or 1. With ignoreCase, letters
    // that differ only in case compare equal; accents still count. A text ends at its first NUL
    // byte, as a zero-terminated text would.
    int CompareTextLocale(std::string_view a, std::string_view b, bool ignoreCase) const;
    // A byte string whose order (compared byte by byte from the start, as unsigned bytes) is the
    // order CompareTextLocale gives the texts, equal keys for texts it finds equal. For sorting many
    // texts: a key is worked out once per text, then compared cheaply.
    std::string CollationKey(std::string_view text, bool ignoreCase) const;

private:
    static constexpr std::uint16_t sfAlpha = 0x100;  // alphabetic, beside the cb* bits

    std::uint16_t languageId = 0;
    std::string codePage;
    std::array<std::uint16_t, 256> systemFlags{};  // unadjusted classification, cb* bits + sfAlpha
    TByteTable lowerMap{};
    TByteTable upperMap{};
    std::unique_ptr<TCollatorCache> collators;
};
