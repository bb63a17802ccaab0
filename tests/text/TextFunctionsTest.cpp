/*
 * Checks the helpers that tidy file names and text typed by the user, and the one that keeps a
 * most-recent-first history list. Most tests run a table of inputs and expected results through
 * one function, with the input as the failure message, so a new rule usually needs just a new row.
 * Results for relative paths depend on the working directory, which those tests read at run time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "text/TextFunctions.h"

TEST(TextFunctions, TrimSpacesRemovesSpacesOnly) {
    // The space between the letters stays: only the two ends are trimmed.
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
}

TEST(TextFunctions, NormalizeFileName) {
    const std::string cwd = std::filesystem::current_path().string();
    // At the root the working directory already ends in a slash, so adding another would make the
    // expected names start with "//".
    const std::string cwdFolder = cwd == "/" ? "/" : cwd + "/";
    struct Case {
        std::string name, extension, expected;
    };
    // A name without a slash gets no folder, so "out" stays relative while "./out" becomes
    // absolute. A final dot means no extension is wanted: it is dropped and "txt" is not added.
    const Case cases[] = {
        {"out", "txt", "out.txt"},
        {"out", "", "out"},
        {"out.", "txt", "out"},
        {"out.csv", "txt", "out.csv"},
        {"my.file.txt", "kws", "my.file.txt"},            // split at the first "."
        {"a*b?c<d>e|f\"g:h\\i", "txt", "abcdefghi.txt"},  // forbidden characters before the dot
        {"x.a*b", "", "x.a*b"},                           // the extension is left alone
        {"/tmp/out", "txt", "/tmp/out.txt"},
        {"/tmp//sub/../out.kws", "txt", "/tmp/out.kws"},
        {"rel/out", "txt", cwdFolder + "rel/out.txt"},
        {"./out", "txt", cwdFolder + "out.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeFileName(c.name, c.extension), c.expected) << c.name;
}

TEST(TextFunctions, ExistingFileNameKeepsTheFileNameAsItStands) {
    const std::string cwd = std::filesystem::current_path().string();
    const std::string cwdFolder = cwd == "/" ? "/" : cwd + "/";
    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"a:b?c*.txt", "a:b?c*.txt"},
        {"/tmp/A\\b|\"c\".", "/tmp/A\\b|\"c\"."},  // nothing cleaned, the final dot stays
        {"/tmp//sub/../noext", "/tmp/noext"},      // the folder is still made absolute
        {"rel/x<y>.kws", cwdFolder + "rel/x<y>.kws"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExistingFileName(c.name), c.expected) << c.name;
}

TEST(TextFunctions, FolderOfFileKeepsOneSlash) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"/lists/stop.txt", "/lists/"},
        {"/stop.txt", "/"},  // a file at the root: "/", not "//"
        {"stop.txt", ""},
        {"/lists/", "/lists/"},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderOfFile(c.name), c.expected) << c.name;
}

TEST(TextFunctions, PushHistory) {
    using List = std::vector<std::string>;
    struct Case {
        List items;
        std::string text;
        List expectedItems;
        std::string expectedText;
    };
    // A found item trades places with the first rather than moving up: "c" at index 2 and "a" at
    // index 0 swap, and "b" keeps its place.
    const Case cases[] = {
        {{"a", "b"}, "  c ", {"c", "a", "b"}, "c"},              // new: inserted at the top
        {{"a", "b", "c", "d"}, "c", {"c", "b", "a", "d"}, "c"},  // found lower down: swaps with the first
        {{"a", "b"}, "a", {"a", "b"}, "a"},                      // already first
        {{"a", "b"}, "   ", {"a", "b"}, ""},                     // empty: nothing
        {{"Abc"}, "abc", {"abc", "Abc"}, "abc"},                 // exact comparison
        {{}, "x", {"x"}, "x"},
    };
    for (const Case& c : cases) {
        // PushHistory changes both arguments, the text being trimmed in place, so each row is
        // copied first.
        List items = c.items;
        std::string text = c.text;
        PushHistory(items, text);
        EXPECT_EQ(items, c.expectedItems) << c.text;
        EXPECT_EQ(text, c.expectedText) << c.text;
    }
}
