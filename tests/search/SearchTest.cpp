// The search driver: every Nth match, the hit limit, Cancel, several files and patterns, the sort
// words of a hit, preparation errors, regular-expression patterns and the progress dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/Errors.h"
#include "corpus/CorpusRegistry.h"
#include "SearchFixture.h"
#include "support/TestFolder.h"

namespace {

// Adds helpers for building long texts and for reducing hits to their file numbers.
class SearchDriverTest : public TSearchFixture {
protected:
    // Each copy is followed by a space, the last one too, so copy i of a one-letter word starts at
    // offset 2 * i.
    static std::string Repeat(const std::string& word, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += word + " ";
        return text;
    }
    // Keeps one entry per hit, repeats included, so the result shows the order and the number of
    // hits in each file.
    static std::vector<int> Files(const std::vector<THit>& hits) {
        std::vector<int> files;
        for (const THit& hit : hits) files.push_back(hit.File);
        return files;
    }
};

TEST_F(SearchDriverTest, EveryNthMatchBecomesAHitCountedAcrossFiles) {
    program.Config.FrequencyOfHits = 3;
    // "x" at offsets 0, 4, 8, ... : the 3rd and 6th of seven matches.
    EXPECT_EQ(Starts("x y x y x y x y x y x y x", Request("x")), (std::vector<int>{8, 20}));
    // Two matches in each file: the third of the search is the first of the second file.
    auto hits = RunFiles({"x x", "x x"}, Request("x"));
    // RunFiles builds a new search, so the count starts again at zero. Had the seventh match of
    // the run above carried over, the hit would have been the second "x" of the first file.
    EXPECT_EQ(hits, (std::vector<THit>{{1, 0, 1, "x"}}));
}

TEST_F(SearchDriverTest, FrequencyBelowOneKeepsEveryMatch) {
    // A frequency of 0 acts like 1, so both matches are delivered.
    program.Config.FrequencyOfHits = 0;
    EXPECT_EQ(Starts("x y x", Request("x")), (std::vector<int>{0, 4}));
}

TEST_F(SearchDriverTest, HitLimitStopsAtExactlyThatManyHitsInTheMiddleOfAFile) {
    // The two files hold 22 matches against a limit of 5. A limit of 0, the default of RunFiles,
    // means no limit.
    auto hits = RunFiles({Repeat("w", 20), "w w"}, Request("w"), 5);
    ASSERT_EQ(hits.size(), 5u);
    // The matches start at 0, 2, 4, 6 and 8, so the fifth is at 8.
    EXPECT_EQ(hits.back().Start, 8);
    EXPECT_EQ(Files(hits), (std::vector<int>(5, 0)));
    // Reaching the limit sets both flags, so Cancelled alone does not tell why a search ended.
    EXPECT_TRUE(search->Cancelled);
    EXPECT_TRUE(search->HitLimitReached);
}

TEST_F(SearchDriverTest, CancelInTheProgressDialogStopsTheSearch) {
    // Has to be set before the run, because the dialog that counts these events is created during
    // it.
    progress.CancelAfterEvents = 2;  // the first pattern's own event pass, then a matcher step
    auto hits = RunFiles({Repeat("w", 5000), "w"}, Request("w"));
    // The exact number depends on how much the matcher does between two events, so only bounds are
    // checked: some hits came before the cancel, but not the full 5000.
    EXPECT_GT(hits.size(), 0u);
    EXPECT_LT(hits.size(), 5000u);
    std::vector<int> files = Files(hits);
    // The cancel must end the loop over the files as well, so the "w" of the second file is not
    // found.
    EXPECT_EQ(std::count(files.begin(), files.end(), 1), 0);
    // Stopped by the user, not by the limit: the window says which.
    EXPECT_TRUE(search->Cancelled);
    EXPECT_FALSE(search->HitLimitReached);
}

TEST_F(SearchDriverTest, FilesInOrderAndWithinAFileThePatternsInOrder) {
    TSearchRec request = Request("b");
    // Both lists are replaced together, because each pattern has its name at the same index.
    request.Patterns = {"b", "a"};
    request.PatternNames = {"b", "a"};
    auto hits = RunFiles({"a b a", "b a"}, request);
    // Hits are not sorted by position within a file: "b" at 2 comes before "a" at 0, because the
    // first pattern runs through the whole file before the second starts.
    EXPECT_EQ(hits, (std::vector<THit>{{0, 2, 3, "b"}, {0, 0, 1, "a"}, {0, 4, 5, "a"}, {1, 0, 1, "b"}, {1, 2, 3, "a"}}));
}

TEST_F(SearchDriverTest, AbortWhileAHitIsDeliveredIsSwallowedAndTheMatchNotCounted) {
    // With a frequency of 2, the matches at 0, 2, 4 and 6 would normally give hits at 2 and 6.
    program.Config.FrequencyOfHits = 2;
    TRegexTestStream stream("x x x x");
    TSearch searchRun(program);
    std::string errorText;
    TErrorStage stage = TErrorStage::None;
    searchRun.PrepareSearch(Request("x"), errorText, stage);
    std::vector<int> delivered;
    bool refuse = true;
    searchRun.RunSearchFiles({{"a.txt", false, &stream}}, 7, 0, [&](std::unique_ptr<TConcordItem> item) {
        if (refuse) {
            refuse = false;
            // The exception leaves the callback in the middle of a delivery. The search must catch
            // it and go on with the next match instead of ending the run.
            throw EAbort();
        }
        delivered.push_back(item->HitStart);
    });
    // The refused 2nd match is not counted, so the 3rd match takes its place as a hit.
    EXPECT_EQ(delivered, (std::vector<int>{4}));
    // The match at 6 starts a new count of two and gives no hit, and the refused delivery is not
    // included in the total.
    EXPECT_EQ(searchRun.HitCount, 1);
}

TEST_F(SearchDriverTest, HitCarriesItsSortWords) {
    // Three words stand on either side of the hit, just enough to fill each left and right sort
    // word.
    Run("one two three four five six seven eight", Request("four five"));
    ASSERT_EQ(items.size(), 1u);
    const auto words = items[0]->KeyWords.Words();
    EXPECT_EQ(words[kwHit], "four five");
    EXPECT_EQ(words[kwLeft1], "three");
    EXPECT_EQ(words[kwLeft2], "two");
    EXPECT_EQ(words[kwLeft3], "one");
    EXPECT_EQ(words[kwRight1], "six");
    EXPECT_EQ(words[kwRight2], "seven");
    EXPECT_EQ(words[kwRight3], "eight");

    // The fixture adds the items of each run to the same list, so the old one must go before the
    // size is checked again.
    items.clear();
    Run("first second", Request("first"));
    ASSERT_EQ(items.size(), 1u);
    // A hit at the start of the text has no left word. The word is reported as absent, which
    // differs from an empty one.
    EXPECT_FALSE(items[0]->KeyWords.Has(kwLeft1));
    EXPECT_EQ(items[0]->KeyWords.Get(kwRight1), "second");
    EXPECT_FALSE(items[0]->KeyWords.Has(kwRight2));
}

TEST_F(SearchDriverTest, LongHitTextKeepsItsLastWord) {
    // Eight words of ten characters with their spaces, plus "omega", make a text of 85 characters,
    // too long to be kept whole as a sort text.
    std::string text = Repeat("abcdefghi", 8) + "omega";
    TSearchRec request = Request("abcdefghi @@ omega");
    auto hits = Run(text, request);
    ASSERT_EQ(hits.size(), 1u);
    // The ending " ... omega" takes 10 of the 59 characters and leaves 49 before it, the length of
    // five nine-letter words with the four spaces between them.
    EXPECT_EQ(hits[0].Text.size(), 59u);
    EXPECT_EQ(hits[0].Text.substr(hits[0].Text.size() - 10), " ... omega");
}

TEST_F(SearchDriverTest, RegularExpressionPatternsFindTheirMatches) {
    EXPECT_EQ(Run("a color, a colour", Request("colou?r", sxRegExp)),
              (std::vector<THit>{{0, 2, 7, "color"}, {0, 11, 17, "colour"}}));
}

// A stream that counts the reads it is asked for.
class TCountingStream : public TRegexTestStream {
public:
    using TRegexTestStream::TRegexTestStream;
    // Counts the call before passing it on, so a read that returns nothing is counted too.
    std::int32_t Read(void* buffer, std::int32_t count) override {
        ++Reads;
        return TRegexTestStream::Read(buffer, count);
    }
    int Reads = 0;
};

TEST_F(SearchDriverTest, CountingTheHitsOfALongLineReadsItInBlocks) {
    // One hit per byte of a line without spaces: the scan reads the line a block at a time and,
    // when only the number of hits is wanted, nothing is read again for each hit.
    std::string line;
    for (int i = 0; i < 200000; ++i) line += static_cast<char>('a' + i % 26);
    TCountingStream stream(line);
    std::vector<TSearchFile> files = {{"/corpus/folder/line.txt", false, &stream}};
    TSearch counting(program);
    // Must be set before the run. Collecting the words around a hit would need the text near each
    // one.
    counting.KeyWordsWanted = TKeyWordSet::None();
    std::string errorText;
    TErrorStage errorStage = TErrorStage::None;
    counting.PrepareSearch(Request("[a-z]", sxRegExp), errorText, errorStage);
    ASSERT_EQ(errorStage, TErrorStage::None) << errorText;
    std::int64_t hits = 0;
    // Starting at -1 makes 0 the expected start of the first hit.
    std::int32_t lastStart = -1;
    bool inOrder = true;
    counting.RunSearchFiles(files, static_cast<std::int64_t>(line.size()), 0,
                            [&](std::unique_ptr<TConcordItem> item) {
                                // Checks that hits are one byte long and follow each other without
                                // gap or repeat. A single failure keeps the flag false, which
                                // avoids an expectation for each of the 200000 hits.
                                inOrder = inOrder && item->HitStart == lastStart + 1 && item->HitEnd == item->HitStart + 1;
                                lastStart = item->HitStart;
                                ++hits;
                            });
    EXPECT_EQ(hits, 200000);
    EXPECT_TRUE(inOrder);
    // Fewer than 200 reads for 200000 bytes means more than 1000 bytes a read on average; a read
    // per hit would give at least 200000.
    EXPECT_LT(stream.Reads, 200) << "reads per hit";
}

TEST_F(SearchDriverTest, PrepareSearchTellsWhichRegularExpressionFailed) {
    struct TCase {
        std::uint8_t Flags;
        const char* Head;
        const char* Left;
        const char* Right;
        std::vector<std::string> Patterns;
        TErrorStage Stage;
    };
    using S = TErrorStage;
    // "a(b" fails because its parenthesis is not closed. The first row has it as the second
    // pattern, so checking must not stop after a good first one. The last row shows that an empty
    // right context is no error.
    const TCase cases[] = {
        {0, "", "", "", {"ok", "a(b"}, S::SearchPattern},
        {sfContextSearch, "", "a(b", "", {"ok"}, S::LeftContext},
        {sfContextSearch, "", "ok", "a(b", {"ok"}, S::RightContext},
        {sfHeadingSearch | sfContextSearch, "a(b", "ok", "", {"ok"}, S::HeadingPattern},
        {sfContextSearch, "", "ok", "", {"ok", "fine"}, S::None},
    };
    for (const TCase& item : cases) {
        TSearchRec request = Request("", sxRegExp, item.Flags);
        request.HeadPattern = item.Head;
        request.LeftContext = item.Left;
        request.RightContext = item.Right;
        request.Patterns = item.Patterns;
        TSearch searchRun(program);
        std::string errorText;
        // Starts as an error on purpose: the last row passes only if PrepareSearch sets the stage
        // to None itself.
        TErrorStage stage = S::SearchPattern;
        searchRun.PrepareSearch(request, errorText, stage);
        EXPECT_EQ(stage, item.Stage) << item.Patterns.back();
        // The text and the stage must agree: there is a message exactly when a stage failed.
        EXPECT_EQ(errorText.empty(), item.Stage == S::None) << errorText;
    }
}

TEST_F(SearchDriverTest, ProgressDialogShowsTheFileThePatternAndTheCorpusProgress) {
    TSearchRec request = Request("cat");
    // The name differs from the pattern, so the caption check shows which of the two the dialog
    // displays.
    request.PatternNames = {"Cats"};
    RunFiles({"a cat"}, request);
    const TProgressLog& log = *progress.Log;
    EXPECT_EQ(log.DialogsCreated, 1);
    auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has(log.Labels, "Progress through entire corpus:"));
    // The label has the bare file name, although the fixture passes the full path
    // "/corpus/folder/file0.txt".
    EXPECT_TRUE(has(log.Labels, "Scanning file0.txt..."));
    EXPECT_TRUE(has(log.Labels, "Searching..."));
    EXPECT_TRUE(has(log.Captions, "Searching for [Cats]..."));
    // The dialog lives only as long as the run, and the search must not keep a pointer to it
    // afterwards.
    EXPECT_EQ(search->ProgressDialog, nullptr);
}

