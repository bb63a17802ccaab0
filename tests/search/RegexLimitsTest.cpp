// Hostile regular expressions: whatever their nesting, repetitions or back-references, compiling
// and searching them ends with a result or with "Regular expression too big", never with a crash
// or with all the machine's memory; expressions of ordinary size keep working.
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/RegExp.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

const std::string TooBig = "Regular expression too big";

std::unique_ptr<TCharTables> Tables() {
    auto tables = std::make_unique<TCharTables>();
    ConcordConfig config;
    EXPECT_TRUE(tables->RebuildCharTables(0x0409, config));
    return tables;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Compiles the pattern and searches the text: "match s-e", "none", or the message of the error.
std::string Outcome(const std::string& pattern, const std::string& text, bool ignoreCase = false) {
    auto tables = Tables();
    try {
        TRegExp re(pattern, *tables, ignoreCase);
        int start = -1;
        int end = -1;
        if (!re.RegexSearch(text.c_str(), 0, start, end))
            return "none";
        return "match " + std::to_string(start) + "-" + std::to_string(end);
    } catch (const ERegExp& error) {
        return error.what();
    }
}

// Runs work on a thread of its own with the given stack size.
void OnThreadWithStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
    pthread_t thread;
    auto entry = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, entry, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

struct THostileCase {
    const char* Name;
    std::string Pattern;
    std::string Text;
};

void PrintTo(const THostileCase& c, std::ostream* out) {
    *out << c.Name;
}

class HostileRegex : public ::testing::TestWithParam<THostileCase> {};

TEST_P(HostileRegex, IsRefusedAsTooBig) {
    const THostileCase& c = GetParam();
    EXPECT_EQ(Outcome(c.Pattern, c.Text), TooBig);
    EXPECT_EQ(Outcome(c.Pattern, c.Text, true), TooBig);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRegex,
    ::testing::Values(
        // Cycles of empty back-references: the matcher's check of them never ends by itself.
        THostileCase{"EmptyGroupTwiceReferenced", "()(\\1\\1)*", "abc"},
        THostileCase{"StarGroupTwiceReferenced", "(a*)(\\1\\1)*", "xyz"},
        THostileCase{"EmptyAlternativeTwiceReferenced", "(|)(\\1\\1)*", "abc"},
        // Recursion of the parser and of the closure of empty transitions.
        THostileCase{"DeeplyNestedGroups", Repeat("(", 20000) + "a" + Repeat(")", 20000), "a"},
        THostileCase{"LongChainOfEmptyGroups", Repeat("()", 200000) + "a", "a"},
        // Compiled forms of many gigabytes from a few bytes.
        THostileCase{"RepeatedPlus", "a" + Repeat("+", 24), "aaa"},
        THostileCase{"NestedCounts", "(((a{100}){100}){100}){100}", "aaa"},
        THostileCase{"ManyOptionalLetters", Repeat("x?", 20000), "xx"}),
    [](const ::testing::TestParamInfo<THostileCase>& info) { return std::string(info.param.Name); });

TEST(RegexLimits, ExpressionsOfOrdinarySizeStillMatch) {
    // Back-references that consume text, nesting and counts well within the limits.
    EXPECT_EQ(Outcome("(a)(\\1\\1)*", "xaaaaay"), "match 1-6");
    EXPECT_EQ(Outcome("()\\1*\\1*b", "ab"), "match 1-2");
    EXPECT_EQ(Outcome(Repeat("(", 200) + "ab" + Repeat(")", 200), "xaby"), "match 1-3");
    EXPECT_EQ(Outcome("(a|b){1000}", Repeat("ab", 600)), "match 0-1000");
    EXPECT_EQ(Outcome("(ab+){2,5}", "abbbab ab"), "match 0-6");
    EXPECT_EQ(Outcome("((x{10}){10}){10}", Repeat("x", 1001)), "match 0-1000");
}

TEST(RegexLimits, SiftingRepeatedEmptyBackReferencesKeepsTheMatcherSound) {
    // Found by fuzzing: sifting the back-references inserts one limit into a node set twice, past
    // an assumption of the matcher (a fault the undefined-behaviour sanitizer stops at). The
    // starred group is a cycle of empty back-references, so the search ends as too big.
    EXPECT_EQ(Outcome("()(\\1\\1)a(\\1\\1)*", "a"), TooBig);
    EXPECT_EQ(Outcome("()(\\1\\1)a(\\1\\1)*", "The y$an inv\x92[search^]ai", true), TooBig);
}

TEST(RegexLimits, GuardHoldsOnAThreadWithASmallStack) {
    // The guard measures the stack of the thread it runs on, not an assumed size.
    std::string deep;
    std::string cyclic;
    std::string ordinary;
    OnThreadWithStack(512 * 1024, [&] {
        deep = Outcome(Repeat("(", 5000) + "a" + Repeat(")", 5000), "a");
        cyclic = Outcome("()(\\1\\1)*", "abc");
        ordinary = Outcome(Repeat("(", 20) + "b" + Repeat(")", 20), "ab");
    });
    EXPECT_EQ(deep, TooBig);
    EXPECT_EQ(cyclic, TooBig);
    EXPECT_EQ(ordinary, "match 1-2");
}

class RegexMemoryBudget : public ::testing::Test {
protected:
    void TearDown() override { TRegExp::SetMemoryBudget(TRegExp::DefaultMemoryBudget); }
};

TEST_F(RegexMemoryBudget, BoundsTheStatesASearchCaches) {
    // Each position of a random text of a and b leaves the matcher in a new state: the states it
    // caches grow with the text until the budget stops them.
    const std::string pattern = "(a|b)*a(a|b){12}";
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 60000; ++i)
        text += random() % 2 ? 'a' : 'b';
    auto tables = Tables();

    TRegExp::SetMemoryBudget(std::size_t{4} << 20);
    TRegExp limited(pattern, *tables, false);
    int start = -1;
    int end = -1;
    auto searchAll = [&](TRegExp& re) {
        for (std::size_t at = 0; at + 2000 <= text.size(); at += 1000) {
            std::string piece = text.substr(at, 2000);
            re.RegexSearch(piece.c_str(), 0, start, end);
        }
    };
    try {
        searchAll(limited);
        ADD_FAILURE() << "the state cache outgrew its budget";
    } catch (const ERegExp& error) {
        EXPECT_EQ(std::string(error.what()), TooBig);
    }
    // Refused once, refused from then on.
    try {
        limited.RegexSearch("ab", 0, start, end);
        ADD_FAILURE() << "a refused expression searched again";
    } catch (const ERegExp& error) {
        EXPECT_EQ(std::string(error.what()), TooBig);
    }

    // The budget belongs to each expression as compiled: with the usual one the same search runs.
    TRegExp::SetMemoryBudget(TRegExp::DefaultMemoryBudget);
    TRegExp usual(pattern, *tables, false);
    EXPECT_NO_THROW(searchAll(usual));
    EXPECT_TRUE(usual.RegexSearch("bbabbbbbbbbbbbb", 0, start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 15);
}

TEST_F(RegexMemoryBudget, EveryAllocationRefusedUnwindsCleanly) {
    // Budgets from a few kilobytes up make the engine's allocations fail one after another, in
    // the compiler and in the matcher's back-reference paths: each run ends with a result or as
    // too big, and the sanitizers see no double free and no leak on the way.
    struct TCase {
        std::string Pattern;
        std::string Text;
    };
    const std::vector<TCase> cases = {
        {"(a|b)*(\\w+) \\2", "abba cd cd ab"},
        {"((a*)b)\\2\\1", "aabaab aabaaab"},
        {"(x)(\\1\\1)+y", "xxxxxxxy xxy"},
        {"(a)(\\1\\1)*b", "xaaaaab"},
        {"\\<(\\w+)\\W+(\\w+)\\W+\\2\\W+\\1\\>", "it is is it, or not"},
    };
    auto tables = Tables();
    for (const TCase& c : cases) {
        std::string lastOutcome;
        for (std::size_t budget = 2048; budget < (std::size_t{2} << 20); budget += budget / 8 + 1) {
            TRegExp::SetMemoryBudget(budget);
            try {
                TRegExp re(c.Pattern, *tables, budget % 2 == 0);
                int start = -1;
                int end = -1;
                lastOutcome = re.RegexSearch(c.Text.c_str(), 0, start, end) ? "match" : "none";
            } catch (const ERegExp& error) {
                lastOutcome = error.what();
                EXPECT_EQ(lastOutcome, TooBig) << c.Pattern << " at " << budget;
            }
        }
        // Given room, each of them searches.
        EXPECT_NE(lastOutcome, TooBig) << c.Pattern;
    }
}

TEST_F(RegexMemoryBudget, RefusesACompiledFormOverTheBudget) {
    auto tables = Tables();
    const std::string pattern = "(abc|def){300}";
    TRegExp::SetMemoryBudget(std::size_t{256} << 10);
    try {
        TRegExp re(pattern, *tables, false);
        ADD_FAILURE() << "compiled over the budget";
    } catch (const ERegExp& error) {
        EXPECT_EQ(std::string(error.what()), TooBig);
    }
    TRegExp::SetMemoryBudget(TRegExp::DefaultMemoryBudget);
    TRegExp re(pattern, *tables, false);
    std::string text = "x" + Repeat("abc", 300);
    int start = -1;
    int end = -1;
    ASSERT_TRUE(re.RegexSearch(text.c_str(), 0, start, end));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 901);
}

}  // namespace
