// The encodings a corpus text may be read in, and the UTF-8 side of them: a decoder that turns
// UTF-8 into the single-byte code page the program works in (counting what the code page cannot
// hold), the detection that decides whether a file is UTF-8, and the choice of a code page by the
// script of a text. Plain functions and value objects: safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TCodePage;
class TSynchroStream;

// How a corpus text is read: detected when it is loaded, as UTF-8, or in the language's code page.
enum class TTextEncoding {
    Auto,
    Utf8,
    CodePage
};

// "auto", "utf-8" (also "utf8"), "cp"; false for anything else.
bool ParseTextEncoding(const std::string& text, TTextEncoding& encoding);
// "auto", "utf-8", "cp".
const char* TextEncodingName(TTextEncoding encoding);

// What a text is read in once it is loaded, and what that cost.
struct TEntryEncoding {
    TTextEncoding Chosen = TTextEncoding::Auto;  // what the user asked for
    bool Utf8 = false;                           // the text is read through the UTF-8 decoder
    bool InvalidUtf8 = false;                    // UTF-8 was asked for or looked likely, but the bytes are not
    std::int64_t Replaced = 0;                   // characters the code page could not hold
    std::string CodePage;                        // the code page the text is presented in
};

// Decodes UTF-8 handed over in pieces of any size: a character split between two pieces is
// completed by the next one. A character the code page cannot hold becomes Substitute and is
// counted; an ill-formed sequence becomes Substitute too and is counted as invalid.
class TUtf8Decoder {
public:
    static constexpr char Substitute = '?';

    explicit TUtf8Decoder(const TCodePage& codePage);

    // Appends the code-page form of piece to out. A byte-order mark at the very start is dropped.
    void Decode(std::string_view piece, std::string& out);
    // Ends the text: an unfinished character counts as invalid.
    void Finish(std::string& out);

    std::int64_t Replaced() const { return replaced; }
    std::int64_t Invalid() const { return invalid; }

private:
    void Emit(char32_t codePoint, std::string& out);
    void Fail(std::string& out);

    const TCodePage& codePage;
    char32_t pending = 0;
    int needed = 0;      // continuation bytes still expected
    char32_t least = 0;  // the smallest code point the current sequence may encode
    bool atStart = true;
    std::int64_t replaced = 0;
    std::int64_t invalid = 0;
};

// What a look at a file's bytes found.
struct TUtf8Scan {
    bool Readable = false;  // the file could be read
    bool Valid = true;      // well-formed UTF-8 throughout
    bool NonAscii = false;  // holds a byte of 128 or more
    // Non-ASCII letters by script, for the choice of a code page.
    std::array<std::int64_t, 6> CodePageHits{};  // per entry of ScriptCodePages(): characters it holds
    std::int64_t NonAsciiChars = 0;
};

// The code pages a script choice picks among, in order of preference on a tie.
const std::array<const char*, 6>& ScriptCodePages();

// Scans the bytes of stream from offset 0 up to its size, the bytes its readers read; a read that
// fails before the size gives Readable false. An invalid text is read only up to its first fault.
// head, when given, is the stream's first bytes, read already: the scan reads on after them.
TUtf8Scan ScanUtf8Stream(TSynchroStream& stream, std::string_view head = {});

// The encoding a scan decides on: UTF-8 when it was asked for and the bytes are well-formed, or when
// detection is asked for and the bytes are well-formed UTF-8 holding a non-ASCII byte.
bool ReadsAsUtf8(TTextEncoding chosen, const TUtf8Scan& scan);

// The code page of ScriptCodePages() that holds the most of the scanned text's non-ASCII
// characters; current when it holds as many as the best (or the text has none).
std::string CodePageForScript(const TUtf8Scan& scan, const std::string& current);
