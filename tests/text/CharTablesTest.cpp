// The character tables over real code pages: classification, case mapping, the delimiter
// adjustment, the translation table and the locale comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

// Reduces a number to -1, 0 or 1. The standard fixes only the sign of what std::string::compare
// returns, so its raw value cannot be compared with another result.
int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1
                                                        : 0; }

// Lets the fixture set up its config where the member is declared, without a SetUp method.
ConcordConfig DefaultOptions() {
    ConcordConfig config;
    config.SetDefaults();
    return config;
}

// Tables for a language with the default options except the case and equal-character ones.
class CharTablesTest : public ::testing::Test {
protected:
    // Sets IgnoreCase on every call, so a value a test put there earlier is lost unless it is
    // passed as the argument. Other options must be changed before the call, since the tables are
    // worked out from them here. A failed assertion leaves only this helper, and the calling test
    // goes on.
    void Build(std::uint16_t languageId, bool ignoreCase = false) {
        config.IgnoreCase = ignoreCase;
        ASSERT_TRUE(tables.RebuildCharTables(languageId, config));
    }

    ConcordConfig config = DefaultOptions();
    TCharTables tables;
};

struct TLetterCase {
    const char* Language;
    std::uint16_t Id;
    unsigned char Code;
    unsigned char ClassBit;     // cbUpper or cbLower
    unsigned char Counterpart;  // the other case
};

// The case by its name, for the test names and failure messages.
void PrintTo(const TLetterCase& c, std::ostream* out) { *out << c.Language; }

// Joins the shared fixture with a parameter, so each letter below runs as a separate test with its
// own tables.
class LetterCaseTest : public CharTablesTest, public ::testing::WithParamInterface<TLetterCase> {};

TEST_P(LetterCaseTest, LetterHasItsCaseAndCounterpart) {
    const TLetterCase& item = GetParam();
    Build(item.Id);
    const unsigned char code = item.Code;
    // The mask keeps just the two case bits, and comparing for equality demands exactly one of
    // them. Punctuation that is no delimiter carries both and would fail here.
    EXPECT_EQ(tables.CharClassTable[code] & (cbUpper | cbLower), item.ClassBit);
    EXPECT_EQ(tables.CaseCounterpart(code), item.Counterpart);
    // The mapping has to work in both directions, so a one-way entry in the tables is caught as
    // well.
    EXPECT_EQ(tables.CaseCounterpart(item.Counterpart), code);
    if (item.ClassBit == cbUpper) {
        EXPECT_EQ(tables.LowerChar(code), item.Counterpart);
        EXPECT_EQ(tables.UpperChar(code), code);
        EXPECT_TRUE(tables.IsCharUpper(code));
    } else {
        EXPECT_EQ(tables.UpperChar(code), item.Counterpart);
        EXPECT_EQ(tables.LowerChar(code), code);
        EXPECT_FALSE(tables.IsCharUpper(code));
    }
    EXPECT_TRUE(tables.IsCharAlpha(code));
    EXPECT_TRUE(tables.WordSyntaxTable[code] & wsWord);
}

// The language id decides which code page the codes belong to: 0xD0 is one letter for Estonian and
// another for Turkish. The last argument names the tests; the framework accepts only letters,
// digits and underscores there and wants each name once, so the Language texts must keep to that.
INSTANTIATE_TEST_SUITE_P(CodePages, LetterCaseTest,
                         ::testing::Values(
                             TLetterCase{"RussianA", 0x0419, 0xC0, cbUpper, 0xE0},           // А / а in windows-1251
                             TLetterCase{"RussianYo", 0x0419, 0xB8, cbLower, 0xA8},          // ё / Ё
                             TLetterCase{"GreekAlpha", 0x0408, 0xC1, cbUpper, 0xE1},         // Α / α in windows-1253
                             TLetterCase{"CzechSCaron", 0x0405, 0x8A, cbUpper, 0x9A},        // Š / š in windows-1250
                             TLetterCase{"EnglishEAcute", 0x0409, 0xE9, cbLower, 0xC9},      // é / É in windows-1252
                             TLetterCase{"EnglishYDiaeresis", 0x0409, 0xFF, cbLower, 0x9F},  // ÿ / Ÿ
                             TLetterCase{"EstonianSCaron", 0x0425, 0xD0, cbUpper, 0xF0},     // Š / š in windows-1257
                             TLetterCase{"TurkishGBreve", 0x041F, 0xD0, cbUpper, 0xF0}),     // Ğ / ğ in windows-1254
                         [](const auto& info) { return std::string(info.param.Language); });

