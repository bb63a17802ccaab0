/*
 * Converts UTF-8 text to the bytes of a code page, and judges from a file's bytes whether it reads
 * as UTF-8 and which code page suits its characters. ScanUtf8Stream feeds the stream through a
 * checker that fills a TUtf8Scan; ReadsAsUtf8 and CodePageForScript decide from that result alone.
 * TUtf8Decoder works apart from the scan and carries its state from piece to piece, so pieces must
 * come in text order with Finish after the last. Decoder and checker apply the same sequence rules
 * and must be changed together, but the decoder substitutes for malformed bytes and goes on, while
 * the checker stops there.
 */
#include "corpus/TextEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "corpus/SynchroStream.h"
#include "platform/CodePage.h"

// The match is exact and case-sensitive; on false, encoding keeps its former value.
bool ParseTextEncoding(const std::string& text, TTextEncoding& encoding) {
    if (text == "auto") {
        encoding = TTextEncoding::Auto;
    } else if (text == "utf-8" || text == "utf8") {
        encoding = TTextEncoding::Utf8;
    } else if (text == "cp") {
        encoding = TTextEncoding::CodePage;
    } else {
        return false;
    }
    return true;
}

const char* TextEncodingName(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::Utf8: return "utf-8";
    case TTextEncoding::CodePage: return "cp";
    case TTextEncoding::Auto: break;
    }
    return "auto";
}

TUtf8Decoder::TUtf8Decoder(const TCodePage& codePage) : codePage(codePage) {}

void TUtf8Decoder::Emit(char32_t codePoint, std::string& out) {
    const bool first = atStart;
    // Cleared before the mark is dropped, so a second U+FEFF goes through the code page like other
    // characters.
    atStart = false;
    if (codePoint == 0xFEFF && first) return;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
        return;
    }
    int byte = codePage.FromCodePoint(codePoint);
    if (byte < 0) {
        ++replaced;
        out += Substitute;
        return;
    }
    out += static_cast<char>(byte);
}

void TUtf8Decoder::Fail(std::string& out) {
    ++invalid;
    atStart = false;
    // With needed back at 0 the next byte starts a new sequence, so E2 82 41 gives one Substitute
    // and then "A".
    needed = 0;
    out += Substitute;
}

// A sequence may be split between two calls, since pending, needed and least outlive the call.
// Example: E2 82 AC takes pending from 0x2 over 0x82 to 0x20AC, which is then emitted.
void TUtf8Decoder::Decode(std::string_view piece, std::string& out) {
    for (char ch : piece) {
        const auto c = static_cast<unsigned char>(ch);
        if (needed > 0) {
            if ((c & 0xC0) == 0x80) {
                pending = (pending << 6) | (c & 0x3F);
                if (--needed == 0) {
                    // The value can be judged only when complete: E0 80 AF gives 0x2F, below least
                    // (0x800), so it is overlong; ED A0 80 gives the surrogate 0xD800; F4 90 80 80
                    // gives 0x110000, beyond the last code point.
                    if (pending < least || pending > 0x10FFFF || (pending >= 0xD800 && pending <= 0xDFFF))
                        Fail(out);
                    else
                        Emit(pending, out);
                }
                continue;
            }
            // The sequence broke off: the byte starts afresh.
            Fail(out);
        }
        if (c < 0x80) {
            Emit(c, out);
        } else if (c >= 0xC2 && c <= 0xDF) {
            pending = c & 0x1F, needed = 1, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            pending = c & 0x0F, needed = 2, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            pending = c & 0x07, needed = 3, least = 0x10000;
        } else {
            // A continuation byte without a lead, C0 and C1 (which could only start overlong
            // forms) and F5 to FF end here.
            Fail(out);
        }
    }
}

void TUtf8Decoder::Finish(std::string& out) {
    if (needed > 0) Fail(out);
}

// The order carries meaning: CodePageHits uses the same indexes, and CodePageForScript lets the
// earlier page win a tie.
const std::array<const char*, 6>& ScriptCodePages() {
    static const std::array<const char*, 6> pages = {"windows-1252", "windows-1250", "windows-1251",
                                                     "windows-1253", "windows-1254", "windows-1257"};
    return pages;
}

namespace {

const std::vector<std::unique_ptr<TCodePage>>& ScriptCodePageObjects() {
    static const std::vector<std::unique_ptr<TCodePage>> objects = [] {
        std::vector<std::unique_ptr<TCodePage>> made;
        for (const char* name : ScriptCodePages()) made.push_back(std::make_unique<TCodePage>(name));
        return made;
    }();
    return objects;
}

// Counts, for one code point, which of the script code pages hold it.
class TScriptCounter {
public:
    explicit TScriptCounter(TUtf8Scan& scan) : scan(scan), pages(ScriptCodePageObjects()) {}

    void Add(char32_t codePoint) {
        // U+FEFF is left out at every position, so a byte order mark alone does not count as a
        // non-ASCII character.
        if (codePoint < 0x80 || codePoint == 0xFEFF) return;
        ++scan.NonAsciiChars;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->FromCodePoint(codePoint) >= 0) ++scan.CodePageHits[i];
    }

private:
    TUtf8Scan& scan;
    const std::vector<std::unique_ptr<TCodePage>>& pages;
};

