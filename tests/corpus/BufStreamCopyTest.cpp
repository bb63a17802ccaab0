// Copying stretches of text out of the reader a run at a time: line-break folding, left-out NUL
// bytes, left-out classes and the two marks must come out as reading byte by byte gives them, also
// where a stretch crosses a window border, ends in the middle of a break, or is copied in two
// calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "corpus/BufStream.h"
#include "search/ConcordItem.h"
#include "support/AngleTags.h"
#include "support/MemoryStream.h"
#include "tagset/ConcordConfig.h"

namespace {

constexpr std::uint8_t WithoutTags = EveryClassMask & ~(1u << ccTag);
constexpr std::uint8_t WithoutWords = EveryClassMask & ~((1u << ccWord) | (1u << ccDelimiter));

struct TCopied {
    std::string Text;
    std::int64_t Marks[2] = {-1, -1};
    bool operator==(const TCopied& other) const {
        return Text == other.Text && Marks[0] == other.Marks[0] && Marks[1] == other.Marks[1];
    }
};

std::ostream& operator<<(std::ostream& out, const TCopied& copied) {
    std::string shown;
    for (char c : copied.Text) shown += c == '\r' ? std::string("\\r") : c == '\0' ? std::string("\\0")
                                                                                   : std::string(1, c);
    return out << '"' << shown << "\" marks " << copied.Marks[0] << ", " << copied.Marks[1];
}

// A reader over text with angle tags, whose range [classifyFrom, classifyTo) is classified when
// it is not empty.
class TCopyReader {
public:
    TCopyReader(const std::string& text, std::int32_t classifyFrom, std::int32_t classifyTo)
        : stream(text), reader(stream, AngleTagConfig().WordDelimiterSet()) {
        reader.ApplyTagSettings(AngleTagConfig());
        if (classifyTo > classifyFrom) reader.ClassifyRange(classifyFrom, classifyTo);
    }
    TMemoryStream stream;
    TBufStream reader;
};

// The stretches [cuts[0], cuts[1]), [cuts[1], cuts[2]) ... copied into one line.
TCopied ByRuns(TBufStream& reader, const std::vector<std::int32_t>& cuts, std::uint8_t keep, std::int64_t mark0,
               std::int64_t mark1) {
    TCopied copied;
    TStretchLine line;
    line.Text = &copied.Text;
    line.MarkAt[0] = mark0;
    line.MarkAt[1] = mark1;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        reader.SetPosition(cuts[i]);
        reader.CopyStretch(cuts[i + 1], keep, line);
    }
    copied.Marks[0] = line.Marks[0];
    copied.Marks[1] = line.Marks[1];
    return copied;
}

// The same read byte by byte and folded one byte at a time.
TCopied ByteByByte(TBufStream& reader, const std::vector<std::int32_t>& cuts, std::uint8_t keep, std::int64_t mark0,
                   std::int64_t mark1) {
    TCopied copied;
    const std::int64_t markAt[2] = {mark0, mark1};
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        reader.SetPosition(cuts[i]);
        for (std::int64_t at = cuts[i]; at < cuts[i + 1]; ++at) {
            unsigned char c = 0;
            TCharClass charClass = ccDelimiter;
            if (keep == EveryClassMask ? !reader.ReadByte(c) : !reader.ReadClassifiedByte(c, charClass)) break;
            if (((keep >> charClass) & 1u) == 0) continue;
            for (int k = 0; k < 2; ++k)
                if (copied.Marks[k] < 0 && at >= markAt[k]) copied.Marks[k] = static_cast<std::int64_t>(copied.Text.size());
            if (c != 0) AppendFolded(copied.Text, c);
        }
    }
    return copied;
}

// 20 000 bytes of words, spaces, tags, NUL bytes, high bytes and every kind of line break, the same
// each run.
std::string MixedText() {
    // The empty piece stands for a NUL byte.
    const char* pieces[] = {"word", " ", "\r\n", "\n", "\r", "\n\n\r", "", "<b>", "</b>", "ab", ".",
                            // Bytes one bit away from a break or NUL, which a run must not stop at.
                            "caf\xc3\xa9", "\x8a\x8d\x80\x01\x0b\x0c"};
    std::string text;
    std::uint32_t seed = 12345;
    while (text.size() < 20000) {
        seed = seed * 1103515245u + 12345u;
        std::size_t piece = (seed >> 16) % (sizeof pieces / sizeof pieces[0]);
        text += *pieces[piece] ? std::string(pieces[piece]) : std::string(1, '\0');
    }
    text.resize(20000);
    return text;
}

}  // namespace

