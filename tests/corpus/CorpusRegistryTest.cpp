#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "base/Errors.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "support/FakeMessages.h"
#include "text/CharTables.h"
#include "support/TestFolder.h"

namespace {

// A download stand-in: a file stream over a temporary file, with an optional unknown size.
class TFakeUrlStream : public TFileSynchroStream {
public:
    TFakeUrlStream(const std::string& file, bool sizeKnown) : TFileSynchroStream(file, OpenReadWrite), sizeKnown(sizeKnown) {
        TempCopy = true;
    }
    std::int32_t GetSize() override { return sizeKnown ? TFileSynchroStream::GetSize() : UnknownSize; }

private:
    bool sizeKnown;
};

class CorpusRegistryTest : public ::testing::Test {
protected:
    CorpusRegistryTest() : program({folder.Folder(), folder.Folder(), folder.Folder()}), registry(*program.Registry) {
        program.SetUserInterface(&messages, nullptr);
        program.AddObserver(&mainWindow);
    }
    // Texts are brought forward as they are, never minimised.
    ~CorpusRegistryTest() override { EXPECT_EQ(mainWindow.MinimizedShows, 0); }

    std::string Text(const std::string& name, const std::string& bytes = "some words here\r\n") {
        return folder.Write(name, bytes);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < registry.Count(); ++i) names.push_back(registry.Entry(i).Name);
        return names;
    }

    // Counts words through the collection hook: a file's count is its size, or 0 for "skip.txt".
    void CountWordsBySize() {
        registry.Hooks.CollectTagInfo = [this](CorpusEntry& entry, bool, bool needPages, bool, std::int32_t words, bool) {
            ++collections;
            if (needPages) entry.PageIndex.FileName = folder.File("PGT" + std::to_string(collections) + ".tmp");
            if (words != 0) return words;
            return entry.Name.find("skip.txt") != std::string::npos ? 0 : entry.Stream->GetSize();
        };
    }

    TTestFolder folder;
    TFakeMessages messages;
    TFakeMainWindow mainWindow;
    Program program;
    CorpusRegistry& registry;
    // What the registry told the windows: texts shown and closed, word-list discards.
    std::vector<std::string>& shown = mainWindow.TextsShown;
    std::vector<std::string>& closed = mainWindow.TextsClosed;
    int& discards = mainWindow.WordListDiscards;
    int collections = 0;
};