TEST_F(CharTablesTest, CodeWithoutCaseMapsToItself) {
    Build(0x0409);
    // ß has no single-byte upper case; the multiplication sign is no letter.
    EXPECT_EQ(tables.UpperChar(0xDF), 0xDF);
    EXPECT_EQ(tables.CharClassTable[0xDF] & (cbUpper | cbLower), cbLower);
    // The multiplication sign lies among the capital letters of windows-1252, whose small forms
    // are 0x20 higher. Adding that offset blindly would turn 0xD7 into 0xF7, the division sign.
    EXPECT_EQ(tables.LowerChar(0xD7), 0xD7);
    EXPECT_FALSE(tables.IsCharAlpha(0xD7));
    EXPECT_FALSE(tables.IsCharAlpha('1'));
}

TEST_F(CharTablesTest, ClassBitsOfAsciiCodes) {
    Build(0x0409);
    EXPECT_EQ(tables.CharClassTable[' '], cbSpace | cbBlank);
    // Tab and newline are both space and control characters, but only tab counts as blank.
    EXPECT_EQ(tables.CharClassTable['\t'], cbSpace | cbBlank | cbControl);
    EXPECT_EQ(tables.CharClassTable['\n'], cbSpace | cbControl);
    EXPECT_EQ(tables.CharClassTable['7'], cbDigit | cbXDigit);
    // The first six letters are hexadecimal digits as well, so "b" has a second bit and "Q" has
    // not.
    EXPECT_EQ(tables.CharClassTable['b'], cbLower | cbXDigit);
    EXPECT_EQ(tables.CharClassTable['Q'], cbUpper);
    EXPECT_EQ(tables.CharClassTable[0x01], cbControl);
    EXPECT_EQ(tables.CharClassTable['.'], cbPunct);  // a default delimiter
    // A digit is part of a word and has its own bit besides, while a delimiter such as the full
    // stop has no syntax bits at all.
    EXPECT_EQ(tables.WordSyntaxTable['7'], wsWord | wsDigit);
    EXPECT_EQ(tables.WordSyntaxTable[' '], wsSpace);
    EXPECT_EQ(tables.WordSyntaxTable['_'], wsWord);
    EXPECT_EQ(tables.WordSyntaxTable['.'], 0);
}

TEST_F(CharTablesTest, PunctuationIsALetterUntilItIsADelimiter) {
    // The test rests on the hyphen not being a default delimiter. If that changes, it stops here
    // with a clear cause.
    ASSERT_EQ(config.NonWordChars.find('-'), std::string::npos);
    Build(0x0409);
    // Both case bits together mark a character that belongs to words without being a letter.
    EXPECT_EQ(tables.CharClassTable['-'], cbUpper | cbLower);
    EXPECT_TRUE(tables.WordSyntaxTable['-'] & wsWord);
    EXPECT_FALSE(tables.IsCharAlpha('-'));  // the letter tests do not follow the delimiters

    config.NonWordChars += '-';
    // The tables keep the state of the last build, so a change to NonWordChars has no effect until
    // they are built again.
    Build(0x0409);
    EXPECT_EQ(tables.CharClassTable['-'], cbPunct);
    EXPECT_FALSE(tables.WordSyntaxTable['-'] & wsWord);
}

