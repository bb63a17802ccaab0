// Regular-expression search: compiling with the program's tables, and the windowed scan of a
// corpus range with its mapping back to text offsets.
#include <algorithm>
#include <clocale>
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

struct TTableOptions {
    std::string NonWordChars = DefaultNonWordChars;
    bool IgnoreCase = false;
    bool UseSkipEqualChars = false;
};

std::unique_ptr<TCharTables> MakeTables(const TTableOptions& options) {
    auto tables = std::make_unique<TCharTables>();
    ConcordConfig config;
    config.NonWordChars = options.NonWordChars;
    config.IgnoreCase = options.IgnoreCase;
    config.UseSkipEqualChars = options.UseSkipEqualChars;
    EXPECT_TRUE(tables->RebuildCharTables(0x0409, config));  // windows-1252
    return tables;
}

TCharSet SetOf(const std::string& chars) {
    TCharSet set;
    for (unsigned char c : chars)
        set.set(c);
    return set;
}

// Codes 0 to 32 and the non-word characters, less the skipping characters, as a search has them.
TCharSet DelimitersFor(const TTableOptions& options, const TCharSet& skipSet) {
    TCharSet set = SetOf(options.NonWordChars);
    for (int c = 0; c <= 32; ++c)
        set.set(c);
    return set & ~skipSet;
}

class TRecordingOwner : public IRegexScanOwner {
public:
    void SuppressSpeedDisplay() override { speedSuppressed = true; }
    void ProgressTick() override {
        ++ticks;
        if (cancelAfterTicks >= 0 && ticks >= cancelAfterTicks)
            cancelled = true;
    }
    bool Cancelled() const override { return cancelled; }
    void ReportProgress(std::int32_t offset, bool) override { furthestReported = std::max(furthestReported, offset); }

    bool speedSuppressed = false;
    int ticks = 0;
    int cancelAfterTicks = -1;
    bool cancelled = false;
    std::int32_t furthestReported = -1;
};

// Every hit of re in text[rangeStart, rangeEnd), found the way the search driver walks a range:
// each scan starts at the reader's position, where the previous one left it. A hit is written
// "offset:text".
std::vector<std::string> FindAll(const std::string& text, TRegExp& re, const TTableOptions& options,
                                 const std::string& skipChars = "", std::int32_t rangeStart = 0,
                                 std::int32_t rangeEnd = -1, IRegexScanOwner* owner = nullptr,
                                 std::size_t maximumHits = 100) {
    TRegexTestStream stream(text);
    TCharSet skipSet = SetOf(skipChars);
    TCharSet delimiters = DelimitersFor(options, skipSet);
    TBufStream reader(stream, delimiters);
    reader.SetRange(rangeStart, rangeEnd < 0 ? static_cast<std::int32_t>(text.size()) : rangeEnd);

    TTestRegexScan test(re, delimiters, skipSet, owner);
    const TRegexScan& scan = test.Scan;

    std::vector<std::string> hits;
    for (;;) {
        std::int32_t matchStart = reader.Position();
        std::int32_t matchEnd = -1;
        if (!RegexFindNext(scan, reader, true, matchStart, matchEnd))
            break;
        EXPECT_EQ(reader.Position(), matchEnd);
        hits.push_back(std::to_string(matchStart) + ":" + text.substr(matchStart, matchEnd - matchStart));
        if (hits.size() > maximumHits)
            break;  // a scan that does not advance
    }
    return hits;
}

struct TScanCase {
    const char* Name;
    std::string Pattern;
    std::string Text;
    bool IgnoreCase;
    std::string SkipChars;
    std::vector<std::string> Hits;
};

// The case by its name, for the test names and failure messages.
void PrintTo(const TScanCase& c, std::ostream* out) { *out << c.Name; }

class RegexScanTable : public ::testing::TestWithParam<TScanCase> {};

