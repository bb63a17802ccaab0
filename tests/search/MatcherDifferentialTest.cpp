// The matcher against plain backtracking: the table matcher of words and the remembered failures
// of word ranges must find exactly the hits (start and end) that backtracking finds, on sample
// texts and on random patterns over small texts; and patterns that backtracking needs
// exponential time for end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "SearchFixture.h"
#include "support/CliRun.h"

namespace {

// Most tests set program.Config, build a request and hand it to ExpectSameHits, which runs the
// same texts through RunWith twice, first with backtracking and then without, and compares the two
// hit lists. Backtracking is the reference, so these tests write out no expected hits.
// RandomWordPatternsAnswerAsBacktracking goes below the search and calls the two word matchers
// directly. The last two tests have no reference run, because backtracking would not end on their
// patterns; they check hit counts and positions instead.
class MatcherDifferentialTest : public TSearchFixture {
protected:
    // Runs request over texts, every context of the search matching by backtracking or not.
    std::vector<THit> RunWith(const std::vector<std::string>& texts, const TSearchRec& request, bool backtracking) {
        // TSearchFile holds a plain pointer to its stream, so this vector owns the streams and
        // must outlive RunSearchFiles. Holding them by unique_ptr keeps those pointers valid when
        // the vector grows.
        std::vector<std::unique_ptr<TRegexTestStream>> streams;
        std::vector<TSearchFile> files;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            streams.push_back(std::make_unique<TRegexTestStream>(texts[i]));
            files.push_back({"text" + std::to_string(i) + ".txt", false, streams.back().get()});
            total += static_cast<std::int64_t>(texts[i].size());
        }
        TSearch searchRun(program);
        std::string errorText;
        TErrorStage errorStage = TErrorStage::None;
        searchRun.PrepareSearch(request, errorText, errorStage);
        // This has to be EXPECT rather than ASSERT: a fatal assertion returns without a value,
        // which a function returning a vector cannot do.
        EXPECT_EQ(errorStage, TErrorStage::None) << errorText;
        // The contexts come from PrepareSearch, so the switch belongs after it and before
        // RunSearchFiles. Setting only some contexts would let the reference run use the matcher
        // under test.
        for (auto& context : searchRun.PatternContexts) context->Backtracking = backtracking;
        for (TSearchContext* context : {searchRun.HeadContext.get(), searchRun.LeftContextCtx.get(),
                                        searchRun.RightContextCtx.get()})
            if (context) context->Backtracking = backtracking;
        std::vector<THit> hits;
        searchRun.RunSearchFiles(files, total, 0, [&](std::unique_ptr<TConcordItem> item) {
            // The callback owns the item, which is destroyed when the callback returns, so the
            // values to be compared are taken out here. Hits are kept in order of arrival, so the
            // comparison covers their order too.
            hits.push_back({item->FileIndex, item->HitStart, item->HitEnd, item->KeyWords.Text(kwHit)});
        });
        return hits;
    }

    void ExpectSameHits(const std::vector<std::string>& texts, const TSearchRec& request, const std::string& label) {
        // Both runs use the same configuration; a test that changes program.Config must do so
        // before this call, not between the runs.
        const std::vector<THit> expected = RunWith(texts, request, true);
        const std::vector<THit> found = RunWith(texts, request, false);
        // A mismatch is recorded but does not end the test, so the loops over the case tables go
        // on to the remaining patterns.
        EXPECT_EQ(found, expected) << label << ": " << found.size() << " hits, backtracking " << expected.size();
    }

    void EmbeddedTags(char delimiter) {
        program.Config.WordTag = wtEmbedded;
        program.Config.wTagDelimiter = delimiter;
    }
};

struct TSearchCase {
    const char* Pattern;
    std::uint8_t Flags;
    int Lo;  // the word range's words, when Lo is not negative
    int Hi;
};

