// The stop list: splitting the Add dialog's input, the stop-word test with and without case, its
// file form, and the settings sections it shares with the frequency options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frequency/FrequencyOptions.h"
#include "frequency/StopList.h"
#include "settings/IniFile.h"
#include "support/OutputTestCorpus.h"

namespace {

TEST(StopListTest, AddInputSplitsAtTheWordDelimiters) {
    TOutputTestCorpus corpus;
    // The cases rest on comma, semicolon and space all being in the program's configured delimiter
    // set.
    TCharSet delimiters = corpus.program->Config.WordDelimiterSet();
    struct TCase {
        std::string Input;
        std::vector<std::string> Words;
    } cases[] = {
        {"the, a, of", {"the", "a", "of"}},
        {",,  the;;", {"the"}},
        {"", {}},
        {std::string(253, 'x') + " abc", {std::string(253, 'x'), "a"}},   // cut at 255 characters
    };
    // Runs of delimiters give no empty words, so ",,  the;;" yields one word. In the long case 253
    // letters and the space take 254 places, which leaves room for only the "a" of "abc".
    for (const TCase& c : cases) EXPECT_EQ(SplitStopWords(c.Input, delimiters), c.Words) << c.Input;
}

TEST(StopListTest, StopWordTestFollowsUseAndCase) {
    TOutputTestCorpus corpus;
    const TCharTables& tables = *corpus.program->CharTables;
    TStopList list;
    list.Words = {"the"};
    // The last argument says whether case is ignored. A list that is not in use matches nothing,
    // even a word it holds.
    EXPECT_FALSE(list.IsStopWord("the", tables, true));   // not in use
    EXPECT_TRUE(list.SetInUse(true));
    EXPECT_TRUE(list.IsStopWord("The", tables, true));
    EXPECT_FALSE(list.IsStopWord("The", tables, false));
    EXPECT_TRUE(list.IsStopWord("the", tables, false));
    list.Words.clear();
    // SetInUse returns the state that results, not the one asked for. An empty list cannot be
    // switched on, and the attempt also leaves InUse false although it was on before the words
    // were cleared.
    EXPECT_FALSE(list.SetInUse(true));
    EXPECT_FALSE(list.InUse);
}

TEST(StopListTest, FileRoundTripAndLoadFailure) {
    TOutputTestCorpus corpus;
    std::string path = corpus.folder.File("stop.txt");
    WriteStopListFile(path, {"the", "of", "a"});
    // One word to a line, each closed by CR LF, the last one included.
    EXPECT_EQ(ReadWholeFile(path), "the\r\nof\r\na\r\n");

    TStopList list;
    list.SetFileName(path);
    EXPECT_TRUE(list.LoadFromFile(corpus.messages));
    EXPECT_EQ(list.Words, (std::vector<std::string>{"the", "of", "a"}));
    // A successful load puts the list in use by itself; SetInUse was not called.
    EXPECT_TRUE(list.InUse);

    list.SetFileName(corpus.folder.File("missing.txt"));
    // Gives the list a word before the failing load, so that the empty list afterwards shows that
    // the load dropped it. A failed load does not keep the earlier words.
    list.Words = {"old"};
    EXPECT_FALSE(list.LoadFromFile(corpus.messages));
    EXPECT_TRUE(list.Words.empty());
    EXPECT_FALSE(list.InUse);
    EXPECT_EQ(corpus.messages.Errors(),
              (std::vector<std::string>{"Unable to load stop-list words from file \r\n" + corpus.folder.File("missing.txt")}));
}

TEST(FrequencySettingsTest, SectionsWrittenAndReadBack) {
    TOutputTestCorpus corpus;
    std::string path = corpus.folder.File("KWIXPRO.INI");
    {
        // This object lives only in the inner block, so the values read back further down come
        // from a second TIniFile built on the same path.
        TIniFile file(path);
        TFrequencyOptions options;
        options.MinimumFrequency = 2;
        options.MaximumFrequency = 50;
        options.MaximumLines = 30;
        options.IgnoreCase = false;
        options.SkipTags = false;
        TStopList list;
        list.Words = {"the", "a"};
        list.SetInUse(true);
        WriteFrequencyConfig(options, list, file);
        WriteStopListConfig(list, file);
        // CountAllWords is the reverse of the list's InUse: the list is in use, so 0 is written.
        // With two words the keys are Word0 and Word1, while the default count of 20 is read with
        // two-digit keys.
        EXPECT_EQ(file.Text(),
                  "[FrequencyConfiguration]\r\nMinimumFrequency=2\r\nMaximumFrequency=50\r\nMaximumLines=30\r\n"
                  "IgnoreCase=0\r\nCountAllWords=0\r\nSkipTags=0\r\nStopListFileName=\r\n"
                  "[StopList]\r\nWordCount=2\r\nWord0=the\r\nWord1=a\r\n");
        // The reader below is given only the path, so the text must have reached the disk before
        // it is built.
        file.UpdateFile();
    }
    TIniFile file(path);
    TFrequencyOptions options;
    TStopList list;
    // The stop list is read before the frequency options, because the default for CountAllWords
    // depends on whether the list has words.
    ReadStopListConfig(list, file, corpus.messages);
    ReadFrequencyConfig(options, list, file);
    EXPECT_EQ(options.MinimumFrequency, 2);
    EXPECT_EQ(options.MaximumFrequency, 50);
    EXPECT_EQ(options.MaximumLines, 30);
    EXPECT_FALSE(options.IgnoreCase);
    EXPECT_FALSE(options.SkipTags);
    EXPECT_EQ(list.Words, (std::vector<std::string>{"the", "a"}));
    EXPECT_TRUE(list.InUse);
}

TEST(FrequencySettingsTest, CountAllWordsDefaultsToWhetherTheListIsEmpty) {
    TOutputTestCorpus corpus;
    struct TCase {
        std::string Text;
        bool InUse;
        std::size_t Words;
    } cases[] = {
        {"", false, 0},
        // No "WordCount": the keys of the default count, Word00 to Word19, are read.
        {"[StopList]\r\nWord00=the\r\nWord19=of\r\nWord20=no\r\n", true, 2},
        {"[StopList]\r\nWord00=the\r\n[FrequencyConfiguration]\r\nCountAllWords=1\r\n", false, 1},
        {"[FrequencyConfiguration]\r\nCountAllWords=0\r\n", false, 0},
    };
    // Without a CountAllWords key, words in the list put it in use, as in the second case. In the
    // third, CountAllWords=1 turns it off but keeps its word; in the fourth, 0 cannot turn on an
    // empty list.
    for (const TCase& c : cases) {
        std::string path = corpus.folder.File("case.ini");
        WriteWholeFile(path, c.Text);
        TIniFile file(path);
        TFrequencyOptions options;
        TStopList list;
        ReadStopListConfig(list, file, corpus.messages);
        ReadFrequencyConfig(options, list, file);
        EXPECT_EQ(list.InUse, c.InUse) << c.Text;
        EXPECT_EQ(list.Words.size(), c.Words) << c.Text;
        // None of the cases sets these three keys, so the values are the defaults for missing
        // keys.
        EXPECT_EQ(options.MinimumFrequency, 3);
        EXPECT_EQ(options.MaximumLines, 100);
        EXPECT_TRUE(options.IgnoreCase);
    }
}

}  // namespace
