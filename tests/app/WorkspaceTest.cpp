/*
 * Checks saving a workspace and opening it again, against real files in temporary folders. A save
 * writes the workspace file and, as the keep flags ask, puts index files and downloaded texts in a
 * folder named after it; opening copies these to the temporary folder and works on the copies. The
 * flags text of each corpus entry ties it to its kept files by base name. The fixture counts tag
 * collections, and a count of 0 after opening is the proof that kept data was used and not
 * rebuilt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Workspace.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/IndexedStream.h"
#include "corpus/InetStream.h"
#include "corpus/SynchroStream.h"
#include "support/CaseLabel.h"
#include "support/FakeMessages.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"
#include "support/TestServer.h"
#include "tags/TagInformation.h"

namespace fs = std::filesystem;

namespace {

// Name -> bytes of every file in a folder (empty when the folder does not exist).
std::map<std::string, std::string> FolderContent(const std::string& folder) {
    std::map<std::string, std::string> content;
    if (!fs::exists(folder)) return content;
    for (const auto& item : fs::directory_iterator(folder))
        content[item.path().filename().string()] = ReadWholeFile(item.path().string());
    return content;
}

// Unlike FolderContent this throws when the folder does not exist. The write times reveal a file
// that was rewritten with the same bytes, which comparing contents would miss.
std::map<std::string, fs::file_time_type> FolderTimes(const std::string& folder) {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& item : fs::directory_iterator(folder)) times[item.path().filename().string()] = item.last_write_time();
    return times;
}

// Holds a program whose three folders are one temporary folder, with messages and main window
// replaced by fakes. Source texts and workspaces get folders of their own, so a test can check
// each place by itself.
class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest() : program({temp.Folder(), temp.Folder(), temp.Folder()}) {
        program.SetUserInterface(&messages, nullptr);
        program.AddObserver(&mainWindow);
        program.Config.SetDefaults();
        InstallTagInformation(program);
        // Count the collections, so that a test can tell kept data from rebuilt data.
        auto collect = program.Registry->Hooks.CollectTagInfo;
        // The present hook is copied before it is replaced, so the wrapper forwards to the old one
        // and not to itself. InstallTagInformation has to run first, so that the wrapper goes
        // around the hook in place after it.
        program.Registry->Hooks.CollectTagInfo = [this, collect](CorpusEntry& entry, bool lines, bool pages, bool tags,
                                                                 std::int32_t words, bool cancelAll) {
            ++collections;
            return collect(entry, lines, pages, tags, words, cancelAll);
        };
    }

    // A few texts of the sample corpus, copied so that nothing is written beside the originals.
    std::vector<std::string> BrownTexts() {
        std::vector<std::string> names;
        for (const char* name : {"ca01.txt", "cb02.txt", "cn03.txt"}) {
            std::string source = std::string(KWIXEL_SOURCE_DIR) + "/data/brown/tagged/" + name;
            names.push_back(texts.Write(name, ReadWholeFile(source)));
        }
        return names;
    }
    void LoadBrown() {
        // The tracked tags are set before the load, so they are in place when the entries' tag
        // data is collected.
        program.TrackedTags = BuildTrackedTags({{"quote", "``", "''"}});
        program.Registry->LoadCorpusFiles(BrownTexts());
    }
    // The three flags stand for line and page indexes, watched tags and URL texts, in that order.
    void KeepAll(bool on) { ApplyKeepFlags(program, {on, on, on}); }
    std::string Workspace(const std::string& name) const { return work.File(name); }

    // The order of the members matters. The program is built from temp and holds pointers to
    // messages and mainWindow, so these come before it: they are made earlier and destroyed later.
    TTestFolder temp, texts, work;
    TFakeMessages messages;
    TFakeMainWindow mainWindow;
    Program program;
    int collections = 0;
};

TEST_F(WorkspaceTest, RoundTripRestoresCorpusSettingsPatternsAndKeptData) {
    LoadBrown();
    ASSERT_EQ(program.Registry->Count(), 3);
    ASSERT_GT(program.Registry->Entry(0).WordCount, 0);
    program.SearchDialog.TextBatchPatterns = {"made @ mind", "jury"};
    program.SearchDialog.GrepBatchPatterns = {"colou?r"};
    program.SearchDialog.TagBatchPatterns = {"run&VB*"};
    program.SentDelimiters = ".!?;";
    KeepAll(true);
    const std::string file = Workspace("Brown.KWS");
    ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
    std::vector<std::int32_t> words;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        words.push_back(program.Registry->Entry(i).WordCount);
        names.push_back(program.Registry->Entry(i).Name);
        // The flags are a row of pieces, each a letter, a dot, a value and a closing space.
        // ParseFileFlag gives the value: from "W.3 " it takes "3" for the letter W. L, P and T
        // carry the base names of the index files.
        std::string flags = program.FileFlagsList.at(i);
        EXPECT_FALSE(ParseFileFlag('L', flags).empty()) << flags;
        EXPECT_FALSE(ParseFileFlag('P', flags).empty()) << flags;
        EXPECT_FALSE(ParseFileFlag('T', flags).empty()) << flags;
        EXPECT_EQ(ParseFileFlag('W', flags), std::to_string(words.back()));
        EXPECT_EQ(flags.back(), ' ');
    }
    const std::string folder = work.File("Brown/");
    const auto before = FolderContent(folder);
    const auto times = FolderTimes(folder);
    EXPECT_EQ(before.size(), 3u * 6u);  // three indexes with their headers per text

    // Everything that was saved is now cleared or set to something else, so the values checked
    // after opening must come from the workspace.
    program.Registry->UnloadCorpus();
    program.SearchDialog = {};
    program.SentDelimiters = ".";
    KeepAll(false);
    collections = 0;
    ASSERT_TRUE(OpenWorkspace(program, file));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.Errors().empty()) << messages.Errors().front();
    EXPECT_EQ(collections, 0) << "kept data was rebuilt";
    EXPECT_EQ(program.WorkspaceFile, file);
    EXPECT_EQ(program.TitleText, "Kwixel Pro - Brown");
    EXPECT_EQ(program.SentDelimiters, ".!?;");
    EXPECT_TRUE(program.KeepLinePages && program.KeepWatchedTags && program.KeepURLs);
    EXPECT_EQ(program.SearchDialog.TextBatchPatterns, (std::vector<std::string>{"made @ mind", "jury"}));
    EXPECT_EQ(program.SearchDialog.GrepBatchPatterns, (std::vector<std::string>{"colou?r"}));
    EXPECT_EQ(program.SearchDialog.TagBatchPatterns, (std::vector<std::string>{"run&VB*"}));
    ASSERT_EQ(program.Registry->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        CorpusEntry& entry = program.Registry->Entry(i);
        EXPECT_EQ(entry.Name, names[i]);
        EXPECT_EQ(entry.WordCount, words[i]);
        for (TCorpusIndex* index : {&entry.LineIndex, &entry.PageIndex, &entry.TrackedTagIndex}) {
            ASSERT_TRUE(index->Index);
            // The run works on a copy in the temporary folder, not on the workspace's file.
            EXPECT_EQ(index->FileName.rfind(temp.Folder(), 0), 0u) << index->FileName;
            EXPECT_TRUE(index->Index->Temporary);
        }
    }
    // A line number above 1 at position 5000 shows that the restored index can really be searched,
    // not just that it is there.
    EXPECT_GT(LookupHitInfo(program, 0, 5000).LineNumber, 1);

    // Working on the copies and leaving without saving leaves the workspace folder as it was.
    program.Registry->DiscardIndexes(true, true);
    program.Registry->UnloadCorpus();
    EXPECT_EQ(FolderContent(folder), before);
    EXPECT_EQ(FolderTimes(folder), times);
    EXPECT_TRUE(FolderContent(temp.Folder()).empty());  // the copies went with the entries
}

TEST_F(WorkspaceTest, KeepFlagsDecideWhatTheFolderHolds) {
    LoadBrown();
    const std::string file = Workspace("w.KWS");
    const std::string folder = work.File("w/");

    // Nothing kept: no folder, only the word counts.
    KeepAll(false);
    ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
    EXPECT_FALSE(fs::exists(folder));
    // rfind with start 0 tests only the beginning of the text. Flags that begin with "W." have no
    // index name in front of the word count.
    for (const std::string& flags : program.FileFlagsList) EXPECT_EQ(flags.rfind("W.", 0), 0u) << flags;

    // Everything kept, then only line and page indexes: the tracked-tag files go.
    KeepAll(true);
    ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
    EXPECT_EQ(FolderContent(folder).size(), 18u);
    ApplyKeepFlags(program, {true, false, false});
    ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
    auto content = FolderContent(folder);
    // Three texts with two indexes of two files each make 12; the tracked-tag index had added 3 *
    // 2 = 6 more. Its files are the ones whose names begin with WTT.
    EXPECT_EQ(content.size(), 12u);
    for (const auto& [name, bytes] : content) EXPECT_NE(name.rfind("WTT", 0), 0u) << name;

    // Save as while bound: a complete folder of its own; the old one is left untouched.
    const std::string other = Workspace("x.KWS");
    KeepAll(true);
    ASSERT_TRUE(SaveWorkspaceTo(program, other, true));
    EXPECT_EQ(FolderContent(work.File("x/")).size(), 18u);
    // The content was taken while only 12 files were kept. Saving all 18 under the other name must
    // not add the missing six here.
    EXPECT_EQ(FolderContent(folder), content);
    EXPECT_EQ(program.WorkspaceFile, other);

    // Keeping nothing any more removes the files and the emptied folder.
    KeepAll(false);
    ASSERT_TRUE(SaveWorkspaceTo(program, other, false));
    EXPECT_FALSE(fs::exists(work.File("x/")));
    EXPECT_TRUE(messages.Errors().empty());
}

TEST_F(WorkspaceTest, CraftedBaseNamesReachNothingOutsideTheFolders) {
    const std::string text = texts.Write("t.txt", "one two three\nfour five\n");
    // The workspace sits two folders down; its flags point two folders up.
    const std::string file = work.File("a/b/evil.KWS");
    // The workspace folder is a/b/evil/, and two steps up from there is a/. The name
    // "../../victim" would thus lead to this file, and to victimH.tmp as its header.
    const std::string victim = work.File("a/victim.tmp");
    const std::string victimHeader = work.File("a/victimH.tmp");
    work.Write("a/victim.tmp", "precious");
    work.Write("a/victimH.tmp", "precious header");
    // This makes the folder a/b/evil exist. Without it a path through evil/../.. would not resolve
    // on disk, and the victims would survive whatever the code did with the names.
    work.Write("a/b/evil/ok.tmp", "");
    work.Write("a/b/evil.KWS",
               "[Corpus files]\r\nFileCount=1\r\nFile0=" + text +
                   "\r\nFile flagsCount=1\r\nFile flags0=L.../../victim P.../../victim T.a/b W.3 \r\n"
                   "[GeneralConfiguration]\r\nKeepLinePages=1\r\nKeepWatchedTags=1\r\n");
    ASSERT_TRUE(OpenWorkspace(program, file));
    ASSERT_EQ(program.Registry->Count(), 1);
    EXPECT_TRUE(program.Registry->Entry(0).LineIndex.Present());  // collected afresh
    ASSERT_FALSE(messages.Warnings().empty());
    EXPECT_NE(messages.Warnings().front().find(file), std::string::npos) << messages.Warnings().front();

    // Saving, unloading and deleting the no longer named files never reaches the victims.
    ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
    program.Registry->UnloadCorpus();
    program.FileFlagsList = {"L.../../victim U.../victim P.x/y "};
    ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
    EXPECT_EQ(ReadWholeFile(victim), "precious");
    EXPECT_EQ(ReadWholeFile(victimHeader), "precious header");

    // Names with a slash or a dot in them are dropped, and W holds a count, not a name. Only
    // "T.ok" is left, which gives the data file and its header.
    EXPECT_EQ(KeptFilesOf("L.../../victim U.a.b P./x T.ok W.4 ", "/w/"),
              (std::vector<std::string>{"/w/ok.tmp", "/w/okH.tmp"}));
}

TEST_F(WorkspaceTest, AFailedSaveLeavesThePreviousWorkspaceWhole) {
    LoadBrown();
    KeepAll(true);
    const std::string file = Workspace("w.KWS");
    ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
    const std::string before = ReadWholeFile(file);
    const auto kept = FolderContent(work.File("w/"));
    // These patterns add at least 500 * 100 = 50,000 bytes, far more than the 1000 bytes of room
    // that the limit below leaves, so the write must fail partway.
    program.SearchDialog.TextBatchPatterns = std::vector<std::string>(500, std::string(100, 'x'));
    bool saved = true;
    {
        // The limit sits in a block of its own, so that it is gone before the checks and before
        // the workspace is opened again.
        TFileSizeLimit limit(before.size() + 1000);
        saved = SaveWorkspaceTo(program, file, false);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(messages.Errors(), (std::vector<std::string>{"Could not write to configuration file " + file + "!"}));
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(FolderContent(work.File("w/")), kept);
    // No half-written file with ".new" in its name may stay behind after the failure.
    for (const auto& item : fs::directory_iterator(work.Path()))
        EXPECT_EQ(item.path().filename().string().find(".new"), std::string::npos) << item.path();

    // The previous workspace still opens whole.
    collections = 0;
    ASSERT_TRUE(OpenWorkspace(program, file));
    // The corpus was still loaded when the workspace was opened, so a count of 3 and not 6 also
    // shows that opening replaces the entries.
    EXPECT_EQ(program.Registry->Count(), 3);
    EXPECT_EQ(collections, 0);
}

TEST_F(WorkspaceTest, MissingOrDamagedKeptFilesAreRebuilt) {
    LoadBrown();
    KeepAll(true);
    const std::string file = Workspace("w.KWS");
    ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
    const std::string folder = work.File("w/");
    const std::string lines0 = folder + ParseFileFlag('L', program.FileFlagsList[0]) + ".tmp";
    const std::string pages1 = folder + ParseFileFlag('P', program.FileFlagsList[1]) + ".tmp";
    program.Registry->UnloadCorpus();
    fs::remove(lines0);                               // missing data file
    WriteWholeFile(IndexHeaderName(pages1), "IDXS");  // a header that does not fit

    collections = 0;
    ASSERT_TRUE(OpenWorkspace(program, file));
    EXPECT_EQ(messages.Errors().size(), 2u);
    // The first text lost its line index data and the second has a page header of only four bytes.
    // Each costs one error and one collection, and the third text still uses its kept files.
    EXPECT_EQ(collections, 2);
    ASSERT_EQ(program.Registry->Count(), 3);
    EXPECT_TRUE(program.Registry->Entry(0).LineIndex.Present());
    EXPECT_TRUE(program.Registry->Entry(1).PageIndex.Present());
    EXPECT_GT(LookupHitInfo(program, 0, 5000).LineNumber, 1);
}

TEST_F(WorkspaceTest, KeptUrlTextsComeBackWithoutADownloadAndSurviveTruncation) {
    InstallUrlHooks(*program.Registry, program, std::make_shared<TUrlSteps>(), true);
    const std::string plain = std::string(KWIXEL_SOURCE_DIR) + "/data/brown/plain";
    const std::string original = ReadWholeFile(plain + "/ca01.txt");
    const std::string file = Workspace("u.KWS");
    std::string url;
    {
        TTestServer server("http_cases.py", {plain});
        url = server.Url("http", "/len/ca01.txt");
        program.Registry->LoadCorpusFiles({url});
        ASSERT_EQ(program.Registry->Count(), 1);
        KeepAll(true);
        ASSERT_TRUE(SaveWorkspaceTo(program, file, false));
        program.Registry->UnloadCorpus();
    }
    const std::string base = ParseFileFlag('U', program.FileFlagsList.at(0));
    ASSERT_TRUE(IsKeptFileBaseName(base)) << program.FileFlagsList.at(0);
    const std::string kept = work.File("u/" + base + ".tmp");
    EXPECT_EQ(ReadWholeFile(kept), original);

    // The server is gone: the text can only come from the kept copy, read from the temporary folder.
    collections = 0;
    ASSERT_TRUE(OpenWorkspace(program, file));
    ASSERT_EQ(program.Registry->Count(), 1);
    EXPECT_TRUE(messages.Errors().empty()) << messages.Errors().front();
    EXPECT_EQ(collections, 0);
    // The entry was loaded from a URL, but its stream must now be one that reads a local file.
    // TempCopy and the file name show that this file is the copy and not the kept original.
    auto* stream = dynamic_cast<TFileSynchroStream*>(program.Registry->Entry(0).Stream.get());
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->TempCopy);
    EXPECT_EQ(stream->FileName.rfind(temp.Folder(), 0), 0u) << stream->FileName;
    EXPECT_EQ(stream->GetSize(), static_cast<std::int32_t>(original.size()));
    program.Registry->UnloadCorpus();
    // Unloading removes the copy in use; the kept file must still be there with all its bytes.
    EXPECT_EQ(ReadWholeFile(kept), original);

    // A kept text cut short still opens with its old indexes, which now reach past its end.
    WriteWholeFile(kept, original.substr(0, 100));
    ASSERT_TRUE(OpenWorkspace(program, file));
    ASSERT_EQ(program.Registry->Count(), 1);
    EXPECT_EQ(program.Registry->Entry(0).Stream->GetSize(), 100);
    // The results are not compared: both calls just have to return. Position 50 lies inside the
    // 100 bytes that are left, and 5000 lies far past them, where the old index still points.
    LookupHitInfo(program, 0, 50);
    LookupHitInfo(program, 0, 5000);
}

TEST_F(WorkspaceTest, AnUnreadableWorkspaceChangesNothing) {
    const std::string text = texts.Write("t.txt", "one two\n");
    // A text is loaded first, so that there is a corpus which the failed opening could lose.
    program.Registry->LoadCorpusFiles({text});
    collections = 0;
    EXPECT_FALSE(OpenWorkspace(program, Workspace("none.KWS")));
    EXPECT_EQ(messages.Errors(),
              (std::vector<std::string>{"Could not read from configuration file " + Workspace("none.KWS") + "!"}));
    EXPECT_EQ(program.Registry->Count(), 1);
    EXPECT_TRUE(program.WorkspaceFile.empty());
    EXPECT_EQ(program.TitleText, "Kwixel Pro");
}

struct TTitleCase {
    const char* File;
    const char* Title;
};
// GoogleTest finds this function by the type of its argument, so it must stay in the same
// namespace as TTitleCase. It makes a failure name the file.
void PrintTo(const TTitleCase& c, std::ostream* os) { *os << c.File; }

class WorkspaceTitleTest : public ::testing::TestWithParam<TTitleCase> {};

TEST_P(WorkspaceTitleTest, ShowsTheDisplayName) {
    TTestFolder temp;
    Program program({temp.Folder(), temp.Folder(), temp.Folder()});
    EXPECT_EQ(WorkspaceTitle(program, GetParam().File), GetParam().Title);
}

// The title drops the folder and the last extension, then raises the first letter and lowers the
// rest: "BROWN" becomes "Brown" and "my.work" becomes "My.work". A name of one letter is lowered
// instead, so "A" gives "a".
INSTANTIATE_TEST_SUITE_P(Names, WorkspaceTitleTest,
                         ::testing::Values(TTitleCase{"/w/BROWN.KWS", "Kwixel Pro - Brown"},
                                           TTitleCase{"/w/A.KWS", "Kwixel Pro - a"},
                                           TTitleCase{"/w.d/my.work.kws", "Kwixel Pro - My.work"},
                                           TTitleCase{"plain", "Kwixel Pro - Plain"}));

TEST(WorkspaceFolderTest, IsTheFileWithoutItsExtension) {
    EXPECT_EQ(WorkspaceFolderOf("/w/Brown.KWS"), "/w/Brown/");
    // The dot in the folder name "/w.d" is not an extension. A name without one is kept whole and
    // just gets the closing slash.
    EXPECT_EQ(WorkspaceFolderOf("/w.d/x"), "/w.d/x/");
}

}  // namespace
