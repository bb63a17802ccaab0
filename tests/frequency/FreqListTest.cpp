// The counting list: lookup and insertion point, the byte order counting leaves, and the two
// presentation orders with their tie rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frequency/FreqList.h"
#include "support/FreqEntries.h"
#include "support/OutputTestCorpus.h"

namespace {

void Add(TFreqList& list, const std::vector<std::string>& words) {
    for (const std::string& word : words) list.AddWord(word);
    list.FinishCounting();
}

TEST(FreqListTest, CountsAndKeepsPlainByteOrderForTheSearch) {
    TFreqList list;
    Add(list, {"the", "The", "\xE9t\xE9", "cat", "the", "Zoo", "cat", "the"});
    // Unsigned bytes: upper case before lower case, a byte above 127 after every ASCII letter.
    EXPECT_EQ(Entries(list), (TWordCounts{{"The", 1}, {"Zoo", 1}, {"cat", 2}, {"the", 3}, {"\xE9t\xE9", 1}}));

    std::size_t index = 99;
    EXPECT_TRUE(list.FindWord("cat", index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(list.FindWord("dog", index));
    EXPECT_EQ(index, 3u);   // the lowest index whose word compares greater
    EXPECT_FALSE(list.FindWord("\xFF", index));
    EXPECT_EQ(index, 5u);
    EXPECT_FALSE(list.FindWord("", index));
    EXPECT_EQ(index, 0u);
}

TEST(FreqListTest, FrequencyOrderBreaksTiesCaseInsensitivelyAndAlphabeticalOrderByCount) {
    TOutputTestCorpus corpus;
    const TCharTables& tables = *corpus.program->CharTables;
    TFreqList list;
    Add(list, {"b", "the", "A", "c", "the", "The", "The", "the", "zeta", "zeta", "zeta"});
    list.SortByFrequency(tables);
    EXPECT_EQ(Entries(list), (TWordCounts{{"the", 3}, {"zeta", 3}, {"The", 2}, {"A", 1}, {"b", 1}, {"c", 1}}));
    list.SortAlphabetically(tables);
    EXPECT_EQ(Entries(list), (TWordCounts{{"A", 1}, {"b", 1}, {"c", 1}, {"the", 3}, {"The", 2}, {"zeta", 3}}));
}

TEST(FreqListTest, EmptyListSortsAndSearches) {
    TOutputTestCorpus corpus;
    TFreqList list;
    list.FinishCounting();
    list.SortByFrequency(*corpus.program->CharTables);
    std::size_t index = 7;
    EXPECT_FALSE(list.FindWord("a", index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
