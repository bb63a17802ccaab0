/*
 * Checks the display line built around a hit: how far its context reaches, how line breaks fold,
 * how long hits are shortened and which character classes stay visible. Most tests find the hit's
 * offsets with Find and pass them to the fixture's Line, which opens a new reader over the text,
 * keeps the hit in LastHit and has BuildDisplayLine fill in its HitFormat. Spanned then cuts that
 * span out of the line, so it has to run after Line and on the same result. Expected strings are
 * written out byte for byte, because spaces and ellipses are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "concordance/LineBuilder.h"
#include "concordance/HitTestReader.h"

namespace {

// Adds nothing to the base fixture but a suite name. googletest constructs a new object for each
// test, so tag settings or sentence exceptions changed in one test do not reach the next.
class DisplayLineTest : public THitTestReader {};

// Offsets of text.find(part) and of its end.
struct TRange {
    std::int32_t Start, End;
};
TRange Find(const std::string& text, const std::string& part) {
    std::size_t at = text.find(part);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so compile
    // only in void functions. After a failure here the returned offsets mean nothing, and later
    // failures of the same case follow from this one.
    EXPECT_NE(at, std::string::npos) << part;
    return {static_cast<std::int32_t>(at), static_cast<std::int32_t>(at + part.size())};
}

struct TLineCase {
    const char* Name;
    std::string Text;
    std::string HitText;  // the first occurrence of it is the hit
    TContextType Type;
    // Counted in the unit of Type and applied to each side of the hit. For lines the hit's own
    // line is included, so 1 adds no neighbour and 2 adds one before and one after.
    std::int32_t Size;
    std::string Expected;
};

}  // namespace

TEST_F(DisplayLineTest, ContextTypesBoundTheLine) {
    const std::string row = "aaaa bbbb cccc dddd eeee HIT ffff gggg hhhh iiii jjjj";
    const std::string lines = "line one\r\nline two HIT more\r\nline three\nline four";
    // Without a sentence exception the full stop of "Dr." ends a sentence, so the expected line
    // starts at "Smith". SentenceExtendsBackPastAnException uses the same text with the exception
    // set.
    const std::string sentences = "It rained. Dr. Smith saw the HIT today. Then he left.";
    // Character and word contexts are framed by "... " and " ...", even where the text itself
    // ends; line and sentence contexts have no frame. A line break inside the context shows as one
    // space, which is why the line cases end in a space.
    const TLineCase cases[] = {
        {"characters count bytes on each side", row, "HIT", ctCharacters, 15,
         "... cccc dddd eeee HIT ffff gggg hhhh ..."},
        {"characters stop at the file start", "of the house that he built", "house", ctCharacters, 15,
         "... of the house that he built ..."},
        {"words end after the delimiter of the last word", row, "HIT", ctWords, 3,
         "... cccc dddd eeee HIT ffff gggg hhhh  ..."},
        {"words stop at the file start", "two words HIT", "HIT", ctWords, 8, "... two words HIT ..."},
        {"one line is the hit's own line", lines, "HIT", ctLines, 1, "line two HIT more "},
        {"two lines take one more on each side", lines, "HIT", ctLines, 2, "line one line two HIT more line three "},
        {"a sentence runs from the last sentence end", sentences, "HIT", ctSentence, 1, "Smith saw the HIT today."},
        {"a sentence at the file start", "Start HIT here. Next one.", "HIT", ctSentence, 1, "Start HIT here."},
        {"a sentence without an end runs to the window end", "no end HIT at all", "HIT", ctSentence, 1,
         "no end HIT at all"},
    };
    for (const TLineCase& c : cases) {
        TRange hit = Find(c.Text, c.HitText);
        std::string line = Line(c.Text, hit.Start, hit.End, Context(c.Type, c.Size));
        EXPECT_EQ(line, c.Expected) << c.Name;
        EXPECT_EQ(Spanned(line, LastHit), c.HitText) << c.Name;
        ASSERT_TRUE(LastHit.HitFormat.has_value());
        // Relies on the order of the enumerators: characters and words must come up to ctWords,
        // lines and sentences after it. A new context type placed in between would change what
        // this line expects.
        EXPECT_EQ(LastHit.HitFormat->Center, c.Type <= ctWords) << c.Name;
    }
}

TEST_F(DisplayLineTest, HitSpanOfTheHouseLine) {
    // The writer of saved concordances brackets the span: "... of the [[house]] that he built ...".
    const std::string text = "of the house that he built";
    // The text has 7 bytes before the hit and 14 after it, so both sizes reach past its two ends
    // and must give the same line.
    for (std::int32_t size : {15, 40}) {
        std::string line = Line(text, 7, 12, Context(ctCharacters, size));
        EXPECT_EQ(line, "... of the house that he built ...");
        // Start counts from 1 and includes the leading ellipsis: 4 bytes of "... " and 7 of "of
        // the " put the hit at 12.
        EXPECT_EQ(LastHit.HitFormat, (THitSpan{12, 5, true}));
    }
}

TEST_F(DisplayLineTest, SentenceExtendsBackPastAnException) {
    // The exception is given in lower case and still matches "Dr" in the text.
    program.SentenceExceptions = {"dr"};
    const std::string text = "It rained. Dr. Smith saw the HIT today. Then he left.";
    TRange hit = Find(text, "HIT");
    EXPECT_EQ(Line(text, hit.Start, hit.End, Context(ctSentence, 1)), "Dr. Smith saw the HIT today.");
}

TEST_F(DisplayLineTest, LineBreaksFoldToSingleSpaces) {
    // CR LF, a lone LF, and LF LF CR each leave one space.
    const std::string text = "a\r\nb HIT c\n\n\rd";
    // The hit is at byte 5: "a", CR, LF, "b" and a space come before it. In the folded line it
    // moves one byte to the left relative to the text, which the span has to follow.
    std::string line = Line(text, 5, 8, Context(ctCharacters, 15));
    EXPECT_EQ(line, "... a b HIT c d ...");
    EXPECT_EQ(Spanned(line, LastHit), "HIT");
}

TEST_F(DisplayLineTest, LongHitsShowTheirTwoEnds) {
    struct Case {
        std::size_t Length;
        bool Whole;
    };
    // 60 is the longest hit shown whole and 61 the shortest one cut. The two larger lengths check
    // that the shown form stays the same size however long the hit is.
    for (Case c : {Case{60, true}, Case{61, false}, Case{600, false}, Case{9000, false}}) {
        std::string hit;
        for (std::size_t i = 0; i < c.Length; ++i) hit.push_back(static_cast<char>('a' + i % 26));
        const std::string text = std::string(700, 'x') + " left " + hit + " right " + std::string(700, 'y');
        TRange range = Find(text, hit);
        std::string line = Line(text, range.Start, range.End, Context(ctCharacters, 15));
        // A cut hit keeps its first 27 and last 28 bytes, and with the 5 bytes of " ... " between
        // them it is again 60 long. Of 61 bytes, 0 to 26 and 33 to 60 are shown and 6 are dropped.
        std::string shown = c.Whole ? hit : hit.substr(0, 27) + " ... " + hit.substr(hit.size() - 28);
        // The context is still 15 bytes on each side: 9 and the 6 of " left ", then the 7 of "
        // right " and 8.
        EXPECT_EQ(line, "... " + std::string(9, 'x') + " left " + shown + " right " + std::string(8, 'y') + " ...")
            << c.Length;
        EXPECT_EQ(Spanned(line, LastHit), shown) << c.Length;
        EXPECT_EQ(LastHit.HitFormat->Length, c.Whole ? static_cast<int>(c.Length) : 60);
    }
}

TEST_F(DisplayLineTest, ContextStopsWhereTheWindowEnds) {
    // The window reaches 512 bytes each way, of which the first 64 only settle the tag state: a
    // context of 1000 bytes shows 448 to the left and 512 to the right.
    const std::string text = std::string(2000, 'l') + " HIT " + std::string(2000, 'r');
    TRange hit = Find(text, "HIT");
    // The spaces around HIT count as context, so 447 letters and a space make the 448 bytes on the
    // left, and a space and 511 letters the 512 on the right.
    EXPECT_EQ(Line(text, hit.Start, hit.End, Context(ctCharacters, 1000)),
              "... " + std::string(447, 'l') + " HIT " + std::string(511, 'r') + " ...");
    // Each side is a single word of 2000 letters, so the search for 40 words meets the end of the
    // window first and gives the same line.
    EXPECT_EQ(Line(text, hit.Start, hit.End, Context(ctWords, 40)),
              "... " + std::string(447, 'l') + " HIT " + std::string(511, 'r') + " ...");
}

TEST_F(DisplayLineTest, SuppressedClassesLeaveTheLine) {
    UseAngleTags();
    const std::string text = "of <b>the</b> house that he built";
    TRange hit = Find(text, "house");
    struct Case {
        TClassMask Mask;
        std::string Expected;
        std::string Shown;
    };
    // There are 14 bytes on each side of the hit, within the 15 asked for, so the cases differ
    // only by what the mask removes.
    const Case cases[] = {
        {VisibleClassMask(false, false, false), "... of <b>the</b> house that he built ...", "house"},
        {VisibleClassMask(true, false, false), "... of the house that he built ...", "house"},
        // Without words only tags, spaces and line breaks remain.
        {VisibleClassMask(false, false, true), "... "
                                               " <b></b> "
                                               "   "
                                               " ...",
         ""},
    };
    for (const Case& c : cases) {
        std::string line = Line(text, hit.Start, hit.End, Context(ctCharacters, 15), c.Mask);
        EXPECT_EQ(line, c.Expected);
        // In the last case the hit itself is removed. Its span must still exist, with length 0,
        // and Spanned returns an empty string rather than "<no span>".
        EXPECT_EQ(Spanned(line, LastHit), c.Shown);
    }
}

TEST_F(DisplayLineTest, HitWithTagsInsideShowsOnlyTheTagsWithoutWords) {
    UseAngleTags();
    const std::string text = "xx <i>word</i> yy";
    TRange hit = Find(text, "<i>word</i>");
    std::string line = Line(text, hit.Start, hit.End, Context(ctLines, 1), VisibleClassMask(false, false, true));
    EXPECT_EQ(line, " <i></i> ");
    // The span covers what is left of the hit, here its two tags, and begins at the first byte of
    // the hit that is shown.
    EXPECT_EQ(Spanned(line, LastHit), "<i></i>");
}

TEST_F(DisplayLineTest, HitAtTheVeryEndWithNothingShownIsAnEmptySpanAtTheEnd) {
    const std::string text = "some text HIT";
    TRange hit = Find(text, "HIT");
    std::string line = Line(text, hit.Start, hit.End, Context(ctLines, 1), VisibleClassMask(false, false, true));
    EXPECT_EQ(line, "  ");
    // Only the two spaces of the text remain, so the line is 2 bytes long and the empty span
    // starts at 3, one past its last byte. Cutting from there is still valid, as substr accepts an
    // offset equal to the length. The last field is false because a line context is not centred.
    EXPECT_EQ(LastHit.HitFormat, (THitSpan{3, 0, false}));
}

TEST(VisibleClassMaskTest, FlagsRemoveTheirClasses) {
    struct Case {
        bool Tags, PartOfSpeech, Words;
        std::vector<unsigned> Kept;
    };
    // The first flag removes class 5, the second class 6, and the third both 1 and 4. Classes 2
    // and 3 remain under every combination tried.
    const Case cases[] = {
        {false, false, false, {1, 2, 3, 4, 5, 6}},
        {true, false, false, {1, 2, 3, 4, 6}},
        {false, true, false, {1, 2, 3, 4, 5}},
        {false, false, true, {2, 3, 5, 6}},
        {true, true, true, {2, 3}},
    };
    for (const Case& c : cases) {
        TClassMask mask = VisibleClassMask(c.Tags, c.PartOfSpeech, c.Words);
        std::vector<unsigned> kept;
        // Runs through all values of a byte, so that class 0 and the classes from 7 to 255 are
        // checked to be hidden as well.
        for (unsigned charClass = 0; charClass < 256; ++charClass)
            if (ClassVisible(mask, charClass)) kept.push_back(charClass);
        EXPECT_EQ(kept, c.Kept);
    }
}

TEST_F(DisplayLineTest, HitsAtTheEdgesOfTheText) {
    // A break at the very start of the copy has no shown byte before it: a CR still becomes a
    // space, but a LF is dropped. That is why the CR LF case has two spaces after the ellipsis and
    // the LF case one.
    const TLineCase cases[] = {
        {"characters at the start", "HIT and more", "HIT", ctCharacters, 15, "... HIT and more ..."},
        {"words at the start", "HIT and more", "HIT", ctWords, 2, "... HIT and more ..."},
        {"a CR at the start is a space, its LF goes", "\r\nHIT x", "HIT", ctCharacters, 15, "...  HIT x ..."},
        {"LFs at the start go", "\n\nHIT x", "HIT", ctCharacters, 15, "... HIT x ..."},
        {"lines at the end", "rest of it HIT", "HIT", ctLines, 1, "rest of it HIT"},
        {"a sentence at the end", "Done. rest of it HIT", "HIT", ctSentence, 1, "rest of it HIT"},
        {"the last line break ends the line", "one\r\nend HIT\r\n", "HIT", ctLines, 1, "end HIT "},
    };
    for (const TLineCase& c : cases) {
        TRange hit = Find(c.Text, c.HitText);
        std::string line = Line(c.Text, hit.Start, hit.End, Context(c.Type, c.Size));
        EXPECT_EQ(line, c.Expected) << c.Name;
        EXPECT_EQ(Spanned(line, LastHit), c.HitText) << c.Name;
    }
}

TEST_F(DisplayLineTest, ABreakSplitBetweenTheTwoHalvesOfTheCopyFoldsOnce) {
    // The line is copied in two stretches that meet in the middle of the hit, here between CR and LF.
    const std::string text = "a x\r\ny b";
    // The hit covers bytes 2 to 5 with its middle at 4, the LF. The second stretch has to know
    // that the first one ended in a CR, or the break would leave two spaces.
    std::string line = Line(text, 2, 6, Context(ctCharacters, 15));
    EXPECT_EQ(line, "... a x y b ...");
    EXPECT_EQ(Spanned(line, LastHit), "x y");
}

TEST_F(DisplayLineTest, AWindowFullOfLineBreaksFoldsEveryOne) {
    std::string before, after;
    for (int i = 0; i < 200; ++i) before += "ab\r\n";
    for (int i = 0; i < 200; ++i) after += "\r\ncd";
    std::string shownBefore, shownAfter;
    // Each group of 4 bytes in the text shows as 3. The 448 bytes on the left hold 112 groups and
    // the 512 on the right 128, so the limits count bytes of the text and not of the folded line.
    for (int i = 0; i < 112; ++i) shownBefore += "ab ";
    for (int i = 0; i < 128; ++i) shownAfter += " cd";
    const std::string text = before + "HIT" + after;
    std::string line = Line(text, 800, 803, Context(ctCharacters, 1000));
    EXPECT_EQ(line, "... " + shownBefore + "HIT" + shownAfter + " ...");
    EXPECT_EQ(Spanned(line, LastHit), "HIT");
}

TEST_F(DisplayLineTest, ALineBuiltIntoABufferReplacesWhatItHeld) {
    const std::string text = std::string(600, 'x') + " long hit here " + std::string(100, 'y') + "\r\nshort HIT\r\n";
    TBufStream& textReader = Open(text);
    TSentenceRule rule(program);
    TLineSource source{textReader, &rule};
    TRange longHit = Find(text, "long hit here");
    TRange shortHit = Find(text, "HIT");
    struct TStep {
        TRange Hit;
        TContextSpec Context;
    };
    // Long and short lines alternate, so a short line is built into a buffer that held a longer
    // one. Bytes left from the step before would make the buffer differ from the line returned by
    // the other overload.
    const TStep steps[] = {{longHit, Context(ctCharacters, 500)}, {shortHit, Context(ctLines, 1)}, {longHit, Context(ctWords, 3)}, {shortHit, Context(ctCharacters, 2)}};
    std::string buffer = "left over";
    for (const TStep& step : steps) {
        TConcordItem intoBuffer = Hit(step.Hit.Start, step.Hit.End);
        BuildDisplayLine(source, intoBuffer, step.Context, VisibleClassMask(false, false, false), buffer);
        TConcordItem returned = Hit(step.Hit.Start, step.Hit.End);
        EXPECT_EQ(buffer, BuildDisplayLine(source, returned, step.Context, VisibleClassMask(false, false, false)));
        ASSERT_TRUE(intoBuffer.HitFormat.has_value());
        EXPECT_EQ(intoBuffer.HitFormat, returned.HitFormat);
    }
    // Two bytes on the left are "t " and two on the right the CR LF, which folds to one space
    // before the closing ellipsis.
    EXPECT_EQ(buffer, "... t HIT  ...");
}
