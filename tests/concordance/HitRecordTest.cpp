/*
 * Checks what is derived from a hit's offsets in a text: the key words used for sorting (the hit
 * and up to three neighbours on each side), the larger context with its line breaks, and the
 * one-line texts that TConcordStrings hands out for a list of hits. The first two are built
 * straight from a test reader. The last works on a corpus and a list that the strings only refer
 * to, so a change to the list or the settings shows in the next line read. Offsets into a text
 * count from 0; positions in a built line count from 1.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordStrings.h"
#include "concordance/HitTestReader.h"
#include "concordance/LineBuilder.h"
#include "search/SearchRec.h"
#include "support/OutputTestCorpus.h"

namespace {

using TWords = std::array<std::optional<std::string>, 7>;
// Marks a word that does not exist or was not asked for. It differs from an empty string, which is
// what an empty hit gives.
const std::nullopt_t none = std::nullopt;

class KeyWordsTest : public THitTestReader {
protected:
    TWords KeyWords(const std::string& text, const std::string& hit, TSearchSyntax syntax = sxText) {
        // Takes the first occurrence, so a test text must not contain the hit's letters any
        // earlier.
        std::size_t at = text.find(hit);
        EXPECT_NE(at, std::string::npos);
        TConcordItem item;
        BuildKeyWords(Open(text), std::int32_t(at), std::int32_t(at + hit.size()), item, syntax);
        return item.KeyWords.Words();
    }
};

}  // namespace

TEST_F(KeyWordsTest, NeighboursOnEitherSide) {
    struct Case {
        const char* Name;
        std::string Text, Hit;
        TWords Expected;  // hit, 3rd left .. 1st left, 1st right .. 3rd right
    };
    // Punctuation is no part of a word, so "five." gives "five". In the last case the spaces alone
    // put "far" more than 255 bytes before the hit, and only "near" is found.
    const Case cases[] = {
        {"middle of a text", "one two, three four HIT five. six seven eight", "HIT", {"HIT", "two", "three", "four", "five", "six", "seven"}},
        {"start of the file", "HIT one two three four", "HIT", {"HIT", none, none, none, "one", "two", "three"}},
        {"end of the file", "one two three four HIT", "HIT", {"HIT", "two", "three", "four", none, none, none}},
        {"one word on each side", "left HIT right.", "HIT", {"HIT", none, none, "left", "right", none, none}},
        {"words beyond 255 bytes are out of reach", "far " + std::string(260, ' ') + "near HIT", "HIT", {"HIT", none, none, "near", none, none, none}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyWords(c.Text, c.Hit), c.Expected) << c.Name;
}

TEST_F(KeyWordsTest, HitText) {
    std::string many;
    for (int i = 0; i < 20; ++i) many += "word ";
    // 20 times five characters and "last" make 104, well over the limit of 60. The result is the
    // first 50 characters, " ... " and the last word: 59 in all.
    many += "last";
    // With a last word of 54 characters, the mark of 5 would leave a single character for the
    // beginning, so the text is cut at 60 without a mark.
    std::string longLast = "w1 w2 w3 w4 w5 w6 w7 w8 w9 " + std::string(54, 'L');
    // 72 characters, of which 27 from the start, the mark of 5 and 28 from the end make exactly
    // 60.
    std::string regexLong = "0123456789abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Case {
        const char* Name;
        std::string Text, Hit;
        TSearchSyntax Syntax;
        std::string Expected;
    };
    const Case cases[] = {
        {"words joined by single spaces", "a big,  red\r\nhouse b", "big,  red\r\nhouse", sxText, "big red house"},
        {"the last word shows after the cut", "x " + many + " y", many, sxText,
         many.substr(0, 50) + " ... last"},
        {"a last word of 54 is simply cut", "x " + longLast + " y", longLast, sxText, longLast.substr(0, 60)},
        {"regex keeps every character, breaks as spaces", "x a,\r\n\r\nb y", "a,\r\n\r\nb", sxRegExp, "a, b"},
        {"a long regex hit keeps both ends", "x " + regexLong + " y", regexLong, sxRegExp,
         regexLong.substr(0, 27) + " ... " + regexLong.substr(regexLong.size() - 28)},
    };
    for (const Case& c : cases) {
        std::optional<std::string> text = KeyWords(c.Text, c.Hit, c.Syntax)[kwHit];
        EXPECT_EQ(text, c.Expected) << c.Name;
        EXPECT_LE(text->size(), 60u) << c.Name;
    }
    EXPECT_EQ(KeyWords("x " + many + " y", many)[kwHit]->size(), 59u);
}

TEST_F(KeyWordsTest, TagsAreNoPartOfWords) {
    UseAngleTags();
    // Tag names do not count as words, so the second word on the left is "a" and not "b".
    EXPECT_EQ(KeyWords("a <b>left</b> HIT <i>right</i>", "HIT"),
              (TWords{"HIT", none, "a", "left", "right", none, none}));
}

TEST_F(KeyWordsTest, EmptyHitAtTheEndOfTheText) {
    // A regular expression may match nothing at the very end; the text around it is still read.
    const std::string text = "one two";
    TConcordItem item;
    BuildKeyWords(Open(text), 7, 7, item, sxRegExp);
    EXPECT_EQ(item.KeyWords.Words(), (TWords{"", none, "one", "two", none, none, none}));
}

TEST_F(KeyWordsTest, OnlyTheWantedWordsAreBuiltAndTheyAreTheSame) {
    // A sort that compares a few words gets just those, each as a full build gives it; the words
    // nearer the hit are still stepped over to reach a farther one.
    UseAngleTags();
    const std::string texts[] = {"one <b>two</b>, three four HIT five <i>six</i>. seven eight",
                                 "HIT one", "one HIT"};
    // Includes words taken out of order and far words without the nearer ones, where a builder
    // that stopped stepping too soon would return the wrong neighbour.
    const std::initializer_list<int> subsets[] = {
        {}, {kwHit}, {kwLeft1}, {kwLeft3}, {kwRight3}, {kwRight1, kwHit, kwLeft1}, {kwLeft2, kwRight2}};
    for (const std::string& text : texts) {
        // The full build serves as the reference. Each subset must agree with it in the wanted
        // places and leave the others without a value.
        const TWords all = KeyWords(text, "HIT");
        const auto at = static_cast<std::int32_t>(text.find("HIT"));
        for (const auto& subset : subsets) {
            TKeyWordSet wanted = TKeyWordSet::None();
            for (int index : subset) wanted.Add(index);
            TConcordItem item;
            BuildKeyWords(Open(text), at, at + 3, item, sxText, wanted);
            TWords expected;
            for (int index : subset) expected[static_cast<std::size_t>(index)] = all[static_cast<std::size_t>(index)];
            EXPECT_EQ(item.KeyWords.Words(), expected) << text << " / " << subset.size() << " words";
        }
    }
}

namespace {

class BigContextTest : public THitTestReader {
protected:
    std::string Context(const std::string& text, const std::string& hit, int units,
                        TClassMask mask = VisibleClassMask(false, false, false)) {
        std::size_t at = text.find(hit);
        // Spans is kept between calls, and the tests read its first entry, so an old span must not
        // stay in front of the new one.
        Spans.clear();
        return BuildBigContext(Open(text), std::int32_t(at), std::int32_t(at + hit.size()), Spans, mask, units,
                               HighlightFontInfo(program.Config.HiliteFont));
    }
    TSVFormatArray Spans;
};

}  // namespace

TEST_F(BigContextTest, KeepsLineBreaksAndMarksTheHit) {
    UseAngleTags();
    const std::string text = "first line\r\nthe <b>HIT</b> here\r\nlast";
    EXPECT_EQ(Context(text, "HIT", 10), text);
    ASSERT_EQ(Spans.size(), 1u);
    // Counted from 1: "first line" and its break take 12 bytes, "the " 4 and "<b>" 3, so the hit
    // starts at 20. With the tags hidden below it moves back by 3 to 17.
    EXPECT_EQ(Spans[0].Start, 20);
    EXPECT_EQ(Spans[0].Length, 3);
    EXPECT_FALSE(Spans[0].Center);

    EXPECT_EQ(Context(text, "HIT", 10, VisibleClassMask(true, false, false)), "first line\r\nthe HIT here\r\nlast");
    EXPECT_EQ(Spans[0].Start, 17);
}

TEST_F(BigContextTest, ReachesUnitsOf512BytesEachWay) {
    const std::string text = std::string(1500, 'l') + "HIT" + std::string(1500, 'r');
    std::string context = Context(text, "HIT", 2);
    // Two units are 1024 bytes on each side, fewer than the 1500 there are, so both ends are cut
    // and the hit starts at 1025.
    EXPECT_EQ(context, std::string(1024, 'l') + "HIT" + std::string(1024, 'r'));
    EXPECT_EQ(Spans[0].Start, 1025);
}

TEST_F(BigContextTest, NulByteEndsTheTextBeforeTheHit) {
    // The hit is not in the text: it stands, empty, at its end, rather than covering all of it.
    const std::string text = std::string("before") + '\0' + "after HIT";
    EXPECT_EQ(Context(text, "HIT", 10), "before");
    // "before" has six characters, so 7 is the position just behind its end.
    EXPECT_EQ(Spans[0].Start, 7);
    EXPECT_EQ(Spans[0].Length, 0);
}

namespace {

class ConcordStringsTest : public ::testing::Test {
protected:
    ConcordStringsTest() {
        file = corpus.AddFile("story.txt", "of the house that he built");
        for (int i = 0; i < 3; ++i) {
            auto hit = TOutputTestCorpus::Hit(file, 7, 12);
            hit->OrderIndex = i;
            // The list takes over the hit, so hit is empty after the move and its fields have to
            // be set first.
            list.Add(std::move(hit));
        }
    }

    TOutputTestCorpus corpus;
    int file = -1;
    TConcordItems list;
    // Declared last because it is built from the corpus and the list. The list is still empty at
    // that moment; the hits added in the constructor are seen all the same.
    TConcordStrings strings{*corpus.program, list};
};

}  // namespace

TEST_F(ConcordStringsTest, LinesAreBuiltFromTheCorpus) {
    ASSERT_EQ(strings.Count(), 3);
    // Building the line also records where the hit stands in it, which the two checks below read.
    // "... of the " has 11 characters, so the hit starts at 12.
    EXPECT_EQ(strings.Get(1), "... of the house that he built ...");
    EXPECT_EQ(list.Item(1).HitFormat->Start, 12);
    EXPECT_EQ(GetHitText(strings, 1), "house");
}

TEST_F(ConcordStringsTest, ConcealedHitsShowTenHighlightedDashes) {
    list.ConcealHits = true;
    std::string line = strings.Get(0);
    EXPECT_EQ(line, "... of the ---------- that he built ...");
    // The span covers the ten dashes rather than the five letters of "house", so the highlight and
    // GetHitText follow what is shown.
    EXPECT_EQ(list.Item(0).HitFormat, (THitSpan{12, 10, true}));
    EXPECT_EQ(GetHitText(strings, 0), "----------");
}

TEST_F(ConcordStringsTest, LineFollowsTheCurrentTagSettings) {
    corpus.program->Config.TagStart = '<';
    corpus.program->Config.TagStop = '>';
    int tagged = corpus.AddFile("tagged.txt", "of <b>the</b> house that he built");
    list.Add(TOutputTestCorpus::Hit(tagged, 14, 19));
    // The line is built anew at each Get, so switching this between two reads changes the text
    // without touching the hit.
    list.SuppressTags = true;
    EXPECT_EQ(strings.Get(3), "... of the house that he built ...");
    list.SuppressTags = false;
    EXPECT_EQ(strings.Get(3), "... of <b>the</b> house that he built ...");
}

TEST_F(ConcordStringsTest, DeleteFreesOneRecordAndKeepsTheOthersNumbers) {
    strings.Delete(1);
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(list.Item(0).OrderIndex, 0);
    // OrderIndex is the hit's own number and not its place in the list: the hit numbered 2 moves
    // up to place 1 and keeps its number.
    EXPECT_EQ(list.Item(1).OrderIndex, 2);
    EXPECT_THROW(strings.Delete(5), std::out_of_range);
}

TEST_F(ConcordStringsTest, ClearAndInsertAreRefused) {
    try {
        strings.Clear();
        // Reached only if the call did not throw, so a method that quietly did nothing would fail
        // here.
        FAIL();
    } catch (const EKwixelError& error) {
        EXPECT_STREQ(error.what(), "\"Clear\" is unsupported method for TConcordStrings");
    }
    try {
        strings.Insert(0, "x");
        FAIL();
    } catch (const EKwixelError& error) {
        EXPECT_STREQ(error.what(), "\"Insert\" is unsupported method for TConcordStrings");
    }
    EXPECT_EQ(strings.Count(), 3);
}

TEST_F(ConcordStringsTest, LineThatCannotBeBuiltReadsOutOfMemory) {
    // A hit past the end of its file asks for bytes the reader cannot classify.
    list.Add(TOutputTestCorpus::Hit(file, 5000, 5005));
    list.ConcealHits = true;
    // The failure becomes a text in place of the line instead of an exception, and the hit is left
    // without a span even though concealing is on. The other lines can still be read afterwards.
    EXPECT_EQ(strings.Get(3), "<out of memory>");
    EXPECT_FALSE(list.Item(3).HitFormat.has_value());
    EXPECT_EQ(strings.Get(0), "... of the ---------- that he built ...");
}
