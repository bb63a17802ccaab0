/*
 * Checks the line, page and tracked-tag indexes and the word counts that are collected when corpus
 * files are loaded. A test sets the configuration and tracked tags first, since loading builds the
 * indexes from them, then loads bytes and asks LookupHitInfo or HitInfoText about offsets in them.
 * Other tests cancel the collection through a progress factory, or count the index files on disk
 * to follow when they appear and go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "base/SilentProgress.h"
#include "corpus/CorpusRegistry.h"
#include "text/CharTables.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"
#include "corpus/IndexedStream.h"
#include "tags/TagInformation.h"

namespace {

// Progress dialogs of which the nth one (counted from 1) answers a cancel of the given kind
// (1 "Cancel", 2 "Cancel All") at its first progress point.
class TCancellingProgress : public IProgressFactory {
public:
    TCancellingProgress(int cancelDialog, int cancelValue) : cancelDialog(cancelDialog), cancelValue(cancelValue) {}
    std::unique_ptr<TProgressForm> CreateProgressDialog(bool twoButtons) override {
        ++Created;
        Buttons.push_back(twoButtons);
        auto form = std::make_unique<TSilentProgressForm>();
        // The request is set before the dialog is handed out, so the collector meets it at its
        // first check. Created is at least 1 here, so a cancelDialog of 0 cancels nothing.
        if (Created == cancelDialog) form->SetCancelRequest(cancelValue);
        return form;
    }
    std::unique_ptr<TDoubleProgressForm> CreateDoubleProgressDialog() override {
        return std::make_unique<TSilentDoubleProgressForm>();
    }
    int Created = 0;
    std::vector<bool> Buttons;

private:
    int cancelDialog, cancelValue;
};

// Corpus texts go to their own folder, so that listing temp shows the program's files without
// them. The folders, messages and main window are declared before program and therefore outlive
// it; its destructor can still delete index files in temp.
class TagInformationTest : public ::testing::Test {
protected:
    TagInformationTest() : program({temp.Folder(), temp.Folder(), temp.Folder()}) {
        program.SetUserInterface(&messages, nullptr);
        program.AddObserver(&mainWindow);
        program.Config.SetDefaults();
        InstallTagInformation(program);
    }

    std::string Text(const std::string& name, const std::string& bytes) {
        std::string file = texts.File(name);
        WriteWholeFile(file, bytes);
        return file;
    }
    int Load(const std::string& bytes) {
        // The counter gives a new file name per call, so the same bytes can be loaded twice as two
        // entries. The new entry is taken to be the last one.
        program.Registry->LoadCorpusFiles({Text("t" + std::to_string(++loaded) + ".txt", bytes)});
        return program.Registry->Count() - 1;
    }
    // Has to run before Load, which collects with the table in force at that moment.
    void Track(const std::vector<TWatchedTagRow>& rows) { program.TrackedTags = BuildTrackedTags(rows); }
    // The index files of the run in the temporary folder.
    std::vector<std::string> IndexFiles() const {
        std::vector<std::string> files;
        for (const auto& item : std::filesystem::directory_iterator(temp.Folder())) {
            std::string name = item.path().filename().string();
            for (const char* prefix : {"LNT", "PGT", "WTT"})
                if (name.rfind(prefix, 0) == 0) files.push_back(name);
        }
        return files;
    }
    std::int32_t Line(int file, std::int64_t position) { return LookupHitInfo(program, file, position).LineNumber; }

    TTestFolder temp, texts;
    TFakeMessages messages;
    TFakeMainWindow mainWindow;
    Program program;
    int loaded = 0;
};

TEST_F(TagInformationTest, LineNumbersFollowTheLineBreaksOfEachKind) {
    struct {
        const char* What;
        std::string Bytes;
        std::vector<std::pair<std::int64_t, std::int32_t>> PositionLines;
    } cases[] = {
        {"LF only", "ab\ncd\n\nef", {{0, 1}, {1, 1}, {3, 2}, {5, 3}, {7, 4}, {8, 4}}},
        {"CR LF: a position on the LF is on the next line", "ab\r\ncd\r\nef", {{1, 1}, {3, 2}, {4, 2}, {8, 3}}},
        {"CR only", "ab\rcd\ref", {{1, 1}, {3, 2}, {6, 3}}},
        {"no line break", "one long line without a break", {{0, 1}, {20, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const int file = Load(c.Bytes);
        for (const auto& [position, line] : c.PositionLines) EXPECT_EQ(Line(file, position), line) << position;
    }
}

TEST_F(TagInformationTest, LinesAcrossBlockBoundariesAreCountedOnce) {
    // 300 000 bytes: a line break every 97 bytes crosses the 64 KB blocks and their overlap.
    std::string bytes;
    while (bytes.size() < 300000) bytes += std::string(96, 'w') + "\n";
    const int file = Load(bytes);
    const auto& lines = *program.Registry->Entry(file).LineIndex.Index;
    // The loop stops at 3093 lines of 97 bytes, 300021 in all. The index holds one record for the
    // start of the text and one per break, 3094; a break counted twice in an overlap would raise
    // that.
    EXPECT_EQ(lines.RecordCount, 1 + static_cast<std::int32_t>(bytes.size() / 97));
    // Adding 1 puts a break on the line after it: offset 96 gives 97 / 97 + 1 = 2, while offset
    // 65535 gives 65536 / 97 + 1 = 676.
    for (std::int64_t position : {0LL, 96LL, 65535LL, 65536LL, 131071LL, 299999LL})
        EXPECT_EQ(Line(file, position), (position + 1) / 97 + 1) << position;
}

TEST_F(TagInformationTest, PagesAndRelativeLines) {
    // A line break after every 99 characters; the page delimiter at offsets 1000 and 5000.
    std::string bytes;
    for (int i = 0; i < 6000; ++i) bytes += i % 100 == 99 ? '\n' : 'a';
    // Four characters replace four, so the line breaks keep their offsets.
    bytes.replace(1000, 4, "<pb>");
    bytes.replace(5000, 4, "<pb>");
    program.Config.PageSeparator = "<pb>";
    const int file = Load(bytes);

    THitLocation before = LookupHitInfo(program, file, 999);
    EXPECT_EQ(before.PageNumber, 1);
    EXPECT_EQ(before.LineNumber, 11);
    EXPECT_EQ(before.PageLine, 11);
    THitLocation second = LookupHitInfo(program, file, 4000);
    EXPECT_EQ(second.PageNumber, 2);
    EXPECT_EQ(second.LineNumber, 41);
    EXPECT_EQ(second.PageLine, 31);  // the line holding the delimiter is line 1 of its page
    EXPECT_EQ(LookupHitInfo(program, file, 5001).PageNumber, 3);
    EXPECT_EQ(LookupHitInfo(program, file, 5001).PageLine, 1);
}

TEST_F(TagInformationTest, PageDelimitersAcrossBlocksAndWithAFinalBlank) {
    std::string bytes(140000, 'x');
    bytes.replace(65534, 4, "<pb>");   // across the first block boundary
    bytes.replace(130558, 4, "<pb>");  // begins in the overlap of the third block
    bytes.replace(1000, 4, "<pb\n");
    bytes.replace(2000, 4, "<pbx");  // not followed by a blank: no page
    // The final # stands for a blank, and the line break at offset 1003 counts as one. The two
    // whole <pb> do not match, as > follows their <pb.
    program.Config.PageSeparator = "<pb#";
    const int a = Load(bytes);
    EXPECT_EQ(program.Registry->Entry(a).PageIndex.Index->RecordCount, 2);  // 0 and 1000
    program.Config.PageSeparator = "<pb>";
    const int b = Load(bytes);
    const auto& pages = *program.Registry->Entry(b).PageIndex.Index;
    // The start of the text is the first record and the two whole <pb> are the others. A delimiter
    // seen from two overlapping blocks must not add a fourth.
    ASSERT_EQ(pages.RecordCount, 3);
    EXPECT_EQ(LookupHitInfo(program, b, 65533).PageNumber, 1);
    // A page starts at the first byte of its delimiter, even where the rest of it lies in the next
    // block.
    EXPECT_EQ(LookupHitInfo(program, b, 65534).PageNumber, 2);
    EXPECT_EQ(LookupHitInfo(program, b, 130557).PageNumber, 2);
    EXPECT_EQ(LookupHitInfo(program, b, 130558).PageNumber, 3);
}

TEST_F(TagInformationTest, TheSummaryOfAHitWithATrackedTag) {
    program.Config.PageSeparator = "<pb>";
    program.Config.ShowPages = program.Config.ShowLines = program.Config.RelativeLines = true;
    Track({{"speaker", "<speaker>", "</speaker>"}});
    std::string bytes = "intro <speaker>Lear</speaker>\r\n<pb>\r\n<pb><speaker>Kent</speaker>\r\n";
    for (int i = 0; i < 10; ++i) bytes += "x\r\n";
    // Taken before the last line is added, so it is the offset of its first character.
    const std::int64_t hit = static_cast<std::int64_t>(bytes.size());
    bytes += "hit here\r\n";
    const int file = Load(bytes);
    EXPECT_EQ(HitInfoText(program, file, hit), "Page 3, Line 12, <speaker>Kent</speaker>");
    EXPECT_EQ(HitInfoText(program, file, 3), "Page 1, Line 1");  // no occurrence at or before: no value

    // With no page shown, the line is counted from the start of the file although RelativeLines is
    // still on.
    program.Config.ShowPages = false;
    EXPECT_EQ(HitInfoText(program, file, hit), "Line 14, <speaker>Kent</speaker>");
    program.Config.ShowPages = true;
    program.Config.RelativeLines = false;
    // Offset 20 lies inside the closing tag; the value comes from the occurrence that starts
    // before it, at offset 6. Without relative lines the line is named before the page.
    EXPECT_EQ(HitInfoText(program, file, 20), "Line 1, Page 1, <speaker>Lear</speaker>");
}

TEST_F(TagInformationTest, TrackedTagColumnsRepeatTheirLastValue) {
    Track({{"a", "<a>", "</a>"}, {"b", "<b>", "</b>"}, {"never", "<n>", "</n>"}});
    const std::string bytes = "<b>B1</b> <a>A1</a> <a>A2</a> <a>A3\r\nmore</a> tail";
    const int file = Load(bytes);
    // Four occurrences make three records: a has three, and b repeats its single value to fill its
    // column. The tag that never occurs adds none.
    EXPECT_EQ(program.Registry->Entry(file).TrackedTagIndex.Index->RecordCount, 3);
    THitLocation start = LookupHitInfo(program, file, 1);
    EXPECT_EQ(start.TagValues, (std::vector<std::string>{"N/A", "<b>B1</b>", "N/A"}));
    THitLocation end = LookupHitInfo(program, file, static_cast<std::int64_t>(bytes.size()) - 1);
    // The line break inside A3 comes out as one blank.
    EXPECT_EQ(end.TagValues, (std::vector<std::string>{"<a>A3 more</a>", "<b>B1</b>", "N/A"}));
}

TEST_F(TagInformationTest, CocoaReferences) {
    // With an empty end tag the start names the reference: A matches <A ...> up to its closing
    // character.
    Track({{"act", "A", ""}, {"scene", "S", ""}});
    std::string bytes = "<A Hamlet> words <S 1> more <A Othello> text <Q 9> <S";
    bytes += std::string(600, ' ') + "2> late";  // its closing character is too far away
    const int file = Load(bytes);
    EXPECT_EQ(LookupHitInfo(program, file, 5).TagValues, (std::vector<std::string>{"<A Hamlet>", "N/A"}));
    // Offset 45 is where <Q 9> begins, which is not tracked, so both columns keep their latest
    // earlier values, from offsets 28 and 17.
    EXPECT_EQ(LookupHitInfo(program, file, 45).TagValues, (std::vector<std::string>{"<A Othello>", "<S 1>"}));
    EXPECT_EQ(LookupHitInfo(program, file, static_cast<std::int64_t>(bytes.size()) - 1).TagValues[1], "<S 1>");

    // A reference across the first block boundary is found once, whole.
    std::string big(70000, 'y');
    // The twelve characters cover offsets 65530 to 65541, on both sides of 65536.
    big.replace(65530, 12, "<A Lear    >");
    const int second = Load(big);
    EXPECT_EQ(program.Registry->Entry(second).TrackedTagIndex.Index->RecordCount, 1);
    EXPECT_EQ(LookupHitInfo(program, second, 69999).TagValues[0], "<A Lear    >");
}

TEST_F(TagInformationTest, WordCounts) {
    struct {
        const char* What;
        std::string Bytes;
        bool SkipTags;
        TWordTagForm WordTag;
        std::int32_t Words;
    } cases[] = {
        {"plain words", "one two,  three.\r\nfour", true, wtNone, 4},
        {"markup skipped", "<b>dog</b>cat <i class=x>bird</i>", true, wtNone, 3},
        {"markup not skipped", "<b>dog</b>cat", false, wtNone, 4},  // '<', '>' and '/' are delimiters
        {"joined tags stay in their word", "dog_NN runs_VBZ", true, wtEmbedded, 2},
        {"tags outside the words", "<NN>dog <VBZ>runs <.>.", true, wtOutside, 2},
    };
    // The settings are changed before each load because the words are counted during it. In the
    // second case skipped markup still parts dog from cat, which gives dog, cat and bird.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        program.SkipTags = c.SkipTags;
        program.Config.WordTag = c.WordTag;
        program.Config.wTagStarts = {"<"};
        const int file = Load(c.Bytes);
        EXPECT_EQ(program.Registry->Entry(file).WordCount, c.Words);
    }
    program.SkipTags = true;
    // Undoes the last case's setting, so that the plain words below are counted without word tags.
    program.Config.WordTag = wtNone;
    std::string many;
    for (int i = 0; i < 25000; ++i) many += "word ";  // words across three block boundaries
    Load(many);
    EXPECT_EQ(program.Registry->Entry(program.Registry->Count() - 1).WordCount, 25000);
}

TEST_F(TagInformationTest, AFileNeverCollectedKnowsNothing) {
    Track({{"", "<speaker>", "</speaker>"}});
    // Without the hook, loading collects nothing, so the lookup has no index to use.
    program.Registry->Hooks.CollectTagInfo = nullptr;
    const int file = Load("<speaker>Kent</speaker>\nsome text\n");
    THitLocation location = LookupHitInfo(program, file, 30);
    EXPECT_EQ(location.LineNumber, -1);
    EXPECT_EQ(location.PageNumber, -1);
    EXPECT_EQ(location.PageLine, -1);
    EXPECT_EQ(location.TagValues, std::vector<std::string>{"N/A"});
    // Without a page delimiter the line is known, the page is not.
    CollectTagInformation(program);
    location = LookupHitInfo(program, file, 30);
    EXPECT_EQ(location.LineNumber, 2);
    EXPECT_EQ(location.PageNumber, -1);
    EXPECT_EQ(location.TagValues, std::vector<std::string>{"<speaker>Kent</speaker>"});
}

TEST_F(TagInformationTest, CancelAllAfterLoadingTenFilesLeavesTheRestForTheMenuCommand) {
    // The fourth dialog answers "Cancel All": files 0 to 2 are complete, the fourth is dropped and
    // the other six get no dialog.
    TCancellingProgress progress(4, 2);
    program.SetUserInterface(&messages, &progress);
    program.AddObserver(&mainWindow);
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back(Text("f" + std::to_string(i) + ".txt", "alpha beta\ngamma\n"));
    program.Registry->LoadCorpusFiles(names);
    ASSERT_EQ(program.Registry->Count(), 10);
    EXPECT_EQ(progress.Created, 4);
    EXPECT_TRUE(progress.Buttons.at(0));  // "Cancel" and "Cancel All"
    for (int i = 0; i < 10; ++i) {
        const CorpusEntry& entry = program.Registry->Entry(i);
        EXPECT_EQ(entry.LineIndex.Present(), i < 3) << i;
        EXPECT_EQ(entry.PageIndex.Present(), i < 3) << i;
        EXPECT_EQ(entry.WordCount, i < 3 ? 3 : 0) << i;
    }
    // Three finished files with a line and a page index each.
    EXPECT_EQ(IndexFiles().size(), 6u);  // the cancelled file's indexes are deleted
    EXPECT_EQ(program.CorpusWordTotal, 0);
    EXPECT_TRUE(program.Registry->NeedsTagInfo());

    TCancellingProgress later(0, 0);
    program.SetUserInterface(&messages, &later);
    program.AddObserver(&mainWindow);
    const int sizeChanges = mainWindow.SizeChanges;
    CollectTagInformation(program);
    // Only the seven files without indexes are collected now. The total then covers all ten, at
    // three words each, whereas it stayed 0 after the cancelled batch.
    EXPECT_EQ(later.Created, 7);
    EXPECT_FALSE(later.Buttons.at(0));  // one "Cancel"
    EXPECT_FALSE(program.Registry->NeedsTagInfo());
    EXPECT_EQ(program.CorpusWordTotal, 30);
    EXPECT_GT(mainWindow.SizeChanges, sizeChanges);
    EXPECT_FALSE(program.IsBusy());
}

TEST_F(TagInformationTest, TheMenuCommandsCancelStopsTheBatch) {
    program.Registry->Hooks.CollectTagInfo = nullptr;
    for (int i = 0; i < 3; ++i) Load("x y\n");
    // A plain "Cancel" in the second dialog is enough to end this batch: no third dialog is made,
    // and only the first file keeps its two indexes.
    TCancellingProgress progress(2, 1);
    program.SetUserInterface(&messages, &progress);
    program.AddObserver(&mainWindow);
    CollectTagInformation(program);
    EXPECT_EQ(progress.Created, 2);
    EXPECT_TRUE(program.Registry->Entry(0).LineIndex.Present());
    EXPECT_FALSE(program.Registry->Entry(1).LineIndex.Present());
    EXPECT_FALSE(program.Registry->Entry(2).LineIndex.Present());
    EXPECT_EQ(IndexFiles().size(), 2u);
}

TEST_F(TagInformationTest, IndexFilesGoWithTheirEntryAndWithTheProgram) {
    Track({{"s", "<s>", "</s>"}});
    program.Config.PageSeparator = "<pb>";
    Load("<s>a</s> text\n<pb>\n");
    Load("more\n");
    // Two files with a line, a page and a tracked-tag index each. The first flag of DiscardIndexes
    // drops the page indexes, the second the tracked-tag ones, and removing an entry takes its
    // remaining line index along.
    EXPECT_EQ(IndexFiles().size(), 6u);
    program.Registry->DiscardIndexes(true, false);
    EXPECT_EQ(IndexFiles().size(), 4u);
    EXPECT_FALSE(program.Registry->Entry(0).PageIndex.Present());
    EXPECT_TRUE(program.Registry->Entry(0).TrackedTagIndex.Present());
    program.Registry->DiscardIndexes(false, true);
    EXPECT_EQ(IndexFiles().size(), 2u);
    program.Registry->RemoveCorpusEntry(0);
    EXPECT_EQ(IndexFiles().size(), 1u);
    {
        Program other({temp.Folder(), temp.Folder(), temp.Folder()});
        InstallTagInformation(other);
        other.Registry->LoadCorpusFiles({Text("o.txt", "x\n")});
        // The second program tracks no tags, so its file adds two indexes to the one left over;
        // they go when that program is destroyed at the end of the block.
        EXPECT_EQ(IndexFiles().size(), 3u);
    }
    EXPECT_EQ(IndexFiles().size(), 1u);  // a normal exit leaves nothing behind
}

TEST_F(TagInformationTest, TooManyTrackedTagsAreReportedNotDividedBy) {
    TWatchedTagTable rows;
    // One tag more than MaxWidth, the smallest table that is too wide.
    for (int i = 0; i < TIndexedStream::MaxWidth + 1; ++i) rows.push_back({"t" + std::to_string(i), "<t" + std::to_string(i) + ">", "</t>"});
    Track(rows);
    int handled = 0;
    program.Registry->Hooks.HandleException = [&](std::exception_ptr) { ++handled; };
    const int file = Load("<t1>x</t> text\n");
    // The error reaches the hook once instead of leaving Load, and the file ends up with no index
    // file of any kind.
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(program.Registry->Entry(file).TrackedTagIndex.Present());
    EXPECT_TRUE(IndexFiles().empty());
}

}  // namespace