TEST_F(MatcherDifferentialTest, PlainSampleTextsGiveTheHitsOfBacktracking) {
    const std::vector<std::string> texts = SampleTexts("plain", 20);
    ASSERT_EQ(texts.size(), 20u);
    const TSearchCase cases[] = {
        {"the", 0, -1, 0},
        {"t*e", 0, -1, 0},
        {"*ing", 0, -1, 0},
        {"colo%r", 0, -1, 0},
        {"th?s*", 0, -1, 0},
        {"**e*", 0, -1, 0},
        {"*a*e*i*", 0, -1, 0},
        {"%%%%", 0, -1, 0},
        {"?%*?", 0, -1, 0},
        {"s%%%*s", 0, -1, 0},
        {"*%*%*%n", 0, -1, 0},
        {"a * of", 0, -1, 0},
        {"made @ mind", 0, -1, 0},
        {"the @ of @ the", 0, -1, 0},
        {"in @ @ the", 0, -1, 0},
        {"*e @ *ed @ %%a*", 0, -1, 0},
        {"the @ the @ the @ the", 0, -1, 0},
        {"the @@ of", 0, -1, 0},
        {"*ly @@ the @@ a*", 0, -1, 0},
        {"of @ the", 0, 0, 3},
        {"a @ a", 0, 1, 1},
        {"the @ @ @ in", 0, 0, 2},
        {"The", sfCaseSensitive, -1, 0},
        {"T*", sfCaseSensitive, -1, 0},
        {"*S* @ the", sfCaseSensitive, -1, 0},
        {"overall", sfSkipEqual, -1, 0},
        {"t*m*end*", sfSkipEqual, -1, 0},
        {"*e*e*", sfSkipEqual, -1, 0},
        {"well @ *k*n%", sfSkipEqual, -1, 0},
    };
    for (const TSearchCase& item : cases) {
        // A negative Lo selects the range 2 to 5 and ignores Hi; otherwise both values are used,
        // so {"of @ the", 0, 0, 3} allows zero to three words between. Both settings are written
        // for each case, or the range of one case would carry over to the next.
        program.Config.MatchWordsLo = item.Lo < 0 ? 2 : item.Lo;
        program.Config.MatchWordsHi = item.Lo < 0 ? 5 : item.Hi;
        TSearchRec request = Request(item.Pattern, sxText, item.Flags);
        if (item.Flags & sfSkipEqual) request.SkipCharsText = "-=";
        ExpectSameHits(texts, request, item.Pattern);
    }
}

TEST_F(MatcherDifferentialTest, EqualCharactersGiveTheHitsOfBacktracking) {
    const std::vector<std::string> texts = SampleTexts("plain", 10);
    program.Config.UseSkipEqualChars = true;
    program.Config.EqualChars = "a=e;o=u";
    // Parsing turns the text into the groups a=e and o=u, so "bet*" also has to accept a word such
    // as "battle". It comes after EqualChars is assigned and before the first search.
    ASSERT_TRUE(program.Config.ParseEqualChars());
    for (const char* pattern : {"th* @ *o*a", "%o%a*", "*e*n", "bet*"}) {
        TSearchRec request = Request(pattern, sxText, sfSkipEqual);
        request.SkipCharsText = "-";
        ExpectSameHits(texts, request, pattern);
    }
}

TEST_F(MatcherDifferentialTest, TaggedSampleTextsGiveTheHitsOfBacktracking) {
    const std::vector<std::string> texts = SampleTexts("tagged", 10);
    ASSERT_EQ(texts.size(), 10u);
    EmbeddedTags('/');
    // The meta tag must exist before the patterns are compiled, since "&noun" becomes a meta tag
    // term only if the name is known. It then stands for tags that fit nn* or np*.
    program.Config.MetaTags = {{"noun", {"nn*", "np*"}}};
    const TSearchCase cases[] = {
        {"the&at", 0, -1, 0},
        {"&nn*", 0, -1, 0},
        {"*ing&vbg", 0, -1, 0},
        {"&at @ &nn", 0, -1, 0},
        {"&jj* &noun @ &vbd", 0, -1, 0},
        {"** &in", 0, -1, 0},
        {"the @@ &nn-tl", 0, -1, 0},
        {"&in @ &at @ &nn*", 0, 0, 2},
        {"*%*%*&*%*", 0, -1, 0},
        {"The&AT", sfCaseSensitive, -1, 0},
        {"*&NN* @ the", sfCaseSensitive, -1, 0},
    };
    for (const TSearchCase& item : cases) {
        program.Config.MatchWordsLo = item.Lo < 0 ? 2 : item.Lo;
        program.Config.MatchWordsHi = item.Lo < 0 ? 5 : item.Hi;
        ExpectSameHits(texts, Request(item.Pattern, sxTag, item.Flags), item.Pattern);
    }
}