TEST_F(CharTablesTest, ADeclaredDelimiterLosesEveryOtherBit) {
    config.NonWordChars = "a5";
    Build(0x0409);
    // Without the declaration "a" would be a small letter and a hexadecimal digit, and "5" a digit
    // of both kinds. Only the punctuation bit is left of these.
    EXPECT_EQ(tables.CharClassTable['a'], cbPunct);
    EXPECT_EQ(tables.CharClassTable['5'], cbPunct);
    EXPECT_EQ(tables.WordSyntaxTable['a'], 0);
    // Assigning NonWordChars replaced the default list, so the full stop is now treated like other
    // undeclared punctuation.
    EXPECT_EQ(tables.CharClassTable['.'], cbUpper | cbLower);  // no longer declared
}

TEST_F(CharTablesTest, TranslateTableIsIdentityWithoutCaseFoldingOrEqualChars) {
    ConcordConfig startValues;  // the record as created, before the settings are read
    startValues.NonWordChars = DefaultNonWordChars;
    // Calls the tables directly because Build would use the fixture's config in place of
    // startValues.
    ASSERT_TRUE(tables.RebuildCharTables(0x0409, startValues));
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int c = 0; c < 256; ++c) EXPECT_EQ(tables.TranslateTable[c], c) << c;

    // The table has to be an identity even before the first build, so that text looked up in it
    // comes out unchanged.
    TCharTables fresh;  // what Program starts with
    for (int c = 0; c < 256; ++c) EXPECT_EQ(fresh.TranslateTable[c], c) << c;
}

TEST_F(CharTablesTest, IgnoreCaseFoldsUpperCaseOnly) {
    Build(0x0419, true);
    // Both cases end at the small letter: 0xC0 is moved to 0xE0, and 0xE0 stays where it is.
    EXPECT_EQ(tables.TranslateTable[0xC0], 0xE0);
    EXPECT_EQ(tables.TranslateTable[0xE0], 0xE0);
    EXPECT_EQ(tables.TranslateTable['A'], 'a');
    EXPECT_EQ(tables.TranslateTable['-'], '-');  // "letter" by adjustment, but no other case
}

TEST_F(CharTablesTest, EqualCharGroupFoldsAllFourCodes) {
    config.IgnoreCase = true;
    config.UseSkipEqualChars = true;
    config.EqualChars = "A=\xC1";  // A=Á in windows-1252
    ASSERT_TRUE(config.ParseEqualChars());
    // The second argument is needed although IgnoreCase was set above, because Build would
    // otherwise reset it to false.
    Build(0x0409, true);
    // The group names only the capitals 0x41 and 0xC1. Case folding brings in their small forms
    // 0x61 and 0xE1, and all four share one target.
    for (int code : {0x41, 0x61, 0xC1, 0xE1}) EXPECT_EQ(tables.TranslateTable[code], 'a') << code;
    EXPECT_EQ(tables.TranslateTable['B'], 'b');

    config.IgnoreCase = false;  // without case folding only the members join
    // Rebuilds only the translation table. Language, classes and case mapping do not depend on
    // these options and stay as Build left them.
    tables.RebuildTranslateTable(config);
    EXPECT_EQ(tables.TranslateTable['A'], 'A');
    // A group maps to its member with the lowest code, here 0x41. The small letters are not
    // members, so without folding they keep their own codes.
    EXPECT_EQ(tables.TranslateTable[0xC1], 'A');
    EXPECT_EQ(tables.TranslateTable['a'], 'a');
    EXPECT_EQ(tables.TranslateTable[0xE1], 0xE1);
}