TEST_P(RegexScanTable, FindsTheHitsAtTheirTextOffsets) {
    const TScanCase& c = GetParam();
    TTableOptions options;
    options.IgnoreCase = c.IgnoreCase;
    options.UseSkipEqualChars = !c.SkipChars.empty();
    auto tables = MakeTables(options);
    TRegExp re(c.Pattern, *tables, c.IgnoreCase);
    EXPECT_EQ(FindAll(c.Text, re, options, c.SkipChars), c.Hits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexScanTable,
    ::testing::Values(
        TScanCase{"OptionalLetter", "colou?r", "color, colour; COLOR", false, "", {"0:color", "7:colour"}},
        TScanCase{"OptionalLetterIgnoringCase", "colou?r", "color, colour; COLOR", true, "", {"0:color", "7:colour", "15:COLOR"}},
        TScanCase{"AcrossLineBreak", "end\\s+of", "the end\r\nof it", false, "", {"4:end\r\nof"}},
        TScanCase{"SpaceForLineBreakAtEnd", "end\\s", "the end\r\nof it", false, "", {"4:end"}},
        TScanCase{"SpaceForBreakRunAtEnd", "end ", "the end\r\n\r\nof", false, "", {"4:end"}},
        TScanCase{"EndBeforeBreakRun", "end", "the end\r\n\nof end", false, "", {"4:end", "13:end"}},
        TScanCase{"OnlyNonEmptyMatches", "x*", "abxxcx", false, "", {"2:xx", "5:x"}},
        TScanCase{"SkippingCharacterInvisible", "email", "an e-mail.", false, "-", {"3:e-mail"}},
        TScanCase{"AdjacentHitsAcrossSkippingCharacter", "x", "x-x", false, "-", {"0:x-", "2:x"}},
        TScanCase{"WordStartSeesLeftContext", "\\<cat", "concat cat", false, "", {"7:cat"}},
        TScanCase{"AnchorOnlyAtRangeStart", "^a", "a a", false, "", {"0:a"}},
        TScanCase{"ZeroByteEndsTheRange", "abc", std::string("abc\0abc", 7), false, "", {"0:abc"}},
        TScanCase{"ZeroByteAfterLineBreaksEndsTheRange", "abc", std::string("abc\r\n\0abc", 9), false, "", {"0:abc"}},
        TScanCase{"DigitClass", "[[:digit:]]+", "room 101", false, "", {"5:101"}}),
    [](const ::testing::TestParamInfo<TScanCase>& info) { return std::string(info.param.Name); });

TEST(RegexScan, HitsAfterSlidingWindowsKeepTheirTrueOffsets) {
    // Line breaks and skipping characters before each hit shrink the window against the text, so
    // the hits lie in slid windows at positions that differ from their text offsets; one of them
    // straddles the first window's end.
    std::string filler;
    while (filler.size() < 60000)
        filler += "ab-cd\r\n";
    const std::vector<std::size_t> places = {6000, 11466, 11470, 25003, 52001};
    std::string text;
    std::size_t from = 0;
    std::vector<std::string> expected;
    for (std::size_t place : places) {
        text += filler.substr(from, place - from);
        expected.push_back(std::to_string(text.size()) + ":needle");
        text += "needle";
        from = place;
    }
    text += filler.substr(from, 3000);

    TTableOptions options;
    options.UseSkipEqualChars = true;
    auto tables = MakeTables(options);
    TRegExp re("needle", *tables, false);
    EXPECT_EQ(FindAll(text, re, options, "-"), expected);
}

TEST(RegexScan, OneCharacterHitsAlongALongLineKeepTheirOffsets) {
    // Each scan goes on from the last hit in the window that scan left, many windows' worth of
    // times over; skipping characters and line breaks keep the window's indexes apart from the
    // text offsets, so a window taken over at a wrong place shows as a wrong offset or letter.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; text.size() < 120000; ++i) {
        if (i % 997 == 0) {
            // A match takes in the skipping characters that follow it.
            if (!expected.empty())
                expected.back() += "-";
            text += "-";
        }
        if (i % 4099 == 0)
            text += "\r\n";
        const char letter = static_cast<char>('a' + i % 26);
        expected.push_back(std::to_string(text.size()) + ":" + letter);
        text += letter;
    }

    TTableOptions options;
    options.UseSkipEqualChars = true;
    auto tables = MakeTables(options);
    TRegExp re("[a-z]", *tables, false);
    EXPECT_EQ(FindAll(text, re, options, "-", 0, -1, nullptr, expected.size()), expected);
}