TEST_F(MatcherDifferentialTest, TagsBeforeTheirWordsGiveTheHitsOfBacktracking) {
    program.Config.WordTag = wtOutside;
    program.Config.wTagStarts = {"<"};
    program.Config.wTagStop = '>';
    // With outside tags before their words, the tag term of each pair comes ahead of the word
    // term, so this covers the opposite matching order to the embedded tags above.
    program.Config.wTagBefore = true;
    const std::string text = "<NN>dog <VBZ>runs <RB>fast cat <NN>dog <DT>the <NN>dog <VBZ>barks";
    for (const char* pattern : {"&NN @@ fast", "&NN @ &VBZ", "** @@ &V*", "dog @@ *s"})
        ExpectSameHits({text}, Request(pattern, sxTag), pattern);
}

// Random words against random patterns, with and without skipping and equal characters.
TEST_F(MatcherDifferentialTest, RandomWordPatternsAnswerAsBacktracking) {
    // The fixed seed repeats the same cases on each run with the same standard library, and the
    // failure message prints the word and pattern that differ.
    std::mt19937 random(20261221);
    auto randomText = [&](const std::string& alphabet, int maxLength) {
        // The length may be 0, so empty words and empty patterns are among the cases. The blanks
        // are only placeholders that the loop overwrites.
        std::string text(std::uniform_int_distribution<int>(0, maxLength)(random), ' ');
        // The distribution includes its upper bound, hence size() - 1; the alphabet must not be
        // empty, or that subtraction would wrap around.
        for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return text;
    };
    program.Config.EqualChars = "a=c";
    ASSERT_TRUE(program.Config.ParseEqualChars());
    for (bool skipping : {false, true}) {
        program.Config.UseSkipEqualChars = skipping;
        TCharSet skipSet;
        if (skipping) skipSet.set('-');
        // One context serves all 20000 pairs. The pattern to test is passed to the matcher as an
        // argument, so "x" only gives the compiler something to compile; the context supplies the
        // settings.
        auto context = CompileContext(program, "x", false, "", skipSet, sxText);
        TSearchContext reference;
        for (int n = 0; n < 20000; ++n) {
            const std::string word = randomText(skipping ? "abc-" : "abc", 9);
            // The small alphabet makes matches frequent enough to test both answers. With skipping
            // on, the pattern has no c while the word may have one, so a c in the word can be
            // matched only by a wildcard or through the group a=c.
            const std::string pattern = randomText(skipping ? "ab-*%?" : "abc*%?", 9);
            ASSERT_EQ(MatchWord(*context, word, pattern), MatchWordBacktracking(*context, word, pattern))
                << "word '" << word << "' pattern '" << pattern << "' skipping " << skipping;
        }
    }
}

