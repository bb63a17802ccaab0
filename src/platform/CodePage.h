// TCodePage: one single-byte code page (e.g. "windows-1251") and the conversion of its text to and
// from Unicode. The 256 byte values are converted once when the object is made; afterwards every
// operation is a table look-up, and a const object may be shared between threads.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Errors.h"

// A code page the converter does not know, or one that is not single-byte.
class ECodePageError : public EKwixelError {
public:
    using EKwixelError::EKwixelError;
};

class TCodePage {
public:
    static constexpr char32_t NoCodePoint = 0xFFFFFFFF;

    // Throws ECodePageError when name is not a usable single-byte code page.
    explicit TCodePage(const std::string& name);

    const std::string& Name() const { return name; }

    // The Unicode code point of a byte, or NoCodePoint when the code page leaves it undefined.
    char32_t ToCodePoint(unsigned char c) const { return toUnicode[c]; }
    // The byte of a code point, or -1 when the code page has none for it.
    int FromCodePoint(char32_t codePoint) const;

    // Text of the code page as UTF-16 / UTF-8; an undefined byte becomes U+FFFD.
    std::u16string ToUtf16(std::string_view text) const;
    std::string ToUtf8(std::string_view text) const;
    // Unicode text in the code page; a character it cannot hold becomes substitute.
    std::string FromUtf16(std::u16string_view text, char substitute = '?') const;
    std::string FromUtf8(std::string_view text, char substitute = '?') const;

private:
    std::string name;
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;
};
