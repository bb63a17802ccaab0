// Reading texts into word ids: the same words as the word list's count pass under every word rule
// (delimiters, case folding, tags, the 64-character cut, the NUL end), where each word lies, and
// where sentences end.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frequency/CountWords.h"
#include "frequency/FreqList.h"
#include "stats/StatsFixture.h"

namespace {

// Six characters over the 64-character cut, so it shows both the shortened word and where the
// whole run ends.
const std::string Long70(70, 'q');

struct TWordsCase {
    const char* Name;
    std::string Text;
    bool FoldCase;
    std::vector<std::string> Words;
};

// Words are listed in text order with repeats kept, as the ids are read. The NUL case passes its
// length, 13 bytes, because a plain literal would already stop at the NUL and "three" would never
// reach the reader.
const TWordsCase WordsCases[] = {
    {"DelimitersAndCase", "The cat,the\tCAT's x?y", true, {"the", "cat", "the", "cat's", "x", "y"}},
    {"CaseKept", "The the", false, {"The", "the"}},
    {"TagsAreNotWords", "<p>dog</p>cat <b x=1>", true, {"dog", "cat"}},
    {"LongRunsAreCut", Long70 + " z", true, {std::string(64, 'q'), "z"}},
    {"NulEndsTheText", std::string("one two\0three", 13), true, {"one", "two"}},
};

class ReadTextWordsTest : public ::testing::TestWithParam<TWordsCase> {};

TEST_P(ReadTextWordsTest, WordsAsTheCountPassCountsThem) {
    const TWordsCase& c = GetParam();
    TStatsFixture fixture;
    // The rules point into the fixture's config and tables, so the fixture has to outlive them.
    const TWordRules rules = fixture.Rules(nullptr, c.FoldCase);
    fixture.Read({c.Text}, rules);
    EXPECT_EQ(fixture.Words(0), c.Words);

    // The word list's own scan of the same text gives the same counts.
    TMemoryStream stream(c.Text);
    TBufStream reader(stream, rules.Delimiters);
    // ScanWords is not handed the config, so the reader must know the tag characters before the
    // scan; otherwise the tag case would count markup as words.
    reader.ApplyTagSettings(fixture.config);
    TFreqList list;
    std::int64_t characters = 0;
    ScanWords(reader, list, rules.LowerCase, characters, nullptr);
    // Maps make the comparison independent of the list's order. For the first case both hold "the"
    // twice and cat, cat's, x and y once each.
    std::map<std::string, std::int64_t> scanned, read;
    for (std::size_t i = 0; i < list.Count(); ++i) scanned[list.Item(i).Word] = list.Item(i).Count;
    for (const std::string& word : fixture.Words(0)) ++read[word];
    EXPECT_EQ(read, scanned);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadTextWordsTest, ::testing::ValuesIn(WordsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReadTextWordsTest, PlacesOfWords) {
    TStatsFixture fixture;
    fixture.Read({"ab <i>cd</i>" + Long70});
    const TTextWords& text = fixture.texts[0];
    // Offsets count the tag bytes: "ab " takes 0 to 2 and "<i>" 3 to 5, so "cd" starts at 6, and
    // after "</i>" the long run starts at 12.
    EXPECT_EQ(text.Starts, (std::vector<std::int32_t>{0, 6, 12}));
    // A cut word still ends where its run ends.
    EXPECT_EQ(text.Ends, (std::vector<std::int32_t>{2, 8, 82}));
}

struct TSentenceCase {
    const char* Name;
    std::string Text;
    bool Smart;
    std::vector<std::uint32_t> Breaks;
};

// Breaks are indexes of the words that open a sentence, counted from 0. In the smart case, Smith
// (1) and x (5) get none, as they follow "Mr." and "No.", while Then, now and No give 2, 3, 4.
const TSentenceCase SentenceCases[] = {
    {"EachDelimiter", "a. b! c? d", false, {1, 2, 3}},
    {"NoBreakAtTheTextEnd", "a b.", false, {}},
    {"SmartAbbreviations", "Mr. Smith. Then. now. No. x", true, {2, 3, 4}},
    {"ExceptionWordWithoutSmartDetection", "see Dr. Who. Dr! x", false, {3, 4}},
    {"DelimiterInsideATagIsNone", "a <p class=x.y> b. c", false, {2}},
};

class SentenceBreaksTest : public ::testing::TestWithParam<TSentenceCase> {};

TEST_P(SentenceBreaksTest, BreaksBeforeTheWordsThatStartASentence) {
    const TSentenceCase& c = GetParam();
    TStatsFixture fixture;
    // Listed in lower case, yet expected to match "Dr." in the text. It holds back only the full
    // stop: "Dr!" still ends a sentence, hence the break at 4.
    const std::vector<std::string> exceptions = {"dr"};
    TSentenceRule rule(".!?", c.Smart, exceptions, fixture.tables);
    fixture.Read({c.Text}, fixture.Rules(&rule));
    EXPECT_EQ(fixture.texts[0].Breaks, c.Breaks);
}

INSTANTIATE_TEST_SUITE_P(Cases, SentenceBreaksTest, ::testing::ValuesIn(SentenceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
