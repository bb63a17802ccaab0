#include "search/RegexSearch.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "corpus/BufStream.h"
#include "search/RegExp.h"
#include "text/VectorByteSet.h"

namespace {

bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }

unsigned char ReadAt(TBufStream& reader, std::int32_t offset) {
    reader.SetPosition(offset);
    return reader.ReadChar();
}

// What the fill does with a byte, in one table entry per code: the character stored for it (the
// byte as the expression's translation maps it), whether it ends a word, and whether it is stored
// at all or ends the fill, begins a run of line breaks or is left out.
enum : std::uint16_t {
    feStoredMask = 0xFF,
    feDelimiter = 0x100,
    feEnd = 0x200,
    feLineBreak = 0x400,
    feSkip = 0x800,
    feNotStored = feEnd | feLineBreak | feSkip,
};

void BuildFillTable(const TRegexScan& scan, std::uint16_t (&table)[256]) {
    const unsigned char* translation = scan.RegExp->Translation();
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::size_t>(c);
        std::uint16_t entry = translation != nullptr ? translation[c] : static_cast<std::uint16_t>(c);
        if (scan.DelimiterSet[code])
            entry |= feDelimiter;
        if (c == 0)
            entry |= feEnd;
        else if (IsLineBreak(static_cast<unsigned char>(c)))
            entry |= feLineBreak;
        else if (scan.SkipSet[code])
            entry |= feSkip;
        table[c] = entry;
    }
}

// How the fill takes 16 plain characters at once where the processor can: the codes that are
// more than stored and those that end a word as vector sets, and a translation a vector can do
// (codes below 128 kept, or A to Z made lower case and the rest kept; codes from 128 on kept, or
// else a chunk holding one goes through the table).
struct TVectorFill {
    bool Usable = false;
    bool LowerAscii = false;
    bool HighAsIs = false;
    TVectorByteSet NotStored;
    TVectorByteSet Delimiters;
};

