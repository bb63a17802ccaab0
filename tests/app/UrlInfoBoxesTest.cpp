/*
 * Checks the row of small boxes that shows running downloads: their list, their geometry and their
 * hint texts. Started adds a box, Progress updates one and Ended removes one, both finding it by
 * its URL, and the panel is visible just while a box is left. Width, bar height and hint come from
 * separate functions that are checked on plain numbers.
 */
#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/UrlInfoBoxes.h"
#include "corpus/SizeFormat.h"

// The expected widths fit a limit of 16 and the panel width less 4, shared out and rounded down:
// 180 / 11 gives 16, 180 / 12 gives 15, 180 / 200 gives 0, and (40 - 4) / 3 gives 12.
TEST(UrlInfoBoxes, BoxesShrinkOnlyWhenTheyNoLongerFit) {
    struct {
        int Count;
        int PanelWidth;
        int Expected;
    } cases[] = {
        {1, 184, 16}, {11, 184, 16}, {12, 184, 15}, {20, 184, 9}, {200, 184, 0}, {3, 40, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLBoxWidth(c.Count, c.PanelWidth), c.Expected) << c.Count << " boxes in " << c.PanelWidth;
}

TEST(UrlInfoBoxes, LayoutStandsTheBoxesSideBySideInStartOrder) {
    TURLInfoBoxes boxes;
    for (int i = 0; i < 20; ++i) boxes.Started("http://h/" + std::to_string(i), 100);
    const std::vector<TBoxRect> rects = boxes.Layout(184, 21);
    ASSERT_EQ(rects.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        // The last box starts at 2 + 9 * 19 = 173 and ends at 182, which leaves the same margin of
        // 2 at the right of the 184 wide panel.
        EXPECT_EQ(rects[i].Left, 2 + 9 * i);
        EXPECT_EQ(rects[i].Top, 2);
        EXPECT_EQ(rects[i].Width, 9);
        EXPECT_EQ(rects[i].Height, 15);
    }
}

TEST(UrlInfoBoxes, MessagesForUnknownUrlsChangeNothing) {
    TURLInfoBoxes boxes;
    EXPECT_FALSE(boxes.PanelVisible());
    EXPECT_FALSE(boxes.Progress("http://h/a", 10));
    EXPECT_FALSE(boxes.Ended("http://h/a"));
    EXPECT_FALSE(boxes.PanelVisible());

    boxes.Started("http://h/a", UnknownSize);
    boxes.Started("http://h/b", 400);
    EXPECT_TRUE(boxes.PanelVisible());
    EXPECT_FALSE(boxes.Progress("http://h/A", 10));   // matched by exact text
    EXPECT_FALSE(boxes.Ended("http://h/c"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Received, 0);

    EXPECT_TRUE(boxes.Progress("http://h/b", 250));
    EXPECT_EQ(boxes.Boxes()[1].Received, 250);
    EXPECT_TRUE(boxes.Ended("http://h/a"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Url, "http://h/b");
    EXPECT_TRUE(boxes.PanelVisible());
    EXPECT_TRUE(boxes.Ended("http://h/b"));
    EXPECT_FALSE(boxes.PanelVisible());   // the last box removed hides the panel
}

TEST(UrlInfoBoxes, TwoDownloadsOfOneUrlEndOneAtATime) {
    TURLInfoBoxes boxes;
    boxes.Started("http://h/a", 100);
    boxes.Started("http://h/a", 200);
    // Both boxes match this URL and the older one is taken, for Progress as for Ended. The box
    // left at the end is therefore the one that expects 200.
    EXPECT_TRUE(boxes.Progress("http://h/a", 50));
    EXPECT_EQ(boxes.Boxes()[0].Received, 50);
    EXPECT_EQ(boxes.Boxes()[1].Received, 0);
    EXPECT_TRUE(boxes.Ended("http://h/a"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Expected, 200);
}

TEST(UrlInfoBoxes, BarRisesWithTheShareReceived) {
    struct {
        std::int32_t Received;
        std::int32_t Expected;
        int BoxHeight;
        int Expected_;
    } cases[] = {
        {0, 100, 15, 0},
        {50, 100, 15, 8},     // 7.5 to the nearest pixel
        {46, 100, 15, 7},     // 6.9
        {100, 100, 15, 15},
        {300, 100, 15, 15},   // never above the box
        {10, UnknownSize, 15, 0},
        {0, 0, 15, 15},       // nothing to fetch is complete, not a division by zero
        {2000000000, 2100000000, 15, 14},   // no 32-bit overflow
    };
    // The bar is received * height / expected, rounded to the nearest pixel. In the last row the
    // product is 30,000,000,000, too large for 32 bits, and the result 14.28 becomes 14.
    for (const auto& c : cases)
        EXPECT_EQ(URLBarHeight(c.Received, c.Expected, c.BoxHeight), c.Expected_)
            << c.Received << "/" << c.Expected;
}

TEST(UrlInfoBoxes, HintNamesTheUrlAndItsProgress) {
    // A box is filled in as URL, expected size, received size. URLBarHeight takes the two sizes
    // the other way round, so take care when copying values between these tests.
    EXPECT_EQ(URLBoxHint({"http://h/a.txt", UnknownSize, 1500}),
              "http://h/a.txt (" + FormatByteSize(1500, true) + " of unknown)");
    EXPECT_EQ(URLBoxHint({"http://h/a.txt", 3000, 1000}),
              "http://h/a.txt (33.33% of " + FormatByteSize(3000, true) + ")");
    EXPECT_EQ(URLBoxHint({"http://h/a.txt", 3000, 3000}),
              "http://h/a.txt (100.00% of " + FormatByteSize(3000, true) + ")");
}

TEST(UrlInfoBoxes, HintLeavesThePasswordOut) {
    struct {
        const char* Url;
        const char* Shown;
    } cases[] = {
        {"ftp://ann:pw@h/x", "ftp://ann@h/x"},
        {"ftp://ann:p@ss@h/x", "ftp://ann@h/x"},
        {"ftp://ann@h/x", "ftp://ann@h/x"},
        {"http://h/a:b@c", "http://h/a:b@c"},   // an "@" after the host is not a login
        {"http://h:8080/x", "http://h:8080/x"},
    };
    // In "ann:p@ss@h" the last "@" before the path ends the login, so no part of the password may
    // remain. The port in "h:8080" has no "@" after it and stays.
    for (const auto& c : cases) {
        const std::string hint = URLBoxHint({c.Url, UnknownSize, 0});
        // The size part of the hint starts at " (", so cutting there leaves the shown URL alone.
        EXPECT_EQ(hint.substr(0, hint.find(" (")), c.Shown) << c.Url;
    }
}