// Random patterns with word ranges over small texts, in text and in tag syntax.
TEST_F(MatcherDifferentialTest, RandomRangePatternsFindTheHitsOfBacktracking) {
    std::mt19937 random(1221);
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const std::vector<std::string> words = {"a", "b", "ab", "ba", "aab"};
    // The empty entry leaves about one word in four without a tag, which is what the token "**"
    // looks for.
    const std::vector<std::string> tags = {"/x", "/y", "/xy", ""};
    // The blank is listed three times so that half of the gaps are plain blanks, and the rest
    // bring in punctuation and line ends.
    const std::vector<std::string> gaps = {" ", " ", " ", ", ", ". ", "\n"};
    const std::vector<std::string> wordTokens = {"a", "b", "a*", "*b", "%a", "?", "*", "?%b"};
    const std::vector<std::string> tagTokens = {"a&x", "&y", "*&x*", "**", "b&", "&%y"};
    const std::vector<std::pair<int, int>> ranges = {{0, 0}, {0, 1}, {1, 2}, {2, 5}, {3, 3}, {1, 4}};
    // Text syntax must come first: EmbeddedTags changes the configuration for the rest of the test
    // and nothing switches it back.
    for (TSearchSyntax syntax : {sxText, sxTag}) {
        if (syntax == sxTag) EmbeddedTags('/');
        for (int n = 0; n < 1000; ++n) {
            std::string text;
            const int length = std::uniform_int_distribution<int>(5, 30)(random);
            for (int k = 0; k < length; ++k) text += pick(words) + (syntax == sxTag ? pick(tags) : "") + pick(gaps);
            std::string pattern = pick(syntax == sxTag ? tagTokens : wordTokens);
            const int terms = std::uniform_int_distribution<int>(1, 5)(random);
            for (int k = 0; k < terms; ++k) {
                // Kinds 2 and 3 add no range, so about half of the joins are neighbouring words. A
                // word token follows in every case, so a pattern neither starts nor ends with a
                // range.
                const int kind = std::uniform_int_distribution<int>(0, 3)(random);
                if (kind == 0) pattern += " @";
                if (kind == 1) pattern += " @@";
                pattern += " " + pick(syntax == sxTag ? tagTokens : wordTokens);
            }
            const auto range = ranges[std::uniform_int_distribution<std::size_t>(0, ranges.size() - 1)(random)];
            // The bounds go up to 5 at most, so the cast to eight bits loses nothing.
            program.Config.MatchWordsLo = static_cast<std::uint8_t>(range.first);
            program.Config.MatchWordsHi = static_cast<std::uint8_t>(range.second);
            ExpectSameHits({text}, Request(pattern, syntax), "'" + pattern + "' over '" + text + "'");
            // ExpectSameHits does not stop the test by itself; without this return, one fault
            // could fill the log with up to 2000 reports.
            if (HasFailure()) return;
        }
    }
}

TEST_F(MatcherDifferentialTest, ManyWildcardsInAWordEnd) {
    // Backtracking tries every way to share the word among the wildcards: 2^25 ways for 25
    // zero-or-one wildcards, about 255^8 / 8! for eight zero-or-more ones.
    const std::string text = "wax " + std::string(40, 'a') + " box xylophone " + std::string(24, 'b');
    EXPECT_EQ(Run(text, Request("********x")).size(), 2u);           // wax and box
    EXPECT_EQ(Run(text, Request(std::string(25, '%'))).size(), 4u);  // all but the 40 letters
    EXPECT_EQ(Run(text, Request(std::string(30, '*') + "b")).size(), 1u);
    // The run of 40 letters can supply each "a" in a great many ways, yet no word ends in "c", so
    // the matcher has to rule out all of them before it answers.
    EXPECT_EQ(Run(text, Request("*a*a*a*a*a*a*a*a*a*a*a*a*c")).size(), 0u);
}

TEST_F(MatcherDifferentialTest, LongChainsOfWordRangesEnd) {
    // 300 words: "x" 299 times, then "y". A hundred word ranges of 2 to 5 words each reach "y"
    // only from the first "x"; before they were remembered, every failed way was tried again
    // from every place.
    std::string text;
    for (int k = 0; k < 299; ++k) text += "x ";
    text += "y";
    std::string chain = "x";
    // A hundred ranges of 2 to 5 words span 200 to 500 words. Between the first "x" and "y" lie
    // 298, so the first attempt already succeeds and its hit takes the whole text, leaving nothing
    // for a second one.
    for (int k = 0; k < 100; ++k) chain += " @";
    const std::vector<THit> hits = Run(text, Request(chain + " y"));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Start, 0);
    // The text is 299 times two characters plus "y", so the hit ends at 599.
    EXPECT_EQ(hits[0].End, static_cast<int>(text.size()));
    // No word is "z", so every starting place has to fail, which is the costly case for
    // backtracking.
    EXPECT_EQ(Run(text, Request(chain + " z")).size(), 0u);
    // Any number of words, many times over.
    std::string anyChain = "x";
    // Each "@@" may take any number of words, so the ways to place the thirty inner "x" words
    // multiply, and the missing "z" makes all of them fail.
    for (int k = 0; k < 30; ++k) anyChain += " @@ x";
    EXPECT_EQ(Run(text, Request(anyChain + " z")).size(), 0u);
}

}  // namespace
