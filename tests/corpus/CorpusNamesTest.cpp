#include <gtest/gtest.h>

#include <string>

#include "corpus/CorpusNames.h"

TEST(LooksLikeText, CountsControlBytesUpToTheFirstNul) {
    struct {
        const char* Name;
        std::string Bytes;
        bool Text;
    } cases[] = {
        {"empty", "", true},
        {"four controls", std::string("a\x01\x02\x03\x04z"), true},
        {"five controls", std::string("a\x01\x02\x03\x04\x7Fz"), false},
        {"counted codes", std::string("\x0B\x0E\x1F\xFF\x08"), false},
        {"tab lf ff cr are text", std::string("\t\n\f\r\t\n\f\r\t\n\f\r x"), true},
        {"nul first", std::string("\0\x01\x02\x03\x04\x05\x06", 7), true},
        {"controls after nul", std::string("ab\x01\0\x02\x03\x04\x05\x06", 9), true},
        {"controls after 256 bytes", std::string(256, 'a') + "\x01\x02\x03\x04\x05\x06", true},
        {"binary at byte 252", std::string(251, 'a') + "\x01\x02\x03\x04\x05", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LooksLikeText(c.Bytes), c.Text) << c.Name;
}

TEST(ParseFileFlag, ValueOfTheFirstTokenOfTheLetter) {
    struct {
        char Letter;
        const char* Flags;
        const char* Value;
    } cases[] = {
        {'U', "U.IST1A2B L.LNT77 W.1200 ", "IST1A2B"},
        {'L', "U.IST1A2B L.LNT77 W.1200 ", "LNT77"},
        {'W', "U.IST1A2B L.LNT77 W.1200", "1200"},
        {'P', "U.IST1A2B L.LNT77 W.1200 ", ""},
        {'w', "W.1200 ", ""},  // letter case matters
        {'L', "L. W.5", ""},   // an empty value
        {'T', "", ""},
        {'L', "XL.abc L.def", "abc"},  // the first "L." wins, wherever it stands
        {'W', "W.12", "12"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFileFlag(c.Letter, c.Flags), c.Value) << c.Letter << " in " << c.Flags;
}

TEST(IsUrl, HttpHttpsAndFtpPrefixesIgnoringCase) {
    struct {
        const char* Name;
        bool Url;
    } cases[] = {
        {"http://example.org/a.txt", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"Ftp://host/x", true},
        {"ftp://", true},
        {"https://example.org", true},
        {"http:/x", false},
        {"/home/u/http://x", false},
        {"ftp:/", false},
        {"", false},
        {"file:///tmp/a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUrl(c.Name), c.Url) << c.Name;
}

TEST(IndexHeaderName, FolderNameWithoutExtensionThenH) {
    struct {
        const char* File;
        const char* Header;
    } cases[] = {
        {"/tmp/LNT1234.tmp", "/tmp/LNT1234H.tmp"},
        {"/w/Work.space/PGT9", "/w/Work.space/PGT9H.tmp"},  // a dot in a folder is no extension
        {"LNT1.tmp", "LNT1H.tmp"},
        {"/a/b.c.d", "/a/b.cH.tmp"},
        {"/a/noext", "/a/noextH.tmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(IndexHeaderName(c.File), c.Header) << c.File;
}
