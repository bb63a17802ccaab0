// Typed exception words and the word-list file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Errors.h"
#include "text/CharTables.h"
#include "search/SentenceExceptionWords.h"
#include "support/TestFolder.h"

namespace {

TEST(SentenceExceptionWords, TypedWordsBecomeLowerCaseWithoutOneFinalStop) {
    TCharTables tables;
    // Outer spaces must go before the final stop is looked for: "  Dr.  " ends with a stop only
    // once it is trimmed. One stop is removed, not a run of them, so "e.g.." gives "e.g.", while
    // "." leaves an empty word.
    const std::pair<std::string, std::string> cases[] = {
        {"Etc.", "etc"}, {"  Dr.  ", "dr"}, {"e.g..", "e.g."}, {"MR", "mr"}, {".", ""}, {"   ", ""}, {"\xC9TC.", "\xE9tc"},  // windows-1252 capital E acute
    };
    for (const auto& [typed, word] : cases) EXPECT_EQ(ExceptionWordOf(tables, typed), word) << typed;

    std::vector<std::string> exceptions{"etc"};
    std::string word;
    // The typed form is reduced before it is compared, so "ETC." is the duplicate "etc" and " . "
    // is the empty word. Both are refused and leave the list as it was.
    EXPECT_FALSE(AddSentenceException(exceptions, tables, "ETC.", word));
    EXPECT_FALSE(AddSentenceException(exceptions, tables, " . ", word));
    EXPECT_TRUE(AddSentenceException(exceptions, tables, "Prof.", word));
    EXPECT_EQ(word, "prof");
    EXPECT_EQ(exceptions, (std::vector<std::string>{"etc", "prof"}));
    EXPECT_TRUE(RemoveSentenceException(exceptions, "etc"));
    EXPECT_FALSE(RemoveSentenceException(exceptions, "etc"));
    EXPECT_EQ(exceptions, std::vector<std::string>{"prof"});
}

TEST(SentenceExceptionWords, TheFileHoldsOneWordPerLine) {
    TTestFolder folder;
    const std::string name = folder.File("words.txt");
    WriteWordListFile(name, {"dr", "etc", "prof"});
    EXPECT_EQ(ReadWholeFile(name), "dr\r\netc\r\nprof\r\n");
    EXPECT_EQ(ReadWordListFile(name), (std::vector<std::string>{"dr", "etc", "prof"}));

    // Lines as they stand, whatever ends them; empty lines are no words.
    std::ofstream(name, std::ios::binary) << "Mr.\nvs\r\rca\r\n\r\n No ";
    // In "vs\r\rca" the second CR ends an empty line. The last word needs no line end, and "Mr."
    // keeps its stop and " No " its spaces, unlike words that go through ExceptionWordOf.
    EXPECT_EQ(ReadWordListFile(name), (std::vector<std::string>{"Mr.", "vs", "ca", " No "}));

    EXPECT_THROW(ReadWordListFile(folder.File("missing.txt")), EFileError);
    // The parent folders do not exist, and the write reports that instead of creating them.
    EXPECT_THROW(WriteWordListFile(folder.File("no/such/folder.txt"), {"a"}), EFileError);
}

}  // namespace
