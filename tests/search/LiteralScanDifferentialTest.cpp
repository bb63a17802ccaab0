// The literal scan of text search against the word-by-word search: the same hits (file, start,
// end and sort text) on the sample corpus for a table of patterns and options, and on small texts
// built around the places where the scan decides for itself: word starts after skipping
// characters, window boundaries, words longer than the matcher keeps, NUL bytes and ranges that
// start inside a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SearchFixture.h"
#include "support/CliRun.h"

namespace {

class LiteralScanDifferentialTest : public TSearchFixture {
protected:
    std::vector<THit> RunWith(const std::vector<std::string>& texts, const TSearchRec& request, bool literalScan) {
        std::vector<THit> hits;
        RunOver(
            texts, request, 0, [&](TSearch& run) { run.LiteralScan = literalScan; },
            [&](std::unique_ptr<TConcordItem> item) {
                hits.push_back({item->FileIndex, item->HitStart, item->HitEnd, item->KeyWords.Text(kwHit)});
            });
        return hits;
    }

    // Whether the first pattern of request gets a byte scan at all.
    bool Scans(const TSearchRec& request) {
        TSearch searchRun(program);
        std::string errorText;
        TErrorStage errorStage = TErrorStage::None;
        searchRun.PrepareSearch(request, errorText, errorStage);
        return !searchRun.PatternContexts.empty() && searchRun.PatternContexts[0]->FirstWordScan.Positions > 0;
    }