TEST_F(CorpusRegistryTest, LoadAddsInOrderAndShowsTheFirstText) {
    std::string a = Text("a.txt"), b = Text("b.txt", "bb"), c = Text("c.txt", "");
    registry.LoadCorpusFiles({a, b, c});
    EXPECT_EQ(Names(), (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(shown, std::vector<std::string>{a});
    EXPECT_EQ(discards, 3);
    EXPECT_EQ(program.CorpusPath, folder.Folder());
    EXPECT_FALSE(program.IsBusy());
    EXPECT_GE(mainWindow.SizeChanges, 1);
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_EQ(registry.TotalCorpusSize(), 17 + 2 + 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(registry.Entry(i).Reader, nullptr);
        EXPECT_TRUE(registry.Entry(i).FlagsText.empty());
    }
}

TEST_F(CorpusRegistryTest, ANameAlreadyLoadedIsNotAddedAgainButAnotherCaseIsAnotherFile) {
    std::string a = Text("Alpha.TXT", "upper");
    std::string b = Text("b.txt");
    std::string lower = Text("alpha.txt", "lower case");
    registry.LoadCorpusFiles({a});
    shown.clear();
    registry.LoadCorpusFiles({a, lower, b});
    EXPECT_EQ(Names(), (std::vector<std::string>{a, lower, b}));
    EXPECT_EQ(registry.Entry(1).Stream->GetSize(), 10);
    // The duplicate's viewer comes forward; the list's first name was not added, so no other opens.
    EXPECT_EQ(shown, std::vector<std::string>{a});
    EXPECT_TRUE(messages.Errors().empty());
    // A removed text may be loaded again, and is then known again.
    registry.RemoveCorpusEntry(0);
    registry.LoadCorpusFiles({lower, a, a});
    EXPECT_EQ(Names(), (std::vector<std::string>{lower, b, a}));
}

TEST_F(CorpusRegistryTest, AFileNameIsLoadedAsItStandsWhateverBytesItHolds) {
    // Every byte but "/" and NUL may stand in a file name; none of them is cleaned away, and no
    // dot is dropped or extension added, or the file could not be opened.
    const std::string names[] = {"a:b.txt", "what?.txt", "x*y\\z|w.txt", "\"q\"<a>.txt", "trailing.", "noextension",
                                 "caf\xE9\x01.txt"};
    std::vector<std::string> files;
    for (const auto& name : names) files.push_back(Text(name, name));
    registry.LoadCorpusFiles(files);
    EXPECT_EQ(Names(), files);
    EXPECT_TRUE(messages.Errors().empty());
    for (int i = 0; i < registry.Count(); ++i) {
        std::string bytes(64, '\0');
        std::int32_t position = 0;
        bytes.resize(static_cast<std::size_t>(registry.Entry(i).Stream->ReadAt(bytes.data(), 64, position)));
        EXPECT_EQ(bytes, names[i]);
    }
}

TEST_F(CorpusRegistryTest, FilesThatCannotBeLoadedAreReportedAndTheLoadGoesOn) {
    std::string good = Text("good.txt");
    std::string missing = folder.File("missing.txt");
    std::string binary = Text("binary.dat", std::string("MZ\x01\x02\x03\x04\x05\x06", 8));
    std::string empty = Text("empty.txt", "");
    std::vector<std::string> expectedErrors = {"Unable to open file: " + missing + "."};
    std::string locked;
    if (::geteuid() != 0) {
        locked = Text("locked.txt");
        ::chmod(locked.c_str(), 0);
        expectedErrors.push_back("Unable to open file: " + locked + ".");
    }
    std::vector<std::string> names = {missing, binary, empty};
    if (!locked.empty()) names.push_back(locked);
    names.push_back(good);
    registry.LoadCorpusFiles(names);
    EXPECT_EQ(Names(), (std::vector<std::string>{empty, good}));
    EXPECT_EQ(messages.Errors(), expectedErrors);
    EXPECT_EQ(messages.Questions(),
              std::vector<std::string>{binary + "\r\ndoes not seem to be a text file. Open anyway?"});
    EXPECT_TRUE(shown.empty());  // the list's first name failed

    messages.OkCancelAnswers = {true};
    registry.LoadCorpusFiles({binary});
    EXPECT_EQ(Names(), (std::vector<std::string>{empty, good, binary}));
}

TEST_F(CorpusRegistryTest, RemovingAnEntryShiftsTheLaterOnesAndKeepsLocalFiles) {
    std::string a = Text("a.txt"), b = Text("b.txt"), c = Text("c.txt");
    registry.LoadCorpusFiles({a, b, c});
    discards = 0;
    registry.RemoveCorpusEntry(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(closed, std::vector<std::string>{b});
    EXPECT_EQ(discards, 1);
    EXPECT_TRUE(FileExists(b));
    EXPECT_EQ(registry.IndexOf(c), 1);
    EXPECT_EQ(registry.IndexOf(b), -1);
}

TEST_F(CorpusRegistryTest, WordTotalNeedsEveryEntryCounted) {
    CountWordsBySize();
    std::string a = Text("a.txt", "12345"), b = Text("b.txt", "123");
    registry.LoadCorpusFiles({a, b});
    EXPECT_EQ(collections, 2);
    EXPECT_EQ(program.CorpusWordTotal, 8);
    EXPECT_FALSE(registry.NeedsTagInfo());

    registry.LoadCorpusFiles({Text("skip.txt", "1234567")});
    EXPECT_EQ(program.CorpusWordTotal, 0);  // one entry uncounted
    EXPECT_TRUE(registry.NeedsTagInfo());
    EXPECT_EQ(registry.TotalCorpusSize(), 15);

    registry.RemoveCorpusEntry(2);
    EXPECT_EQ(program.CorpusWordTotal, 8);
    registry.ResetWordCounts();
    EXPECT_EQ(program.CorpusWordTotal, 0);
    EXPECT_EQ(registry.Entry(0).WordCount, 0);
}

TEST_F(CorpusRegistryTest, NeedsTagInfoLooksAtPagesTrackedTagsAndCounts) {
    EXPECT_FALSE(registry.NeedsTagInfo());
    registry.LoadCorpusFiles({Text("a.txt")});
    CorpusEntry& entry = registry.Entry(0);
    EXPECT_TRUE(registry.NeedsTagInfo());
    entry.WordCount = 3;
    EXPECT_TRUE(registry.NeedsTagInfo());  // no page index
    entry.PageIndex.FileName = "p";
    EXPECT_FALSE(registry.NeedsTagInfo());  // the line index does not matter
    bool tracked = true;
    registry.Hooks.TrackedTagsDefined = [&] { return tracked; };
    EXPECT_TRUE(registry.NeedsTagInfo());
    entry.TrackedTagIndex.FileName = "t";
    EXPECT_FALSE(registry.NeedsTagInfo());
}

TEST_F(CorpusRegistryTest, UrlsWaitForTheDownloaderAndNeverShowTheirPassword) {
    registry.LoadCorpusFiles({"http://ann:secret@example.org/a.txt"});
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_EQ(messages.Errors(), std::vector<std::string>{"URL corpora are not supported yet: http://ann@example.org/a.txt"});
}

TEST_F(CorpusRegistryTest, AFailedOpenLeavesTheRegistryAsItWas) {
    std::string a = Text("a.txt");
    registry.LoadCorpusFiles({a});
    discards = 0;
    int attempts = 0;
    registry.Hooks.OpenUrlStream = [&](std::string&) -> std::unique_ptr<TSynchroStream> {
        ++attempts;
        if (attempts == 1) throw EKwixelError("Host not found: example.org");
        throw EAbort();
    };
    registry.LoadCorpusFiles({"http://example.org/1", "ftp://example.org/2"});
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(Names(), std::vector<std::string>{a});
    EXPECT_EQ(messages.Errors(), std::vector<std::string>{"Host not found: example.org"});  // the stop is silent
    EXPECT_EQ(discards, 0);
    EXPECT_EQ(registry.TotalCorpusSize(), 17);
    // The registry still works normally afterwards.
    registry.LoadCorpusFiles({Text("b.txt")});
    EXPECT_EQ(registry.Count(), 2);
}

TEST_F(CorpusRegistryTest, DownloadedTextsGoWithTheirEntryAndSizesMayBeUnknown) {
    std::string download = folder.Write("IST0001.tmp", "downloaded");
    registry.Hooks.OpenUrlStream = [&](std::string& url) -> std::unique_ptr<TSynchroStream> {
        url = "http://example.org/a.txt";  // the form the download reports
        return std::make_unique<TFakeUrlStream>(download, false);
    };
    std::string local = Text("a.txt");
    registry.LoadCorpusFiles({local, "HTTP://Example.org/a.txt"});
    EXPECT_EQ(Names(), (std::vector<std::string>{local, "http://example.org/a.txt"}));
    EXPECT_EQ(registry.TotalCorpusSize(), UnknownSize);
    EXPECT_TRUE(registry.IsKeptUrlCopy(1));  // no way to tell a download apart yet
    registry.Hooks.IsDownloadStream = [](const TSynchroStream& stream) { return dynamic_cast<const TFakeUrlStream*>(&stream) != nullptr; };
    EXPECT_FALSE(registry.IsKeptUrlCopy(1));
    EXPECT_FALSE(registry.IsKeptUrlCopy(0));
    registry.UnloadCorpus();
    EXPECT_FALSE(FileExists(download));
    EXPECT_TRUE(FileExists(local));
}

TEST_F(CorpusRegistryTest, StopLoadingSkipsTheUrlsNotStartedButNotLocalFiles) {
    int started = 0;
    registry.Hooks.OpenUrlStream = [&](std::string&) -> std::unique_ptr<TSynchroStream> {
        ++started;
        program.StopUrlLoading = true;  // the user chose "Stop Loading URL(s)" meanwhile
        throw EAbort();
    };
    std::string a = Text("a.txt");
    registry.LoadCorpusFiles({"http://h/1", "http://h/2", a, "ftp://h/3"});
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Names(), std::vector<std::string>{a});
}

// A workspace's corpus list: kept URL copies, kept indexes and word counts come from the flags.
class CorpusRegistryWorkspaceTest : public CorpusRegistryTest {
protected:
    void SetUp() override {
        program.WorkspaceFile = folder.File("w.KWS");
        registry.WorkspaceFolder = folder.Folder() + "w/";
        std::filesystem::create_directory(registry.WorkspaceFolder);
        registry.Hooks.OpenIndex = [this](const std::string& file) -> std::shared_ptr<TIndexedStream> {
            opened.push_back(file);
            if (!FileExists(file)) throw EFileError("Unable to open file: " + file + ".");
            return nullptr;
        };
        registry.Hooks.CollectTagInfo = [this](CorpusEntry& entry, bool lines, bool pages, bool tags, std::int32_t words, bool cancelAll) {
            requests.push_back(entry.Name + (lines ? " L" : "") + (pages ? " P" : "") + (tags ? " T" : "") +
                               (words == 0 ? " W" : "") + (cancelAll ? "" : " no-cancel-all"));
            return words == 0 ? 99 : words;
        };
    }
    std::string Kept(const std::string& base, const std::string& bytes = "kept") {
        return folder.Write("w/" + base + ".tmp", bytes);
    }

    std::vector<std::string> opened;
    std::vector<std::string> requests;
};

TEST_F(CorpusRegistryWorkspaceTest, KeptIndexesAndCountsAreRestoredPerEntry) {
    std::string a = Text("a.txt"), b = Text("b.txt"), c = Text("c.txt");
    Kept("LNTa"), Kept("PGTa"), Kept("PGTc");
    std::string missing = folder.File("gone.txt");
    std::vector<std::string> flags = {"L.LNTa P.PGTa W.1200 ", "W.5 ", "P.PGTx W.7 ", "P.PGTc W.abc ", ""};
    registry.LoadCorpusFiles({a, missing, b, c, Text("d.txt")}, &flags);
    ASSERT_EQ(registry.Count(), 4);
    // a: everything kept; b (after the file that failed) has its own flags: its page index is
    // gone, so it is collected again; c's count is no number; d has no flags: all four missing.
    EXPECT_EQ(registry.Entry(0).LineIndex.FileName, registry.WorkspaceFolder + "LNTa.tmp");
    EXPECT_EQ(registry.Entry(0).PageIndex.FileName, registry.WorkspaceFolder + "PGTa.tmp");
    EXPECT_EQ(registry.Entry(0).WordCount, 1200);
    EXPECT_EQ(requests, (std::vector<std::string>{b + " L P", c + " L W", folder.File("d.txt") + " L P T W"}));
    EXPECT_EQ(registry.Entry(1).WordCount, 7);
    EXPECT_EQ(messages.Errors(), (std::vector<std::string>{"Unable to open file: " + missing + ".",
                                                           "Unable to open file: " + registry.WorkspaceFolder + "PGTx.tmp."}));
    EXPECT_EQ(program.CorpusWordTotal, 1200 + 7 + 99 + 99);
}

TEST_F(CorpusRegistryWorkspaceTest, AKeptUrlCopyIsReadInPlaceAndNeverDeletedWithItsEntry) {
    std::string kept = Kept("IST7", "kept text");
    std::string flags = "U.IST7 W.2 ";
    std::vector<std::string> list = {flags};
    registry.LoadCorpusFiles({"http://example.org/k.txt"}, &list);
    ASSERT_EQ(registry.Count(), 1);
    auto* stream = dynamic_cast<TFileSynchroStream*>(registry.Entry(0).Stream.get());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->FileName, kept);
    EXPECT_TRUE(stream->Persistent);
    EXPECT_EQ(stream->Mode, OpenReadWrite);
    EXPECT_TRUE(registry.IsKeptUrlCopy(0));
    registry.RemoveCorpusEntry(0);
    EXPECT_TRUE(FileExists(kept));
}

TEST_F(CorpusRegistryWorkspaceTest, AMissingKeptUrlCopyIsDownloadedInstead) {
    std::string download = folder.Write("IST9.tmp", "fresh");
    registry.Hooks.OpenUrlStream = [&](std::string&) -> std::unique_ptr<TSynchroStream> {
        return std::make_unique<TFakeUrlStream>(download, true);
    };
    std::vector<std::string> list = {"U.IST8 "};
    registry.LoadCorpusFiles({"http://example.org/k.txt"}, &list);
    ASSERT_EQ(registry.Count(), 1);
    EXPECT_EQ(messages.Errors(), std::vector<std::string>{"Unable to open file: " + registry.WorkspaceFolder + "IST8.tmp."});
    EXPECT_EQ(registry.TotalCorpusSize(), 5);
}

TEST_F(CorpusRegistryWorkspaceTest, RemovingDeletesTemporaryIndexesWithTheirHeaders) {
    std::string a = Text("a.txt");
    registry.LoadCorpusFiles({a});
    CorpusEntry& entry = registry.Entry(0);
    std::string line = folder.Write("LNT1.tmp", "x"), lineHeader = folder.Write("LNT1H.tmp", "h");
    std::string keptPage = Kept("PGT2"), keptHeader = Kept("PGT2H");
    entry.LineIndex.FileName = line;
    entry.PageIndex.FileName = keptPage;
    registry.RemoveCorpusEntry(0);
    EXPECT_FALSE(FileExists(line));
    EXPECT_FALSE(FileExists(lineHeader));
    EXPECT_TRUE(FileExists(keptPage));  // the workspace's own copy outlives the entry
    EXPECT_TRUE(FileExists(keptHeader));
    EXPECT_TRUE(FileExists(a));
}

TEST_F(CorpusRegistryWorkspaceTest, ReloadReplacesAKeptCopyWithAFreshDownload) {
    Kept("IST7", "old text");
    std::vector<std::string> list = {"U.IST7 W.2 "};
    registry.LoadCorpusFiles({"http://ann:pw@example.org/k.txt"}, &list);
    ASSERT_EQ(registry.Count(), 1);
    // The workspace's opening moved the kept copy to a working copy in the temporary folder.
    auto& kept = dynamic_cast<TFileSynchroStream&>(*registry.Entry(0).Stream);
    std::string working = folder.File("IST7.tmp");
    kept.CopyTo(working);
    kept.SwitchTo(working);
    kept.TempCopy = true;
    registry.Entry(0).LineIndex.FileName = folder.Write("LNT3.tmp", "x");

    registry.Hooks.OpenUrlStream = [](std::string& url) -> std::unique_ptr<TSynchroStream> {
        throw EKwixelError("Host not found: " + url.substr(url.find('@') + 1));
    };
    registry.ReloadKeptUrls({0});
    EXPECT_EQ(messages.Errors().back(), "Host not found: example.org/k.txt");
    EXPECT_EQ(&*registry.Entry(0).Stream, &kept);  // the entry stays as it was
    EXPECT_EQ(registry.Entry(0).WordCount, 2);

    std::string download = folder.Write("IST10.tmp", "fresh text!");
    registry.Hooks.OpenUrlStream = [&](std::string& url) -> std::unique_ptr<TSynchroStream> {
        url = "changed";  // the entry's name stays
        return std::make_unique<TFakeUrlStream>(download, true);
    };
    discards = 0;
    registry.ReloadKeptUrls({0});
    CorpusEntry& entry = registry.Entry(0);
    EXPECT_EQ(entry.Name, "http://ann:pw@example.org/k.txt");
    EXPECT_EQ(entry.Stream->GetSize(), 11);
    EXPECT_NE(entry.Reader, nullptr);
    EXPECT_FALSE(entry.LineIndex.Present());
    EXPECT_EQ(entry.WordCount, 0);
    EXPECT_EQ(program.CorpusWordTotal, 0);
    EXPECT_EQ(discards, 1);
    EXPECT_FALSE(FileExists(working));
    EXPECT_TRUE(FileExists(registry.WorkspaceFolder + "IST7.tmp"));
}

TEST_F(CorpusRegistryTest, AnErrorInCollectionGoesToTheHandlerAndEndsTheCollection) {
    int calls = 0;
    registry.Hooks.CollectTagInfo = [&](CorpusEntry&, bool, bool, bool, std::int32_t, bool) -> std::int32_t {
        if (++calls == 2) throw EFileError("Unable to create file");
        return 10;
    };
    std::vector<std::string> handled;
    registry.Hooks.HandleException = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            handled.push_back(e.what());
        }
    };
    registry.LoadCorpusFiles({Text("a.txt"), Text("b.txt"), Text("c.txt")});
    EXPECT_EQ(registry.Count(), 3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(handled, std::vector<std::string>{"Unable to create file"});
    EXPECT_EQ(registry.Entry(0).WordCount, 10);
    EXPECT_EQ(registry.Entry(2).WordCount, 0);
    EXPECT_FALSE(program.IsBusy());
    EXPECT_EQ(program.CorpusWordTotal, 0);
}

