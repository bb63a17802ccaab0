// The one-pass scan of a batch's single-word patterns against the search of one pass per
// pattern: on sample texts, every hit (its pattern, file, start, end and sort text) and the order
// in which the hits arrive must be the same, for batches of literal words, prefixes and other
// single words with wildcards, with phrases and word ranges mixed in, and with the options that
// change how words are read and compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "SearchFixture.h"
#include "search/MultiPatternScan.h"
#include "support/CliRun.h"

namespace {

struct TBatchHit {
    std::string Pattern;  // the caption of the progress dialog when the hit arrived
    int File;
    int Start;
    int End;
    std::string Text;
    bool operator==(const TBatchHit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TBatchHit& hit) {
    return out << "{[" << hit.Pattern << "] " << hit.File << ", " << hit.Start << ", " << hit.End << ", \""
               << hit.Text << "\"}";
}

class MultiPatternScanTest : public TSearchFixture {
protected:
    static TSearchRec Batch(const std::vector<std::string>& patterns, std::uint8_t flags = 0) {
        TSearchRec request = Request("", sxText, flags);
        request.Patterns = patterns;
        request.PatternNames = patterns;
        return request;
    }

    // Runs request over texts with the one-pass scan on or off; servedCount receives how many
    // patterns the one-pass scan took.
    std::vector<TBatchHit> RunBatch(const std::vector<std::string>& texts, const TSearchRec& request, bool onePass,
                                    std::uint32_t maximumHits, std::size_t* servedCount = nullptr) {
        std::vector<TBatchHit> hits;
        const TProgressLog& log = *progress.Log;
        RunOver(
            texts, request, maximumHits, [&](TSearch& run) { run.OnePassBatch = onePass; },
            [&](std::unique_ptr<TConcordItem> item) {
                hits.push_back({log.Captions.empty() ? "" : log.Captions.back(), item->FileIndex, item->HitStart,
                                item->HitEnd, item->KeyWords.Text(kwHit)});
            });
        if (servedCount) *servedCount = TMultiPatternScan(search->PatternContexts).ServedCount();
        return hits;
    }