TVectorFill BuildVectorFill(const std::uint16_t (&table)[256]) {
    TVectorFill vector;
    TCharSet notStored;
    TCharSet delimiters;
    bool lowAsIs = true;
    bool lowLowered = true;
    bool highAsIs = true;
    for (int c = 0; c < 256; ++c) {
        const std::uint16_t entry = table[c];
        const auto code = static_cast<std::size_t>(c);
        if (entry & feDelimiter)
            delimiters.set(code);
        if (entry & feNotStored) {
            notStored.set(code);
            continue;
        }
        const int stored = entry & feStoredMask;
        if (c >= 128) {
            highAsIs = highAsIs && stored == c;
            continue;
        }
        lowAsIs = lowAsIs && stored == c;
        lowLowered = lowLowered && stored == (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    vector.Usable = VectorByteSetsAvailable() && (lowAsIs || lowLowered);
    vector.LowerAscii = !lowAsIs;
    vector.HighAsIs = highAsIs;
    vector.NotStored = MakeVectorByteSet(notStored);
    vector.Delimiters = MakeVectorByteSet(delimiters);
    return vector;
}

// What a scan leaves behind for the next one on the same reader: the window's characters stay
// valid for every later scan that starts inside them, since they depend only on the text (which
// only ever grows at its end), the range end, the skipping characters and the expression. Kept in
// the window's storage after the zero that ends the window.
struct TWindowState {
    bool Valid = false;
    const TBufStream* Reader = nullptr;
    const TSynchroStream* Stream = nullptr;
    const TRegExp* RegExp = nullptr;
    TCharSet SkipSet;
    std::int32_t RangeStart = 0;
    std::int32_t RangeEnd = 0;
    std::int32_t Base = 0;      // text offset of index i is Base + i + offsets[i] - Bias
    std::int32_t Bias = 0;      // what every stored offset exceeds the scan's own count by
    int Count = 0;              // characters held
    std::int32_t LeftOut = 0;   // bytes left out before the next character
    std::int32_t Resume = 0;    // where the fill goes on reading
    std::int32_t BlockPos = 0;  // the text offset and length of the bytes last read, kept
    int BlockLength = 0;        // after the fill table
    std::int32_t LeftAt = 0;    // where the scan left the reader
    int Front = 0;              // where the window's first character is stored
    int LastIndex = -1;         // the index of the match's last character: the next scan's usual start
    bool LastWasDelimiter = false;
};

// What the fill table last built was built from, kept after the window state, since a search
// that finds many hits would otherwise build the same table again for each of them. The table
// itself is kept after the offsets, where the fill reads it in place (a scan per hit would
// otherwise copy it each time).
struct TFillTableCache {
    bool Valid = false;
    const TRegExp* RegExp = nullptr;
    TCharSet SkipSet;
    TCharSet DelimiterSet;
    TVectorFill Vector;
};

// The window's characters and offsets are stored from a front index on that moves forward as
// scans take over the window from the character they start at, so that a scan that goes on from
// a hit moves nothing; only when the window would run past the storage's end is it moved back to
// the start. Each scan that moves it has advanced at least RegexStorageSize - RegexWindowSize
// characters since the last move, so the moving costs a constant per character of the text.
constexpr int RegexStorageSize = 4 * RegexWindowSize;
constexpr std::size_t StateAt = RegexStorageSize + 1;
constexpr std::size_t TableCacheAt = StateAt + sizeof(TWindowState);
constexpr int BlockSize = 16384;  // bytes read from the stream at a time
constexpr std::size_t BlockAt = TableCacheAt + sizeof(TFillTableCache);
constexpr std::size_t WindowStorageSize = BlockAt + BlockSize + 1;
constexpr std::size_t FillTableAt = RegexStorageSize + 1;  // in the offsets' storage
constexpr std::size_t OffsetStorageSize = FillTableAt + 256;

TWindowState LoadState(const std::vector<char>& window) {
    TWindowState state;
    std::memcpy(&state, window.data() + StateAt, sizeof state);
    return state;
}

void StoreState(std::vector<char>& window, const TWindowState& state) {
    std::memcpy(window.data() + StateAt, &state, sizeof state);
}

// The fill table for the scan (256 entries in the offsets' storage), built anew unless the one
// there was built from the same inputs.
const std::int32_t* GetFillTable(const TRegexScan& scan, TVectorFill& vector) {
    std::int32_t* const stored = scan.Offsets->data() + FillTableAt;
    TFillTableCache cache;
    std::memcpy(&cache, scan.Window->data() + TableCacheAt, sizeof cache);
    if (!cache.Valid || cache.RegExp != scan.RegExp || cache.SkipSet != scan.SkipSet ||
        cache.DelimiterSet != scan.DelimiterSet) {
        std::uint16_t table[256];
        BuildFillTable(scan, table);
        std::copy(table, table + 256, stored);
        cache.Vector = BuildVectorFill(table);
        cache.Valid = true;
        cache.RegExp = scan.RegExp;
        cache.SkipSet = scan.SkipSet;
        cache.DelimiterSet = scan.DelimiterSet;
        std::memcpy(scan.Window->data() + TableCacheAt, &cache, sizeof cache);
    }
    vector = cache.Vector;
    return stored;
}

// The bytes of the reader's range from a position on, read from the reader's stream a block at a
// time as the reader itself reads it, each block followed by a zero: the fill's loop then takes a
// byte with nothing but local state and meets the block's end as it meets the text's zero bytes.
// The reader's own position is not touched. The block lives in storage that outlasts the scan, so
// that the next scan can go on in it.
class TRangeBytes {
public:
    TRangeBytes(TBufStream& reader, unsigned char* storage) : reader(reader), block(storage), next(storage), end(storage) {}

    // The next byte is the one at position.
    void Seek(std::int32_t position) {
        blockPos = position;
        next = end = block;
        *end = 0;
    }

    // The next byte is the one at position, taken from the block a former scan left in the
    // storage when it holds that position (it read the bytes from blockStart on, length of them).
    void Resume(std::int32_t position, std::int32_t blockStart, int length) {
        if (length < 0 || length > BlockSize || position < blockStart || position - blockStart > length) {
            Seek(position);
            return;
        }
        blockPos = blockStart;
        end = block + length;
        *end = 0;
        next = block + (position - blockStart);
    }

    // The offset of the byte at p, a pointer into the current block.
    std::int32_t OffsetOf(const unsigned char* p) const { return blockPos + static_cast<std::int32_t>(p - block); }
    void SetNext(const unsigned char* p) { next = p; }

    const unsigned char* Next() const { return next; }
    const unsigned char* End() const { return end; }
    std::int32_t BlockPos() const { return blockPos; }
    int BlockLength() const { return static_cast<int>(end - block); }

    // Replaces the block by the bytes from the current block's end on, as many as the range and
    // the data have up to a block; Next() is then the first of them. False when there are none:
    // the range or the data that has arrived ends there.
    bool Refill() {
        blockPos = OffsetOf(end);
        const std::int64_t left = std::int64_t(reader.RangeEnd) - blockPos;
        const int ask = static_cast<int>(std::clamp<std::int64_t>(left, 0, BlockSize));
        int got = 0;
        if (blockPos >= 0 && ask > 0) {
            std::int32_t position = blockPos;
            got = std::clamp(reader.Stream.ReadAt(block, ask, position), 0, ask);
        }
        next = block;
        end = block + got;
        *end = 0;
        return got > 0;
    }

private:
    TBufStream& reader;
    unsigned char* const block;  // BlockSize bytes and the zero after them
    const unsigned char* next;
    unsigned char* end;
    std::int32_t blockPos = 0;  // offset of block[0]
};

// The fill takes characters this many at a time where it can.
constexpr int FillChunk = 16;

// The bits set in a chunk's mask (without a call: the target need not have a count instruction).
inline unsigned BitCount(unsigned bits) {
    bits = bits - ((bits >> 1) & 0x5555u);
    bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0F0Fu;
    return (bits + (bits >> 8)) & 0x1Fu;
}

// Bit 0 of each of the word's eight bytes, as bits 0 to 7.
inline unsigned GatherLowBits(std::uint64_t bytes) {
    return static_cast<unsigned>(((bytes & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
}

// The window being scanned: n characters held, k text bytes left out since the scan began.
class TWindowFill {
public:
    TWindowFill(const TRegexScan& scan, TBufStream& reader)
        : scan(scan),
          bytes(reader, reinterpret_cast<unsigned char*>(scan.Window->data() + BlockAt)),
          textStore(scan.Window->data()),
          offsetStore(scan.Offsets->data()),
          text(textStore),
          offsets(offsetStore) {
        fillTable = GetFillTable(scan, vectorFill);
        useVector = vectorFill.Usable && scan.VectorFill;
        cancelled = scan.Owner != nullptr && scan.Owner->Cancelled();
    }

    bool Cancelled() const { return cancelled; }

    // Reads characters into the window from index Count on, until it is full, the range or the
    // text ends (a zero byte), or the search is cancelled. The window stays zero-terminated;
    // StopAt() tells where the bytes not used yet begin.
    void Fill() {
#if KWIXEL_VECTOR_BYTE_SETS
        if (useVector) {
            FillVectorised();
            return;
        }
#endif
        FillWith<false>();
    }

#if KWIXEL_VECTOR_BYTE_SETS
    KWIXEL_TARGET_BYTE_SETS void FillVectorised() { FillWith<true>(); }
#endif

    // The fill, with its plain chunks taken by the vector instructions or through the table.
    template <bool Vector>
    [[gnu::always_inline]] inline void FillWith() {
        // Everything the loop touches is local, so that the stores into the window need not make
        // the compiler fetch it again for every byte.
        char* const out = text;
        std::int32_t* const outOffsets = offsets;
        const std::int32_t* const table = fillTable;
        int n = Count;
        std::int32_t k = LeftOut;
        unsigned wordEnds = 0;
        unsigned lastDelimiter = lastWasDelimiter ? 1 : 0;
        const int size = cancelled ? n : RegexWindowSize;
        const unsigned char* p = bytes.Next();
        while (n < size) {
            if (size - n >= FillChunk && bytes.End() - p >= FillChunk) {
                int taken = -1;
#if KWIXEL_VECTOR_BYTE_SETS
                if constexpr (Vector)
                    taken = FillVectorChunk(p, out + n, outOffsets + n, k, wordEnds, lastDelimiter);
#endif
                if (taken < 0)
                    taken = FillPlainChunk(p, out + n, outOffsets + n, k, wordEnds, lastDelimiter);
                p += taken;
                n += taken;
                if (taken == FillChunk)
                    continue;
                // The character at p is one to take on its own.
            }
            auto entry = static_cast<std::uint16_t>(table[*p]);
            if (entry & feNotStored) {
                if (entry & feEnd) {
                    // The block's end, or a zero byte of the text (which ends the fill unread).
                    if (p == bytes.End()) {
                        const bool more = bytes.Refill();
                        p = bytes.Next();
                        if (more)
                            continue;
                    }
                    break;
                }
                ++p;
                if (entry & feSkip) {
                    ++k;
                    continue;
                }
                // A run of line breaks stands as one space; its recorded offset leads to the run's
                // last byte.
                for (;;) {
                    if (p == bytes.End()) {
                        const bool more = bytes.Refill();
                        p = bytes.Next();
                        if (!more)
                            break;
                    }
                    if (!IsLineBreak(*p))
                        break;
                    ++p;
                    ++k;
                }
                entry = static_cast<std::uint16_t>(table[static_cast<unsigned char>(' ')]);
            } else {
                ++p;
            }
            out[n] = static_cast<char>(entry & feStoredMask);
            outOffsets[n] = k;
            ++n;
            const unsigned isDelimiter = (entry & feDelimiter) != 0 ? 1 : 0;
            wordEnds += isDelimiter > lastDelimiter ? 1 : 0;  // a word has just ended
            lastDelimiter = isDelimiter;
        }
        stopAt = bytes.OffsetOf(p);
        bytes.SetNext(p);
        Count = n;
        LeftOut = k;
        lastWasDelimiter = lastDelimiter != 0;
        text[Count] = 0;
        Tick(static_cast<int>(wordEnds));
    }

    // Stores the characters from p on, up to FillChunk of them, that are only stored (nothing
    // left out, no line break, no end): all of them with left-out count k. Counts the words they
    // end and returns how many they are. Characters after them may have been written past the
    // window's count.
    int FillPlainChunk(const unsigned char* p, char* out, std::int32_t* outOffsets, std::int32_t k, unsigned& wordEnds,
                       unsigned& lastDelimiter) const {
        // The entries' flags, one byte per character in two words; their bits are then gathered
        // eight at a time.
        std::uint64_t flags[2] = {0, 0};
#pragma GCC unroll 16
        for (int j = 0; j < FillChunk; ++j) {
            const auto entry = static_cast<std::uint16_t>(fillTable[p[j]]);
            out[j] = static_cast<char>(entry & feStoredMask);
            flags[j / 8] |= static_cast<std::uint64_t>(entry >> 8) << (8 * (j % 8));
        }
        static_assert(feDelimiter == 0x100 && (feNotStored >> 8) == 0x0E, "the flags' layout");
        // bit j: character j ends a word or lies between words
        const unsigned delimiters = GatherLowBits(flags[0]) | GatherLowBits(flags[1]) << 8;
        // bit j: character j is more than stored
        const unsigned special = GatherLowBits((flags[0] | flags[0] >> 1 | flags[0] >> 2) >> 1) |
                                 GatherLowBits((flags[1] | flags[1] >> 1 | flags[1] >> 2) >> 1) << 8;
        for (int j = 0; j < FillChunk; ++j)
            outOffsets[j] = k;
        return TakePlain<false>(special, delimiters, wordEnds, lastDelimiter);
    }

#if KWIXEL_VECTOR_BYTE_SETS
    // FillPlainChunk by the vector instructions; -1 (nothing done) when the chunk holds a code
    // from 128 on that the vector cannot translate.
    KWIXEL_TARGET_BYTE_SETS int FillVectorChunk(const unsigned char* p, char* out, std::int32_t* outOffsets,
                                            std::int32_t k, unsigned& wordEnds, unsigned& lastDelimiter) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (!vectorFill.HighAsIs && _mm_movemask_epi8(bytes) != 0)
            return -1;
        __m128i stored = bytes;
        if (vectorFill.LowerAscii) {
            // Codes from 128 on compare as negative: below 'A'.
            const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                                                _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
            stored = _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8('a' - 'A')));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), stored);
        const __m128i offset = _mm_set1_epi32(k);
        for (int j = 0; j < FillChunk; j += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outOffsets + j), offset);
        return TakePlain<true>(VectorByteSetMask(vectorFill.NotStored, bytes),
                               VectorByteSetMask(vectorFill.Delimiters, bytes), wordEnds, lastDelimiter);
    }
#endif

    // Of a chunk whose characters are more than stored where special has a bit, and end a word
    // where delimiters has one: how many come before the first special one; counts the words
    // they end. CountInstruction: called where __builtin_popcount is one instruction.
    template <bool CountInstruction>
    static int TakePlain(unsigned special, unsigned delimiters, unsigned& wordEnds, unsigned& lastDelimiter) {
        const int taken = special == 0 ? FillChunk : std::countr_zero(special);
        if (taken == 0)
            return 0;
        const unsigned takenMask = (1u << taken) - 1;
        const unsigned takenDelimiters = delimiters & takenMask;
        // A word ends at each delimiter that follows a character that is not one.
        const unsigned before = ((takenDelimiters << 1) | lastDelimiter) & takenMask;
        const unsigned ended = takenDelimiters & ~before;
        if constexpr (CountInstruction)
            wordEnds += static_cast<unsigned>(__builtin_popcount(ended));
        else
            wordEnds += BitCount(ended);
        lastDelimiter = (takenDelimiters >> (taken - 1)) & 1;
        return taken;
    }

    // Moves the second half of the window to the front.
    void Slide() {
        std::memmove(text, text + RegexWindowSlide, RegexWindowSize - RegexWindowSlide);
        std::memmove(offsets, offsets + RegexWindowSlide,
                     (RegexWindowSize - RegexWindowSlide) * sizeof(std::int32_t));
        Count = RegexWindowSize - RegexWindowSlide;
    }

    // Takes over the characters of the last scan's window from index first on, as the front of
    // this window; the fill then goes on where the last one stopped.
    void TakeOver(const TWindowState& state, int first) {
        // The offsets stay as they are; what they count from before the first character taken
        // over becomes the bias that OffsetAt takes off.
        Count = state.Count - first;
        int at = state.Front + first;
        if (at + RegexWindowSize > RegexStorageSize) {
            std::memmove(textStore, textStore + at, static_cast<std::size_t>(Count));
            std::memmove(offsetStore, offsetStore + at, static_cast<std::size_t>(Count) * sizeof(std::int32_t));
            at = 0;
        }
        SetFront(at);
        Bias = offsets[0];
        LeftOut = state.LeftOut;
        lastWasDelimiter = state.LastWasDelimiter;
        bytes.Resume(state.Resume, state.BlockPos, state.BlockLength);
    }

    // Records what a later scan needs to take this window over.
    void SaveState(TWindowState& state) const {
        state.Count = Count;
        state.LeftOut = LeftOut;
        state.Bias = Bias;
        state.Resume = stopAt;
        state.BlockPos = bytes.BlockPos();
        state.BlockLength = bytes.BlockLength();
        state.LastWasDelimiter = lastWasDelimiter;
        state.Front = front;
    }

    void StartAt(std::int32_t position) {
        SetFront(0);
        bytes.Seek(position);
    }

    // Where the last fill stopped: the next byte it did not use.
    std::int32_t StopAt() const { return stopAt; }

    const char* Text() const { return text; }
    // The character a run of line breaks stands as in the window.
    char SpaceChar() const { return static_cast<char>(fillTable[static_cast<unsigned char>(' ')] & feStoredMask); }
    // Text bytes left out before the character at index since this scan's window began.
    std::int32_t OffsetAt(int index) const { return offsets[index] - Bias; }

    int Count = 0;
    std::int32_t LeftOut = 0;  // the count stored with the next character
    std::int32_t Bias = 0;     // what the stored counts exceed this scan's own by

private:
    // One progress tick per word ended. Ticks only pace the user interface and its cancel
    // request, so they may come at the end of a fill: a cancel makes the scan fail wherever the
    // fill stopped.
    void Tick(int wordEnds) {
        if (scan.Owner == nullptr)
            return;
        if (cancelled || wordEnds <= 0)
            return;
        scan.Owner->ProgressTicks(wordEnds);
        cancelled = scan.Owner->Cancelled();
    }

    void SetFront(int at) {
        front = at;
        text = textStore + at;
        offsets = offsetStore + at;
    }

    const TRegexScan& scan;
    TRangeBytes bytes;
    char* const textStore;
    std::int32_t* const offsetStore;
    char* text;  // the window: textStore from front on
    std::int32_t* offsets;
    int front = 0;
    const std::int32_t* fillTable = nullptr;  // 256 entries
    TVectorFill vectorFill;
    bool useVector = false;
    std::int32_t stopAt = 0;  // where the last fill stopped reading: the next byte it did not use
    bool lastWasDelimiter = false;
    bool cancelled = false;
};

