// TBufStream: the buffered corpus reader, the one way corpus text is read.
//
// It reads a TSynchroStream through an 8192-byte window (always followed by a NUL byte), byte by
// byte forwards and backwards, within a byte range the caller sets; it scans the window for
// literal texts and for runs of bytes from given sets; and it tells for every byte its TCharClass: word, delimiter, space, line break,
// markup tag or part-of-speech tag. Positions are 32-bit byte offsets from the start of the stream.
//
// Reading at or past the range end, at an invalid position or past the end of the data gives the
// byte 0 (a NUL byte in the text reads the same); classified reads then report ccDelimiter.
// Invariant while the position is valid: Position() = BufPos + Cur, the window holds the stream's
// bytes from BufPos on, and no byte at or beyond RangeEnd is ever readable.
//
// A stream that is still growing (a download) is read as far as its data has arrived; once more
// arrives, the next read that reaches the end of the window fetches it.
//
// Threading: a reader is used by one thread at a time. It touches its stream only through ReadAt
// and GetSize, so several readers, on several threads, may share one stream while it grows.
// ReadChar and ReadClassified are inline and cost a compare and a load per byte; the stream is
// touched only when the window moves (at most once per 8192 bytes going forward). The window is
// allocated and filled by the first read, not by the constructor: a corpus keeps a reader for
// each of its texts, and one that is never read costs neither a read nor the window's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corpus/SynchroStream.h"
#include "tagset/WordTagForm.h"
#include "text/CharSet.h"

class ConcordConfig;
class TBufStream;

// The class of one byte. A classified backward read without classes reports the value 0.
enum TCharClass : std::uint8_t {
    ccDelimiter = 1,  // a delimiter that is neither space nor line break; also "no byte" (end)
    ccSpace = 2,      // a space, or an LF directly after a CR
    ccLineBreak = 3,  // a CR, or an LF not directly after a CR
    ccWord = 4,       // any byte that is not a delimiter and not inside a tag
    ccTag = 5,        // a byte of a markup tag, from its start character to its stop byte inclusive
    ccWordTag = 6,    // a byte of a part-of-speech tag
};

// Called by FindText and FindMarkers once before each window is scanned, with the offset where
// that window's scan starts (-1 when the caller asked to hide it). Setting stop ends the scan
// with the result "not found".
using ScanCallback = void (*)(void* context, TBufStream& reader, std::int32_t offset, bool& stop);

// What FindBytes looks for: a run of Positions consecutive bytes, each in its own set. A set of
// at most VectorBytes bytes also lists them in Bytes, which lets the search test 16 bytes at a
// time; Vectorised tells that every set does.
struct TByteScan {
    static constexpr int MaxPositions = 3;
    static constexpr int VectorBytes = 4;
    int Positions = 0;
    std::uint8_t Allowed[MaxPositions][256] = {};  // 1 where the byte may stand at the position
    unsigned char Bytes[MaxPositions][VectorBytes] = {};
    int ByteCounts[MaxPositions] = {};
    bool Vectorised = false;
    int VectorWidth = 0;  // the most bytes of one set, when Vectorised
    // Bytes[k][j] repeated 16 times, for the vector compares.
    alignas(16) unsigned char Splat[MaxPositions][VectorBytes][16] = {};

    // Appends a position holding the bytes of set (ignored once MaxPositions are there).
    void AddPosition(const TCharSet& set);
};

// A start string of part-of-speech tags that stand outside their words, with its length.
struct TWordTagStart {
    std::string Text;
    std::int32_t Length = 0;
};

// The offsets FindMarkers gives; -1 where a text was not found.
struct TMarkerOffsets {
    std::int32_t Start = -1;
    std::int32_t Stop = -1;
    std::int32_t Next = -1;
};

// Every class a byte can have, as the bits (1 << class) of a class mask.
constexpr std::uint8_t EveryClassMask = (1u << ccDelimiter) | (1u << ccSpace) | (1u << ccLineBreak) |
                                        (1u << ccWord) | (1u << ccTag) | (1u << ccWordTag);

