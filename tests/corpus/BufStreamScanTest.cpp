// The reader's window scans: FindText with and without the break test, across windows, with its
// callback; FindMarkers and its three outcomes; EndsAtBreak.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corpus/BufStream.h"
#include "support/MemoryStream.h"
#include "tagset/ConcordConfig.h"

namespace {

TCharSet DefaultDelimiters() {
    ConcordConfig config;
    config.SetDefaults();
    return config.WordDelimiterSet();
}

// filler bytes with text placed at offset.
std::string TextAt(std::int32_t size, std::int32_t offset, const std::string& text) {
    std::string bytes(size, '.');
    bytes.replace(offset, text.size(), text);
    return bytes;
}

// Shared between a test and RecordScan through the scan's context pointer. One record serves one
// scan, since the stop test counts all offsets collected so far.
struct RecordedScan {
    std::vector<std::int32_t> offsets;
    int stopAfter = -1;  // set the stop flag on this call (0-based); -1 never
};

// The context must point to a RecordedScan, because the cast is unchecked. The offset is stored
// before the stop test, so the call that stops the scan is recorded too.
void RecordScan(void* context, TBufStream&, std::int32_t offset, bool& stop) {
    auto* scan = static_cast<RecordedScan*>(context);
    scan->offsets.push_back(offset);
    // With stopAfter 0 the first call makes the size 1, and 1 > 0 stops the scan. The flag is
    // otherwise left as it came.
    if (scan->stopAfter >= 0 && int(scan->offsets.size()) > scan->stopAfter) stop = true;
}

// Offsets count from the start of the text, not from the starting position: FromThePosition starts
// at 5 and expects 20. An expected -1 means that nothing is found.
struct FindCase {
    const char* name;
    std::string text;
    std::string pattern;
    // When set, an occurrence counts only if its own last byte or the byte right after it is a
    // break. The end of the text does not stand in for that byte.
    bool mustEndAtBreak;
    std::int32_t from;
    std::int32_t expected;
};

// The case by its name, for the test names and failure messages.
void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

const FindCase findCases[] = {
    {"First", "the cats sat by the cat", "cat", false, 0, 4},
    {"FromThePosition", "the cats sat by the cat", "cat", false, 5, 20},
    {"BreakSkipsCats", "the cats sat by the cat mat", "cat", true, 0, 20},
    {"BreakByCrOrLf", "cats cat\r\n", "cat", true, 0, 5},
    {"BreakAtTheTextsOwnLastByte", "cats cat ", "cat ", true, 0, 5},
    {"NoByteAfterTheEndIsNoBreak", "cats cat", "cat", true, 0, -1},
    {"LongerThanTheRest", "abc", "abcd", false, 0, -1},
    {"Absent", "abc", "x", false, 0, -1},
    {"Empty", "abc", "", false, 0, -1},
    {"RawBytesNoCaseFolding", "Cat cat", "cat", false, 0, 4},
};

class BufStreamFindText : public testing::TestWithParam<FindCase> {};

}  // namespace

TEST_P(BufStreamFindText, FindsTheFirstAcceptedOccurrence) {
    const FindCase& c = GetParam();
    TMemoryStream stream(c.text);
    TBufStream reader(stream, DefaultDelimiters());
    reader.SetPosition(c.from);
    EXPECT_EQ(reader.FindText(c.pattern, c.mustEndAtBreak, nullptr, nullptr, false), c.expected);
    // A successful search leaves the reader on the first byte of the occurrence. After a failed
    // one the position is not checked.
    if (c.expected >= 0) {
        EXPECT_EQ(reader.Position(), c.expected);
    }
}

// The name function turns each case name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, BufStreamFindText, testing::ValuesIn(findCases),
                         [](const testing::TestParamInfo<FindCase>& info) { return info.param.name; });