TEST(RegexScan, KeepsToTheReaderRange) {
    TTableOptions options;
    auto tables = MakeTables(options);
    TRegExp re("cat", *tables, false);
    // The range starts inside "concat" and ends inside the last "cat".
    EXPECT_EQ(FindAll("concat cat cat", re, options, "", 4, 13), (std::vector<std::string>{"7:cat"}));
    TRegExp wordStart("\\<at", *tables, false);
    // At the range start there is no left context: a word start matches there.
    EXPECT_EQ(FindAll("concat at", wordStart, options, "", 4), (std::vector<std::string>{"4:at", "7:at"}));
}

TEST(RegexScan, ReportsToItsOwnerAndStopsOnCancel) {
    TTableOptions options;
    auto tables = MakeTables(options);
    TRegExp re("zebra", *tables, false);
    std::string text;
    while (text.size() < 20000)
        text += "one two three ";
    text += "zebra";

    TRecordingOwner owner;
    EXPECT_EQ(FindAll(text, re, options, "", 0, -1, &owner).size(), 1u);
    EXPECT_TRUE(owner.speedSuppressed);
    EXPECT_GT(owner.ticks, 1000);                                               // one per word ended
    EXPECT_EQ(owner.furthestReported, static_cast<std::int32_t>(text.size()));  // the hit's end

    TRecordingOwner cancelling;
    cancelling.cancelAfterTicks = 10;
    EXPECT_TRUE(FindAll(text, re, options, "", 0, -1, &cancelling).empty());
}

TEST(RegexScan, TicksOncePerWordEndedInWhatItReads) {
    // Words ended by spaces, punctuation, tabs and runs of line breaks, words that skipping
    // characters join, and runs of delimiters that end one word only, over several windows: the
    // fill takes plain characters in chunks and the others one at a time.
    TTableOptions options;
    options.UseSkipEqualChars = true;
    auto tables = MakeTables(options);
    TRegExp re("zebra", *tables, false);
    const std::string unit = "ab cd, e-f\r\n\r\ngh\t;  ijklmnopqrstuvwxyz0123456789 ";  // 5 word ends
    std::string text;
    int units = 0;
    for (; text.size() < 30000; ++units)
        text += unit.substr(0, unit.size() - static_cast<std::size_t>(units % 3 == 0));
    text += "x";
    // A unit without its last space runs into the next one: its last word ends one unit later.
    TRecordingOwner owner;
    EXPECT_TRUE(FindAll(text, re, options, "-", 0, -1, &owner).empty());
    EXPECT_EQ(owner.ticks, 5 * units - (units + 2) / 3);
}

// What a walk over a text from hit to hit gives: the hits ("offset+length"), the progress ticks
// and where the reader was left.
struct TWalk {
    std::vector<std::string> Hits;
    int Ticks = 0;
    std::int32_t LeftAt = -1;
};