// A line that CopyStretch appends bytes to, stretch after stretch. Line breaks are folded so that
// any run of CR, LF and CR LF leaves one break, written as Break: an LF is dropped at the line's
// start or after a break and is otherwise a break, a CR is dropped after a break. NUL bytes are
// left out. MarkAt holds two offsets of the text; Marks becomes the place in the line text of the
// first kept byte at or after each of them (-1 until there is one), whether or not that byte
// itself stays in the line.
struct TStretchLine {
    std::string* Text = nullptr;
    std::size_t Start = 0;  // where the line begins in *Text (what stands before it is left alone)
    char Break = '\r';
    bool AfterBreak = false;  // the line's last byte is a break
    std::int64_t MarkAt[2] = {0, 0};
    std::int64_t Marks[2] = {-1, -1};
};

// The classes of the range ClassifyRange set up, one per byte. They are worked out as reads reach
// them, so that a line needing the classes of a few bytes near the hit does not pay for the whole
// range; size() is the range's length all the same. Forward from the range start the tag state is
// carried along. Bytes before the first class asked for, when none of them can open a tag, are
// outside every tag and need no state: their classes are left to be filled in if they are ever
// read. The storage is allocated once and reused by every later range.
class TRangeClasses {
public:
    std::size_t size() const { return static_cast<std::size_t>(Length); }
    bool empty() const { return Length == 0; }

private:
    friend class TBufStream;
    std::int32_t Length = 0;      // bytes of the classified range
    std::int32_t StoredFrom = 0;  // classes of [StoredFrom, Done) are stored; [0, StoredFrom) are
    std::int32_t Done = 0;        // outside tags, not yet filled in; [Done, Length) are to come
    std::int64_t Origin = 0;      // window index of the range's first byte (negative once the
                                  // window starts after it)
    bool InTag = false;           // the tag state after byte Done - 1
    bool InWordTag = false;
    std::unique_ptr<TCharClass[]> Store;
};

class TBufStream {
public:
    static constexpr std::int32_t BufferSize = 8192;  // bytes the window holds at most
    static constexpr std::int32_t KeepBehind = 256;   // bytes kept before the position on a re-base
    static constexpr std::int32_t MaxWordLength = 255;

    // Range 0 to stream.GetSize(), position 0 (the window is empty until the first read), no tag
    // settings. delimiters is the word-delimiter set of the search options.
    TBufStream(TSynchroStream& stream, const TCharSet& delimiters);
    TBufStream(const TBufStream&) = delete;
    TBufStream& operator=(const TBufStream&) = delete;

    // Copies the tag settings (TagStart, TagStop, WordTag, wTagStarts, wTagStop, wTagDelimiter)
    // into the reader. A stop character "#" stands for space, CR and LF. Settings equal to those
    // applied last cost only their comparison (every line built from a corpus entry applies them).
    void ApplyTagSettings(const ConcordConfig& config);
    // Replaces the word-delimiter set (the classification follows it from the next byte on).
    void SetDelimiters(const TCharSet& delimiters);
    const TCharSet& WordDelimiters() const { return Delimiters; }

    // Sets the range [start, end) and goes to start; clears the classes and the tag state.
    void SetRange(std::int32_t start, std::int32_t end);
    // The offset of the next byte, or -1 while the position is invalid.
    std::int32_t Position() const { return BufPos < 0 ? -1 : BufPos + CurIndex(); }
    // Goes to offset; a negative offset makes the position invalid until the next SetPosition.
    void SetPosition(std::int32_t offset);
    // How many bytes a far jump reads at least (0: the whole window, the default). A far jump is a
    // SetPosition or SetRange before the window or more than a window past it. A reader that hops
    // about the text, as the lines of a sorted concordance do, then reads about what one place
    // needs instead of a whole window each time; whatever is read later is fetched as it is asked
    // for, so every byte read is the same either way.
    std::int32_t FarJumpRead = 0;
    std::int32_t StreamSize() { return Stream.GetSize(); }

