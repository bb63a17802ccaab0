/*
 * Checks how hits become output text, from a single numbered block through a whole concordance
 * with its progress bar to the file or stream that receives it. The fixture holds a small corpus
 * and the sources that build a hit's line and look up its location. A test replaces those sources
 * to supply known locations or a failure. The text tests write to a string, while the file tests
 * use real files, the full device and a pseudo-terminal to see when held text leaves the program
 * and how errors come back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/Errors.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceWriter.h"
#include "support/OutputTestCorpus.h"

namespace {

constexpr const char* Story = "of the house that he built";
// Byte offsets of "house" in Story, counted from 0 with the end one past the word: "of the " fills
// 0 to 6.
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
        // The line is built before hit->HitFormat is read below, because the hit's place within
        // the line is known only once the line exists.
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

    // Members are destroyed in reverse order, so the corpus outlives the sources made from its
    // program.
    TOutputTestCorpus corpus;
    int file = -1;
    TOutputSources sources;
};

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    // The search goes on behind each find, so overlapping finds count once. An empty part would
    // never move forward and must not be passed.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace

TEST_F(ConcordanceWriterTest, HitSevenOfACharactersConcordance) {
    // The index counts from 0 and the written number from 1, so index 6 gives 7.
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
    // A header brings an empty line before it and a colon after it. Relative lines swap the order
    // to page first and take PageLine (4) instead of LineNumber (12), even when LineNumbers itself
    // is off.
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
    // The fixture sets no Lookup. With one in place the N/A texts below would not be reached.
    ASSERT_FALSE(sources.Lookup);
    EXPECT_EQ(Block(0, {.LineNumbers = true}), "\r\nLine N/A:\r\n   1. ... of the [[house]] that he built ...\r\n");
    EXPECT_EQ(Block(0, {.PageNumbers = true, .RelativeLines = true}),
              "\r\nPage N/A, Line N/A:\r\n   1. ... of the [[house]] that he built ...\r\n");
}

TEST_F(ConcordanceWriterTest, ConcealedHitAddsItsOwnSpaces) {
    // Concealing replaces the [[ ]] marks too. The two spaces on each side are one from the text
    // and one that comes with the underscores.
    EXPECT_EQ(Block(0, {.ConcealHits = true}), "   1. ... of the  __________  that he built ...\r\n");
}

TEST_F(ConcordanceWriterTest, NumbersTakeFourColumnsUntilTheyNeedMore) {
    struct Case {
        int index;
        const char* start;
    };
    const Case cases[] = {{0, "   1. ..."}, {98, "  99. ..."}, {9998, "9999. ..."}, {9999, "10000. ..."}, {123455, "123456. ..."}};
    // rfind with position 0 can match only at the start of the block, so this compares the
    // beginning and ignores the rest.
    for (const Case& c : cases) EXPECT_EQ(Block(c.index, {}).rfind(c.start, 0), 0u) << c.index;
}

TEST_F(ConcordanceWriterTest, TrackedTagsAreAlignedWhenSavingOnly) {
    // The second tag has an empty name, so its start text "A" serves as the label.
    corpus.program->TrackedTags = {MakeWatchedTag("speaker", "<speaker>", "</speaker>"), MakeWatchedTag("", "A", "")};
    sources.Lookup = [](std::int32_t, std::int32_t) {
        THitLocation location;
        location.TagValues = {"<speaker>Ann</speaker>"};  // the second value is not known
        return location;
    };
    TConcordItems list = Hits(1);
    TRecordingProgressFactory progress;
    TStringTextOutput saved, printed;
    // The argument after the mask chooses saving (false) or printing (true). When saving, labels
    // are padded on the left to the longest one, so "A" gets six spaces to match the seven letters
    // of "speaker".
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
    // The recorder is shared by both runs, so this is the caption of the second.
    EXPECT_EQ(progress.Record.Caption, "Printing");

    // Without tracked tags the option writes nothing more.
    corpus.program->TrackedTags.clear();
    EXPECT_EQ(Block(0, {.TrackedTags = true}), "   1. ... of the [[house]] that he built ...\r\n");
}

TEST_F(ConcordanceWriterTest, MaximumLinesLimitsTheBlocksAndTheBar) {
    struct Case {
        int maximum, hits, blocks, barMaximum;
    };
    // A maximum of 0 means no limit. The bar runs from 0 to one less than the maximum, or than the
    // number of hits when there is no limit: maximum 5 gives 4 even for three hits. An empty list
    // gives 0 rather than -1.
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
    // Two of the six hits are written, each as a whole block; a cancel takes back nothing that is
    // already in the output.
    EXPECT_EQ(CountOf(out.Text, "[[house]]"), 2);
    EXPECT_NE(out.Text.find("   2. ..."), std::string::npos);
    EXPECT_TRUE(progress.Record.Hidden);
}

TEST_F(ConcordanceWriterTest, AFailingLineEndsTheOutput) {
    TConcordItems list = Hits(3);
    int built = 0;
    // Stands in for the real line builder and fails on the second hit. It leaves HitFormat unset,
    // which is why the first line comes out without marks.
    sources.BuildLine = [&](TConcordItem&, const TContextSpec&, TClassMask) -> std::string {
        if (++built == 2) throw EKwixelError("Internal error:\rValidateBuffer failed");
        return "line";
    };
    TRecordingProgressFactory progress;
    TStringTextOutput out;
    EXPECT_THROW(WriteConcordance(out, sources, list, {}, TContextSpec{}, list.VisibleMask(), false, 0, progress),
                 EKwixelError);
    EXPECT_EQ(out.Text, "   1. line\r\n");
    // The progress display has to be taken down on the way out of an exception as well, not only
    // after a full run.
    EXPECT_TRUE(progress.Record.Hidden);
}

TEST(ConcordanceOutputFile, CreatesAppendsAndReportsFailures) {
    TTestFolder folder;
    std::string path = folder.File("out.txt");
    {
        // The second argument selects appending. With false the file is created, or emptied if it
        // exists.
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
    // The missing folder is reported by the constructor already, before anything is written.
    EXPECT_THROW(TTextFileOutput(folder.File("missing/out.txt"), false), EFileError);
}

TEST_F(ConcordanceWriterTest, HitAfterHitNothingIsCarriedOverFromTheLineBefore) {
    // 300 z and " a" with its tab put "long" at offset 303, right behind the tab. The line break
    // directly after the hit has to show as a single space.
    const int other = corpus.AddFile("long.txt", std::string(300, 'z') + " a\tlong\r\nline " + std::string(300, 'w'));
    auto longHit = TOutputTestCorpus::Hit(other, 303, 307);
    auto house = TOutputTestCorpus::Hit(file, HouseStart, HouseEnd);
    TContextSpec context;
    context.Sizes[ContextTypeIndex(ctCharacters)] = 100;
    // Together with their neighbours these fill a context of 100 bytes. On the left 97 z and "
    // a\t" make 100; on the right the CR LF and "line " take 7, which leaves 93 w.
    const std::string z(97, 'z'), w(93, 'w');
    // In the TSV form a tab separates fields, so the tab inside the context is written as a space,
    // while the plain form keeps it. The fields begin with file name, hit number and start offset,
    // and the left context, the hit and the right context have a field each.
    struct TCase {
        TOutputOptions Options;
        std::string LongBlock, HouseBlock;
    } cases[] = {
        {{}, "   1. ... " + z + " a\t[[long]] line " + w + " ...\r\n", "   2. ... of the [[house]] that he built ...\r\n"},
        {{.ShowFileNames = true, .ConcealHits = true},
         "\r\n" + corpus.folder.File("long.txt") + ":\r\n   1. ... " + z + " a\t __________  line " + w + " ...\r\n",
         "\r\n" + Path() + ":\r\n   2. ... of the  __________  that he built ...\r\n"},
        {{.Format = TConcordanceFormat::Tsv},
         corpus.folder.File("long.txt") + "\t1\t303\t\t... " + z + " a \tlong\t line " + w + " ...\t\t\t\t\t\t\r\n",
         Path() + "\t2\t7\t\t... of the \thouse\t that he built ...\t\t\t\t\t\t\r\n"},
    };
    // The long hit goes first and the short one second through the same sources and output, so
    // anything left from the longer line would show up in the house block.
    for (const TCase& c : cases) {
        TStringTextOutput out;
        WriteHitBlock(out, sources, *longHit, context, VisibleClassMask(false, false, false), 0, 0, c.Options);
        EXPECT_EQ(out.Text, c.LongBlock);
        out.Text.clear();
        WriteHitBlock(out, sources, *house, context, VisibleClassMask(false, false, false), 1, 0, c.Options);
        EXPECT_EQ(out.Text, c.HouseBlock);
    }
}

TEST(ConcordanceOutputFile, HeldTextReachesTheFileWholeAndInOrder) {
    TTestFolder folder;
    const std::string path = folder.File("out.txt");
    std::string expected;
    {
        TTextFileOutput out(path, false);
        // Small pieces past the size held, then a piece larger than it while text is held.
        for (int i = 0; expected.size() < (1u << 20) + 5000; ++i) {
            // Every piece starts with its own number and the lengths vary from piece to piece, so
            // a lost, doubled or swapped piece changes the whole text.
            std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), 'x') + "\r\n";
            out.Write(piece);
            expected += piece;
        }
        const std::string large((1u << 20) + 17, 'L');
        out.Write(large);
        expected += large;
        // Written after the large piece, so it must not overtake it in the file.
        out.Write("end");
        expected += "end";
        out.Close();
    }
    EXPECT_EQ(ReadWholeFile(path), expected);
    {
        // Destroyed without Close: what was held is written all the same.
        TTextFileOutput out(path, false);
        out.Write("kept");
    }
    EXPECT_EQ(ReadWholeFile(path), "kept");
}

TEST(ConcordanceOutputFile, AFailedWriteIsReportedWithItsCause) {
    // On Linux this device opens normally and refuses every byte with "no space left", which gives
    // a write error without filling a disk.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string full = "Unable to write to file: /dev/full (No space left on device).";
    const std::string shown = "Unable to write to file: standard output (No space left on device).";
    // Catches EFileError only. Another exception type passes through and fails the test instead of
    // being taken for a message.
    auto messageOf = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const EFileError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // A small text is held and fails on Close; a text larger than what is held fails at once.
    EXPECT_EQ(messageOf([] {
                  TTextFileOutput out("/dev/full", false);
                  out.Write("a line\r\n");
                  out.Close();
              }),
              full);
    EXPECT_EQ(messageOf([] {
                  TTextFileOutput out("/dev/full", false);
                  out.Write(std::string(3u << 20, 'x'));
              }),
              full);
    // There is no Close here, so the error has to come out of one of the writes: 100000 lines of
    // 25 bytes are 2.5 million bytes, more than is held back.
    EXPECT_EQ(messageOf([] {
                  TTextFileOutput out("/dev/full", false);
                  for (int i = 0; i < 100000; ++i) out.Write("a line of a concordance\r\n");
              }),
              full);
    // The output is given an open stream and a name for its messages. The stream still belongs to
    // the caller, who closes it after the output object is gone.
    std::FILE* stream = std::fopen("/dev/full", "wb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(messageOf([stream] {
                  TTextFileOutput out(stream, "standard output");
                  out.Write("a line\r\n");
                  out.Close();
              }),
              shown);
    std::fclose(stream);
}

TEST(ConcordanceOutputFile, ATerminalSeesEachTextAsItIsWritten) {
    // Opens the controlling side of a pseudo-terminal. grantpt and unlockpt must succeed before
    // the other side can be opened by name, and O_NOCTTY keeps it from becoming the test's own
    // controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminal";
    const std::string terminalName = ::ptsname(master);
    // Collects what arrives until the text is found, so a text split over two reads still counts.
    // Each wait is limited to five seconds, so output that is held back fails the test rather than
    // hanging it.
    auto seenOnTheTerminal = [master](const std::string& text) {
        std::string seen;
        pollfd ready{master, POLLIN, 0};
        while (seen.find(text) == std::string::npos && ::poll(&ready, 1, 5000) == 1) {
            char bytes[256];
            const ssize_t got = ::read(master, bytes, sizeof bytes);
            if (got <= 0) break;
            seen.append(bytes, static_cast<std::size_t>(got));
        }
        return seen.find(text) != std::string::npos;
    };
    std::FILE* terminal = std::fopen(terminalName.c_str(), "wb");
    ASSERT_NE(terminal, nullptr);
    {
        TTextFileOutput out(terminal, "standard output");
        out.Write("   1. ... the first line ...\r\n");
        // Checked inside the block, while the output is neither closed nor destroyed; the text can
        // have arrived only through Write itself.
        EXPECT_TRUE(seenOnTheTerminal("first line"));
    }
    std::fclose(terminal);
    {
        // The same again for a terminal opened by its path rather than passed in as a stream.
        TTextFileOutput out(terminalName, false);
        out.Write("   2. ... the second line ...\r\n");
        EXPECT_TRUE(seenOnTheTerminal("second line"));
    }
    ::close(master);
}

TEST(ConcordanceOutputNames, UrlsLoseTheirPassword) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // Only a password in front of the host is dropped, and the user name stays. An @ and a colon
    // later in the address, or in a plain file path, are part of the name.
    const Case cases[] = {
        {"ftp://ann:pw@h/x", "ftp://ann@h/x"},
        {"http://h/page@2:3", "http://h/page@2:3"},
        {"http://ann@h/x", "http://ann@h/x"},
        {"/corpus/a:b@c.txt", "/corpus/a:b@c.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(CorpusNameForOutput(c.name), c.shown) << c.name;
}