TWalk Walk(const std::string& text, TRegExp& re, const TTableOptions& options, const std::string& skipChars,
           bool vectorFill) {
    TRegexTestStream stream(text);
    const TCharSet skipSet = SetOf(skipChars);
    const TCharSet delimiters = DelimitersFor(options, skipSet);
    TBufStream reader(stream, delimiters);
    reader.SetRange(0, static_cast<std::int32_t>(text.size()));
    TRecordingOwner owner;
    TTestRegexScan test(re, delimiters, skipSet, &owner);
    test.Scan.VectorFill = vectorFill;
    TWalk walk;
    for (;;) {
        std::int32_t matchStart = reader.Position();
        std::int32_t matchEnd = -1;
        if (!RegexFindNext(test.Scan, reader, true, matchStart, matchEnd))
            break;
        walk.Hits.push_back(std::to_string(matchStart) + "+" + std::to_string(matchEnd - matchStart));
    }
    walk.Ticks = owner.ticks;
    walk.LeftAt = reader.Position();
    return walk;
}

// A text of many windows from pieces drawn at random: words in both cases, letters from 128 on,
// the codes just outside A to Z, punctuation, tabs, runs of line breaks.
std::string MixedText(unsigned seed, std::size_t size) {
    static const std::vector<std::string> pieces = {
        "The", "colour", "Color", "end", "of", "caf\xE9", "\xC9T\xC9", "e-mail", "l'\xE9t\xE9", "1984", ", ", ". ",
        "; ", " -- ", "\t", "\r\n", "\r\n\r\n", "\n\n\n", "  ", " ", " ", " ", "\xAB", "\x93q\x94", "A", "Z", "@",
        "[", "`", "{", "END  OF", "x", "\x7F", "\xFF", "\x80"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size)
        text += pieces[random() % pieces.size()];
    return text;
}

TEST(RegexScan, TheVectorFillMakesTheWindowsOfTheTableFill) {
    // The fill that takes 16 plain characters at once must give every hit, offset, tick and stop
    // the byte-by-byte fill gives: with and without case folding, other word delimiters, the
    // skipping characters (and so the equal characters' table), and a zero byte ending the text.
    struct TConfig {
        const char* Name;
        TTableOptions Options;
        std::string SkipChars;
    };
    TTableOptions foldCase;
    foldCase.IgnoreCase = true;
    TTableOptions otherDelimiters;
    otherDelimiters.NonWordChars = "-@[`{\x93";
    TTableOptions skipping;
    skipping.IgnoreCase = true;
    skipping.UseSkipEqualChars = true;
    const std::vector<TConfig> configs = {
        {"plain", {}, ""}, {"case folded", foldCase, ""}, {"other delimiters", otherDelimiters, ""},
        {"skipping - and '", skipping, "-'"}};
    const std::vector<std::string> patterns = {
        "[[:alpha:]]+", "colou?r", "end\\s+of", "\\<[a-z]", "[A-Z@`{]", "\\[", ".\\>", "^.", "\xE9t\xE9", "\\s+\\w", "\xFF|\x80"};
    std::string withZero = MixedText(2, 40000);
    withZero += '\0';
    withZero += MixedText(3, 10000);
    const std::vector<std::string> texts = {MixedText(1, 70000), withZero};
    for (const TConfig& config : configs) {
        auto tables = MakeTables(config.Options);
        for (const std::string& pattern : patterns) {
            TRegExp re(pattern, *tables, config.Options.IgnoreCase);
            for (std::size_t t = 0; t < texts.size(); ++t) {
                const std::string label = std::string(config.Name) + ", " + pattern + ", text " + std::to_string(t);
                const TWalk vector = Walk(texts[t], re, config.Options, config.SkipChars, true);
                const TWalk table = Walk(texts[t], re, config.Options, config.SkipChars, false);
                EXPECT_EQ(vector.Hits, table.Hits) << label;
                EXPECT_EQ(vector.Ticks, table.Ticks) << label;
                EXPECT_EQ(vector.LeftAt, table.LeftAt) << label;
                EXPECT_FALSE(table.Hits.empty()) << label;
            }
        }
    }
}

