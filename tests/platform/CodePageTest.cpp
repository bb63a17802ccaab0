// Conversion between the code pages of the languages and Unicode.
#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace {

// Checks each pair in both directions, except for an undefined byte, which has no code point to
// convert back.
TEST(CodePage, KnownBytesAndTheirCodePoints) {
    const struct {
        const char* Page;
        unsigned char Byte;
        char32_t CodePoint;
    } cases[] = {
        {"windows-1252", 0x80, U'\u20AC'},               // €
        {"windows-1252", 0xE9, U'\u00E9'},               // é
        {"windows-1251", 0xC0, U'\u0410'},               // А
        {"windows-1253", 0xC1, U'\u0391'},               // Α
        {"windows-1250", 0x8A, U'\u0160'},               // Š
        {"windows-1254", 0xFD, U'\u0131'},               // ı
        {"windows-1257", 0xE8, U'\u010D'},               // č
        {"windows-1253", 0xD2, TCodePage::NoCodePoint},  // undefined in Greek
    };
    for (const auto& item : cases) {
        TCodePage page(item.Page);
        EXPECT_EQ(page.ToCodePoint(item.Byte), item.CodePoint) << item.Page << " " << int(item.Byte);
        if (item.CodePoint != TCodePage::NoCodePoint) {
            EXPECT_EQ(page.FromCodePoint(item.CodePoint), item.Byte);
        }
    }
}

// Undefined bytes are left out of the round trip because they turn into a substitute that cannot
// lead back to them. In UTF-16 they still count: the 255 bytes from 1 to 255 must give 255 units,
// so the lengths of both texts agree.
TEST(CodePage, EveryDefinedByteSurvivesARoundTrip) {
    for (const char* name : {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1257"}) {
        TCodePage page(name);
        std::string all, defined;
        for (int c = 1; c < 256; ++c) {
            all.push_back(static_cast<char>(c));
            if (page.ToCodePoint(static_cast<unsigned char>(c)) != TCodePage::NoCodePoint) defined.push_back(static_cast<char>(c));
        }
        EXPECT_EQ(page.FromUtf8(page.ToUtf8(defined)), defined) << name;
        EXPECT_EQ(page.FromUtf16(page.ToUtf16(defined)), defined) << name;
        EXPECT_EQ(page.ToUtf16(all).size(), all.size()) << name;
    }
}

TEST(CodePage, UnmappableTextIsSubstituted) {
    TCodePage greek("windows-1253");
    EXPECT_EQ(greek.ToUtf8("\xD2"), "\xEF\xBF\xBD");  // U+FFFD for an undefined byte
    TCodePage western("windows-1252");
    // The literal is split because a hex escape takes in all hex digits that follow, and the "b"
    // would become part of it.
    EXPECT_EQ(western.FromUtf8("a\xD0\x96"
                               "b"),
              "a?b");                                           // Ж has no byte in windows-1252
    // One substitute stands for one character, not for one byte: the four bytes here give a single
    // "_".
    EXPECT_EQ(western.FromUtf8("\xF0\x9F\x98\x80", '_'), "_");  // outside the basic plane
    EXPECT_EQ(western.FromUtf8("\xFF"
                               "a"),
              "?a");  // malformed UTF-8
    // The character is a surrogate pair in UTF-16, yet its two units give one "?".
    EXPECT_EQ(western.FromUtf16(u"\U0001F600x"), "?x");
}

TEST(CodePage, RefusesUnknownAndMultiByteCodePages) {
    EXPECT_THROW(TCodePage("no-such-page"), ECodePageError);
    // UTF-8 is a known encoding, but it needs up to four bytes for a character, while ToCodePoint
    // takes one.
    EXPECT_THROW(TCodePage("UTF-8"), ECodePageError);
}

}  // namespace