// The index of the last scan's window character at text offset position, or -1.
int IndexAt(const std::vector<std::int32_t>& storedOffsets, const TWindowState& state, std::int32_t position) {
    const std::int32_t* const offsets = storedOffsets.data() + state.Front;
    const int last = state.LastIndex;
    if (last >= 0 && last < state.Count && state.Base + last + offsets[last] - state.Bias == position)
        return last;
    int low = 0;
    int high = state.Count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (state.Base + middle + offsets[middle] - state.Bias < position)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < state.Count && state.Base + low + offsets[low] - state.Bias == position)
        return low;
    return -1;
}

}  // namespace

bool RegexFindNext(const TRegexScan& scan, TBufStream& reader, bool report, std::int32_t& matchStart,
                   std::int32_t& matchEnd) {
    if (scan.Window->size() < WindowStorageSize)
        scan.Window->assign(WindowStorageSize, 0);
    if (scan.Offsets->size() < OffsetStorageSize) {
        scan.Offsets->assign(OffsetStorageSize, 0);
        // The fill table the record describes was kept in the storage just replaced.
        const TFillTableCache none;
        std::memcpy(scan.Window->data() + TableCacheAt, &none, sizeof none);
    }
    TWindowState last = LoadState(*scan.Window);
    StoreState(*scan.Window, TWindowState());  // valid again only once this scan succeeds
    if (scan.Owner != nullptr)
        scan.Owner->SuppressSpeedDisplay();

    const std::int32_t rangeStart = reader.RangeStart;
    const std::int32_t rangeEnd = reader.RangeEnd;
    const std::int32_t position = matchStart;

    // The character before the scan position goes into the window as left context only (for \b,
    // \< and the like); the search then starts after it. Skipping characters never enter the
    // window, so the left context is the nearest character before them; without one (only
    // skipping characters back to the range start) there is none.
    int startIndex = 0;
    if (matchStart > rangeStart) {
        --matchStart;
        if (scan.SkipSet.any()) {
            while (matchStart > rangeStart && scan.SkipSet.test(ReadAt(reader, matchStart)))
                --matchStart;
            startIndex = scan.SkipSet.test(ReadAt(reader, matchStart)) ? 0 : 1;
        } else {
            startIndex = 1;
        }
    }

    TWindowFill window(scan, reader);
    // A scan that goes on where the last one left the reader finds the characters it needs at
    // the front of that window, as a new fill would make them.
    const bool continuing = last.Valid && last.Reader == &reader && last.Stream == &reader.Stream &&
                            last.RegExp == scan.RegExp && last.SkipSet == scan.SkipSet &&
                            last.RangeStart == rangeStart && last.RangeEnd == rangeEnd && last.LeftAt == position;
    const int first = continuing ? IndexAt(*scan.Offsets, last, matchStart) : -1;
    if (first >= 0)
        window.TakeOver(last, first);
    else
        window.StartAt(matchStart);

    int noMatchFrom = 0;  // start indexes known to begin no match
    int noMatchTo = 0;
    for (;;) {
        window.Fill();
        if (window.Count == 0 || window.Cancelled()) {
            reader.SetPosition(window.StopAt());
            return false;
        }
        const bool full = window.Count == RegexWindowSize;
        if (report && scan.Owner != nullptr)
            scan.Owner->ReportProgress(matchStart, true);

        int s = 0;
        int e = 0;
        if (scan.RegExp->RegexSearchTranslated(window.Text(), window.Count, startIndex, s, e, noMatchFrom,
                                               noMatchTo)) {
            std::int32_t start = matchStart + s + window.OffsetAt(s);
            std::int32_t end = e == window.Count ? matchStart + (e - 1) + window.OffsetAt(e - 1) + 1
                                                 : matchStart + e + window.OffsetAt(e);
            if (end > start) {
                // A match never ends with a line break: a space at its end stood for one, and the
                // offset after a character followed by a run of breaks leads into that run. Where
                // neither the match's last character nor the one after it is a space, the match
                // ends with that character's byte or a skipping character, not with a line break.
                const char space = window.SpaceChar();
                const bool mayEndInBreak = end > rangeEnd || window.Text()[e - 1] == space ||
                                           (e < window.Count && window.Text()[e] == space);
                if (start >= rangeEnd)
                    start = rangeEnd - 1;
                if (end > rangeEnd)
                    end = rangeEnd;
                while (mayEndInBreak && end - 1 > start && IsLineBreak(ReadAt(reader, end - 1)))
                    --end;

                TWindowState state;
                state.Valid = true;
                state.Reader = &reader;
                state.Stream = &reader.Stream;
                state.RegExp = scan.RegExp;
                state.SkipSet = scan.SkipSet;
                state.RangeStart = rangeStart;
                state.RangeEnd = rangeEnd;
                state.Base = matchStart;
                state.LeftAt = end;
                state.LastIndex = e - 1;
                window.SaveState(state);
                StoreState(*scan.Window, state);

                matchStart = start;
                matchEnd = end;
                reader.SetPosition(matchEnd);
                if (report && scan.Owner != nullptr)
                    scan.Owner->ReportProgress(matchEnd, false);
                return true;
            }
        }
        if (!full) {
            reader.SetPosition(window.StopAt());  // the range is exhausted
            return false;
        }
        matchStart += RegexWindowSlide;
        window.Slide();
        // The slid window begins with characters that have just been searched without a match.
        // A match starting among them at index 1 or later and ending at index 4095 or before
        // would have been found there, with the same characters on either side. When no match
        // spans more than a known number of characters, the starts that cannot reach past index
        // 4095 need no second look. Index 0 is tried again: only now is it the window's start.
        const int longest = scan.RegExp->LongestMatch();
        if (longest >= 0 && longest < RegexWindowSlide) {
            noMatchFrom = 1;
            noMatchTo = RegexWindowSlide - longest;
        }
    }
}