    void ExpectSameHits(const std::vector<std::string>& texts, const TSearchRec& request, const std::string& label) {
        const std::vector<THit> expected = RunWith(texts, request, false);
        const std::vector<THit> found = RunWith(texts, request, true);
        EXPECT_EQ(found, expected) << label << ": " << found.size() << " hits, word by word " << expected.size();
    }
};

struct TScanCase {
    const char* Pattern;
    std::uint8_t Flags;
    bool Scanned;  // the pattern allows the byte scan
};

TEST_F(LiteralScanDifferentialTest, PlainSampleTextsGiveTheWordByWordHits) {
    const std::vector<std::string> texts = SampleTexts("plain", 40);
    ASSERT_EQ(texts.size(), 40u);
    program.Config.MatchWordsLo = 1;
    program.Config.MatchWordsHi = 3;
    const TScanCase cases[] = {
        {"the", 0, true},
        {"a", 0, true},
        {"jury", 0, true},
        {"inter*", 0, true},
        {"th%", 0, true},
        {"colo%r", 0, true},
        {"t?e", 0, true},
        {"a*e", 0, true},
        {"?he", 0, false},
        {"*ing", 0, false},
        {"made @ mind", 0, true},
        {"the @@ of", 0, true},
        {"@ the", 0, false},
        {"a * of", 0, true},
        {"in the", 0, true},
        {"The", sfCaseSensitive, true},
        {"the", sfCaseSensitive, true},
        {"U*", sfCaseSensitive, true},
        {"overall", sfSkipEqual, true},
        {"co%op*", sfSkipEqual, true},
        {"well @ kn*", sfSkipEqual, true},
        {"the", sfSentenceMode, true},
        {"mr @ said", sfSentenceMode, true},
        {"of the", sfSentenceMode | sfCaseSensitive, true},
    };
    for (const TScanCase& item : cases) {
        TSearchRec request = Request(item.Pattern, sxText, item.Flags);
        if (item.Flags & sfSkipEqual) request.SkipCharsText = "-'";
        EXPECT_EQ(Scans(request), item.Scanned) << item.Pattern;
        ExpectSameHits(texts, request, item.Pattern);
    }
}

TEST_F(LiteralScanDifferentialTest, EqualCharactersAndContextsGiveTheWordByWordHits) {
    const std::vector<std::string> texts = SampleTexts("plain", 20);
    program.Config.UseSkipEqualChars = true;
    program.Config.EqualChars = "a=e;o=u";
    ASSERT_TRUE(program.Config.ParseEqualChars());
    for (const char* pattern : {"bet*", "the", "o*"}) {
        TSearchRec request = Request(pattern, sxText, sfSkipEqual);
        request.SkipCharsText = "-";
        ExpectSameHits(texts, request, pattern);
    }
    // Contexts found by the scan bound the ranges: their match start and end must be exact.
    program.Config.UseSkipEqualChars = false;
    for (auto [left, right] : {std::pair{"the", "of"}, std::pair{"he said", "."}, std::pair{"in", ""}}) {
        TSearchRec request = Request("a*", sxText, sfContextSearch);
        request.LeftContext = left;
        request.RightContext = right;
        ExpectSameHits(texts, request, std::string("contexts ") + left + " / " + right);
    }
}

TEST_F(LiteralScanDifferentialTest, TaggedSampleTextsGiveTheWordByWordHits) {
    const std::vector<std::string> texts = SampleTexts("tagged", 10);
    ASSERT_EQ(texts.size(), 10u);
    program.Config.WordTag = wtEmbedded;
    program.Config.wTagDelimiter = '/';
    for (const char* pattern : {"the&at", "run*&vb*", "&nn @ the", "The&AT"}) {
        const std::uint8_t flags = pattern[0] == 'T' ? sfCaseSensitive : 0;
        ExpectSameHits(texts, Request(pattern, sxTag, flags), pattern);
    }
    // Text search over tagged text: the tags are part of the words.
    for (const char* pattern : {"the/at", "the*", "mind/nn"}) ExpectSameHits(texts, Request(pattern), pattern);
}

TEST_F(LiteralScanDifferentialTest, PlacesTheScanDecidesGiveTheWordByWordHits) {
    std::string acrossWindows;
    // Candidates on both sides of every window boundary, for each alignment of the pair.
    while (acrossWindows.size() < 3 * 8192) acrossWindows += "xthe the, THE.tHe other thethe ";
    acrossWindows += "the";
    const std::string longWord = std::string(300, 't') + "he the " + "the" + std::string(300, 'x') + " the";
    const std::string nulBytes = std::string("the\0the x\0the\0", 14) + "the";
    const struct {
        const char* Label;
        std::string Text;
        const char* Pattern;
        std::uint8_t Flags;
    } cases[] = {
        {"window boundaries", acrossWindows, "the", 0},
        {"window boundaries, prefix", acrossWindows, "th*", 0},
        {"window boundaries, phrase", acrossWindows, "the the", 0},
        {"long words", longWord, "the", 0},
        {"long words, prefix", longWord, "t*", 0},
        {"NUL bytes", nulBytes, "the", 0},
        {"skipping characters first", "-the x-the --the t-he 'the' x'the", "the", sfSkipEqual},
        {"skipping characters, phrase", "-the -the the-the --the", "the the", sfSkipEqual},
        {"line breaks", "the\r\nthe\n\nthe\r\rthe", "the the", 0},
        {"text starts and ends with the word", "the", "the", 0},
        {"one-letter pattern", "a b a ab ba a", "a", 0},
        {"case", "The THE the tHE", "The", sfCaseSensitive},
        // The attempt starts just after the word before: in sentence mode a long run of
        // delimiters then makes the match too long to test, and it is dropped.
        {"long run of delimiters before the word", "x" + std::string(9000, ' ') + "the x the", "the", sfSentenceMode},
    };
    for (const auto& item : cases) {
        TSearchRec request = Request(item.Pattern, sxText, item.Flags);
        if (item.Flags & sfSkipEqual) request.SkipCharsText = "-'";
        ExpectSameHits({item.Text}, request, item.Label);
    }
}

TEST_F(LiteralScanDifferentialTest, WordsAcrossTheReadersWindowsAreFound) {
    // One word per text, at every place around the ends of the first two 8192-byte windows.
    std::vector<std::string> texts;
    for (int window : {8192, 2 * 8192 - 2})
        for (int at = window - 6; at <= window + 2; ++at) texts.push_back(std::string(at, ' ') + "the x");
    for (const char* pattern : {"the", "th*", "the x"}) {
        EXPECT_EQ(RunWith(texts, Request(pattern), true).size(), texts.size()) << pattern;
        ExpectSameHits(texts, Request(pattern), pattern);
    }
}

TEST_F(LiteralScanDifferentialTest, CancelIsTakenUpWhereTheScanFindsNothing) {
    // Two megabytes without a place for the word: the scan itself must let the events in.
    progress.CancelAfterEvents = 2;
    const std::vector<THit> hits = RunFiles({std::string(2 << 20, 'x') + " the", "the"}, Request("the"));
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(search->Cancelled);
    EXPECT_FALSE(search->HitLimitReached);
}

TEST_F(LiteralScanDifferentialTest, RangesStartingInsideAWordGiveTheWordByWordHits) {
    // The text start "ab" ends inside a word: the range then starts there, and the word-by-word
    // search reads the rest of that word as a word of its own.
    const std::string text = "<h>x</h> abthe the xthe</t> <h>y</h> abthe</t> <h>x</h> zabthe the</t>";
    for (const char* pattern : {"the", "th*", "the the"}) {
        TSearchRec request = Request(pattern, sxText, sfHeadingSearch);
        request.HeadStart = "<h>";
        request.HeadStop = "</h>";
        request.TextStart = "ab";
        request.TextStop = "</t>";
        request.HeadPattern = "x";
        const std::vector<THit> hits = RunWith({text}, request, true);
        EXPECT_FALSE(hits.empty()) << pattern;
        ExpectSameHits({text}, request, pattern);
    }
}

}  // namespace
