// Patterns matched against running text: case folding, word ranges, tag pairs with embedded and
// outside tags, meta tags, skipping characters and long words.
#include <gtest/gtest.h>

#include "SearchFixture.h"
#include "base/Errors.h"

namespace {

// Each test sets the tag and range options, then searches one short text through Run or through
// Covered, which turns the hits into pieces of the text. Most expectations are thus readable
// strings, while tests about exact positions compare THit values or End directly. The options must
// be set before the search, since both compiling and matching depend on them.
class PatternMatchTest : public TSearchFixture {
protected:
    void EmbeddedTags() {
        program.Config.WordTag = wtEmbedded;
        program.Config.wTagDelimiter = '_';
    }
    void OutsideTags(bool before) {
        program.Config.WordTag = wtOutside;
        program.Config.wTagStarts = {"<"};
        program.Config.wTagStop = '>';
        program.Config.wTagBefore = before;
    }
    // The hit texts of pattern over text, as the bytes the hits cover.
    std::vector<std::string> Covered(const std::string& text, const TSearchRec& request) {
        std::vector<std::string> covered;
        // The piece is cut from the text by the hit's offsets, with End exclusive, so tags and
        // skipped characters inside the hit show up in the expectation.
        for (const THit& hit : Run(text, request)) covered.push_back(text.substr(hit.Start, hit.End - hit.Start));
        return covered;
    }
};

using Texts = std::vector<std::string>;

TEST_F(PatternMatchTest, CaseIsIgnoredUnlessTheSearchIsCaseSensitive) {
    EXPECT_EQ(Covered("The cat saw THE dog", Request("the")), (Texts{"The", "THE"}));
    EXPECT_EQ(Covered("The cat saw THE dog", Request("THE", sxText, sfCaseSensitive)), (Texts{"THE"}));
}

TEST_F(PatternMatchTest, HitStartsAtTheFirstWordAndEndsAfterTheLastOne) {
    // The values are file, start, end and hit text. The comma and blank take offsets 0 and 1, so
    // "the" covers 2 to 4 and the end is 5.
    EXPECT_EQ(Run(", the end", Request("the")), (std::vector<THit>{{0, 2, 5, "the"}}));
    // The last word ends at the end of the file: no delimiter to take off.
    EXPECT_EQ(Run("see the end", Request("the end")), (std::vector<THit>{{0, 4, 11, "the end"}}));
}

TEST_F(PatternMatchTest, WordRangeStandsForLoToHiWords) {
    struct TCase {
        const char* Text;
        bool Matches;
    };
    const TCase cases[] = {
        {"made up his mind", true},                     // two words between
        {"made it clear in her own mind", true},        // five
        {"made his mind", false},                       // one
        {"made it very clear in her own mind", false},  // six
    };
    for (const TCase& item : cases)
        EXPECT_EQ(Run(item.Text, Request("made @ mind")).size(), item.Matches ? 1u : 0u) << item.Text;

    // With exactly one word allowed, "made his mind" now matches and "made up his mind" no longer
    // does, the reverse of the table above.
    program.Config.MatchWordsLo = 1;
    program.Config.MatchWordsHi = 1;
    EXPECT_EQ(Covered("made his mind; made up his mind", Request("made @ mind")), (Texts{"made his mind"}));
}

TEST_F(PatternMatchTest, AnyWordsRangeTakesZeroOrMoreWords) {
    // The first hit has no word between and stops at the nearest "b"; the second takes the three
    // words x, y and z.
    EXPECT_EQ(Covered("a b. a x y z b", Request("a @@ b")), (Texts{"a b", "a x y z b"}));
}

TEST_F(PatternMatchTest, AttemptsStartOneWordLaterAndMatchesDoNotOverlap) {
    // The first pair uses words one and two, the next starts at word three, and the fifth "a" has
    // no partner left. In the second text the attempt at the first "the" fails on the second one,
    // which then starts an attempt of its own.
    EXPECT_EQ(Covered("a a a a a", Request("a a")), (Texts{"a a", "a a"}));
    EXPECT_EQ(Covered("x the the cat", Request("the cat")), (Texts{"the cat"}));
}

TEST_F(PatternMatchTest, EmbeddedTagPairs) {
    EmbeddedTags();
    // The text ends with another word on purpose: the untagged "run" can be found only because
    // something follows it.
    const std::string text = "run_VBD dog_NN run_NN run here_RB";
    struct TCase {
        const char* Pattern;
        Texts Covered;
    };
    const TCase cases[] = {
        {"run&VB*", {"run_VBD"}},
        {"&NN", {"dog_NN", "run_NN"}},
        {"run", {"run_VBD", "run_NN", "run"}},  // with or without a tag
        {"**", {"run"}},                        // only a word that carries no tag
        {"dog&NN run", {"dog_NN run_NN"}},
    };
    for (const TCase& item : cases) EXPECT_EQ(Covered(text, Request(item.Pattern, sxTag)), item.Covered) << item.Pattern;
}

TEST_F(PatternMatchTest, WordRangeStepsOverWordsWithTheirTags) {
    EmbeddedTags();
    EXPECT_EQ(Covered("run_VBD dog_NN cat_NN here_RB", Request("run&VBD @ here", sxTag)),
              (Texts{"run_VBD dog_NN cat_NN here_RB"}));
    // The range counts words, not tags: only "dog" lies between, which is below the minimum of
    // two. If "_NN" counted as well, this would be a hit.
    EXPECT_EQ(Covered("run_VBD dog_NN here_RB", Request("run&VBD @ here", sxTag)), Texts{});
}

TEST_F(PatternMatchTest, WordFirstPairNeedsATokenAfterTheWord) {
    EmbeddedTags();
    // A pair that begins with the word needs something after it to look at for the tag, even if
    // the tag may be missing. At the end of the text there is nothing, so "run" fails there.
    EXPECT_EQ(Covered("dog run", Request("run", sxTag)), Texts{});
    EXPECT_EQ(Covered("dog run_VB", Request("run", sxTag)), (Texts{"run_VB"}));
}

TEST_F(PatternMatchTest, OutsideTagsAfterAndBeforeTheirWords) {
    OutsideTags(false);
    EXPECT_EQ(Covered("dog<NN> runs<VBZ> fast<RB>", Request("&NN", sxTag)), (Texts{"dog<NN>"}));
    EXPECT_EQ(Covered("dog<NN> runs<VBZ> fast<RB>", Request("run*&VB*", sxTag)), (Texts{"runs<VBZ>"}));
    // With tags in front, the hit begins at the tag's opening bracket and ends with the word.
    OutsideTags(true);
    EXPECT_EQ(Covered("<NN>dog <VBZ>runs <RB>fast", Request("runs&VBZ", sxTag)), (Texts{"<VBZ>runs"}));
    EXPECT_EQ(Covered("<NN>dog <VBZ>runs <RB>fast", Request("&NN @@ fast", sxTag)), (Texts{"<NN>dog <VBZ>runs <RB>fast"}));
}

TEST_F(PatternMatchTest, MetaTagMatchesAnyOfItsPatterns) {
    EmbeddedTags();
    // "NN" has no wildcard and must fit the whole tag, while "NP*" also takes "NPL"; fitting one
    // of them is enough.
    program.Config.MetaTags = {{"noun", {"NN", "NP*"}}};
    EXPECT_EQ(Covered("dog_NN run_VB Rex_NPL", Request("&noun", sxTag)), (Texts{"dog_NN", "Rex_NPL"}));
}

TEST_F(PatternMatchTest, MetaTagRemovedAfterCompilationEndsTheSearch) {
    EmbeddedTags();
    program.Config.MetaTags = {{"noun", {"NN"}}};
    TSearch searchRun(program);
    std::string errorText;
    TErrorStage stage = TErrorStage::None;
    searchRun.PrepareSearch(Request("&noun", sxTag), errorText, stage);
    // The pattern is compiled while the meta tag still exists, and the tag is removed before the
    // run, so the error arises in the middle of the search and not in PrepareSearch.
    program.Config.MetaTags.clear();
    TRegexTestStream stream("dog_NN");
    try {
        searchRun.RunSearchFiles({{"a.txt", false, &stream}}, 6, 0, [](std::unique_ptr<TConcordItem>) {});
        FAIL() << "no error";
    } catch (const EKwixelError& error) {
        EXPECT_STREQ(error.what(), "Unknown meta tag: noun");
    }
    // The search has to clear its progress dialog when it ends by an exception too. searchRun is
    // declared outside the try block so that this can be checked afterwards.
    EXPECT_EQ(searchRun.ProgressDialog, nullptr);
}

TEST_F(PatternMatchTest, SkippingCharactersOnlyWithTheOption) {
    TSearchRec request = Request("email", sxText, sfSkipEqual);
    request.SkipCharsText = "-";
    EXPECT_EQ(Covered("my e-mail box", request), (Texts{"e-mail"}));
    // '-' is not a delimiter, so without skipping "e-mail" is read as one word, and it differs
    // from "email".
    EXPECT_EQ(Covered("my e-mail box", Request("email")), Texts{});
}

TEST_F(PatternMatchTest, LongWordsMatchOnTheirFirst255Characters) {
    // The word has 301 characters, and its "b" is the last one, beyond the 255 that are compared,
    // so "a*b" finds nothing. A pattern of 255 letters "a" fits the compared part exactly.
    const std::string text = std::string(300, 'a') + "b next";
    EXPECT_EQ(Run(text, Request("a*b")).size(), 0u);
    auto hits = Run(text, Request(std::string(255, 'a')));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].End, 301);  // the whole word is the hit
}

}  // namespace
