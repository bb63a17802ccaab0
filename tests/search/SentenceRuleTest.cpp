// The sentence-end rule's word tests: smart abbreviations, exception words, delimiters.
#include <gtest/gtest.h>

#include "search/SentenceRule.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

const TCharTables& EnglishTables() {
    static TCharTables tables;  // English (United States) from construction
    return tables;
}

struct TAbbreviationCase {
    const char* Word;  // as PreviousWord gives it
    char Delimiter;
    bool Smart;
    bool ClosesAbbreviation;
};

TEST(SentenceRule, ClosesAbbreviation) {
    const std::vector<std::string> exceptions = {"dr", "Etc"};
    const TAbbreviationCase cases[] = {
        // Smart detection: at most four characters with the '.', capital first.
        {"Mr", '.', true, true},
        {"S", '.', true, true},
        {"No", '.', true, true},
        {"Now", '.', true, true},
        {"Then", '.', true, false},
        {"now", '.', true, false},
        {"end", '.', true, false},
        {"Mr.", '.', true, true},    // '.' read as a word character is not doubled
        {"Mr", '!', true, false},    // only '.' closes an abbreviation
        {"\xC9t", '.', true, true},  // É is an upper-case letter in windows-1252
        {"1st", '.', true, false},
        {"", '.', true, false},
        {"dr", '.', true, false},  // the list is not consulted with smart detection
        // Exception list: only words ending with '.', case ignored.
        {"Dr", '.', false, true},
        {"dr", '.', false, true},
        {"DR", '.', false, true},
        {"Dr", '!', false, false},
        {"Dr", '?', false, false},
        {"etc", '.', false, true},  // a list word in mixed case, as loaded from a file
        {"Mr", '.', false, false},
        {"Dr.", '.', false, true},
        {"", '.', false, false},
    };
    for (const TAbbreviationCase& item : cases) {
        TSentenceRule rule(".!?", item.Smart, exceptions, EnglishTables());
        EXPECT_EQ(rule.ClosesAbbreviation(item.Word, static_cast<unsigned char>(item.Delimiter)), item.ClosesAbbreviation)
            << "'" << item.Word << "' + '" << item.Delimiter << "' smart " << item.Smart;
    }
}

TEST(SentenceRule, WordTestsOnTheirOwn) {
    TSentenceRule smart(".!?", true, {"dr"}, EnglishTables());
    EXPECT_TRUE(smart.IsSmartAbbreviation("Mr."));
    EXPECT_FALSE(smart.IsSmartAbbreviation("Mr"));     // must end with '.'
    EXPECT_FALSE(smart.IsSmartAbbreviation("Abcd."));  // five characters
    EXPECT_FALSE(smart.IsSmartAbbreviation("-A."));    // '-' is no letter, even as a word character
    EXPECT_FALSE(smart.IsSentenceException("dr."));

    TSentenceRule listed(".!?", false, {"dr"}, EnglishTables());
    EXPECT_FALSE(listed.IsSmartAbbreviation("Mr."));
    EXPECT_TRUE(listed.IsSentenceException("DR."));
    EXPECT_FALSE(listed.IsSentenceException("dr"));
    EXPECT_FALSE(listed.IsSentenceException("dr.."));
}

TEST(SentenceRule, Delimiters) {
    TSentenceRule rule(".!?", false, {}, EnglishTables());
    EXPECT_TRUE(rule.IsSentenceDelimiter('.'));
    EXPECT_TRUE(rule.IsSentenceDelimiter('?'));
    EXPECT_FALSE(rule.IsSentenceDelimiter(','));
    EXPECT_FALSE(rule.IsSentenceDelimiter(0));
    TSentenceRule semicolons(";", false, {}, EnglishTables());
    EXPECT_TRUE(semicolons.IsSentenceDelimiter(';'));
    EXPECT_FALSE(semicolons.IsSentenceDelimiter('.'));
}

TEST(SentenceRule, ExceptionsFollowTheLanguagesCase) {
    ConcordConfig config;
    config.SetDefaults();
    TCharTables russian;
    ASSERT_TRUE(russian.RebuildCharTables(0x0419, config));
    TSentenceRule rule(".!?", false, {"\xC3\xE3"}, russian);  // "Гг" as loaded from a file
    EXPECT_TRUE(rule.ClosesAbbreviation("\xE3\xE3", '.'));    // "гг."
    EXPECT_TRUE(rule.ClosesAbbreviation("\xC3\xC3", '.'));    // "ГГ."
}

}  // namespace
