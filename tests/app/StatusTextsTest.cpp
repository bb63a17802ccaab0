/*
 * Checks the texts of the status bar panels as plain functions of their inputs, without a window.
 * The hint panel shows the hint or else the corpus file count; a status message goes in front of
 * both until it is empty. The size panel shows a word count, a byte size or nothing.
 */
#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/StatusTexts.h"
#include "corpus/SizeFormat.h"

TEST(StatusTexts, HintPanelShowsTheHintOrTheCorpusFileCount) {
    struct {
        const char* Hint;
        int Entries;
        const char* Expected;
    } cases[] = {
        {"", 0, " No files loaded"},
        {"", 1, " 1 file in current corpus"},
        {"", 2, " 2 files in current corpus"},
        {"", 3, " 3 files in current corpus"},
        {"Add file(s) to current corpus", 3, " Add file(s) to current corpus"},
        {"Quit Kwixel Pro", 0, " Quit Kwixel Pro"},
    };
    for (const auto& c : cases) EXPECT_EQ(HintPanelText(c.Hint, c.Entries), c.Expected) << c.Hint << c.Entries;
}

TEST(StatusTexts, StatusMessagesAreCutTo255CharactersWithTheirSpace) {
    EXPECT_EQ(StatusMessagePanelText("Connecting to host...", "", 2), " Connecting to host...");

    // The leading space counts towards the limit: 300 characters are cut to 254 plus the space,
    // which makes 255, while a text of exactly 254 loses nothing.
    const std::string longText(300, 'x');
    const std::string shown = StatusMessagePanelText(longText, "", 0);
    EXPECT_EQ(shown.size(), 255u);
    EXPECT_EQ(shown, " " + std::string(254, 'x'));

    const std::string fits(254, 'y');
    EXPECT_EQ(StatusMessagePanelText(fits, "", 0), " " + fits);

    // An empty message brings back what RefreshStatusText shows.
    EXPECT_EQ(StatusMessagePanelText("", "", 1), " 1 file in current corpus");
    EXPECT_EQ(StatusMessagePanelText("", "View help file", 1), " View help file");
}

TEST(StatusTexts, SizePanelPrefersTheWordCountThenTheByteSize) {
    EXPECT_EQ(SizePanelText(0, UnknownSize), "(unknown)");
    // Zero and negative sizes leave the panel empty; UnknownSize alone gets a text of its own.
    EXPECT_EQ(SizePanelText(0, 0), "");
    EXPECT_EQ(SizePanelText(0, -5), "");
    EXPECT_EQ(SizePanelText(0, 5000), FormatByteSize(5000, true));
    EXPECT_EQ(SizePanelText(1234567, 5000), FormatWordCount(1234567));
    // A known word count wins even while some size is still unknown.
    EXPECT_EQ(SizePanelText(42, UnknownSize), FormatWordCount(42));
}
