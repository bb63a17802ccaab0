#include <gtest/gtest.h>

#include "base/Errors.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceWriter.h"
#include "support/OutputTestCorpus.h"

namespace {

constexpr const char* Story = "of the house that he built";
constexpr int HouseStart = 7, HouseEnd = 12;

class ConcordanceWriterTest : public ::testing::Test {
protected:
    ConcordanceWriterTest() {
        file = corpus.AddFile("story.txt", Story);
        sources = OutputSources(*corpus.program);
    }

    // The block of the "house" hit as hit number index + 1, with a Characters context of 40.
    std::string Block(int index, const TOutputOptions& options, int tagNameWidth = 0) {
        auto hit = TOutputTestCorpus::Hit(file, HouseStart, HouseEnd);
        std::string line = sources.BuildLine(*hit, TContextSpec{}, VisibleClassMask(false, false, false));
        TStringTextOutput out;
        WriteHitLine(out, sources, *hit, line, index, tagNameWidth, options, hit->HitFormat);
        return out.Text;
    }

    // A list of count "house" hits.
    TConcordItems Hits(int count) {
        TConcordItems list;
        for (int i = 0; i < count; ++i) list.Add(TOutputTestCorpus::Hit(file, HouseStart, HouseEnd));
        return list;
    }

    std::string Path() const { return corpus.folder.File("story.txt"); }

