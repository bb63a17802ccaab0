// The count pass over real corpus files: what a word is, the 64-character cut, case folding at the
// end of a file, tags with and without SkipTags, the corpus word total, and stopping part-way.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "corpus/BufStream.h"
#include "frequency/CountWords.h"
#include "support/FreqEntries.h"
#include "support/MemoryStream.h"
#include "support/OutputTestCorpus.h"
#include "text/CharTables.h"

namespace {

// Files holds the contents of the corpus files; Total counts every occurrence, so it is the sum of
// the counts in Expected.
struct TCountCase {
    const char* Name;
    std::vector<std::string> Files;
    bool IgnoreCase;
    bool SkipTags;
    TWordCounts Expected;  // in frequency order
    std::int64_t Total;
};

// The case by its name, for the test names and failure messages.
void PrintTo(const TCountCase& c, std::ostream* out) { *out << c.Name; }

// These two must stand before CountCases, whose initializer reads them: such objects in one file
// are initialized in the order of their definitions.
const std::string Letters70(70, 'x');
const std::string Cut64 = std::string(64, 'x');

// The two long words have 71 letters and differ in the last alone, so after the cut they count as
// one word, twice. The NUL case passes the length 13 because a std::string made from the bare
// literal would end at the NUL. In the last case a file's end must also end the word, or fish and
// Red would join.
const TCountCase CountCases[] = {
    {"EmptyCorpusFile", {""}, true, true, {}, 0},
    {"TheAtEndOfFileIsFolded", {"of the cat. The"}, true, true, {{"the", 2}, {"cat", 1}, {"of", 1}}, 4},
    {"CaseKeptWithoutFolding", {"The the THE"}, false, true, {{"the", 1}, {"The", 1}, {"THE", 1}}, 3},
    {"LongWordsCountByTheirFirst64Letters", {Letters70 + "a " + Letters70 + "b x"}, true, true, {{Cut64, 2}, {"x", 1}}, 3},
    {"TagsEndWordsWithSkipTags", {"<b>dog</b>cat"}, true, true, {{"cat", 1}, {"dog", 1}}, 2},
    {"TagsArePartOfTheWordWithoutSkipTags", {"<b>dog</b>cat"}, true, false, {{"<b>dog</b>cat", 1}}, 1},
    {"DelimitersAndWildcardsSplit", {"a,b;c*d?e%f@g  h\r\ni\tj's"}, true, true, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}, {"h", 1}, {"i", 1}, {"j's", 1}}, 10},
    {"ScanStopsAtNul", {std::string("one two\0three", 13)}, true, true, {{"one", 1}, {"two", 1}}, 2},
    {"WordsCountAcrossFiles", {"red fish", "Red", "blue fish"}, true, true, {{"fish", 2}, {"red", 2}, {"blue", 1}}, 5},
};

class CountCorpusWordsTest : public ::testing::TestWithParam<TCountCase> {};

TEST_P(CountCorpusWordsTest, GivesTheWordsAndTheTotal) {
    const TCountCase& c = GetParam();
    TOutputTestCorpus corpus;
    Program& program = *corpus.program;
    program.Config.TagStart = '<';
    program.Config.TagStop = '>';
    if (!c.SkipTags) program.Config.NonWordChars = ".,;:!#$^&()[]{}+=\\|`~\"";  // '<', '>' and '/' are letters
    // Follows the settings above, so that the tables used for this count are built from them.
    RebuildCharTables(program);
    program.FreqOptions.IgnoreCase = c.IgnoreCase;
    program.FreqOptions.SkipTags = c.SkipTags;
    for (std::size_t i = 0; i < c.Files.size(); ++i) corpus.AddFile("f" + std::to_string(i) + ".txt", c.Files[i]);
    TRecordingProgressFactory progress;
    program.SetUserInterface(&corpus.messages, &progress);
    program.AddObserver(&corpus.mainWindow);
    // A value that matches no case, so even the total 0 of the empty file shows that the count
    // wrote it.
    program.CorpusWordTotal = 12345;

    std::unique_ptr<TFreqList> list = CountCorpusWords(program);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Entries(*list), c.Expected);
    EXPECT_EQ(program.CorpusWordTotal, c.Total);
    EXPECT_EQ(progress.Record.Caption, "Counting words in corpus");
    EXPECT_TRUE(progress.Record.Hidden);
}