// The index of the first byte of 128 or more in bytes[from, end), or end: ASCII bytes outside a
// sequence decide nothing, and a text is mostly made of them.
std::ptrdiff_t SkipAscii(const char* bytes, std::ptrdiff_t from, std::ptrdiff_t end) {
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    std::ptrdiff_t at = from;
    for (; at + 32 <= end; at += 32) {
        std::uint64_t chunk[4];
        std::memcpy(chunk, bytes + at, sizeof chunk);
        // The block holds a high byte somewhere; the byte loop below finds which one, and also
        // handles a tail shorter than 32 bytes.
        if (((chunk[0] | chunk[1] | chunk[2] | chunk[3]) & HighBits) != 0) break;
    }
    while (at < end && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    return at;
}

// The scan of a file's bytes, handed over in pieces of any size.
class TUtf8Checker {
public:
    explicit TUtf8Checker(TUtf8Scan& scan) : scan(scan), counter(scan) {}

    void Feed(const char* bytes, std::size_t size) {
        const auto end = static_cast<std::ptrdiff_t>(size);
        for (std::ptrdiff_t i = 0; i < end && scan.Valid; ++i) {
            // Skipping is allowed only between sequences; within one, an ASCII byte must be seen
            // because it makes the text invalid.
            if (needed == 0) {
                i = SkipAscii(bytes, i, end);
                if (i == end) break;
            }
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c >= 0x80) scan.NonAscii = true;
            if (needed > 0) {
                if ((c & 0xC0) != 0x80) {
                    scan.Valid = false;
                    break;
                }
                pending = (pending << 6) | (c & 0x3F);
                if (--needed == 0) {
                    if (pending < least || pending > 0x10FFFF || (pending >= 0xD800 && pending <= 0xDFFF))
                        scan.Valid = false;
                    else
                        counter.Add(pending);
                }
            } else if (c >= 0xC2 && c <= 0xDF) {
                pending = c & 0x1F, needed = 1, least = 0x80;
            } else if (c >= 0xE0 && c <= 0xEF) {
                pending = c & 0x0F, needed = 2, least = 0x800;
            } else if (c >= 0xF0 && c <= 0xF4) {
                pending = c & 0x07, needed = 3, least = 0x10000;
            } else {
                scan.Valid = false;
            }
        }
    }
    // An invalid text is read no further: it then holds a non-ASCII byte, which is all a scan
    // still had to learn.
    bool Decided() const { return !scan.Valid; }
    void Finish(bool readable) {
        // A text that ends inside a sequence is invalid.
        if (needed > 0) scan.Valid = false;
        scan.Readable = readable;
    }

private:
    TUtf8Scan& scan;
    TScriptCounter counter;
    char32_t pending = 0;
    char32_t least = 0;
    int needed = 0;
};

}  // namespace

// head must be the stream's first bytes, already read by the caller; they are checked from memory
// and reading goes on behind them.
TUtf8Scan ScanUtf8Stream(TSynchroStream& stream, std::string_view head) {
    TUtf8Scan scan;
    TUtf8Checker checker(scan);
    const std::int32_t size = stream.GetSize();
    // A negative size counts as 0, and a head longer than the stream is cut to its size.
    std::int32_t position = static_cast<std::int32_t>(std::min<std::size_t>(head.size(), std::max(size, 0)));
    if (position > 0) checker.Feed(head.data(), static_cast<std::size_t>(position));
    // On the stack: a corpus of many small texts would otherwise have a fresh block of memory
    // cleared (and faulted in) for every one of them.
    char buffer[1 << 16];
    bool failed = false;
    while (position < size && !checker.Decided()) {
        const std::int32_t ask = std::min<std::int32_t>(static_cast<std::int32_t>(sizeof buffer), size - position);
        // ReadAt advances position itself, so got must not be added again.
        const std::int32_t got = stream.ReadAt(buffer, ask, position);
        if (got <= 0) {
            // The data ended before the announced size or could not be read, so the scan is marked
            // unreadable.
            failed = true;
            break;
        }
        checker.Feed(buffer, static_cast<std::size_t>(got));
    }
    checker.Finish(!failed);
    return scan;
}

bool ReadsAsUtf8(TTextEncoding chosen, const TUtf8Scan& scan) {
    if (!scan.Readable || !scan.Valid) return false;
    if (chosen == TTextEncoding::Utf8) return true;
    // Under Auto a purely ASCII text gives false, as nothing in it points to UTF-8.
    return chosen == TTextEncoding::Auto && scan.NonAscii;
}

std::string CodePageForScript(const TUtf8Scan& scan, const std::string& current) {
    const auto& pages = ScriptCodePages();
    std::int64_t best = -1;
    // Stays -1 when current is not among the script pages; any non-ASCII character then makes the
    // best page replace it.
    std::int64_t currentHits = -1;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (current == pages[i]) currentHits = scan.CodePageHits[i];
        if (scan.CodePageHits[i] > best) best = scan.CodePageHits[i], bestIndex = i;
    }
    // A tie keeps current: with 40 hits each for windows-1252 and windows-1250, a current
    // windows-1250 stays, although bestIndex points to windows-1252.
    if (scan.NonAsciiChars == 0 || currentHits >= best) return current;
    return pages[bestIndex];
}
