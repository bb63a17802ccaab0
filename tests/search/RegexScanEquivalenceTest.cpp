// The regular-expression scan takes shortcuts: it reads the text in blocks, takes over the
// previous window's characters when it goes on from a hit, and after a slide does not try again
// the start positions the previous window already ruled out. None of that may change a hit. These
// tests hold it against the scan done the plain way (a new window for every call, filled byte by
// byte through the reader, searched whole after every slide) over texts of several windows.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corpus/BufStream.h"
#include "search/RegExp.h"
#include "search/RegexSearch.h"
#include "support/RegexTestScan.h"
#include "support/RegexTestStream.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

bool IsBreak(unsigned char c) { return c == '\r' || c == '\n'; }

unsigned char ByteAt(TBufStream& reader, std::int32_t offset) {
    reader.SetPosition(offset);
    return reader.ReadChar();
}

// The scan the plain way.
bool PlainFindNext(TBufStream& reader, TRegExp& re, const TCharSet& skip, std::int32_t& matchStart,
                   std::int32_t& matchEnd) {
    const std::int32_t rangeStart = reader.RangeStart;
    const std::int32_t rangeEnd = reader.RangeEnd;
    int startIndex = 0;
    if (matchStart > rangeStart) {
        --matchStart;
        while (matchStart > rangeStart && skip.test(ByteAt(reader, matchStart)))
            --matchStart;
        startIndex = skip.test(ByteAt(reader, matchStart)) ? 0 : 1;
    }
    reader.SetPosition(matchStart);
    std::string window;
    std::vector<std::int32_t> offsets;
    std::int32_t leftOut = 0;
    for (;;) {
        while (window.size() < static_cast<std::size_t>(RegexWindowSize)) {
            unsigned char c = reader.ReadChar();
            if (c == 0)
                break;
            if (IsBreak(c)) {
                for (;;) {
                    const std::int32_t before = reader.Position();
                    if (!IsBreak(reader.ReadChar())) {
                        reader.SetPosition(before);
                        break;
                    }
                    ++leftOut;
                }
                c = ' ';
            } else if (skip.test(c)) {
                ++leftOut;
                continue;
            }
            window.push_back(static_cast<char>(c));
            offsets.push_back(leftOut);
        }
        if (window.empty())
            return false;
        const int n = static_cast<int>(window.size());
        int s = 0;
        int e = 0;
        if (re.RegexSearch(window.c_str(), startIndex, s, e)) {
            std::int32_t start = matchStart + s + offsets[static_cast<std::size_t>(s)];
            std::int32_t end = e == n ? matchStart + (e - 1) + offsets[static_cast<std::size_t>(e - 1)] + 1
                                      : matchStart + e + offsets[static_cast<std::size_t>(e)];
            if (end > start) {
                start = std::min(start, rangeEnd - 1);
                end = std::min(end, rangeEnd);
                while (end - 1 > start && IsBreak(ByteAt(reader, end - 1)))
                    --end;
                matchStart = start;
                matchEnd = end;
                reader.SetPosition(end);
                return true;
            }
        }
        if (n < RegexWindowSize)
            return false;
        matchStart += RegexWindowSlide;
        window.erase(0, RegexWindowSlide);
        offsets.erase(offsets.begin(), offsets.begin() + RegexWindowSlide);
    }
}

struct TScanInput {
    std::string Text;
    std::int32_t RangeStart = 0;
    std::int32_t RangeEnd = -1;  // the text's end
    std::string SkipChars;
};

TCharSet SetOf(const std::string& chars) {
    TCharSet set;
    for (unsigned char c : chars)
        set.set(c);
    return set;
}

