// The whole corpus read into word ids agrees with the word list's count pass (the same words, the
// same counts, the same total) under the program's options, and reference counts come from texts
// and saved batch frequency files alike.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "base/Errors.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/CountWords.h"
#include "frequency/FreqList.h"
#include "text/CharTables.h"
#include "stats/CorpusWords.h"
#include "support/OutputTestCorpus.h"

namespace {

TEST(ReadCorpusWordsTest, AgreesWithTheCountPassUnderEachOption) {
    for (bool ignoreCase : {true, false})
        for (bool skipTags : {true, false}) {
            // The trace shows the two options as digits: "10" is ignoreCase on and skipTags off.
            SCOPED_TRACE(std::to_string(ignoreCase) + std::to_string(skipTags));
            TOutputTestCorpus corpus;
            Program& program = *corpus.program;
            program.Config.TagStart = '<';
            program.Config.TagStop = '>';
            program.Config.NonWordChars = ".,;:!#$^&()[]{}+=\\|`~\"";  // tags are letters when kept
            // The tables follow from the Config characters set above and are handed to the word
            // rules below, so they must be rebuilt before anything is counted.
            RebuildCharTables(program);
            program.FreqOptions.IgnoreCase = ignoreCase;
            program.FreqOptions.SkipTags = skipTags;
            corpus.AddFile("a.txt", "The <b>cat</b> sat. THE cat, the end");
            // An empty file still takes its place among the texts, which keeps the positions in
            // words.Texts in step with the files.
            corpus.AddFile("b.txt", "");
            // A very long word and a tag that ends the text: both passes have to treat them alike.
            corpus.AddFile("c.txt", std::string(70, 'z') + " Cat<i>");
            TRecordingProgressFactory progress;
            program.SetUserInterface(&corpus.messages, &progress);
            program.AddObserver(&corpus.mainWindow);

            std::unique_ptr<TFreqList> list = CountCorpusWords(program);
            ASSERT_NE(list, nullptr);
            std::map<std::string, std::int64_t> expected;
            // Keying by word makes the comparison independent of the order of the list and of the
            // ids.
            for (std::size_t i = 0; i < list->Count(); ++i) expected[list->Item(i).Word] = list->Item(i).Count;

            TCorpusWords words;
            ASSERT_TRUE(ReadCorpusWords(*program.Registry,
                                        WordListRules(program.Config, program.FreqOptions, *program.CharTables, nullptr),
                                        true, progress, words));
            std::map<std::string, std::int64_t> read;
            // Ids run from 0 without gaps, and Counts is indexed by them.
            for (std::uint32_t id = 0; id < words.Ids.Size(); ++id) read[words.Ids.Word(id)] = words.Counts[id];
            EXPECT_EQ(read, expected);
            EXPECT_EQ(words.Total, program.CorpusWordTotal);
            ASSERT_EQ(words.Texts.size(), 3u);
            EXPECT_TRUE(words.Texts[1].Ids.empty());
            EXPECT_EQ(progress.Record.Caption, "Counting words in corpus");
            EXPECT_TRUE(progress.Record.Hidden);
        }
}

TEST(ReferenceCountsTest, TextsAndSavedListsAddUp) {
    TOutputTestCorpus corpus;
    Program& program = *corpus.program;
    const TWordRules rules = WordListRules(program.Config, program.FreqOptions, *program.CharTables, nullptr);
    const std::string folder = corpus.folder.Folder();
    const std::string text = folder + "/ref.txt", list = folder + "/list.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // ReferenceCounts opens it. Binary mode keeps the line ends of the list below as written.
    std::ofstream(text, std::ios::binary) << "Sea sea ship";
    std::ofstream(list, std::ios::binary) << "Batch Frequency Data - Frequency Order\r\n"
                                             "--------------------------------------\r\n"
                                             "         3: 30.0000% sea\r\n";
    const TCorpusCounts counts = ReferenceCounts({text, list}, rules);
    // The text adds its 3 running words. The list adds the size of the corpus it was made from,
    // worked out from its row: 3 is 30%, so 10 words, not just the 3 listed.
    EXPECT_EQ(counts.Total, 3 + 10);
    // Two from the text, where "Sea" and "sea" are one word, and three from the list.
    EXPECT_EQ(counts.Counts.at("sea"), 5);
    EXPECT_EQ(counts.Counts.at("ship"), 1);
    // The message is checked as well as the type, so the exception is caught by hand; ADD_FAILURE
    // reports a call that returns normally.
    try {
        ReferenceCounts({folder + "/missing.txt"}, rules);
        ADD_FAILURE();
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file: " + folder + "/missing.txt.");
    }
}

}  // namespace