    TOutputTestCorpus corpus;
    int file = -1;
    TOutputSources sources;
};

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace

TEST_F(ConcordanceWriterTest, HitSevenOfACharactersConcordance) {
    EXPECT_EQ(Block(6, {}), "   7. ... of the [[house]] that he built ...\r\n");
}

TEST_F(ConcordanceWriterTest, HeaderCarriesFileLineAndPage) {
    sources.Lookup = [](std::int32_t, std::int32_t offset) {
        EXPECT_EQ(offset, HouseStart);
        THitLocation location;
        location.LineNumber = 12;
        location.PageNumber = 3;
        location.PageLine = 4;
        return location;
    };
    struct Case {
        TOutputOptions options;
        std::string header;
    };
    const Case cases[] = {
        {{.ShowFileNames = true}, Path()},
        {{.ShowFileNames = true, .PageNumbers = true}, Path() + ", Page 3"},
        {{.LineNumbers = true}, "Line 12"},
        {{.LineNumbers = true, .PageNumbers = true}, "Line 12, Page 3"},
        {{.LineNumbers = true, .PageNumbers = true, .RelativeLines = true}, "Page 3, Line 4"},
        {{.PageNumbers = true, .RelativeLines = true}, "Page 3, Line 4"},
        // Relative lines mean nothing without page numbers: the line number stays.
        {{.ShowFileNames = true, .LineNumbers = true, .RelativeLines = true}, Path() + ", Line 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Block(0, c.options), "\r\n" + c.header + ":\r\n   1. ... of the [[house]] that he built ...\r\n");
}

TEST_F(ConcordanceWriterTest, UnknownLocationsAreWrittenAsNA) {
    ASSERT_FALSE(sources.Lookup);
    EXPECT_EQ(Block(0, {.LineNumbers = true}), "\r\nLine N/A:\r\n   1. ... of the [[house]] that he built ...\r\n");
    EXPECT_EQ(Block(0, {.PageNumbers = true, .RelativeLines = true}),
              "\r\nPage N/A, Line N/A:\r\n   1. ... of the [[house]] that he built ...\r\n");
}

TEST_F(ConcordanceWriterTest, ConcealedHitAddsItsOwnSpaces) {
    EXPECT_EQ(Block(0, {.ConcealHits = true}), "   1. ... of the  __________  that he built ...\r\n");
}

TEST_F(ConcordanceWriterTest, NumbersTakeFourColumnsUntilTheyNeedMore) {
    struct Case {
        int index;
        const char* start;
    };
    const Case cases[] = {{0, "   1. ..."}, {98, "  99. ..."}, {9998, "9999. ..."}, {9999, "10000. ..."}, {123455, "123456. ..."}};
    for (const Case& c : cases) EXPECT_EQ(Block(c.index, {}).rfind(c.start, 0), 0u) << c.index;
}

TEST_F(ConcordanceWriterTest, TrackedTagsAreAlignedWhenSavingOnly) {
    corpus.program->TrackedTags = {MakeWatchedTag("speaker", "<speaker>", "</speaker>"), MakeWatchedTag("", "A", "")};
    sources.Lookup = [](std::int32_t, std::int32_t) {
        THitLocation location;
        location.TagValues = {"<speaker>Ann</speaker>"};  // the second value is not known
        return location;
    };
    TConcordItems list = Hits(1);
    TRecordingProgressFactory progress;
    TStringTextOutput saved, printed;
    WriteConcordance(saved, sources, list, {.TrackedTags = true}, TContextSpec{}, list.VisibleMask(), false, 0, progress);
    EXPECT_EQ(saved.Text,
              "speaker: <speaker>Ann</speaker>\r\n"
              "      A: N/A\r\n"
              "   1. ... of the [[house]] that he built ...\r\n");
    WriteConcordance(printed, sources, list, {.TrackedTags = true}, TContextSpec{}, list.VisibleMask(), true, 0, progress);
    EXPECT_EQ(printed.Text,
              "speaker: <speaker>Ann</speaker>\r\n"
              "A: N/A\r\n"
              "   1. ... of the [[house]] that he built ...\r\n");
    EXPECT_EQ(progress.Record.Caption, "Printing");

    // Without tracked tags the option writes nothing more.
    corpus.program->TrackedTags.clear();
    EXPECT_EQ(Block(0, {.TrackedTags = true}), "   1. ... of the [[house]] that he built ...\r\n");
}

TEST_F(ConcordanceWriterTest, MaximumLinesLimitsTheBlocksAndTheBar) {
    struct Case {
        int maximum, hits, blocks, barMaximum;
    };
    const Case cases[] = {{5, 3, 3, 4}, {5, 10, 5, 4}, {0, 3, 3, 2}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        TConcordItems list = Hits(c.hits);
        TRecordingProgressFactory progress;
        TStringTextOutput out;
        WriteConcordance(out, sources, list, {}, TContextSpec{}, list.VisibleMask(), false, c.maximum, progress);
        EXPECT_EQ(CountOf(out.Text, "[[house]]"), c.blocks) << c.maximum << "/" << c.hits;
        EXPECT_EQ(progress.Record.Caption, "Saving");
        EXPECT_EQ(progress.Record.Minimum, 0);
        EXPECT_EQ(progress.Record.Maximum, c.barMaximum) << c.maximum << "/" << c.hits;
        EXPECT_TRUE(progress.Record.Shown && progress.Record.Hidden);
    }
}

TEST_F(ConcordanceWriterTest, CancelStopsAfterTheCurrentHitAndKeepsWhatWasWritten) {
    TConcordItems list = Hits(6);
    TRecordingProgressFactory progress;
    progress.Record.CancelAfterEvents = 3;
    TStringTextOutput out;
    WriteConcordance(out, sources, list, {}, TContextSpec{}, list.VisibleMask(), false, 0, progress);
    EXPECT_EQ(CountOf(out.Text, "[[house]]"), 2);
    EXPECT_NE(out.Text.find("   2. ..."), std::string::npos);
    EXPECT_TRUE(progress.Record.Hidden);
}

TEST_F(ConcordanceWriterTest, AFailingLineEndsTheOutput) {
    TConcordItems list = Hits(3);
    int built = 0;
    sources.BuildLine = [&](TConcordItem&, const TContextSpec&, TClassMask) -> std::string {
        if (++built == 2) throw EKwixelError("Internal error:\rValidateBuffer failed");
        return "line";
    };
    TRecordingProgressFactory progress;
    TStringTextOutput out;
    EXPECT_THROW(WriteConcordance(out, sources, list, {}, TContextSpec{}, list.VisibleMask(), false, 0, progress),
                 EKwixelError);
    EXPECT_EQ(out.Text, "   1. line\r\n");
    EXPECT_TRUE(progress.Record.Hidden);
}

TEST(ConcordanceOutputFile, CreatesAppendsAndReportsFailures) {
    TTestFolder folder;
    std::string path = folder.File("out.txt");
    {
        TTextFileOutput out(path, false);
        out.Write("one\r\n");
        out.Close();
    }
    {
        TTextFileOutput out(path, true);
        out.Write("two\r\n");
        out.Close();
    }
    EXPECT_EQ(ReadWholeFile(path), "one\r\ntwo\r\n");
    {
        TTextFileOutput out(path, false);  // replaces the file
        out.Write("three\r\n");
    }
    EXPECT_EQ(ReadWholeFile(path), "three\r\n");
    EXPECT_THROW(TTextFileOutput(folder.File("missing/out.txt"), false), EFileError);
}

TEST(ConcordanceOutputNames, UrlsLoseTheirPassword) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"ftp://ann:pw@h/x", "ftp://ann@h/x"},
        {"http://h/page@2:3", "http://h/page@2:3"},
        {"http://ann@h/x", "http://ann@h/x"},
        {"/corpus/a:b@c.txt", "/corpus/a:b@c.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(CorpusNameForOutput(c.name), c.shown) << c.name;
}
