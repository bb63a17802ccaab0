// Character classes of the reader: line breaks, markup tags, part-of-speech tags in both modes,
// classified ranges, and the words built on the classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Errors.h"
#include "corpus/BufStream.h"
#include "support/MemoryStream.h"
#include "tagset/ConcordConfig.h"

namespace {

// The tests also rely on the default markup tag characters, '<' and '>', and on the default word
// delimiters.
ConcordConfig DefaultConfig() {
    ConcordConfig config;
    config.SetDefaults();
    return config;
}

// The classes as digits, one per byte, read forward with ReadClassified until the range ends.
std::string ReadClasses(TBufStream& reader) {
    // A returned 0 means the end, so the sample texts must not contain a zero byte.
    std::string classes;
    TCharClass charClass;
    while (reader.ReadClassified(charClass) != 0) classes.push_back(static_cast<char>('0' + charClass));
    EXPECT_EQ(charClass, ccDelimiter) << "the end reads as a delimiter";
    return classes;
}

// Both parameterised tests run on each row, so reading byte by byte and classifying a range ahead
// are held to the same expected digits.
struct ClassCase {
    const char* name;
    std::string text;
    bool applyTags;         // false: a new reader that knows no tags
    unsigned char tagStop;  // TagStart is '<'
    TWordTagForm wordTagMode;
    std::vector<std::string> starts;
    unsigned char wordTagStop;
    std::string expected;      // one class digit per byte
    std::int32_t startLength;  // WordTagStartLength afterwards
};

// The case by its name, for the test names and failure messages.
void PrintTo(const ClassCase& c, std::ostream* out) { *out << c.name; }

// In the digits, 4 is a word byte, 5 belongs to a markup tag and 6 to a word tag. A line break
// starts with 3, and the line feed of a CR LF pair gets 2, as a space does. The space after an
// embedded tag is not part of it (dog_NN gives 444666, then 2), but the byte that stops a markup
// or outside tag is. Tag starts are tried in list order, not by length: with "<" before "<w" the
// start length is 1.
const ClassCase classCases[] = {
    {"CrLf", "a\r\nb", true, '>', wtNone, {}, '>', "4324", 0},
    {"Lf", "a\nb", true, '>', wtNone, {}, '>', "434", 0},
    {"Cr", "a\rb", true, '>', wtNone, {}, '>', "434", 0},
    {"TagsUnknownToNewReader", "x<p>y", false, '>', wtNone, {}, '>', "41414", 0},
    {"MarkupTag", "x<p>y", true, '>', wtNone, {}, '>', "45554", 0},
    {"MarkupTagStopAtSpace", "<p y", true, '#', wtNone, {}, '>', "5554", 0},
    {"MarkupTagStopAtCrLf", "<p\r\ny", true, '#', wtNone, {}, '>', "55524", 0},
    {"EmbeddedTag", "dog_NN cat", true, '>', wtEmbedded, {}, '>', "4446662444", 0},
    {"EmbeddedTagBeforeCrLf", "dog_NN\r\ncat", true, '>', wtEmbedded, {}, '>', "44466632444", 0},
    {"OutsideTag", "a<wNN>b", true, '>', wtOutside, {"<w"}, '>', "4666664", 2},
    {"OutsideTagFirstStartWins", "a<w>b", true, '>', wtOutside, {"<", "<w"}, '>', "46664", 1},
    {"OutsideTagLaterStartMatches", "a<w>b", true, '>', wtOutside, {"<x", "<w"}, '>', "46664", 2},
    {"OutsideTagFallsBackToMarkup", "a<p>b", true, '>', wtOutside, {"<w"}, '>', "45554", 0},
    {"OutsideTagStopAtSpace", "dog/NN cat", true, '>', wtOutside, {"/"}, '#', "4446666444", 1},
};

class BufStreamClasses : public testing::TestWithParam<ClassCase> {
protected:
    void Prepare(TBufStream& reader) {
        const ClassCase& c = GetParam();
        // Without this call the reader stays as constructed, and '<' and '>' are ordinary
        // delimiters to it.
        if (!c.applyTags) return;
        ConcordConfig config = DefaultConfig();
        config.TagStart = '<';
        config.TagStop = c.tagStop;
        config.WordTag = c.wordTagMode;
        config.wTagDelimiter = '_';
        config.wTagStarts = c.starts;
        config.wTagStop = c.wordTagStop;
        reader.ApplyTagSettings(config);
    }
};

}  // namespace

