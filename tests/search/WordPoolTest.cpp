// The word pool that hits share their sort words through, and the seven words of a hit over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/ConcordItem.h"
#include "search/WordPool.h"

namespace {

TEST(WordPoolTest, EachDistinctWordIsStoredOnceUnderOneNumber) {
    TWordPool pool;
    // The empty word is a word like any other; bytes are kept as they are, NUL and high bytes too;
    // words alike in their first eight bytes, or in all but the length, are told apart.
    const std::vector<std::string> words = {"the", "The", "", "th",
                                            "the ", std::string("a\0b", 3), std::string("a\0", 2), "a",
                                            "\xE9t\xE9", "abcdefgh", "abcdefghX", "abcdefghY",
                                            std::string(300, 'x'), std::string(301, 'x')};
    std::vector<TWordId> ids;
    for (const std::string& word : words) ids.push_back(pool.Intern(word));
    EXPECT_EQ(pool.Count(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(ids[i], i) << "numbers follow the order of first use";
        EXPECT_EQ(pool.Word(ids[i]), words[i]);
        EXPECT_EQ(pool.Intern(words[i]), ids[i]) << "a word added again keeps its number";
    }
    EXPECT_EQ(pool.Count(), words.size());
}

TEST(WordPoolTest, NumbersAndWordsSurviveTheTableGrowing) {
    TWordPool pool;
    std::vector<std::string> words;
    for (int i = 0; i < 100000; ++i) words.push_back("w" + std::to_string(i * 7919 % 100003));
    for (const std::string& word : words) pool.Intern(word);
    ASSERT_EQ(pool.Count(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        ASSERT_EQ(pool.Word(static_cast<TWordId>(i)), words[i]);
        ASSERT_EQ(pool.Intern(words[i]), i);
    }
}

TEST(KeyWordsTest, AbsentIsNotEmptyAndWordsLiveInTheSharedPool) {
    auto pool = std::make_shared<TWordPool>();
    TKeyWords first(pool), second(pool);
    first.Set(kwHit, "cat");
    first.Set(kwLeft1, "");
    second.Set(kwHit, "cat");
    EXPECT_TRUE(first.Has(kwLeft1));
    EXPECT_EQ(first.Get(kwLeft1), std::string_view());
    EXPECT_FALSE(second.Has(kwLeft1));
    EXPECT_EQ(second.Get(kwLeft1), std::nullopt);
    EXPECT_EQ(second.Text(kwLeft1), "");
    EXPECT_EQ(first.Id(kwHit), second.Id(kwHit)) << "one word, one copy";
    EXPECT_EQ(first.Pool(), pool.get());
    EXPECT_EQ(pool->Count(), 2u);

    first.SetOrClear(kwLeft1, std::nullopt);
    EXPECT_FALSE(first.Has(kwLeft1));
    first.SetOrClear(kwRight1, std::string("mat"));
    EXPECT_EQ(first.Words(), (std::array<std::optional<std::string>, KeyWordCount>{
                                 "cat", std::nullopt, std::nullopt, std::nullopt, "mat", std::nullopt, std::nullopt}));
}

TEST(KeyWordsTest, WordsCompareWordByWordWhateverTheirPools) {
    TKeyWords own;  // makes a pool of its own with its first word
    EXPECT_EQ(own.Pool(), nullptr);
    own.Set(kwHit, "dog");
    ASSERT_NE(own.Pool(), nullptr);
    auto shared = std::make_shared<TWordPool>();
    shared->Intern("cat");
    TKeyWords other(shared);
    other.Set(kwHit, "dog");
    EXPECT_NE(own.Id(kwHit), other.Id(kwHit));
    EXPECT_TRUE(own == other);
    other.Set(kwRight3, "");
    EXPECT_FALSE(own == other) << "an empty word is not an absent one";
    // A copy holds the same pool: the words outlive the record they were set through.
    TKeyWords copy = other;
    other = TKeyWords();
    EXPECT_EQ(copy.Get(kwHit), "dog");
}

}  // namespace