// GoogleTest builds the test names from Name, which must therefore be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CountCorpusWordsTest, ::testing::ValuesIn(CountCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ScanWordsTest, ProgressComesEvery4096CharactersAndStoppingDropsTheWordInHand) {
    TOutputTestCorpus corpus;
    // Character 4096 is the "w" of "wordy"; 8192 lies inside "more".
    std::string text = std::string(4095, ' ') + "wordy" + std::string(4088, ' ') + "more words";
    for (bool stopAtFirst : {false, true}) {
        TMemoryStream stream(text);
        TBufStream reader(stream, corpus.program->Config.WordDelimiterSet());
        TFreqList list;
        std::int64_t characters = 0;
        std::vector<std::int64_t> reports;
        // The callback receives the number of words finished so far: 0 at character 4096, as
        // "wordy" has just begun, and 1 at 8192, where "more" is still open. Returning false stops
        // the scan.
        std::int64_t words = ScanWords(reader, list, nullptr, characters, [&](std::int64_t soFar) {
            reports.push_back(soFar);
            return !stopAtFirst;
        });
        list.FinishCounting();
        if (stopAtFirst) {
            EXPECT_EQ(reports, (std::vector<std::int64_t>{0}));
            EXPECT_EQ(words, 0);
            // The "w" was read and counted as a character, but its word was unfinished and is left
            // out of the list.
            EXPECT_EQ(characters, 4096);
            EXPECT_EQ(list.Count(), 0u);
        } else {
            EXPECT_EQ(reports, (std::vector<std::int64_t>{0, 1}));
            EXPECT_EQ(words, 3);
            EXPECT_EQ(characters, static_cast<std::int64_t>(text.size()));
            EXPECT_EQ(Entries(list), (TWordCounts{{"more", 1}, {"words", 1}, {"wordy", 1}}));
        }
    }
}

// The count by reading every byte through the reader's classified reads: what ScanWords must give
// however it reads the bytes itself.
std::map<std::string, std::int64_t> CountThroughReader(TBufStream& reader, const TCharTables* lowerCase,
                                                       std::int64_t& characters) {
    std::map<std::string, std::int64_t> counts;
    std::string word;
    bool inWord = false;
    while (true) {
        TCharClass charClass;
        // A zero byte ends the loop, whether it stands in the text or the reader returns it at the
        // end of the stream; it is not counted as a character.
        unsigned char c = reader.ReadClassified(charClass);
        if (c == 0) break;
        ++characters;
        if (charClass == ccWord) {
            inWord = true;
            // Letters past the 64th are read but not stored, so a 70-letter word ends up as its
            // first 64 and does not split in two.
            if (word.size() < 64) word += static_cast<char>(lowerCase ? lowerCase->LowerChar(c) : c);
        } else if (inWord) {
            ++counts[word];
            word.clear();
            inWord = false;
        }
    }
    if (inWord) ++counts[word];
    return counts;
}