TEST_F(CharTablesTest, LaterEqualCharGroupWins) {
    config.UseSkipEqualChars = true;
    TCharSet first, second, empty;
    first.set('x');
    first.set('y');
    second.set('y');
    second.set('z');
    // Sets the parsed groups directly, without EqualChars, which also allows an empty group that
    // ParseEqualChars would not produce.
    config.EqualCharGroups = {first, empty, second};
    Build(0x0409);
    EXPECT_EQ(tables.TranslateTable['x'], 'x');
    // The first group sends y to x, then the second sends both y and z to y. Overlapping groups
    // therefore do not merge: x ends up apart from y and z.
    EXPECT_EQ(tables.TranslateTable['y'], 'y');
    EXPECT_EQ(tables.TranslateTable['z'], 'y');
    // An empty group has no lowest member, and a search for one must not end in a write to some
    // entry of the table.
    EXPECT_EQ(tables.TranslateTable[0], 0);  // the empty group maps nothing
}

TEST_F(CharTablesTest, LowerCaseTextKeepsLength) {
    Build(0x0419);
    // Each byte is replaced by exactly one byte. Only the first Cyrillic letter is a capital, 0xCC
    // to 0xEC; small letters, the blank, the hyphen and the digit pass through.
    EXPECT_EQ(tables.LowerCaseText("\xCC\xEE\xF1\xEA\xE2\xE0 ABC-1"), "\xEC\xEE\xF1\xEA\xE2\xE0 abc-1");
    // The length is given because the constructor would otherwise stop at the NUL. Lower-casing
    // has to go by the length of the string and carry on past it.
    std::string withNul("A\0B", 3);
    EXPECT_EQ(tables.LowerCaseText(withNul), std::string("a\0b", 3));
    std::string longText(20000, 'Q');  // longer than any work buffer
    tables.LowerCaseInPlace(longText);
    EXPECT_EQ(longText, std::string(20000, 'q'));
}

TEST_F(CharTablesTest, UnknownLanguageLeavesTablesUnchanged) {
    Build(0x0419);
    // Takes a copy, since a reference to the table would follow any change and the comparison
    // below would prove nothing.
    TByteTable classes = tables.CharClassTable;
    // A refused language returns false before anything is altered, so the id, the classes and the
    // case mapping all still belong to the Russian tables.
    EXPECT_FALSE(tables.RebuildCharTables(0x0411, config));
    EXPECT_EQ(tables.LanguageId(), 0x0419);
    EXPECT_EQ(tables.CharClassTable, classes);
    EXPECT_EQ(tables.LowerChar(0xC0), 0xE0);
}

struct TComparison {
    const char* Name;
    std::uint16_t Id;
    const char* A;
    const char* B;
    bool IgnoreCase;
    // The result for A against B: -1 when A sorts first, 0 when they are equal, 1 when B sorts
    // first.
    int Expected;
};

// The case by its name, for the test names and failure messages.
void PrintTo(const TComparison& c, std::ostream* out) { *out << c.Name; }

class CompareTextLocaleTest : public CharTablesTest, public ::testing::WithParamInterface<TComparison> {};

TEST_P(CompareTextLocaleTest, Compares) {
    const TComparison& item = GetParam();
    Build(item.Id);
    EXPECT_EQ(tables.CompareTextLocale(item.A, item.B, item.IgnoreCase), item.Expected);
    // Swapping the texts must exactly negate the answer. A sort relies on this, as it may ask for
    // a pair in either order.
    EXPECT_EQ(tables.CompareTextLocale(item.B, item.A, item.IgnoreCase), -item.Expected);
    // The collation keys of the two texts, compared as bytes, give the same answer.
    EXPECT_EQ(Sign(tables.CollationKey(item.A, item.IgnoreCase).compare(tables.CollationKey(item.B, item.IgnoreCase))),
              item.Expected);
}