TEST_P(BufStreamClasses, ReadByteByByte) {
    TMemoryStream stream(GetParam().text);
    TBufStream reader(stream, DefaultConfig().WordDelimiterSet());
    Prepare(reader);
    EXPECT_EQ(ReadClasses(reader), GetParam().expected);
    // The length of the matched start is still there after the tag has ended and the text has run
    // out.
    EXPECT_EQ(reader.WordTagStartLength, GetParam().startLength);
}

TEST_P(BufStreamClasses, ClassifiedRangeForwardAndBackward) {
    const std::string& text = GetParam().text;
    TMemoryStream stream(text);
    TBufStream reader(stream, DefaultConfig().WordDelimiterSet());
    Prepare(reader);
    // Classifying ahead already sets the start length and leaves the position at 0, so the forward
    // read below begins with the first byte.
    reader.ClassifyRange(0, static_cast<std::int32_t>(text.size()));
    ASSERT_EQ(reader.Classes.size(), text.size());
    EXPECT_EQ(reader.WordTagStartLength, GetParam().startLength);
    EXPECT_EQ(ReadClasses(reader), GetParam().expected);

    // The backward read goes on from the end that the forward read reached. Each digit is put in
    // front, which brings the string back into text order.
    std::string backward;
    TCharClass charClass;
    while (reader.ReadClassifiedBack(charClass) != 0) backward.insert(backward.begin(), char('0' + charClass));
    EXPECT_EQ(charClass, ccDelimiter);
    EXPECT_EQ(backward, GetParam().expected);
}