    // The byte at the position, which then advances; 0 at the end (see above).
    unsigned char ReadChar();
    // ReadChar that tells the end from a NUL byte of the text: false, with c = 0, when no byte is
    // left to read (the position then stays where it is).
    bool ReadByte(unsigned char& c);
    // The same for ReadClassified; at the end false, with 0 and ccDelimiter.
    bool ReadClassifiedByte(unsigned char& c, TCharClass& charClass);
    // 0 at RangeStart; otherwise steps back one byte and returns it (the position stays before it).
    unsigned char ReadCharBack();
    // ReadChar and the byte's class; at the end 0 with ccDelimiter. Without classes the tag state
    // carries from call to call.
    unsigned char ReadClassified(TCharClass& charClass);
    // Needs the classes of ClassifyRange: without them 0 with class 0. Otherwise ReadCharBack and
    // the byte's stored class; at the range start 0 with ccDelimiter.
    unsigned char ReadClassifiedBack(TCharClass& charClass);
    // Classifies the bytes of [start, end) (at most 8192 of them: a longer range is cut), leaving
    // that range set and the position at its start. Raises "Internal error:\rValidateBuffer
    // failed" when the bytes are not all available. Reads then see each byte's class as a
    // classification of the whole range from its start would give it; with tags outside words
    // the whole range is classified at once, so that WordTagStartLength tells the start string
    // matched last in it.
    void ClassifyRange(std::int32_t start, std::int32_t end);

    void ResetTagState() {
        InTag = InWordTag = false;
        UpdatePlainLimit();
    }
    void SetTagState(TCharClass charClass) {
        InTag = charClass == ccTag;
        InWordTag = charClass == ccWordTag;
        UpdatePlainLimit();
    }

    // Appends to line the bytes from the position up to offset to (or the end of what can be
    // read) whose class is in keep (bits 1 << class), as TStretchLine describes; the position
    // ends after the last byte read. The bytes are copied a run at a time, and their classes are
    // only worked out when keep leaves a class out: what the reads byte by byte of ReadByte or
    // ReadClassifiedByte would give, and no more.
    void CopyStretch(std::int32_t to, std::uint8_t keep, TStretchLine& line);

    // The next run of ccWord bytes (first 255 kept); the byte after it has been read too. Empty at
    // the end.
    std::string NextWord();
    // The run of ccWord bytes before the position, in reading order (its first 255 bytes); the
    // byte before it has been read too. Empty at the range start or without classes.
    std::string PreviousWord();

    // True when the byte right after the match of length bytes at offset match, or the match's
    // own last byte, is a space, CR or LF; a byte after the readable data counts as NUL. The
    // position is kept.
    bool EndsAtBreak(std::int32_t match, std::int32_t length);

    // Scans forward from the position for text (raw bytes); with mustEndAtBreak only occurrences
    // that pass EndsAtBreak count. On success the position is at the match and its offset is
    // returned; otherwise -1.
    std::int32_t FindText(const std::string& text, bool mustEndAtBreak, ScanCallback callback,
                          void* context, bool hideOffset);
    // Scans forward from the position for the first offset where the bytes of scan follow one
    // another (all within the range). On success the position is at that offset, which is
    // returned; otherwise -1, the position unspecified. callback is called each time the scan
    // moves on to a new window (not for the part of the window it starts in), with the offset
    // of that window: a caller that scans again from each place found sees it once per window.
    std::int32_t FindBytes(const TByteScan& scan, ScanCallback callback, void* context);
    // The byte at offset (within the range, at or before the position) without moving the
    // position; 0 outside the range. Cheap while the offset is in the window.
    unsigned char ByteAt(std::int32_t offset) {
        if (offset >= RangeStart && offset < RangeEnd && BufPos >= 0 && offset >= BufPos && offset < BufPos + LimitIndex())
            return Buffer[offset - BufPos];
        return ByteAtSlow(offset);
    }