TEST(RegExp, SearchesFromTheStartIndex) {
    auto tables = MakeTables({});
    TRegExp re("ab", *tables, false);
    int start = -1;
    int end = -1;
    ASSERT_TRUE(re.RegexSearch("abab", 0, start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    ASSERT_TRUE(re.RegexSearch("abab", 1, start, end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    EXPECT_FALSE(re.RegexSearch("abab", 3, start, end));
}

TEST(RegExp, KeepsTheTranslationTableOfItsCompilation) {
    TTableOptions folding;
    folding.IgnoreCase = true;
    auto tables = MakeTables(folding);
    TRegExp re("cat", *tables, true);
    ConcordConfig exact;
    tables->RebuildTranslateTable(exact);  // the options change after compiling
    int start = -1;
    int end = -1;
    EXPECT_TRUE(re.RegexSearch("a CAT", 0, start, end));
    EXPECT_EQ(start, 2);
}

struct TBadPattern {
    std::string Pattern;
    std::string Message;
};

TEST(RegExp, RefusesInvalidExpressionsWithTheEnginesMessage) {
    auto tables = MakeTables({});
    const std::vector<TBadPattern> cases = {
        {"(ab", "Unmatched ( or \\("},
        {"a{1", "Unmatched \\{"},
        {"a{2,1}", "Invalid content of \\{\\}"},
        {"[ab", "Unmatched [, [^, [:, [., or [="},
        {"ab\\", "Trailing backslash"},
        {"[[:nope:]]", "Invalid character class name"},
    };
    for (const TBadPattern& c : cases) {
        try {
            TRegExp re(c.Pattern, *tables, false);
            ADD_FAILURE() << c.Pattern << " compiled";
        } catch (const ERegExp& error) {
            EXPECT_EQ(std::string(error.what()), c.Message) << c.Pattern;
        }
    }
    // An unmatched ')' is an ordinary character.
    EXPECT_NO_THROW(TRegExp("a)", *tables, false));
}

// The engine must follow the program's tables for the code page, not the process locale: a
// desktop program runs in a UTF-8 locale, in which 0xE9 alone is no character at all.
class RegexUnderUtf8Locale : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_ALL, previous.c_str()); }

    std::string previous;
};

TEST_F(RegexUnderUtf8Locale, ClassesAndWordCharactersFollowTheTables) {
    struct TCase {
        std::string Pattern;
        std::string Text;
        TTableOptions Options;
        std::vector<std::string> Hits;
    };
    TTableOptions dashIsDelimiter;
    dashIsDelimiter.NonWordChars = std::string(DefaultNonWordChars) + "-";
    TTableOptions foldCase;
    foldCase.IgnoreCase = true;
    const std::vector<TCase> cases = {
        {"[[:alpha:]]+", "caf\xE9 ok", {}, {"0:caf\xE9", "5:ok"}},
        {"caf.", "caf\xE9", {}, {"0:caf\xE9"}},
        {"\\w+", "e-mail x", {}, {"0:e-mail", "7:x"}},
        {"\\bfoo\\b", "foo-bar foo", {}, {"8:foo"}},
        {"\\bfoo\\b", "foo-bar foo", dashIsDelimiter, {"0:foo", "8:foo"}},
        {"\\w+", "e-mail", dashIsDelimiter, {"0:e", "2:mail"}},
        {"\xC9T\xC9", "l'\xE9t\xE9", foldCase, {"2:\xE9t\xE9"}},
        {"[[:upper:]]+", "ab \xC9T", {}, {"3:\xC9T"}},
        {"[[:upper:]]+", "ab \xC9T", foldCase, {"0:ab", "3:\xC9T"}},
    };
    for (const TCase& c : cases) {
        auto tables = MakeTables(c.Options);
        TRegExp re(c.Pattern, *tables, c.Options.IgnoreCase);
        EXPECT_EQ(FindAll(c.Text, re, c.Options), c.Hits) << c.Pattern << " in " << c.Text;
    }
}

}  // namespace