// The row's name becomes part of the test name, so names must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Texts, BufStreamClasses, testing::ValuesIn(classCases),
                         [](const testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

TEST(BufStreamClass, TagStateCarriesAcrossCallsUntilResetOrSet) {
    ConcordConfig config = DefaultConfig();
    TMemoryStream stream("<p>y<q>z");
    TBufStream reader(stream, config.WordDelimiterSet());
    reader.ApplyTagSettings(config);
    TCharClass charClass;
    reader.ReadClassified(charClass);  // '<' opens the tag
    // Moving the position does not clear the tag state: 'p' is skipped, yet '>' still counts as
    // the end of the tag opened at 0.
    reader.SetPosition(2);
    EXPECT_EQ(reader.ReadClassified(charClass), '>');
    EXPECT_EQ(charClass, ccTag) << "still inside the tag opened before";

    reader.SetPosition(5);  // 'q' read without knowing the tag: a word
    reader.ResetTagState();
    EXPECT_EQ(reader.ReadClassified(charClass), 'q');
    EXPECT_EQ(charClass, ccWord);

    reader.SetPosition(5);
    // Told that it is inside a tag, the reader gives 'q' and the closing '>' class 5, and only 'z'
    // is a word again.
    reader.SetTagState(ccTag);
    EXPECT_EQ(ReadClasses(reader), "554");
}

TEST(BufStreamClass, CrLfSplitByAWindowBoundaryStaysOneBreak) {
    // The carriage return lands at offset 8191, the last byte of the first 8192-byte window, and
    // the line feed starts the next one. If the reader forgot the carriage return between windows,
    // the line feed would count as a break of its own, 3 instead of 2.
    std::string text(8191, 'a');
    text += "\r\nb";
    TMemoryStream stream(text);
    TBufStream reader(stream, DefaultConfig().WordDelimiterSet());
    reader.SetPosition(8190);
    EXPECT_EQ(ReadClasses(reader), "4324");
}

TEST(BufStreamClass, ClassifyRangeIsLimitedToOneWindowAndNeedsItsBytes) {
    TMemoryStream stream(std::string(20000, 'w'));
    TBufStream reader(stream, DefaultConfig().WordDelimiterSet());

    // A longer range is cut to 8192 bytes without an error, so a caller has to look at RangeEnd to
    // see how far the classes go.
    reader.ClassifyRange(0, 20000);
    EXPECT_EQ(reader.Classes.size(), 8192u);
    EXPECT_EQ(reader.RangeEnd, 8192);
    EXPECT_EQ(reader.Position(), 0);

    // Exactly one window wide, so nothing is cut; the position moves to the start of the range.
    reader.ClassifyRange(10000, 18192);
    EXPECT_EQ(reader.Classes.size(), 8192u);
    EXPECT_EQ(reader.Position(), 10000);
    TCharClass charClass;
    EXPECT_EQ(reader.ReadClassified(charClass), 'w');
    EXPECT_EQ(charClass, ccWord);

    try {
        // At 6000 bytes this range fits a window, but it ends 1000 bytes past the data. The
        // classes of the earlier range are dropped as well, so stale ones cannot be read.
        reader.ClassifyRange(15000, 21000);
        FAIL() << "a range beyond the data must not classify";
    } catch (const EKwixelError& error) {
        EXPECT_STREQ(error.what(), "Internal error:\rValidateBuffer failed");
    }
    EXPECT_TRUE(reader.Classes.empty());
}

TEST(BufStreamClass, ClassifyRangeBeyondWhatAGrowingStreamHasFails) {
    TMemoryStream stream("only this much", true);
    TBufStream reader(stream, DefaultConfig().WordDelimiterSet());
    // The stream has 14 bytes so far. The failure is not lasting: once 100 more are appended, the
    // same reader classifies the same range.
    EXPECT_THROW(reader.ClassifyRange(0, 100), EKwixelError);
    stream.Append(std::string(100, 'x'));
    EXPECT_NO_THROW(reader.ClassifyRange(0, 100));
}

TEST(BufStreamClass, NextWordKeepsTheFirst255BytesAndReadsPastTheWord) {
    const std::string longWord(300, 'a');
    TMemoryStream stream("  " + longWord + ".b");
    TBufStream reader(stream, DefaultConfig().WordDelimiterSet());
    // Only 255 of the 300 bytes are kept, but the whole word is consumed; otherwise the next call
    // would return its remaining 45 bytes instead of "b". An empty result means there are no more
    // words.
    EXPECT_EQ(reader.NextWord(), std::string(255, 'a'));
    EXPECT_EQ(std::string(reader.WordBuffer), std::string(255, 'a'));
    EXPECT_EQ(reader.Position(), 2 + 300 + 1) << "after the byte that ended the word";
    EXPECT_EQ(reader.NextWord(), "b");
    EXPECT_EQ(reader.NextWord(), "");
}

TEST(BufStreamClass, PreviousWordReadsBackOverClassifiedBytes) {
    ConcordConfig config = DefaultConfig();
    const std::string text = "one <b>two</b>, three";
    TMemoryStream stream(text);
    TBufStream reader(stream, config.WordDelimiterSet());
    reader.ApplyTagSettings(config);

    reader.SetPosition(static_cast<std::int32_t>(text.size()));
    // Reading backward depends on classes made beforehand by ClassifyRange, as a tag cannot be
    // recognised from its end.
    EXPECT_EQ(reader.PreviousWord(), "") << "no classes, no words";

    reader.ClassifyRange(0, static_cast<std::int32_t>(text.size()));
    reader.SetPosition(static_cast<std::int32_t>(text.size()));
    // "three" starts at 16, and the space at 15 is read to find that start. The next calls pass
    // over the comma and both tags, so the b inside them is never returned as a word.
    EXPECT_EQ(reader.PreviousWord(), "three");
    EXPECT_EQ(reader.Position(), 15) << "the space before the word has been read too";
    EXPECT_EQ(reader.PreviousWord(), "two");
    EXPECT_EQ(reader.PreviousWord(), "one");
    EXPECT_EQ(reader.PreviousWord(), "");
    EXPECT_EQ(reader.Position(), 0);
}

TEST(BufStreamClass, PreviousWordOfALongRunGivesItsFirst255Bytes) {
    std::string run;
    // The letters cycle so that the two ends of the run differ: its first 255 bytes begin with
    // 'a', its last 255 with 't'. Although the word is read from its end, the beginning is what
    // must be kept.
    for (int i = 0; i < 300; ++i) run.push_back(static_cast<char>('a' + i % 26));
    TMemoryStream stream(". " + run);
    TBufStream reader(stream, DefaultConfig().WordDelimiterSet());
    reader.ClassifyRange(0, 302);
    reader.SetPosition(302);
    EXPECT_EQ(reader.PreviousWord(), run.substr(0, 255));
}