// Every hit, as "offset+length", walking the range from hit to hit as the search driver does.
std::vector<std::string> AllHits(const TScanInput& input, TRegExp& re, bool plain) {
    TRegexTestStream stream(input.Text);
    const TCharSet skip = SetOf(input.SkipChars);
    TCharSet delimiters = SetOf(" .,;:!?'\"()");
    for (int c = 0; c <= 32; ++c)
        delimiters.set(static_cast<std::size_t>(c));
    TBufStream reader(stream, delimiters & ~skip);
    reader.SetRange(input.RangeStart, input.RangeEnd < 0 ? static_cast<std::int32_t>(input.Text.size()) : input.RangeEnd);

    TTestRegexScan test(re, delimiters & ~skip, skip);
    const TRegexScan& scan = test.Scan;

    std::vector<std::string> hits;
    for (;;) {
        std::int32_t matchStart = reader.Position();
        std::int32_t matchEnd = -1;
        const bool found = plain ? PlainFindNext(reader, re, skip, matchStart, matchEnd)
                                 : RegexFindNext(scan, reader, false, matchStart, matchEnd);
        if (!found)
            break;
        hits.push_back(std::to_string(matchStart) + "+" + std::to_string(matchEnd - matchStart));
        if (hits.size() > 20000) {
            ADD_FAILURE() << "the scan does not advance";
            break;
        }
    }
    return hits;
}

// A text of about size bytes from a fixed seed: words (some of them what the patterns look for),
// spaces, runs of one to four line breaks of every kind, and now and then a skipping character.
std::string MixedText(std::size_t size, unsigned seed) {
    static const char* const words[] = {"the", "colour", "color", "COLOUR", "end", "of", "e-mail", "email",
                                        "Slowly", "quietly", "a", "running", "abc", "x", "xy", "xxy",
                                        "cat", "concat", "ending", "of-the", "red=green", "Oft"};
    static const char* const breaks[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\n", "\r\r\n", "\n\r"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        text += words[random() % (sizeof words / sizeof words[0])];
        const unsigned gap = random() % 10;
        if (gap == 0)
            text += breaks[random() % (sizeof breaks / sizeof breaks[0])];
        else if (gap == 1)
            text += ". ";
        else if (gap == 2)
            text += "-";
        else
            text += " ";
    }
    return text;
}

// Bounded and unbounded lengths, anchors and word boundaries whose context lies on both sides of
// a window's end, empty matches, and expressions that match nearly everywhere (so that almost
// every scan takes over the window of the one before).
const char* const Patterns[] = {
    "colou?r",
    "end\\s+of",
    "[[:upper:]][a-z]+ly",
    "x*y",
    "(the|a) [a-z]+ing",
    "\\bof\\b",
    "^.",
    "e$",
    "ing\\>",
    "ab\\B",
    "c.{0,3}r",
    "\\<[a-z]{2}\\>",
    "email",
    "o",
    "[a-z]+",
    "t\\b",
    "\\Bnd",
    "(of|the) ?",
};

struct TInputCase {
    const char* Name;
    TScanInput Input;
};

std::vector<TInputCase> Inputs() {
    std::vector<TInputCase> inputs;
    inputs.push_back({"WholeText", {MixedText(20000, 1), 0, -1, ""}});
    inputs.push_back({"Skipping", {MixedText(20000, 2), 0, -1, "-="}});
    inputs.push_back({"InnerRange", {MixedText(20000, 3), 1234, 18001, "-"}});
    std::string withZero = MixedText(16000, 4);
    withZero[13000] = '\0';
    inputs.push_back({"ZeroByte", {withZero, 0, -1, ""}});
    return inputs;
}

TEST(RegexScanEquivalence, FindsWhatThePlainScanFinds) {
    const std::vector<TInputCase> inputs = Inputs();
    for (bool ignoreCase : {true, false}) {
        for (const TInputCase& input : inputs) {
            auto tables = RegexTestTables(ignoreCase, !input.Input.SkipChars.empty());
            for (const char* pattern : Patterns) {
                TRegExp re(pattern, *tables, ignoreCase);
                const std::vector<std::string> expected = AllHits(input.Input, re, true);
                EXPECT_EQ(AllHits(input.Input, re, false), expected)
                    << pattern << " in " << input.Name << (ignoreCase ? ", case ignored" : "");
            }
        }
    }
}