    void ExpectSameHits(const std::vector<std::string>& texts, const TSearchRec& request, const std::string& label,
                        std::size_t servedAtLeast, std::uint32_t maximumHits = 0) {
        const std::vector<TBatchHit> expected = RunBatch(texts, request, false, maximumHits);
        std::size_t served = 0;
        const std::vector<TBatchHit> found = RunBatch(texts, request, true, maximumHits, &served);
        EXPECT_GE(served, servedAtLeast) << label << ": the one-pass scan took too few patterns";
        EXPECT_FALSE(expected.empty()) << label;
        ASSERT_EQ(found.size(), expected.size()) << label;
        for (std::size_t i = 0; i < found.size(); ++i)
            ASSERT_EQ(found[i], expected[i]) << label << ": hit " << i << " of " << found.size();
    }
};

struct TBatchCase {
    const char* Label;
    std::vector<std::string> Patterns;
    std::uint8_t Flags;
    const char* SkipChars;  // with sfSkipEqual
    std::size_t Served;     // patterns the one-pass scan must take at least
};

TEST_F(MultiPatternScanTest, BatchesOnPlainTextsGiveTheHitsOfOnePassPerPattern) {
    const std::vector<std::string> texts = SampleTexts("plain", 40);
    ASSERT_EQ(texts.size(), 40u);
    const TBatchCase cases[] = {
        {"literal words, one twice, one absent",
         {"the", "of", "jury", "said", "a", "county", "the", "xylophonic", "i", "grand"},
         0,
         "",
         10},
        {"prefixes, nested and overlapping a word",
         {"inter*", "colo*", "unde*", "a*", "the*", "t*", "the", "th*", "*"},
         0,
         "",
         9},
        {"mixed with phrases and other wildcards",
         {"in the", "the", "colo%r", "t?e", "*ing", "made @ mind", "jury", "a * of", "sta*", "wom?n", "hous%",
          "of the world", "it"},
         0,
         "",
         9},
        {"case-sensitive",
         {"The", "the", "THE", "Jury", "Jur*", "jury", "A*", "I", "Mr*"},
         sfCaseSensitive,
         "",
         9},
        {"skipping characters, in words and in patterns",
         {"dont", "its", "well*", "the", "o'clock", "twenty*", "self*", "selfcontrol", "-", "isnt", "o'cl*", "t-?e",
          "wel%"},
         sfSkipEqual,
         "-'",
         13},
        {"sentence mode",
         {"the", "of the", "mr*", "said", "he", "it*"},
         sfSentenceMode,
         "",
         5},
    };
    for (const TBatchCase& item : cases) {
        TSearchRec request = Batch(item.Patterns, item.Flags);
        if (item.Flags & sfSkipEqual) request.SkipCharsText = item.SkipChars;
        ExpectSameHits(texts, request, item.Label, item.Served);
    }
}

TEST_F(MultiPatternScanTest, EqualCharactersGiveTheHitsOfOnePassPerPattern) {
    const std::vector<std::string> texts = SampleTexts("plain", 40);
    program.Config.UseSkipEqualChars = true;
    program.Config.EqualChars = "a=e;o=u";
    ASSERT_TRUE(program.Config.ParseEqualChars());
    TSearchRec request = Batch({"men", "man", "the", "tha*", "bot*", "but", "-so", "of"}, sfSkipEqual);
    request.SkipCharsText = "-";
    ExpectSameHits(texts, request, "equal characters", 7);
}

TEST_F(MultiPatternScanTest, EveryNthAndTheHitLimitCountAcrossPatternsAsBefore) {
    const std::vector<std::string> texts = SampleTexts("plain", 20);
    const TSearchRec request = Batch({"the", "in the", "of", "a*", "jury", "colo%r", "and"});
    program.Config.FrequencyOfHits = 3;
    ExpectSameHits(texts, request, "every 3rd", 5);
    // The limit falls inside a served pattern's matches, and inside a per-pattern one.
    for (std::uint32_t limit : {1u, 700u, 2345u}) ExpectSameHits(texts, request, "every 3rd, limit", 5, limit);
    program.Config.FrequencyOfHits = 1;
    ExpectSameHits(texts, request, "limit", 5, 1000);
}

TEST_F(MultiPatternScanTest, ContextAndHeadingRangesGiveTheHitsOfOnePassPerPattern) {
    const std::vector<std::string> texts = SampleTexts("plain", 20);
    TSearchRec contexts = Batch({"a", "of", "jury", "the*", "in the"}, sfContextSearch);
    contexts.LeftContext = "said";
    contexts.RightContext = "the";
    ExpectSameHits(texts, contexts, "context ranges", 4);

    const std::vector<std::string> headed = {
        "<h>one</h><t> the jury said a thing.</t> <h>two</h><t> of the county</t> the jury\n",
        "no heading here the jury\n<h>the jury</h><t>jury of a county the</t>"};
    TSearchRec headings = Batch({"the", "jury", "a*", "county"}, sfHeadingSearch);
    headings.HeadStart = "<h>";
    headings.HeadStop = "</h>";
    headings.TextStart = "<t>";
    headings.TextStop = "</t>";
    headings.HeadPattern = "*";
    ExpectSameHits(headed, headings, "heading ranges", 4);
}

TEST_F(MultiPatternScanTest, TextSyntaxOverTaggedTextsGivesTheHitsOfOnePassPerPattern) {
    const std::vector<std::string> texts = SampleTexts("tagged", 20);
    program.Config.WordTag = wtEmbedded;
    program.Config.wTagDelimiter = '/';
    const TSearchRec request = Batch({"the", "the/at", "jury/nn", "the*", "of", "said/vbd", "nn"});
    ExpectSameHits(texts, request, "tagged texts", 7);
}

// Hand-made texts for what the sample corpus seldom shows: words longer than the matcher keeps,
// NUL bytes, a word that ends the range, delimiters only, a word of skipping characters alone, and
// (in sentence mode, whose test reaches back from where the matcher's attempt began) a word after a
// run of delimiters longer than that test's window.
TEST_F(MultiPatternScanTest, EdgesOfWordsAndRangesGiveTheHitsOfOnePassPerPattern) {
    const std::string longWord(300, 'x');
    const std::vector<std::string> texts = {
        longWord + " " + longWord.substr(0, 255) + " x* xx " + longWord.substr(0, 254) + "y",
        std::string("ab\0ab ab", 8) + "\r\nab",
        " ,;. ",
        "",
        "ab",
        "-- - ab- -ab a-b",
        "ab. " + std::string(9000, ' ') + "ab xx. ab",
    };
    TSearchRec request = Batch(
        {longWord, longWord.substr(0, 255), longWord.substr(0, 254) + "*", "xx", "ab", "ab*", "*", "x*"}, sfSkipEqual);
    request.SkipCharsText = "-";
    ExpectSameHits(texts, request, "edges", 8);
    request.SearchFlags |= sfSentenceMode;
    ExpectSameHits(texts, request, "edges in sentence mode", 8);
}

}  // namespace

// Random batches of short single-word patterns (letters, wildcards, skipping characters) over
// small random texts of the same letters, with and without skipping and equal characters.
TEST_F(MultiPatternScanTest, RandomWordPatternsGiveTheHitsOfOnePassPerPattern) {
    std::mt19937 random(18);
    auto pick = [&random](std::string_view from, std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += from[random() % from.size()];
        return text;
    };
    for (bool equalChars : {false, true}) {
        program.Config.UseSkipEqualChars = equalChars;
        program.Config.EqualChars = equalChars ? "a=c" : "";
        ASSERT_TRUE(program.Config.ParseEqualChars());
        for (int round = 0; round < 150; ++round) {
            std::vector<std::string> texts;
            for (int i = 0; i < 3; ++i) texts.push_back(pick("abcAB-  .\n", 1 + random() % 60));
            std::vector<std::string> patterns;
            for (int i = 0; i < 8; ++i) patterns.push_back(pick("abcA-*%?", 1 + random() % 4));
            const bool skipping = round % 2 == 1;
            TSearchRec request = Batch(patterns, skipping ? sfSkipEqual : 0);
            if (skipping) request.SkipCharsText = "-";
            const std::vector<TBatchHit> expected = RunBatch(texts, request, false, 0);
            const std::vector<TBatchHit> found = RunBatch(texts, request, true, 0);
            std::string label = "round " + std::to_string(round) + ":";
            for (const std::string& pattern : patterns) label += " [" + pattern + "]";
            ASSERT_EQ(found, expected) << label;
        }
    }
}
