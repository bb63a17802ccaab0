/*
 * Checks the tables behind the sort menus and the small functions that turn a menu choice, a
 * window's sort or an append into a TSortState. A TSortState is written as three pairs of a key
 * and its reverse flag. The size checks are ASSERTs because the loops after them index the
 * expected tables with the same position.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "concordance/SortCommands.h"

TEST(SortSubMenus, EachFirstKeyOffersNoSecondSortAndEveryOtherKey) {
    const TSortKey keys[] = {skLeft2, skLeft1, skSearchTerm, skRight1, skRight2};
    const auto& menus = SortSubMenus();
    ASSERT_EQ(menus.size(), std::size(keys));
    for (std::size_t i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(menus[i].Caption);
        EXPECT_EQ(menus[i].First, keys[i]);
        ASSERT_FALSE(menus[i].Items.empty());
        EXPECT_EQ(menus[i].Items.front().Second, skNone);
        EXPECT_STREQ(menus[i].Items.front().Caption, "No Second Sort");
        std::set<TSortKey> seconds;
        for (const TSortMenuItem& item : menus[i].Items) {
            EXPECT_NE(item.Second, menus[i].First);
            seconds.insert(item.Second);
        }
        // Under skLeft1, for example, the items must offer skLeft2, skSearchTerm, skRight1,
        // skRight2 and skNone. Comparing sets leaves the order of the items free, apart from the
        // first one checked above.
        std::set<TSortKey> expected(std::begin(keys), std::end(keys));
        expected.erase(menus[i].First);
        expected.insert(skNone);
        EXPECT_EQ(seconds, expected);
    }
}

TEST(SortMenuCommands, BothNeighbourOrdersAndTheOriginalOrder) {
    struct Expected {
        TSortKey first, second;
        bool shortcut;
    };
    const Expected expected[] = {{skRight1, skLeft1, true}, {skLeft1, skRight1, true}, {skOriginalOrder, skNone, false}};
    const auto& commands = SortMenuCommands();
    ASSERT_EQ(commands.size(), std::size(expected));
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].Caption);
        EXPECT_EQ(commands[i].First, expected[i].first);
        EXPECT_EQ(commands[i].Second, expected[i].second);
        EXPECT_EQ(commands[i].Shortcut != nullptr, expected[i].shortcut);
    }
    // Both commands were found to have a shortcut in the loop, and the two must differ.
    EXPECT_STRNE(commands[0].Shortcut, commands[1].Shortcut);
    EXPECT_EQ(MenuSortRequest(skRight1, skLeft1), (TSortState{skRight1, false, skLeft1, false, skNone, false}));
}

TEST(WindowSortRequest, MenuSortsDropReverseAndTheThirdKey) {
    const TSortState given{skLeft1, true, skRight1, true, skSearchTerm, true};
    // Without the advanced flag only the first two keys survive, each with its reverse flag
    // cleared. With it the request passes through unchanged.
    EXPECT_EQ(WindowSortRequest(given, false), (TSortState{skLeft1, false, skRight1, false, skNone, false}));
    EXPECT_EQ(WindowSortRequest(given, true), given);

    EXPECT_EQ(SortOrderPaneText(given, true), AdvancedSortPaneText);
    EXPECT_EQ(SortOrderPaneText(given, false), SortPaneText(skLeft1, skRight1));
}

TEST(SortAfterAppend, OnlyAnOrderedWindowBecomesUnordered) {
    TSortState original;
    // A default state stands for the order of finding, which appended hits continue, so nothing
    // changes.
    EXPECT_FALSE(SortAfterAppend(original));
    EXPECT_EQ(original, TSortState{});

    TSortState sorted{skRight1, false, skLeft1, false, skNone, false};
    EXPECT_TRUE(SortAfterAppend(sorted));
    EXPECT_EQ(sorted, (TSortState{skNone, false, skNone, false, skNone, false}));
    // Appending once more to the unordered window keeps it unordered.
    EXPECT_TRUE(SortAfterAppend(sorted));
    EXPECT_EQ(sorted, (TSortState{skNone, false, skNone, false, skNone, false}));
}