TEST(BufStreamCopy, FoldsBreaksDropsNulBytesAndPlacesTheMarks) {
    const std::string nul(1, '\0');
    struct TCase {
        const char* Name;
        std::string Text;
        std::vector<std::int32_t> Cuts;
        std::int64_t Mark0, Mark1;
        std::string Expected;
        std::int64_t Place0, Place1;
    } cases[] = {
        {"a run of breaks leaves one", "a\r\n\r\n\nb", {0, 7}, 6, 7, "a\rb", 2, -1},
        {"an LF at the line start is dropped, a CR is kept", "\n\nx\r\ny", {0, 6}, 0, 2, "x\ry", 0, 0},
        {"a CR at the line start is kept", "\r\nx", {0, 3}, 2, 9, "\rx", 1, -1},
        {"a break split between two stretches folds once", "a\r\nb", {0, 2, 4}, 2, 3, "a\rb", 2, 2},
        {"a NUL byte is left out and its mark goes to the next byte", "ab" + nul + "cd", {0, 5}, 2, 3, "abcd", 2, 2},
        {"a mark before the stretch is the line's start", "xyz", {1, 3}, 0, 2, "yz", 0, 1},
        {"a stretch ends at the text's end", "tail", {2, 50}, 3, 4, "il", 1, -1},
    };
    for (const TCase& c : cases) {
        TCopyReader copy(c.Text, 0, 0);
        TCopied copied = ByRuns(copy.reader, c.Cuts, EveryClassMask, c.Mark0, c.Mark1);
        EXPECT_EQ(copied.Text, c.Expected) << c.Name;
        EXPECT_EQ(copied.Marks[0], c.Place0) << c.Name;
        EXPECT_EQ(copied.Marks[1], c.Place1) << c.Name;
    }
}

TEST(BufStreamCopy, RunsGiveWhatReadingByteByByteGives) {
    const std::string text = MixedText();
    struct TCase {
        const char* Name;
        std::int32_t ClassifyFrom, ClassifyTo;
        std::vector<std::int32_t> Cuts;
        std::uint8_t Keep;
    } cases[] = {
        {"across two window borders", 0, 0, {100, 8191, 8193, 19990}, EveryClassMask},
        {"ending inside a break at the border", 0, 0, {8150, 8192, 8300}, EveryClassMask},
        {"without tags, unclassified, across a border", 0, 0, {8000, 8500}, WithoutTags},
        {"without words, unclassified", 0, 0, {3, 4000}, WithoutWords},
        {"classified, every class", 9000, 17000, {9000, 12000, 17000}, EveryClassMask},
        {"classified, without tags", 9000, 17000, {9100, 13000, 16900}, WithoutTags},
        {"classified from the middle, without words", 2000, 10000, {6000, 9999}, WithoutWords},
        {"a classified stretch reaching past the range", 500, 1500, {600, 1400, 3000}, WithoutTags},
    };
    for (const TCase& c : cases) {
        for (std::int64_t mark : {std::int64_t(c.Cuts.front()), std::int64_t(c.Cuts[1]) - 1,
                                  std::int64_t(c.Cuts.back()) - 7}) {
            TCopyReader runs(text, c.ClassifyFrom, c.ClassifyTo);
            TCopyReader bytes(text, c.ClassifyFrom, c.ClassifyTo);
            TCopied expected = ByteByByte(bytes.reader, c.Cuts, c.Keep, mark, mark + 3);
            ASSERT_FALSE(expected.Text.empty()) << c.Name;
            EXPECT_EQ(ByRuns(runs.reader, c.Cuts, c.Keep, mark, mark + 3), expected) << c.Name << ", mark " << mark;
            EXPECT_EQ(runs.reader.Position(), bytes.reader.Position()) << c.Name;
        }
    }
}