// A text of about 300 000 bytes from pieces of many lengths, so that words, markup tags and word
// tags of every kind fall across the places where a scan in blocks reads on (the 4096-byte
// progress steps and the larger blocks of the stream).
std::string MixedText() {
    const char* pieces[] = {"The ", "dog/NN ", "<p>", "cat</i>Bird ", "a,b;c ", "[NN]word ", "\r\n",
                            "Zebra_x ", "<long tag with spaces> ", "x/", "MIXED/VB,", "q", "  "};
    std::string text;
    // A fixed seed and 32-bit wrap-around arithmetic give the same text on every run, so a failure
    // can be repeated.
    std::uint32_t state = 12345;
    while (text.size() < 300000) {
        state = state * 1103515245u + 12345u;
        // The higher bits choose the piece because the low bits of such a generator repeat in
        // short cycles.
        const std::size_t pick = (state >> 16) % (sizeof pieces / sizeof pieces[0]);
        // On about one step in 97 a run of 70 to 109 letters goes in; with no delimiter after it,
        // it can merge with the piece that follows.
        if ((state >> 8) % 97 == 0) text += std::string(70 + (state >> 4) % 40, 'L');  // beyond 64 letters
        text += pieces[pick];
    }
    return text;
}

struct TTagForm {
    const char* Name;
    unsigned char TagStart, TagStop;
    TWordTagForm WordTag;
    unsigned char Delimiter, Stop;
    std::vector<std::string> Starts;
};

TEST(ScanWordsTest, GivesWhatTheReaderClassifiesForEveryTagForm) {
    const TTagForm forms[] = {
        {"no tags", 0, 0, wtNone, 0, 0, {}},
        {"markup tags", '<', '>', wtNone, 0, 0, {}},
        {"embedded word tags", '<', '>', wtEmbedded, '/', ' ', {}},
        {"word tags outside", '<', '>', wtOutside, 0, ']', {"[N", "_"}},
    };
    const std::string text = MixedText();
    for (const TTagForm& form : forms) {
        for (bool foldCase : {true, false}) {
            SCOPED_TRACE(std::string(form.Name) + (foldCase ? ", case folded" : ", case kept"));
            TOutputTestCorpus corpus;
            ConcordConfig& config = corpus.program->Config;
            config.TagStart = form.TagStart;
            config.TagStop = form.TagStop;
            config.WordTag = form.WordTag;
            config.wTagDelimiter = form.Delimiter;
            config.wTagStop = form.Stop;
            config.wTagStarts = form.Starts;
            const TCharTables* lowerCase = foldCase ? corpus.program->CharTables.get() : nullptr;

            // Both sides get a stream and a reader of their own over the same text, since reading
            // moves the position and a second pass would find nothing left.
            TMemoryStream expectedStream(text);
            TBufStream expectedReader(expectedStream, config.WordDelimiterSet());
            // The constructor is given the delimiters alone; the tag settings have to be applied
            // before the first read, and to both readers alike.
            expectedReader.ApplyTagSettings(config);
            std::int64_t expectedCharacters = 0;
            std::map<std::string, std::int64_t> expected = CountThroughReader(expectedReader, lowerCase, expectedCharacters);

            TMemoryStream stream(text);
            TBufStream reader(stream, config.WordDelimiterSet());
            reader.ApplyTagSettings(config);
            TFreqList list;
            std::int64_t characters = 0;
            std::int64_t reports = 0;
            // The number of reports goes up with each call and so is above zero, which makes the
            // callback return true and lets the scan run to the end.
            std::int64_t words = ScanWords(reader, list, lowerCase, characters, [&](std::int64_t) { return ++reports > 0; });
            list.FinishCounting();
            std::map<std::string, std::int64_t> counted;
            std::int64_t total = 0;
            for (const auto& [word, count] : Entries(list)) counted[word] = count, total += count;
            EXPECT_EQ(counted, expected);
            EXPECT_EQ(words, total);
            EXPECT_EQ(characters, expectedCharacters);
            // One report comes for each full 4096 characters and a remainder brings none, so
            // 300000 characters would give 73.
            EXPECT_EQ(reports, expectedCharacters / 4096);
        }
    }
}