// Several rows contradict plain byte order. "Banana" starts with 0x42 and "apple" with 0x61, yet
// apple comes first, and an accented e (0xE9) sorts before f (0x66). The two Spanish ids give
// opposite answers for the same words: the traditional order treats ll as a letter of its own
// after l, so llama follows luz, while the modern order compares the second letters, l before u.
INSTANTIATE_TEST_SUITE_P(Locales, CompareTextLocaleTest,
                         ::testing::Values(
                             TComparison{"CaseIgnored", 0x0409, "abc", "ABC", true, 0},
                             TComparison{"LowerBeforeUpper", 0x0409, "abc", "ABC", false, -1},
                             TComparison{"AlphabeticNotBytes", 0x0409, "apple", "Banana", false, -1},
                             TComparison{"AccentCountsWithCaseIgnored", 0x0409, "e", "\xE9", true, -1},
                             TComparison{"AccentedBeforeNextLetter", 0x0409, "\xE9t\xE9", "f", true, -1},
                             TComparison{"Prefix", 0x0409, "ab", "abc", true, -1},
                             TComparison{"Empty", 0x0409, "", "a", false, -1},
                             TComparison{"CyrillicCase", 0x0419, "\xE0\xE1", "\xC0\xC1", true, 0},
                             TComparison{"CyrillicOrder", 0x0419, "\xE1", "\xE2", false, -1},   // б before в
                             TComparison{"CzechChAfterH", 0x0405, "chata", "hrad", false, 1},   // ch sorts after h
                             TComparison{"SwedishAringAfterZ", 0x041D, "\xE5", "z", false, 1},  // å after z
                             TComparison{"SpanishTraditionalLl", 0x040A, "llama", "luz", false, 1},
                             TComparison{"SpanishModernLl", 0x0C0A, "llama", "luz", false, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CharTablesTest, CompareTextLocaleStopsAtNul) {
    Build(0x0409);
    // Unlike LowerCaseText, the comparison ends at the NUL, so the x behind it does not count. The
    // key has to stop at the same place, or the two ways of ordering would disagree.
    EXPECT_EQ(tables.CompareTextLocale(std::string("abc\0x", 5), "abc", false), 0);
    EXPECT_EQ(tables.CollationKey(std::string("abc\0x", 5), false), tables.CollationKey("abc", false));
}

TEST_F(CharTablesTest, CollationKeysOrderEveryPairAsTheComparisonDoes) {
    // Words as sorting meets them: case variants, accents, hyphens and apostrophes that collation
    // passes over at first, digits, contractions of the languages, the empty word.
    const std::vector<std::string> words = {"", "a", "A", "ab", "Ab", "co-op", "coop", "Coop", "co'op", "don't",
                                            "dont", "1960", "19th", "\xE9t\xE9", "ete", "Ete", "\xC9T\xC9", "chata",
                                            "hrad", "Ch", "cz", "llama", "luz", "\xE5", "z", "\xE0\xE1", "\xC0\xC1",
                                            "-", "--", "x-", "the", "The", "THE", "th\xE9"};
    // The same bytes are different letters in different code pages, so the fixed word list is a
    // new test for each language.
    for (std::uint16_t language : {0x0409, 0x0405, 0x0419, 0x041D, 0x040A}) {
        Build(language);
        for (bool ignoreCase : {false, true}) {
            std::vector<std::string> keys;
            // Builds each key once per word, which is the use keys are meant for: 34 keys serve
            // all 34 * 34 = 1156 comparisons of one setting.
            for (const std::string& word : words) keys.push_back(tables.CollationKey(word, ignoreCase));
            // Runs through both orders of each pair and each word against itself, where the result
            // must be 0. The assertion ends the test at the first mismatch, so one wrong rule does
            // not print thousands of messages.
            for (std::size_t a = 0; a < words.size(); ++a)
                for (std::size_t b = 0; b < words.size(); ++b)
                    ASSERT_EQ(Sign(keys[a].compare(keys[b])), tables.CompareTextLocale(words[a], words[b], ignoreCase))
                        << std::hex << language << " " << ignoreCase << " '" << words[a] << "' '" << words[b] << "'";
        }
    }
}

}  // namespace