TEST(RegexScanEquivalence, MatchesAtEveryPlaceAroundTheWindowsEnds) {
    // One needle at a time, put where the first and second windows end, with text on either side
    // that a context assertion looks at. Without line breaks a text offset is a window index: the
    // windows end at 8192 and 12288. With line breaks the windows hold fewer bytes than that.
    const std::vector<std::string> patterns = {"needle", "needle\\b", "needle\\B", "\\Bneedle", "needle$",
                                               "needles?", "ne{2}dle\\>"};
    auto tables = RegexTestTables(false, false);
    struct TFiller {
        std::string Unit;
        std::vector<std::size_t> Places;
    };
    const std::vector<TFiller> fillers = {
        {"ab cd ", {4089, 4090, 8185, 8186, 8187, 8192, 12281, 12282, 12283}},
        {"ab\r\ncd ", {4080, 8170, 8185, 8192, 12270, 12280, 12284, 12290, 16380}},
    };
    for (const TFiller& filler : fillers) {
        std::string text;
        while (text.size() < 20000)
            text += filler.Unit;
        for (const std::string& pattern : patterns) {
            TRegExp re(pattern, *tables, false);
            for (std::size_t place : filler.Places) {
                for (const char* after : {"", "x", " "}) {
                    TScanInput input;
                    input.Text = text.substr(0, place) + "needle" + after + text.substr(place);
                    EXPECT_EQ(AllHits(input, re, false), AllHits(input, re, true))
                        << pattern << " at " << place << " followed by '" << after << "'";
                }
            }
        }
    }
}

TEST(RegexScanEquivalence, LongestMatchBoundsEveryMatch) {
    struct TCase {
        const char* Pattern;
        int Longest;
    };
    const std::vector<TCase> cases = {
        {"colou?r", 6},
        {"a{2,4}", 4},
        {"(a|bcd)e", 4},
        {"\\bfoo\\b", 3},
        {"^a$", 1},
        {"[[:alpha:]]{1,3}z", 4},
        {"x*", -1},
        {"end\\s+of", -1},
        {"(a)\\1", -1},
        {"(ab|c)*", -1},
        {"a.{0,200}b", 202},
    };
    auto tables = RegexTestTables(true, false);
    for (const TCase& c : cases) {
        TRegExp re(c.Pattern, *tables, true);
        EXPECT_EQ(re.LongestMatch(), c.Longest) << c.Pattern;
    }
}

// A text that is still arriving, as a download is: its size is not known and its bytes come later.
class TGrowingStream : public TRegexTestStream {
public:
    TGrowingStream() : TRegexTestStream("") {}
    void Append(const std::string& more) { bytes += more; }
    std::int32_t GetSize() override { return 2147483647; }
    bool WaitForData(std::int32_t) override { return false; }
};

TEST(RegexScan, GoesOnIntoTextThatArrivedAfterTheLastHit) {
    auto tables = RegexTestTables(false, false);
    TRegExp re("ab", *tables, false);
    TGrowingStream stream;
    stream.Append("ab ");
    TCharSet delimiters = SetOf(" ");
    TBufStream reader(stream, delimiters);
    reader.SetRange(0, 1000);
    TTestRegexScan test(re, delimiters);
    const TRegexScan& scan = test.Scan;

    std::int32_t matchStart = 0;
    std::int32_t matchEnd = -1;
    ASSERT_TRUE(RegexFindNext(scan, reader, false, matchStart, matchEnd));
    EXPECT_EQ(matchStart, 0);
    stream.Append("x ab");  // arrives while the hit is being handled
    matchStart = reader.Position();
    ASSERT_TRUE(RegexFindNext(scan, reader, false, matchStart, matchEnd));
    EXPECT_EQ(matchStart, 5);
    EXPECT_EQ(matchEnd, 7);
    matchStart = reader.Position();
    EXPECT_FALSE(RegexFindNext(scan, reader, false, matchStart, matchEnd));
}

TEST(RegexScan, GoingOnInAShorterRangeReadsNothingBeyondIt) {
    auto tables = RegexTestTables(false, false);
    TRegExp re("ab", *tables, false);
    const std::string text = "ab ab ab";
    TRegexTestStream stream(text);
    TCharSet delimiters = SetOf(" ");
    TBufStream reader(stream, delimiters);
    reader.SetRange(0, static_cast<std::int32_t>(text.size()));
    TTestRegexScan test(re, delimiters);
    const TRegexScan& scan = test.Scan;

    std::int32_t matchStart = 0;
    std::int32_t matchEnd = -1;
    ASSERT_TRUE(RegexFindNext(scan, reader, false, matchStart, matchEnd));
    // The range now ends inside the second "ab"; the scan goes on where the last one stopped.
    reader.SetRange(0, 4);
    reader.SetPosition(matchEnd);
    matchStart = matchEnd;
    EXPECT_FALSE(RegexFindNext(scan, reader, false, matchStart, matchEnd));
}

}  // namespace