TEST(BufStreamScan, FindTextAcrossTwoWindowsCallsBackPerWindow) {
    TMemoryStream stream(TextAt(20000, 8190, "needle"));
    TBufStream reader(stream, DefaultDelimiters());
    RecordedScan scan;
    EXPECT_EQ(reader.FindText("needle", false, RecordScan, &scan, false), 8190);
    EXPECT_EQ(reader.Position(), 8190);
    // The needle covers 8190 to 8195, so the first window of 8192 bytes holds only "ne". The
    // second scan starts 5 bytes before the border, the needle's length less one, so that a split
    // occurrence is seen whole.
    EXPECT_EQ(scan.offsets, (std::vector<std::int32_t>{0, 8192 - 5}));
    EXPECT_EQ(reader.ReadChar(), 'n');

    // The ReadChar above left the reader at 8191, past the first byte of the only needle, so the
    // next search has to start over.
    reader.SetPosition(0);
    RecordedScan hidden;
    EXPECT_EQ(reader.FindText("needle", false, RecordScan, &hidden, true), 8190);
    // With the last argument true the callback still comes once per window, but gets -1 instead of
    // the offset.
    EXPECT_EQ(hidden.offsets, (std::vector<std::int32_t>{-1, -1}));

    reader.SetPosition(0);
    RecordedScan stopped;
    stopped.stopAfter = 0;
    EXPECT_EQ(reader.FindText("needle", false, RecordScan, &stopped, false), -1);
    EXPECT_EQ(stopped.offsets.size(), 1u);
}

TEST(BufStreamScan, FindTextWithBreakTestAcrossWindowsAndWithinTheRange) {
    // "cat" ends the first window, its following byte is only in the second.
    std::string text = TextAt(20000, 8189, "cat cats cat ");
    TMemoryStream stream(text);
    TBufStream reader(stream, DefaultDelimiters());
    EXPECT_EQ(reader.FindText("cat", true, nullptr, nullptr, false), 8189);
    // This starts inside the first "cat". The next one, at 8193, is followed by 's' and rejected,
    // which leaves the one at 8198.
    reader.SetPosition(8190);
    EXPECT_EQ(reader.FindText("cat", true, nullptr, nullptr, false), 8198);

    // A text that runs over the range end is not found.
    reader.SetRange(0, 8191);
    // The range end is exclusive: "cat" needs bytes 8189 to 8191, and 8191 is already outside.
    EXPECT_EQ(reader.FindText("cat", false, nullptr, nullptr, false), -1);
    reader.SetRange(8000, 20000);
    EXPECT_EQ(reader.FindText("cat", false, nullptr, nullptr, false), 8189);
}

// The first search runs to the end of the data there is. "match" at 3 is followed by a space, so
// only the appended text, which begins at 13, can give a hit.
TEST(BufStreamScan, FindTextOnAGrowingStreamFindsWhatArrivesLater) {
    TMemoryStream stream("no match yet ", true);
    TBufStream reader(stream, DefaultDelimiters());
    EXPECT_EQ(reader.FindText("match!", false, nullptr, nullptr, false), -1);
    stream.Append("but a match! now");
    reader.SetPosition(0);
    EXPECT_EQ(reader.FindText("match!", false, nullptr, nullptr, false), 19);
}

// The arguments are an offset and a length. The position is set to 2 beforehand to show that the
// test leaves it alone, even when it looks at bytes elsewhere.
TEST(BufStreamScan, EndsAtBreakLooksAtTheLastByteAndTheOneAfter) {
    TMemoryStream stream("cat dog ca\ncats");
    TBufStream reader(stream, DefaultDelimiters());
    reader.SetPosition(2);
    EXPECT_TRUE(reader.EndsAtBreak(0, 3));    // "cat" then a space
    EXPECT_TRUE(reader.EndsAtBreak(0, 4));    // "cat " itself ends in one
    EXPECT_TRUE(reader.EndsAtBreak(8, 2));    // "ca" then LF
    EXPECT_FALSE(reader.EndsAtBreak(11, 3));  // "cat" then 's'
    EXPECT_FALSE(reader.EndsAtBreak(11, 4));  // "cats" at the end: no byte after
    EXPECT_EQ(reader.Position(), 2);
}

