/*
 * Runs batch searches over two short texts and checks the output file byte for byte or by parts.
 * Most tests go through Run, which prepares a TSearch and hands it to RunBatchSearchToFile; the
 * save command is tested through SaveBatchSearchToFile with callbacks in place of the dialogs.
 * Beside the file, the tests watch the status texts, the message list and the SearchRunning flag,
 * which must be off again after success, cancel and failure.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "concordance/BatchSearch.h"
#include "concordance/SortKeys.h"
#include "search/Search.h"
#include "support/OutputTestCorpus.h"

namespace {

// The texts are chosen so that "the" is found twice in a.txt and once in b.txt, "car" only in
// a.txt and "tree" only in b.txt. The output path is a member, so a test can point it elsewhere
// before calling Run.
class BatchSearchTest : public ::testing::Test {
protected:
    BatchSearchTest() {
        corpus.AddFile("a.txt", "the red house and the blue car");
        corpus.AddFile("b.txt", "the green tree");
        corpus.program->Ui.Progress = &progress;
        output = corpus.folder.File("batch.txt");
    }

    // Prepares a text search for patterns and runs it into the output file.
    void Run(const std::vector<std::string>& patterns, bool append = false, const TOutputOptions& options = {}) {
        TSearchRec request;
        request.Syntax = sxText;
        request.Patterns = patterns;
        request.PatternNames = patterns;
        TSearch search(*corpus.program);
        std::string errorText;
        TErrorStage errorStage = TErrorStage::None;
        search.PrepareSearch(request, errorText, errorStage);
        // A failed assertion here leaves only Run, not the test that called it; the caller goes on
        // and compares whatever is in the output file.
        ASSERT_EQ(errorStage, TErrorStage::None) << errorText;
        RunBatchSearchToFile(*corpus.program, search, output, append, options);
    }

    std::string Written() const { return ReadWholeFile(output); }

    TOutputTestCorpus corpus;
    TRecordingProgressFactory progress;
    std::string output;
};

}  // namespace

TEST_F(BatchSearchTest, UnsortedHitsAreWrittenAsFoundWithARisingCounter) {
    // Run does not set this flag, so the test switches it on to see that the batch search switches
    // it off.
    corpus.program->Busy.SearchRunning = true;
    Run({"the", "car"});
    // File by file; within a file pattern by pattern.
    EXPECT_EQ(Written(),
              "   1. ... [[the]] red house and the blue car ...\r\n"
              "   2. ... the red house and [[the]] blue car ...\r\n"
              "   3. ... the red house and the blue [[car]] ...\r\n"
              "   4. ... [[the]] green tree ...\r\n");
    const std::vector<std::string>& status = corpus.mainWindow.StatusTexts;
    // Four hits give four counting texts, and a last empty one clears the status line.
    ASSERT_GE(status.size(), 5u);
    EXPECT_EQ(status[0], " Batch search matches: 1");
    EXPECT_EQ(status[3], " Batch search matches: 4");
    EXPECT_EQ(status.back(), "");
    EXPECT_FALSE(corpus.program->Busy.SearchRunning);
}

TEST_F(BatchSearchTest, SortedHitsAreWrittenAtTheEndInSortedOrder) {
    ConcordConfig& config = corpus.program->Config;
    config.BatchFirstKey = kwRight1;
    config.BatchContext.Type = ctWords;
    // Three words on each side: the first hit shows "red house and" before it, and "the" at the
    // start of the text is left out.
    config.BatchContext.Sizes[ContextTypeIndex(ctWords)] = 3;
    Run({"the"}, false, {.ShowFileNames = true});
    std::string a = corpus.folder.File("a.txt"), b = corpus.folder.File("b.txt");
    EXPECT_EQ(Written(),
              "\r\n" + a + ":\r\n   1. ... red house and [[the]] blue car ...\r\n"
                           "\r\n" +
                  b + ":\r\n   2. ... [[the]] green tree ...\r\n"
                      "\r\n" +
                  a + ":\r\n   3. ... [[the]] red house and  ...\r\n");  // the delimiter after the last word is kept
    const std::vector<std::string>& status = corpus.mainWindow.StatusTexts;
    // Looked up anywhere in the list, since the counting texts of the search are recorded there as
    // well.
    EXPECT_NE(std::find(status.begin(), status.end(), " Sorting batch matches... (Press Escape to stop)"), status.end());
    EXPECT_NE(std::find(status.begin(), status.end(), " Saving batch matches..."), status.end());
    EXPECT_EQ(progress.Record.Caption, "Saving");
}

// The three sort keys stay unset and only the levels ask for a sort. "the blue" is found second
// but must be written first, at position 0 of the file.
TEST_F(BatchSearchTest, ACustomisedSortAloneStillSorts) {
    ConcordConfig& config = corpus.program->Config;
    EXPECT_FALSE(BatchSortRequested(config));
    config.BatchSortLevels = TSortLevels{{kwRight1, false}};
    EXPECT_TRUE(BatchSortRequested(config));
    Run({"the"});
    EXPECT_EQ(Written().find("   1. ... the red house and [[the]] blue car ..."), 0u);
}

// Building the words around a hit is needed only if a sort key or the output format reads them.
// BatchSortWords works out that set from the settings and the format.
TEST_F(BatchSearchTest, SortWordsAreBuiltOnlyWhereTheBatchReadsThem) {
    auto words = [](std::initializer_list<int> indexes) {
        TKeyWordSet set = TKeyWordSet::None();
        for (int index : indexes) set.Add(index);
        return set;
    };
    struct Case {
        const char* Name;
        TSortKey FirstKey;
        TSortKey SecondKey;
        bool Levels;
        TConcordanceFormat Format;
        TKeyWordSet Needed;
    };
    const Case cases[] = {
        {"text blocks as found", skNone, skNone, false, TConcordanceFormat::Text, TKeyWordSet::None()},
        {"the words of the keys", kwLeft1, kwHit, false, TConcordanceFormat::Text, words({kwLeft1, kwHit})},
        {"order and letter read no word", skOriginalOrder, skLetter, false, TConcordanceFormat::Text, TKeyWordSet::None()},
        {"a customised sort's levels replace the keys", kwLeft1, skNone, true, TConcordanceFormat::Text,
         words({kwRight1, kwLeft3})},
        {"rows carry all the words", skNone, skNone, false, TConcordanceFormat::Tsv, TKeyWordSet::All()},
        {"rows of a sorted batch too", kwLeft1, skNone, false, TConcordanceFormat::Tsv, TKeyWordSet::All()},
    };
    for (const Case& c : cases) {
        // A copy for each case, so the levels set for one do not reach the next.
        ConcordConfig config = corpus.program->Config;
        config.BatchFirstKey = c.FirstKey;
        config.BatchSecondKey = c.SecondKey;
        // The middle level reads no word, so only the first and third add to the set.
        if (c.Levels) config.BatchSortLevels = TSortLevels{{kwRight1, false}, {skOriginalOrder, false}, {kwLeft3, true}};
        TOutputOptions options;
        options.Format = c.Format;
        EXPECT_TRUE(BatchSortWords(config, options) == c.Needed) << c.Name;
    }

    // Unsorted rows still show the words around each hit; the search keeps its own setting.
    TSearchRec request;
    request.Syntax = sxText;
    request.Patterns = request.PatternNames = {"car"};
    TSearch search(*corpus.program);
    std::string errorText;
    TErrorStage errorStage = TErrorStage::None;
    search.PrepareSearch(request, errorText, errorStage);
    TOutputOptions rows;
    rows.Format = TConcordanceFormat::Tsv;
    RunBatchSearchToFile(*corpus.program, search, output, false, rows);
    // The three left words come first, then empty fields for the right ones, because "car" ends
    // its text.
    EXPECT_NE(Written().find("\tand\tthe\tblue\t\t\t"), std::string::npos) << Written();
    // The batch may narrow the set for its own run but must put it back. It is checked after a run
    // that needs all words and, below, after a text run that needs none.
    EXPECT_TRUE(search.KeyWordsWanted == TKeyWordSet::All());
    RunBatchSearchToFile(*corpus.program, search, output, false, {});
    EXPECT_EQ(Written(), "   1. ... the red house and the blue [[car]] ...\r\n");
    EXPECT_TRUE(search.KeyWordsWanted == TKeyWordSet::All());
}

TEST_F(BatchSearchTest, AppendAddsToTheEndOtherwiseTheFileIsReplaced) {
    WriteWholeFile(output, "earlier\r\n");
    Run({"tree"}, true);
    // The counter starts at 1 for each run, also when the new lines follow older text.
    EXPECT_EQ(Written(), "earlier\r\n   1. ... the green [[tree]] ...\r\n");
    Run({"tree"}, false);
    EXPECT_EQ(Written(), "   1. ... the green [[tree]] ...\r\n");
    // Appending to a file that is not there yet creates it.
    output = corpus.folder.File("new.txt");
    Run({"tree"}, true);
    EXPECT_EQ(Written(), "   1. ... the green [[tree]] ...\r\n");
}

// The folder "missing" is not created, so the output cannot be opened. The error reaches the
// caller, and the flag must be cleared on that way out too.
TEST_F(BatchSearchTest, AFileThatCannotBeOpenedFailsAndClearsTheBusyFlag) {
    output = corpus.folder.File("missing/batch.txt");
    corpus.program->Busy.SearchRunning = true;
    EXPECT_THROW(Run({"the"}), EFileError);
    EXPECT_FALSE(corpus.program->Busy.SearchRunning);
}

TEST_F(BatchSearchTest, AWriteFailureIsReportedNotSwallowed) {
    corpus.program->Busy.SearchRunning = true;
    {
        // The first block takes 50 bytes, so it fits below the limit of 60 and the second one
        // breaks it. The limit ends with this block, before the checks.
        TFileSizeLimit limit(60);
        EXPECT_THROW(Run({"the", "car"}), EFileError);
    }
    EXPECT_FALSE(corpus.program->Busy.SearchRunning);
    EXPECT_LE(Written().size(), 60u);
}

// The command asks for the file through the first callback and writes through the second.
// Overwriting has to be confirmed only when the file is replaced, not when it is appended to. An
// empty name means the dialog was cancelled: nothing is written and the file keeps its text.
TEST_F(BatchSearchTest, SaveCommandAsksForTheFileAndWritesThereWhileSearching) {
    TSearchRec request;
    request.Syntax = sxText;
    request.Patterns = request.PatternNames = {"tree"};
    struct Case {
        const char* name;
        bool append;
        bool chosen;         // the file dialog gives a file
        const char* before;  // the file's text before the command
        const char* after;
    };
    const Case cases[] = {
        {"replace", false, true, "earlier\r\n", "   1. ... the green [[tree]] ...\r\n"},
        {"append", true, true, "earlier\r\n", "earlier\r\n   1. ... the green [[tree]] ...\r\n"},
        {"file dialog cancelled", false, false, "earlier\r\n", "earlier\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(output, c.before);
        std::vector<bool> asked;  // confirmOverwrite of each file question
        std::vector<bool> runningWhileAsked;
        int writes = 0;
        TSearch search(*corpus.program);
        SaveBatchSearchToFile(
            *corpus.program, search, request, c.append, {},
            [&](bool confirmOverwrite) {
                asked.push_back(confirmOverwrite);
                runningWhileAsked.push_back(corpus.program->Busy.SearchRunning);
                return c.chosen ? output : std::string();
            },
            [&](const std::function<void()>& write) {
                // The callback has to call write itself; the counter shows whether the command got
                // as far as writing.
                ++writes;
                write();
            });
        // Comparing whole vectors also proves that the file was asked for exactly once.
        EXPECT_EQ(asked, std::vector<bool>{!c.append});
        // The flag is already on while the dialog is open, though the test never sets it.
        EXPECT_EQ(runningWhileAsked, std::vector<bool>{true});
        EXPECT_EQ(writes, c.chosen ? 1 : 0);
        EXPECT_EQ(Written(), c.after);
        EXPECT_FALSE(corpus.program->Busy.SearchRunning);
        EXPECT_TRUE(corpus.messages.Errors().empty());
    }
}

// Unlike RunBatchSearchToFile, the command handles the file error itself: one message that
// contains the path, and no exception. The write callback is null here, so the command has to
// manage without one.
TEST_F(BatchSearchTest, SaveCommandShowsAFileErrorInsteadOfPassingItOn) {
    TSearchRec request;
    request.Syntax = sxText;
    request.Patterns = request.PatternNames = {"the"};
    const std::string missing = corpus.folder.File("missing/batch.txt");
    TSearch search(*corpus.program);
    EXPECT_NO_THROW(SaveBatchSearchToFile(
        *corpus.program, search, request, false, {},
        [&](bool) { return missing; }, nullptr));
    ASSERT_EQ(corpus.messages.Errors().size(), 1u);
    EXPECT_NE(corpus.messages.Errors()[0].find("missing"), std::string::npos) << corpus.messages.Errors()[0];
    EXPECT_FALSE(corpus.program->Busy.SearchRunning);
}
