/*
 * Three small rules for edit fields are pinned here: a typed number is read, limited to a range
 * and written back as text, the upper word bound is lifted to the lower one, and a suppress toggle
 * is refused if it would leave all three flags on.
 */
#include <gtest/gtest.h>

#include "search/EditValues.h"

TEST(ClampEditValue, FallbackAndRange) {
    struct Case {
        const char* text;
        std::int32_t fallback, least, greatest;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"abc", 700, 1, 2147483647, 700},  // maximum hits: the previous value
        {"0", 700, 1, 2147483647, 1},
        {" 250 ", 700, 1, 2147483647, 250},
        {"", 3, 1, 16000, 3},
        {"20000", 1, 1, 16000, 16000},    // frequency of hits
        {"99999999999", 5, 1, 16000, 5},  // beyond 32 bits: not a number
        {"12x", 5, 1, 16000, 5},
        {"-4", 5, 0, 9, 0},
        {"7", 0, 15, 1000, 15},
    };
    for (const Case& c : cases) {
        // A fresh copy is needed because the call rewrites its argument, while the failure message
        // still shows what was typed.
        std::string text = c.text;
        EXPECT_EQ(ClampEditValue(text, c.fallback, c.least, c.greatest), c.expected) << c.text;
        EXPECT_EQ(text, std::to_string(c.expected)) << c.text;  // written back into the field
    }
}

// Only a lower bound above the upper one moves it: 4 against 3 gives 4, then 2 against 4 changes
// nothing.
TEST(ClampEditValue, WordRangeUpperFollowsLower) {
    int upper = 3;
    KeepWordRangeOrdered(4, upper);
    EXPECT_EQ(upper, 4);
    KeepWordRangeOrdered(2, upper);
    EXPECT_EQ(upper, 4);
}

TEST(ToggleSuppressFlag, NeverAllThreeOn) {
    enum {
        Tags = 101,
        Pos = 102,
        Words = 103,
        Other = 104
    };
    TSuppressFlags flags{false, false, false};
    EXPECT_TRUE(ToggleSuppressFlag(flags, Tags, Tags, Pos, Words));
    EXPECT_TRUE(ToggleSuppressFlag(flags, Words, Tags, Pos, Words));
    EXPECT_EQ(flags, (TSuppressFlags{true, false, true}));

    EXPECT_FALSE(ToggleSuppressFlag(flags, Pos, Tags, Pos, Words));  // would make all three
    EXPECT_EQ(flags, (TSuppressFlags{true, false, true}));

    EXPECT_TRUE(ToggleSuppressFlag(flags, Tags, Tags, Pos, Words));  // turning off is always allowed
    EXPECT_EQ(flags, (TSuppressFlags{false, false, true}));
    // An id that matches none of the three returns false and leaves the flags as they were.
    EXPECT_FALSE(ToggleSuppressFlag(flags, Other, Tags, Pos, Words));
    EXPECT_EQ(flags, (TSuppressFlags{false, false, true}));
}