TEST_F(SearchDriverTest, RunSearchWalksTheCorpusRegistryInOrder) {
    TTestFolder files;
    // "b.txt" is loaded before "a.txt", so the order of loading can be told from an order by name.
    program.Registry->LoadCorpusFiles({files.Write("b.txt", "the cat\r\n"), files.Write("a.txt", "a cat, the cat")});
    ASSERT_EQ(program.Registry->Count(), 2);
    TSearch searchRun(program);
    std::string errorText;
    TErrorStage stage = TErrorStage::None;
    searchRun.PrepareSearch(Request("cat"), errorText, stage);
    std::vector<THit> hits;
    // Unlike RunSearchFiles, this takes no file list or total size; the files come from the
    // registry of the program.
    searchRun.RunSearch(0, [&](std::unique_ptr<TConcordItem> item) {
        hits.push_back({item->FileIndex, item->HitStart, item->HitEnd, item->KeyWords.Text(kwHit)});
    });
    // File 0 is "b.txt", the first one loaded. In "a cat, the cat" the words start at 2 and 11,
    // and each end is one past the last letter.
    EXPECT_EQ(hits, (std::vector<THit>{{0, 4, 7, "cat"}, {1, 2, 5, "cat"}, {1, 11, 14, "cat"}}));
    const auto& labels = progress.Log->Labels;
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Scanning b.txt..."), labels.end());
}

}  // namespace