TEST_F(CorpusRegistryTest, RemovingTheSelectionDropsHitsLastToFirstAndUnloadsWhenEmpty) {
    const std::vector<int>& dropped = mainWindow.DroppedFiles;
    const int& refreshes = mainWindow.DistributionRefreshes;
    const int& childClosings = mainWindow.AllChildClosings;
    std::string a = Text("a.txt"), b = Text("b.txt"), c = Text("c.txt");
    registry.LoadCorpusFiles({a, b, c});
    EXPECT_TRUE(registry.RemoveEntries({0, 2}));
    EXPECT_EQ(dropped, (std::vector<int>{2, 0}));
    EXPECT_EQ(Names(), std::vector<std::string>{b});
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(childClosings, 0);
    EXPECT_FALSE(registry.RemoveEntries({0}));
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_EQ(childClosings, 1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(CorpusRegistryTest, EveryRegisteredWindowHearsTheDroppedHitsUntilItUnregisters) {
    // A second window that goes away when it hears the first drop (as a window emptied by it
    // might) hears no further drop; the first one hears all of them.
    struct TClosingWindow : TFakeMainWindow {
        Program* owner = nullptr;
        void FileHitsDropped(int index) override {
            TFakeMainWindow::FileHitsDropped(index);
            owner->RemoveObserver(this);
        }
    } closing;
    closing.owner = &program;
    program.AddObserver(&closing);
    registry.LoadCorpusFiles({Text("a.txt"), Text("b.txt"), Text("c.txt")});
    const int sizeChanges = closing.SizeChanges, shownSizeChanges = mainWindow.SizeChanges;
    EXPECT_TRUE(registry.RemoveEntries({1, 2}));
    EXPECT_EQ(mainWindow.DroppedFiles, (std::vector<int>{2, 1}));
    EXPECT_EQ(closing.DroppedFiles, std::vector<int>{2});
    EXPECT_EQ(closing.SizeChanges, sizeChanges);  // gone before the size display was refreshed
    EXPECT_GT(mainWindow.SizeChanges, shownSizeChanges);
}

}  // namespace

// UTF-8 texts: the registry reads them through the decoded stream, in the language's code page.
TEST_F(CorpusRegistryTest, AUtf8TextIsReadInTheCodePageItsScriptNeedsWhenNoLanguageWasChosen) {
    std::vector<std::string> notices;
    registry.Hooks.EncodingNotice = [&notices](const std::string& text) { notices.push_back(text); };
    RebuildCharTables(program);
    std::string greek = Text("greek.txt", "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1 \xD0\x9A\r\n");
    std::string ascii = Text("ascii.txt", "plain\r\n");
    registry.LoadCorpusFiles({greek, ascii});
    ASSERT_EQ(registry.Count(), 2);
    EXPECT_EQ(program.LanguageId, 0x0408);
    EXPECT_EQ(program.CharTables->CodePage(), "windows-1253");
    EXPECT_EQ(messages.Texts(TMessageKind::Info),
              std::vector<std::string>{greek + " is UTF-8 text best held by code page 1253: the language is now Greek."});
    const CorpusEntry& entry = registry.Entry(0);
    EXPECT_TRUE(entry.Encoding.Utf8);
    EXPECT_EQ(entry.Encoding.Replaced, 1);  // the Cyrillic letter
    EXPECT_EQ(notices, std::vector<std::string>{"1 character of " + greek + " is not in code page 1253"});
    EXPECT_EQ(EncodingDisplayText(entry), "UTF-8 (auto), 1 replaced");
    EXPECT_EQ(registry.TotalCorpusSize(), 8 + 7);
    EXPECT_FALSE(registry.Entry(1).Encoding.Utf8);
    EXPECT_EQ(EncodingDisplayText(registry.Entry(1)), "code page 1253 (auto)");
    EXPECT_EQ(OutputUtf8FromCodePage(program), "windows-1253");

    // Read as the code page on request, then as UTF-8 again; the decoded file goes with it.
    std::string decoded = dynamic_cast<TFileSynchroStream&>(*registry.Entry(0).Stream).FileName;
    ASSERT_TRUE(registry.SetEntryEncoding(0, TTextEncoding::CodePage));
    EXPECT_FALSE(FileExists(decoded));
    EXPECT_FALSE(registry.Entry(0).Encoding.Utf8);
    EXPECT_EQ(registry.Entry(0).Stream->GetSize(), 13);
    EXPECT_EQ(EncodingDisplayText(registry.Entry(0)), "code page 1253");
    EXPECT_EQ(OutputUtf8FromCodePage(program), "");
    ASSERT_TRUE(registry.SetEntryEncoding(0, TTextEncoding::Utf8));
    EXPECT_TRUE(registry.Entry(0).Encoding.Utf8);
    EXPECT_EQ(registry.Entry(0).Stream->GetSize(), 8);
    decoded = dynamic_cast<TFileSynchroStream&>(*registry.Entry(0).Stream).FileName;
    registry.RemoveCorpusEntry(0);
    EXPECT_FALSE(FileExists(decoded));
}

TEST_F(CorpusRegistryTest, TheEncodingIsDecidedOnTheWholeTextNotOnlyOnItsFirstBytes) {
    // A new text's first bytes are read once for the text-file test and the start of the scan;
    // the scan goes on past them, also with a character split between the two reads.
    program.LanguageChosen = true;
    RebuildCharTables(program);
    registry.DefaultEncoding = TTextEncoding::Auto;
    const std::string e = "\xC3\xA9";  // an e with an acute accent in UTF-8
    struct {
        const char* Name;
        std::string Bytes;
        bool Utf8;
        bool Invalid;
    } cases[] = {
        {"late.txt", std::string(30000, 'a') + e, true, false},
        {"split.txt", std::string(16383, 'a') + e + std::string(100, 'b'), true, false},
        {"broken-late.txt", e + std::string(30000, 'a') + "\xE9", false, true},
        {"ascii.txt", std::string(40000, 'a'), false, false},
    };
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(Text(c.Name, c.Bytes));
    registry.LoadCorpusFiles(names);
    ASSERT_EQ(registry.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(registry.Entry(i).Encoding.Utf8, cases[i].Utf8) << cases[i].Name;
        EXPECT_EQ(registry.Entry(i).Encoding.InvalidUtf8, cases[i].Invalid) << cases[i].Name;
        const std::int32_t size = static_cast<std::int32_t>(cases[i].Bytes.size()) - (cases[i].Utf8 ? 1 : 0);
        EXPECT_EQ(registry.Entry(i).Stream->GetSize(), size) << cases[i].Name;
    }
}

TEST_F(CorpusRegistryTest, AChosenLanguageStaysAndBrokenUtf8FallsBackToTheCodePageWithANotice) {
    std::vector<std::string> notices;
    registry.Hooks.EncodingNotice = [&notices](const std::string& text) { notices.push_back(text); };
    program.LanguageChosen = true;
    RebuildCharTables(program);
    std::string greek = Text("greek.txt", "\xCE\xB3\xCE\xB1");
    std::string broken = Text("broken.txt", "caf\xC3\xA9 caf\xE9");
    registry.DefaultEncoding = TTextEncoding::Auto;
    registry.LoadCorpusFiles({greek, broken});
    ASSERT_EQ(registry.Count(), 2);
    EXPECT_EQ(program.LanguageId, 0x0409);
    EXPECT_TRUE(messages.Texts(TMessageKind::Info).empty());
    EXPECT_EQ(registry.Entry(0).Encoding.Replaced, 2);
    EXPECT_FALSE(registry.Entry(1).Encoding.Utf8);
    EXPECT_TRUE(registry.Entry(1).Encoding.InvalidUtf8);
    EXPECT_EQ(registry.Entry(1).Stream->GetSize(), 10);
    EXPECT_EQ(notices, (std::vector<std::string>{"2 characters of " + greek + " are not in code page 1252",
                                                 broken + " is not valid UTF-8: read in code page 1252"}));
}