    // Scans forward from the position for three texts at once: a start text, the first stop text
    // after it, and a next text that bounds the search. Gives (start, stop, next) when the pair
    // lies before the first next text (next only when seen in the window where stop was found),
    // (-1, -1, next) when the next text comes first, else (-1, -1, -1). The position afterwards is
    // unspecified.
    TMarkerOffsets FindMarkers(const std::string& startText, bool startAtBreak,
                               const std::string& stopText, bool stopAtBreak,
                               const std::string& nextText, bool nextAtBreak,
                               ScanCallback callback, void* context, bool hideOffset);

    // The length of the first start string (in configured order) whose bytes follow at the
    // position, or 0; a match is also stored in WordTagStartLength. The position is kept.
    std::int32_t MatchWordTagStart();

    // Read these; change them only through the operations above (the fast path of ReadClassified
    // relies on the tag state and the classes changing only there).
    TSynchroStream& Stream;
    std::int32_t RangeStart = 0;
    std::int32_t RangeEnd = 0;

    unsigned char TagStartChar = 0;
    unsigned char TagStopChar = 0;
    TCharSet TagStopSet;
    TWordTagForm WordTagMode = wtNone;  // embedded: joined by WordTagDelimiter; outside: opened by start strings
    std::vector<TWordTagStart> WordTagStarts;
    unsigned char WordTagStopChar = 0;
    TCharSet WordTagStopSet;
    unsigned char WordTagDelimiter = 0;
    TCharSet WordTagFirstChars;
    std::int32_t WordTagStartLength = 0;  // length of the start string matched last

    bool InTag = false;
    bool InWordTag = false;
    TCharSet Delimiters;
    TRangeClasses Classes;                    // classes of the range's bytes after ClassifyRange
    char WordBuffer[MaxWordLength + 1] = {};  // last result of NextWord/PreviousWord, NUL-ended

private:
    // The window's BufferSize + 1 bytes, allocated by the first fill; until then Buffer is the
    // one NUL byte of EmptyWindow, which holds no bytes of the stream.
    unsigned char EmptyWindow[1] = {0};
    unsigned char* Buffer = EmptyWindow;
    std::unique_ptr<unsigned char[]> window;
    bool AtEnd = false;      // the last fill got fewer bytes than it asked for
    std::int32_t Count = 0;  // bytes held in Buffer
    // The next byte and the end of the window's readable bytes (at most Count, less where the
    // range ends inside the window); both null while the position is invalid. Kept as pointers
    // into Buffer so that the per-byte path is one compare, one load and one increment.
    unsigned char* Cur = nullptr;
    unsigned char* Limit = nullptr;
    // Limit while no tag is open and there are no classes, else null: the fast path of
    // ReadClassified then needs a single compare.
    unsigned char* PlainLimit = nullptr;
    std::int32_t BufPos = -1;  // stream offset of Buffer[0]; -1 while the position is invalid
    bool TagSettingsApplied = false;
    std::vector<std::string> AppliedStarts;  // wTagStarts as ApplyTagSettings got them last

    // The class of each byte outside any tag when it needs no further look, or 0 when it does
    // (LF, the tag start, the tag delimiter, the first bytes of start strings).
    TCharClass PlainClass[256];

