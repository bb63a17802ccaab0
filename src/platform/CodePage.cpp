/*
 * Converts between a single-byte code page and Unicode through two tables that the constructor
 * fills with the help of ICU. It decodes the 256 byte values one by one into toUnicode and enters
 * the defined ones in fromUnicode for the way back. ICU's converter is closed when the constructor
 * ends, and the conversion methods only read the tables. Decoding shares one loop that differs in
 * how a code point is appended; encoding reads one code point at a time and writes one byte for
 * it.
 */
#include "platform/CodePage.h"

#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace {

// Lets unique_ptr close the converter, also when the constructor throws.
struct TConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// Code points above U+FFFF take two units: U+1F600 becomes D83D DE00.
void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint <= 0xFFFF) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else {
        out.push_back(static_cast<char16_t>(U16_LEAD(codePoint)));
        out.push_back(static_cast<char16_t>(U16_TRAIL(codePoint)));
    }
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    char buffer[4];
    int32_t length = 0;
    UBool failed = false;
    U8_APPEND(buffer, length, 4, static_cast<UChar32>(codePoint), failed);
    // A value that UTF-8 cannot encode, such as a lone surrogate, adds nothing to the text.
    if (failed) return;
    out.append(buffer, static_cast<std::size_t>(length));
}

// The text's bytes as code points through toUnicode, each appended to the result by append; a
// byte the code page leaves undefined becomes U+FFFD.
template <class TOut>
TOut Decoded(const std::array<char32_t, 256>& toUnicode, std::string_view text, void (*append)(TOut&, char32_t)) {
    TOut out;
    out.reserve(text.size());
    for (char ch : text) {
        // The cast is needed where char is signed: byte 0xE0 would otherwise be the index -32.
        char32_t codePoint = toUnicode[static_cast<unsigned char>(ch)];
        append(out, codePoint == TCodePage::NoCodePoint ? 0xFFFD : codePoint);
    }
    return out;
}

}  // namespace

TCodePage::TCodePage(const std::string& codePageName) : name(codePageName) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, TConverterCloser> converter(ucnv_open(name.c_str(), &status));
    // The size test refuses multi-byte encodings such as UTF-8, for which a table of 256 entries
    // could not hold the mapping.
    if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1)
        throw ECodePageError("Unknown code page: " + name);

    // Undefined bytes must be seen as such, not replaced by a substitute character.
    status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (int c = 0; c < 256; ++c) {
        char byte = static_cast<char>(c);
        UChar units[4];
        status = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter.get());
        int32_t length = ucnv_toUChars(converter.get(), units, 4, &byte, 1, &status);
        char32_t codePoint = NoCodePoint;
        if (U_SUCCESS(status) && length > 0) {
            UChar32 value;
            int32_t index = 0;
            U16_NEXT(units, index, length, value);
            // Accepts a byte only if it gives exactly one code point. One that decodes to a longer
            // sequence keeps NoCodePoint and is treated as undefined.
            if (index == length) codePoint = static_cast<char32_t>(value);
        }
        toUnicode[c] = codePoint;
        // A code point reached from two bytes converts back to the first of them.
        if (codePoint != NoCodePoint) fromUnicode.emplace(codePoint, static_cast<unsigned char>(c));
    }
}

int TCodePage::FromCodePoint(char32_t codePoint) const {
    auto found = fromUnicode.find(codePoint);
    // The int result keeps byte 0xFF, returned as 255, distinct from -1 for "none".
    return found == fromUnicode.end() ? -1 : found->second;
}

std::u16string TCodePage::ToUtf16(std::string_view text) const { return Decoded(toUnicode, text, AppendUtf16); }

std::string TCodePage::ToUtf8(std::string_view text) const { return Decoded(toUnicode, text, AppendUtf8); }

std::string TCodePage::FromUtf16(std::u16string_view text, char substitute) const {
    std::string out;
    out.reserve(text.size());
    std::size_t index = 0;
    const std::size_t length = text.size();
    while (index < length) {
        char32_t codePoint = text[index++];
        // A surrogate pair is read as one character and so yields a single byte or a single
        // substitute, not two. A lead without a trail after it, also at the end of the text, is
        // looked up by itself.
        if (U16_IS_LEAD(codePoint) && index < length && U16_IS_TRAIL(text[index]))
            codePoint = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(codePoint, text[index++]));
        int byte = FromCodePoint(codePoint);
        out.push_back(byte < 0 ? substitute : static_cast<char>(byte));
    }
    return out;
}

std::string TCodePage::FromUtf8(std::string_view text, char substitute) const {
    std::string out;
    out.reserve(text.size());
    int32_t index = 0;
    const int32_t length = static_cast<int32_t>(text.size());
    while (index < length) {
        UChar32 codePoint;
        // U8_NEXT moves index forward even on ill-formed input, so the loop ends; it then gives a
        // negative value, which becomes one substitute.
        U8_NEXT(text.data(), index, length, codePoint);
        int byte = codePoint < 0 ? -1 : FromCodePoint(static_cast<char32_t>(codePoint));
        out.push_back(byte < 0 ? substitute : static_cast<char>(byte));
    }
    return out;
}