namespace {

// Start and stop are both set or both -1. Next alone means that the next marker came before a
// complete pair; all three at -1 mean that neither was found. After a pair, next is also -1 when
// that marker lies beyond the window holding the stop.
struct MarkerCase {
    const char* name;
    std::string text;
    std::int32_t from;
    std::int32_t start, stop, next;
};

// The case by its name, for the test names and failure messages.
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

// Start "<t>", stop "</text>", next "<h>".
const MarkerCase markerCases[] = {
    {"PairThenNext", "<h>A <t>body</text> <h>B", 4, 5, 12, 20},
    {"PairWithoutNext", "<h>A <t>body</text> end", 4, 5, 12, -1},
    {"NextBeforeStop", "<h>A <t>body <h>B</text>", 4, -1, -1, 13},
    {"NextBeforeStart", "<h>A <h>B <t>body</text>", 4, -1, -1, 5},
    {"StopBeforeStartDoesNotCount", "</text> <t>x</text>", 0, 8, 12, -1},
    {"RangeEndsFirst", "<h>A <t>body", 4, -1, -1, -1},
    {"NextOutsideTheStopsWindow", "<t>x</text>" + std::string(9000, '.') + "<h>", 0, 0, 4, -1},
    {"LongStopAcrossWindows", TextAt(20000, 100, "<t>").replace(8187, 7, "</text>"), 0, 100, 8187, -1},
    {"NextAcrossWindows", TextAt(20000, 100, "<t>").replace(8190, 3, "<h>"), 0, -1, -1, 8190},
};

class BufStreamFindMarkers : public testing::TestWithParam<MarkerCase> {};

}  // namespace

TEST_P(BufStreamFindMarkers, GivesTheOffsetsOfTheFirstCompletePair) {
    const MarkerCase& c = GetParam();
    TMemoryStream stream(c.text);
    TBufStream reader(stream, DefaultDelimiters());
    reader.SetPosition(c.from);
    // Each marker text is followed by its own break test flag; then come the callback, its context
    // and the flag that hides offsets.
    TMarkerOffsets found = reader.FindMarkers("<t>", false, "</text>", false, "<h>", false, nullptr,
                                              nullptr, false);
    EXPECT_EQ(found.Start, c.start);
    EXPECT_EQ(found.Stop, c.stop);
    EXPECT_EQ(found.Next, c.next);
}

INSTANTIATE_TEST_SUITE_P(Texts, BufStreamFindMarkers, testing::ValuesIn(markerCases),
                         [](const testing::TestParamInfo<MarkerCase>& info) { return info.param.name; });

TEST(BufStreamScan, FindMarkersBreakTestsEmptyTextsAndStop) {
    TMemoryStream stream("<h>x <t>a <t> b </t>c </t> <h>");
    TBufStream reader(stream, DefaultDelimiters());
    reader.SetPosition(4);  // after the heading
    TMarkerOffsets found = reader.FindMarkers("<t>", true, "</t>", true, "<h>", false, nullptr, nullptr, false);
    // The "<t>" at 5 is followed by 'a' and the "</t>" at 16 by 'c', so both fail the break test
    // and the later ones count. "<h>" is searched without it, since no byte follows it.
    EXPECT_EQ(found.Start, 10);
    EXPECT_EQ(found.Stop, 22);
    EXPECT_EQ(found.Next, 27);

    // An empty text without break test: the scan does not start.
    reader.SetPosition(4);
    found = reader.FindMarkers("<t>", false, "</t>", false, "", false, nullptr, nullptr, false);
    EXPECT_EQ(found.Start, -1);
    EXPECT_EQ(found.Next, -1);
    // With a break test it is only never found itself.
    reader.SetPosition(4);
    found = reader.FindMarkers("<t>", false, "</t>", false, "", true, nullptr, nullptr, false);
    EXPECT_EQ(found.Start, 5);
    EXPECT_EQ(found.Stop, 16);
    EXPECT_EQ(found.Next, -1);

    reader.SetPosition(0);
    RecordedScan stopped;
    stopped.stopAfter = 0;
    found = reader.FindMarkers("<t>", false, "</t>", false, "<h>", false, RecordScan, &stopped, false);
    // The whole pair lies in the first window, yet nothing is reported: a stop set by the callback
    // takes effect before that window's markers are returned.
    EXPECT_EQ(found.Start, -1);
    EXPECT_EQ(found.Next, -1);
    EXPECT_EQ(stopped.offsets, (std::vector<std::int32_t>{0}));
}