    std::int32_t CurIndex() const { return static_cast<std::int32_t>(Cur - Buffer); }
    std::int32_t LimitIndex() const { return static_cast<std::int32_t>(Limit - Buffer); }
    void UpdatePlainLimit() {
        PlainLimit = !InTag && !InWordTag && Classes.empty() ? Limit : nullptr;
        UpdateStoredWindow();
    }
    // The readable bytes of the window whose classes are stored, both null when there are none:
    // the fast path of classified reads within a classified range.
    unsigned char* StoredBegin = nullptr;
    unsigned char* StoredEnd = nullptr;
    void UpdateStoredWindow();
    TCharClass StoredClassAtCur() const { return Classes.Store[(Cur - Buffer) - Classes.Origin]; }
    void RebuildPlainClasses();
    void UpdateLimit();
    void Fill(std::int32_t most = BufferSize);
    void RebaseAt(std::int32_t offset, std::int32_t most = BufferSize);
    // Position offset over an empty window, which the next read forward fills.
    void EmptyWindowAt(std::int32_t offset);
    // Whether offset lies within the stream's data, its size known.
    bool WithinData(std::int32_t offset);
    bool Ensure(std::int32_t n);
    unsigned char ByteAtSlow(std::int32_t offset);
    unsigned char ReadCharSlow();
    bool ReadByteSlow(unsigned char& c);
    unsigned char ReadClassifiedSlow(TCharClass& charClass);
    unsigned char ReadClassifiedBackSlow(TCharClass& charClass);
    TCharClass ClassifyNext(unsigned char c, unsigned char prev, bool& inTag, bool& inWordTag) const;
    TCharClass BreakClass(unsigned char prev, unsigned char c) const;
    TCharClass StoredClass(std::int32_t offset);
    const TCharClass* StoredClassesOf(std::int32_t from, std::int32_t count);
    std::int32_t ClassifyBytes(std::int32_t from, std::int32_t to, bool& inTag, bool& inWordTag);
    void ClassifyForward(std::int32_t index);
    void FillGap(std::int32_t index);
    void CompleteClasses();
    bool HasStoredClass(std::int64_t index) const { return index >= Classes.StoredFrom && index < Classes.Done; }
    bool EndsAtBreakAt(std::int32_t index, std::int32_t length) const;
    std::int32_t FindInWindow(const std::string& text, bool mustEndAtBreak, std::int32_t from) const;
    std::int32_t FindBytesInWindow(const TByteScan& scan, std::int32_t from) const;
    bool NextScanWindow(std::int32_t scanStart, std::int32_t overlap, std::int32_t minBytes);
};

inline unsigned char TBufStream::ReadChar() {
    if (Cur < Limit) return *Cur++;
    return ReadCharSlow();
}

inline bool TBufStream::ReadByte(unsigned char& c) {
    if (Cur < Limit) {
        c = *Cur++;
        return true;
    }
    return ReadByteSlow(c);
}

inline bool TBufStream::ReadClassifiedByte(unsigned char& c, TCharClass& charClass) {
    if (Cur < PlainLimit) {
        TCharClass plain = PlainClass[*Cur];
        if (plain != 0) {
            charClass = plain;
            c = *Cur++;
            return true;
        }
    } else if (Cur < StoredEnd && Cur >= StoredBegin) {
        charClass = StoredClassAtCur();
        c = *Cur++;
        return true;
    }
    // Only the position tells a NUL byte (read and passed) from the end.
    std::int32_t before = Position();
    c = ReadClassifiedSlow(charClass);
    return c != 0 || (before >= 0 && Position() != before);
}

inline unsigned char TBufStream::ReadClassifiedBack(TCharClass& charClass) {
    if (Cur > StoredBegin && Cur <= StoredEnd) {
        --Cur;
        charClass = StoredClassAtCur();
        return *Cur;
    }
    return ReadClassifiedBackSlow(charClass);
}

inline unsigned char TBufStream::ReadClassified(TCharClass& charClass) {
    if (Cur < PlainLimit) {
        TCharClass plain = PlainClass[*Cur];
        if (plain != 0) {
            charClass = plain;
            return *Cur++;
        }
    } else if (Cur < StoredEnd && Cur >= StoredBegin) {
        charClass = StoredClassAtCur();
        return *Cur++;
    }
    return ReadClassifiedSlow(charClass);
}