// Large local files are counted in pieces on several threads; the counts must be those of one pass
// from each file's start, also where a tag or a NUL byte lies far into a file (a piece cannot be
// counted apart then), where no delimiter lies near a cut, and with files of both kinds together.
std::string PlainText(std::size_t size, std::uint32_t seed) {
    // No piece holds a tag character, so the tags and NUL bytes in a text are those the test puts
    // in.
    const char* pieces[] = {"The ", "dog ", "cat, ", "Bird. ", "a ", "wordy ", "\r\n", "ZEBRA ", "x", "q", "  ", "Night's "};
    std::string text;
    std::uint32_t state = seed;
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        text += pieces[(state >> 16) % (sizeof pieces / sizeof pieces[0])];
        if ((state >> 8) % 5003 == 0) text += std::string(70 + (state >> 4) % 40, 'L');  // beyond 64 letters
        if ((state >> 8) % 7919 == 0) text += std::to_string(state);                    // a word seen once
    }
    return text;
}

TEST(CountLargeFilesTest, CountAsOnePassFromTheirStart) {
    const std::size_t large = 2600000;
    std::string withTag = PlainText(large, 7);
    // The nine characters replace nine, so the size stays the same. The blank inside the tag looks
    // like a place to cut, but a scan that began there would not know it is in a tag.
    withTag.replace(2100000, 9, "<b q>word");
    std::string withNul = PlainText(large, 9);
    // Everything after this byte must stay out of the counts, including what a thread working
    // further into the file would find.
    withNul[1900000] = '\0';
    // The text without delimiters is one word of 2600000 letters, which counts once under its
    // first 64.
    const struct {
        const char* Name;
        std::vector<std::string> Files;
    } cases[] = {
        {"plain text", {PlainText(large, 1)}},
        {"a tag far into the file", {withTag}},
        {"a NUL byte far into the file", {withNul}},
        {"no delimiter anywhere", {std::string(large, 'w')}},
        {"large and small files", {PlainText(large, 3), "<i>the</i> dog", PlainText(large / 2, 5), withTag}},
    };
    for (const auto& c : cases) {
        for (bool foldCase : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (foldCase ? ", case folded" : ", case kept"));
            TOutputTestCorpus corpus;
            Program& program = *corpus.program;
            program.Config.TagStart = '<';
            program.Config.TagStop = '>';
            RebuildCharTables(program);
            program.FreqOptions.IgnoreCase = foldCase;
            const TCharTables* lowerCase = foldCase ? program.CharTables.get() : nullptr;
            std::map<std::string, std::int64_t> expected;
            std::int64_t expectedTotal = 0;
            for (std::size_t i = 0; i < c.Files.size(); ++i) {
                corpus.AddFile("f" + std::to_string(i) + ".txt", c.Files[i]);
                // The reader's pass ends at the first NUL byte, as the count does.
                const std::string text = c.Files[i].substr(0, c.Files[i].find('\0'));
                TMemoryStream stream(text);
                // Each file gets a new reader, so a word at the end of one file does not run on
                // into the next.
                TBufStream reader(stream, program.Config.WordDelimiterSet());
                reader.ApplyTagSettings(program.Config);
                std::int64_t characters = 0;
                for (const auto& [word, count] : CountThroughReader(reader, lowerCase, characters)) {
                    expected[word] += count;
                    expectedTotal += count;
                }
            }
            TRecordingProgressFactory progress;
            program.SetUserInterface(&corpus.messages, &progress);
            program.AddObserver(&corpus.mainWindow);

            std::unique_ptr<TFreqList> list = CountCorpusWords(program);
            ASSERT_NE(list, nullptr);
            std::map<std::string, std::int64_t> counted;
            // The map would hide a word listed twice, as the second count replaces the first;
            // comparing the sizes below brings it to light.
            for (const auto& [word, count] : Entries(*list)) counted[word] = count;
            EXPECT_EQ(counted, expected);
            EXPECT_EQ(counted.size(), list->Count());  // no word twice
            EXPECT_EQ(program.CorpusWordTotal, expectedTotal);
        }
    }
}

}  // namespace
