/*
 * Checks how UTF-8 text is recognised and turned into the bytes of a code page. ScanUtf8Stream
 * reads a whole stream once, and its result feeds two decisions: ReadsAsUtf8 combines it with the
 * chosen encoding, and CodePageForScript picks a page for the characters found. TUtf8Decoder then
 * converts piece by piece, writing a question mark for what it cannot give, and TDecodedFileStream
 * puts the result into a file of its own that lasts as long as the stream. Most tests are tables
 * whose rows become separately named cases.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "corpus/DecodedStream.h"
#include "corpus/SynchroStream.h"
#include "corpus/TextEncoding.h"
#include "platform/CodePage.h"
#include "support/CaseLabel.h"
#include "support/MemoryStream.h"
#include "support/TestFolder.h"

namespace {

// A case name as a test name: letters and digits, everything else "_".
std::string TestName(const std::string& text) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names and needs them to be
    // unique, so two case names may not differ in punctuation alone. The cast is needed because
    // isalnum is undefined for negative char values.
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

struct DecodeCase {
    const char* name;
    const char* codePage;
    std::vector<std::string> pieces;  // handed to the decoder one after another
    std::string expected;             // code-page bytes
    // Counts well-formed characters that the code page lacks.
    std::int64_t replaced;
    // Counts faults in the byte sequence itself, apart from replaced. Each unit of either count
    // puts one question mark into the output.
    std::int64_t invalid;
};

// GoogleTest finds this through the argument's namespace and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << CaseLabel(c.name); }

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesTheCodePageBytesAndCountsWhatItCannotHold) {
    const DecodeCase& c = GetParam();
    TCodePage page(c.codePage);
    TUtf8Decoder decoder(page);
    std::string out;
    for (const std::string& piece : c.pieces) decoder.Decode(piece, out);
    // Needed after the last piece: for "ab\xE2\x82" the decoder holds the two bytes back in case
    // more follow, and only Finish turns them into a question mark.
    decoder.Finish(out);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(decoder.Replaced(), c.replaced);
    EXPECT_EQ(decoder.Invalid(), c.invalid);
}

// In the split case, D0 waits for 9A in the next piece and gives CA, then E2 82 waits for AC and
// gives 88. A byte-order mark is dropped only at the very start; a later one is an ordinary
// character that the page lacks. The literal "\xC3" "a" is in two parts because a hex escape would
// otherwise take the a as another digit.
const DecodeCase decodeCases[] = {
    {"ASCII unchanged", "windows-1252", {"plain text\r\n"}, "plain text\r\n", 0, 0},
    {"Czech letters", "windows-1250", {"k\xC5\xAF\xC5\x88 \xC5\x98"}, "k\xF9\xF2 \xD8", 0, 0},
    {"Greek letters", "windows-1253", {"\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1"}, "\xE3\xDC\xF4\xE1", 0, 0},
    {"Cyrillic not in 1252", "windows-1252", {"a\xD0\x9A\xD0\xB0z"}, "a??z", 2, 0},
    {"character split between pieces", "windows-1251", {"\xD0", "\x9A\xE2\x82", "\xAC"}, "\xCA\x88", 0, 0},
    {"byte-order mark dropped at the start", "windows-1252", {"\xEF\xBB\xBFok\xEF\xBB\xBF"}, "ok?", 1, 0},
    {"overlong form", "windows-1252", {"a\xC0\x80z"}, "a??z", 0, 2},
    {"encoded surrogate", "windows-1252", {"\xED\xA0\x80"}, "?", 0, 1},
    {"broken sequence restarts at the next byte", "windows-1252", {"\xC3"
                                                                   "a"},
     "?a",
     0,
     1},
    {"unfinished character at the end", "windows-1252", {"ab\xE2\x82"}, "ab?", 0, 1},
    {"four-byte character", "windows-1252", {"\xF0\x9F\x98\x80!"}, "?!", 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Decoding, testing::ValuesIn(decodeCases),
                         [](const auto& info) { return TestName(info.param.name); });

struct DetectCase {
    const char* name;
    std::string bytes;
    // The encoding asked for; utf8 tells whether the file is then really read as UTF-8.
    TTextEncoding chosen;
    bool utf8;
};

void PrintTo(const DetectCase& c, std::ostream* out) { *out << CaseLabel(c.name); }

class Utf8Detection : public testing::TestWithParam<DetectCase> {};

// The scan of a file holding bytes, read through the stream a corpus text is read with.
TUtf8Scan ScanFile(TTestFolder& folder, const std::string& bytes) {
    TFileSynchroStream stream(folder.Write("t.txt", bytes), OpenReadOnly);
    return ScanUtf8Stream(stream);
}

TEST_P(Utf8Detection, DecidesHowTheFileIsRead) {
    const DetectCase& c = GetParam();
    TTestFolder folder;
    TUtf8Scan scan = ScanFile(folder, c.bytes);
    EXPECT_TRUE(scan.Readable);
    EXPECT_EQ(ReadsAsUtf8(c.chosen, scan), c.utf8);
}

// Auto needs valid bytes with at least one non-ASCII character. Utf8 also accepts plain ASCII but
// still refuses invalid bytes, and CodePage wins even over valid UTF-8. The long runs aim at a
// read size of 65536: after 65535 letters, C3 is the last byte of one read and A9 the first of the
// next.
const DetectCase detectCases[] = {
    {"ASCII stays in the code page", "only ascii\r\n", TTextEncoding::Auto, false},
    {"UTF-8 with non-ASCII", "caf\xC3\xA9\r\n", TTextEncoding::Auto, true},
    {"code-page bytes", "caf\xE9\r\n", TTextEncoding::Auto, false},
    {"UTF-8 broken late", "caf\xC3\xA9 caf\xE9", TTextEncoding::Auto, false},
    {"code page chosen", "caf\xC3\xA9", TTextEncoding::CodePage, false},
    {"UTF-8 chosen for ASCII", "abc", TTextEncoding::Utf8, true},
    {"UTF-8 chosen for invalid bytes", "caf\xE9", TTextEncoding::Utf8, false},
    {"cut inside the last character", "caf\xC3", TTextEncoding::Auto, false},
    // Runs of ASCII are passed over in steps: what follows them is still looked at.
    {"UTF-8 after a long ASCII run", std::string(100, 'a') + "caf\xC3\xA9" + std::string(40, 'b'), TTextEncoding::Auto, true},
    {"code-page byte after a long ASCII run", std::string(70, 'a') + "\xE9" + std::string(40, 'b'), TTextEncoding::Auto, false},
    {"ASCII where a continuation byte is due", "\xC3" + std::string(40, 'a'), TTextEncoding::Auto, false},
    {"character across two reads", std::string(65535, 'a') + "\xC3\xA9" + std::string(70000, 'a'), TTextEncoding::Auto, true},
    {"code-page byte after the first read", std::string(65536 + 40, 'a') + "\xE9", TTextEncoding::Auto, false},
    {"character cut by a long ASCII run", std::string(13, 'a') + "\xC3" + std::string(40, 'b'), TTextEncoding::Auto, false},
    {"UTF-8 between ASCII runs", std::string(9, 'a') + "\xE2\x82\xAC" + std::string(65536, 'b') + "\xC3\xA9", TTextEncoding::Auto, true},
};

INSTANTIATE_TEST_SUITE_P(Files, Utf8Detection, testing::ValuesIn(detectCases),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(Utf8Detection, AStreamWhoseBytesEndBeforeItsSizeIsNotUtf8) {
    // A stream of a size not known yet stands for one whose reads give out early.
    TMemoryStream stream("caf\xC3\xA9", true);
    TUtf8Scan scan = ScanUtf8Stream(stream);
    EXPECT_FALSE(scan.Readable);
    // A scan that could not read everything outweighs even an explicit choice of UTF-8.
    EXPECT_FALSE(ReadsAsUtf8(TTextEncoding::Utf8, scan));
}

TEST(Utf8Detection, SeesANonAsciiCharacterWhereverItLiesAmongAsciiBytes) {
    // ASCII is skipped in blocks of bytes: a character at any place within or across a block,
    // or across the read buffer's end, must still be seen and judged.
    TTestFolder folder;
    struct {
        std::string bytes;
        bool valid;
        // Counts characters, not bytes: the three bytes E2 82 AC are one. It is compared only for
        // valid input.
        std::int64_t chars;
    } inserts[] = {{"\xC3\xA9", true, 1}, {"\xE9", false, 0}, {"\xE2\x82\xAC", true, 1}};
    std::vector<std::size_t> places;
    for (std::size_t place = 0; place < 20; ++place)
        places.push_back(place);
    // These places lie on both sides of 65536. At 65534 the three-byte character has two bytes
    // before that boundary and one after it.
    for (std::size_t place = 65530; place < 65540; ++place)
        places.push_back(place);
    for (const auto& insert : inserts) {
        for (std::size_t place : places) {
            const std::string text = std::string(place, 'a') + insert.bytes + std::string(21, 'b');
            TUtf8Scan scan = ScanFile(folder, text);
            EXPECT_TRUE(scan.NonAscii) << place;
            EXPECT_EQ(scan.Valid, insert.valid) << place;
            if (insert.valid) {
                EXPECT_EQ(scan.NonAsciiChars, insert.chars) << place;
            }
        }
    }
}

TEST(ScriptCodePage, PicksTheCodePageThatHoldsTheText) {
    TTestFolder folder;
    // The current page is kept whenever it can hold the text, even if others could too: é leaves
    // both 1252 and 1250 in place. Only a character it lacks, such as ř in 1252, leads to another
    // page.
    struct {
        const char* text;
        const char* current;
        const char* expected;
    } cases[] = {
        {"\xCE\x97 \xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1", "windows-1252", "windows-1253"},  // Greek
        {"\xD0\x9A\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0", "windows-1252", "windows-1251"},   // Russian
        {"P\xC5\x99\xC3\xADli\xC5\xA1", "windows-1252", "windows-1250"},                // Czech
        {"caf\xC3\xA9", "windows-1252", "windows-1252"},                                // held by the current one too
        {"caf\xC3\xA9", "windows-1250", "windows-1250"},                                // é is in 1250 as well
        {"plain", "windows-1253", "windows-1253"},                                      // nothing to go by
    };
    for (const auto& c : cases) {
        TUtf8Scan scan = ScanFile(folder, c.text);
        EXPECT_EQ(CodePageForScript(scan, c.current), c.expected) << c.text;
    }
}

TEST(TextEncodingNames, ParseWhatTheyName) {
    for (TTextEncoding encoding : {TTextEncoding::Auto, TTextEncoding::Utf8, TTextEncoding::CodePage}) {
        TTextEncoding parsed = TTextEncoding::Auto;
        // The name of each encoding must parse back to the same value, so a new encoding has to be
        // added to both functions and to the list above.
        ASSERT_TRUE(ParseTextEncoding(TextEncodingName(encoding), parsed));
        EXPECT_EQ(parsed, encoding);
    }
    TTextEncoding parsed = TTextEncoding::Auto;
    EXPECT_FALSE(ParseTextEncoding("latin1", parsed));
    EXPECT_FALSE(ParseTextEncoding("", parsed));
}

TEST(DecodedFileStream, ReadsTheDecodedTextAndRemovesItsFile) {
    TTestFolder folder;
    std::string source = folder.Write("greek.txt", "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1 \xD0\x9A\r\n");
    TCodePage page("windows-1253");
    // Declared outside the block because the name is needed after the stream is gone.
    std::string decodedName;
    {
        auto stream = TDecodedFileStream::Open(source, page, folder.Folder());
        decodedName = stream->FileName;
        EXPECT_NE(decodedName, source);
        EXPECT_EQ(stream->SourceName, source);
        EXPECT_EQ(stream->Replaced, 1);
        // The 13 source bytes shrink to 8: four Greek letters, a space, one question mark for the
        // Cyrillic letter, and the line end.
        EXPECT_EQ(stream->GetSize(), 8);
        char buffer[16] = {};
        std::int32_t position = 0;
        ASSERT_EQ(stream->ReadAt(buffer, 16, position), 8);
        EXPECT_EQ(std::string(buffer, 8), "\xE3\xDC\xF4\xE1 ?\r\n");
        EXPECT_TRUE(FileExists(decodedName));
        // The source stays as it was.
        EXPECT_EQ(ReadWholeFile(source), "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1 \xD0\x9A\r\n");
    }
    // Leaving the block destroyed the stream, and that must remove the decoded file.
    EXPECT_FALSE(FileExists(decodedName));
}

TEST(DecodedFileStream, AMissingSourceIsTheOpenErrorAndLeavesNothingBehind) {
    TTestFolder folder;
    TCodePage page("windows-1252");
    // The inner handler checks the message and then rethrows. Without the rethrow, EXPECT_THROW
    // would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                TDecodedFileStream::Open(folder.File("missing.txt"), page, folder.Folder());
            } catch (const std::exception& error) {
                EXPECT_EQ(std::string(error.what()), "Unable to open file: " + folder.File("missing.txt") + ".");
                throw;
            }
        },
        std::exception);
    // The decoded file would have gone into this folder, so an empty folder shows that no partial
    // output remains.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
