#include "corpus/BufStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Errors.h"
#include "tagset/ConcordConfig.h"

namespace {

// "#" in a tag setting stands for white space: a tag then ends at a space, CR or LF.
TCharSet StopSetOf(unsigned char stopChar) {
    TCharSet set;
    if (stopChar == '#') {
        set.set('\n');
        set.set('\r');
        set.set(' ');
    } else if (stopChar != 0) {
        set.set(stopChar);
    }
    return set;
}

bool IsBreakByte(unsigned char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Bytes classified beyond the one asked for, so that reading on does not stop at every byte.
constexpr std::int32_t ClassifyAhead = 64;

}  // namespace

TBufStream::TBufStream(TSynchroStream& stream, const TCharSet& delimiters)
    : Stream(stream), Delimiters(delimiters) {
    RangeStart = 0;
    RangeEnd = Stream.GetSize();
    RebuildPlainClasses();
    EmptyWindowAt(0);
}

void TBufStream::ApplyTagSettings(const ConcordConfig& config) {
    if (TagSettingsApplied && config.TagStart == TagStartChar && config.TagStop == TagStopChar &&
        config.WordTag == WordTagMode && config.wTagStop == WordTagStopChar &&
        config.wTagDelimiter == WordTagDelimiter && config.wTagStarts == AppliedStarts)
        return;
    // Classes still to be worked out follow the settings they were asked for under.
    CompleteClasses();
    TagSettingsApplied = true;
    AppliedStarts = config.wTagStarts;
    TagStartChar = config.TagStart;
    TagStopChar = config.TagStop;
    TagStopSet = StopSetOf(TagStopChar);
    WordTagMode = config.WordTag;
    WordTagStarts.clear();
    WordTagFirstChars.reset();
    for (const std::string& text : config.wTagStarts) {
        // An empty start string would open a tag everywhere; it opens none.
        if (text.empty()) continue;
        WordTagStarts.push_back({text, static_cast<std::int32_t>(text.size())});
        WordTagFirstChars.set(static_cast<unsigned char>(text[0]));
    }
    WordTagStopChar = config.wTagStop;
    WordTagStopSet = StopSetOf(WordTagStopChar);
    WordTagDelimiter = config.wTagDelimiter;
    RebuildPlainClasses();
}

void TBufStream::SetDelimiters(const TCharSet& delimiters) {
    CompleteClasses();
    Delimiters = delimiters;
    RebuildPlainClasses();
}

// The fast path of ReadClassified takes a byte's class from this table while no tag is open.
// Bytes whose class depends on more than the byte itself are marked 0 and go the slow way.
void TBufStream::RebuildPlainClasses() {
    // Every code a word character or a delimiter, then the few codes that differ: spaces and
    // line breaks among the delimiters, the codes that begin tags, and the zero byte. (A reader
    // is made for every text and every search of it: one test per code keeps that cheap.)
    for (int c = 0; c < 256; ++c)
        PlainClass[c] = Delimiters[static_cast<std::size_t>(c)] ? ccDelimiter : ccWord;
    if (Delimiters[' ']) PlainClass[' '] = ccSpace;
    if (Delimiters['\r']) PlainClass['\r'] = ccLineBreak;
    if (Delimiters['\n']) PlainClass['\n'] = TCharClass(0);
    PlainClass[TagStartChar] = TCharClass(0);
    if (WordTagMode == wtOutside)
        for (int c = 0; c < 256; ++c)
            if (WordTagFirstChars[static_cast<std::size_t>(c)]) PlainClass[c] = TCharClass(0);
    if (WordTagMode == wtEmbedded) PlainClass[WordTagDelimiter] = TCharClass(0);
    PlainClass[0] = ccDelimiter;
}

// ---- window ----------------------------------------------------------------------------------

void TBufStream::UpdateStoredWindow() {
    if (Classes.Length == 0 || BufPos < 0 || Limit == nullptr) {
        StoredBegin = StoredEnd = nullptr;
        return;
    }
    const std::int64_t limit = LimitIndex();
    const std::int64_t begin = std::clamp<std::int64_t>(Classes.Origin + Classes.StoredFrom, 0, limit);
    const std::int64_t end = std::clamp<std::int64_t>(Classes.Origin + Classes.Done, begin, limit);
    StoredBegin = Buffer + begin;
    StoredEnd = Buffer + end;
}

void TBufStream::UpdateLimit() {
    if (BufPos < 0) {
        Limit = nullptr;
        UpdatePlainLimit();
        return;
    }
    std::int64_t rangeRoom = std::int64_t(RangeEnd) - BufPos;
    Limit = Buffer + std::clamp<std::int64_t>(rangeRoom, 0, Count);
    UpdatePlainLimit();
}

// Appends to the bytes held as many as fit into the window. Bytes past RangeEnd are read too
// (Limit keeps them out of reach): a reader whose range is set again and again around nearby
// places, as hit after hit is built, then finds the next place already held instead of
// reading a few bytes from the stream each time.
void TBufStream::Fill(std::int32_t most) {
    std::int64_t ask = std::min<std::int64_t>(BufferSize, most) - Count;
    ask = std::clamp<std::int64_t>(ask, 0, BufferSize);
    std::int32_t readFrom = BufPos + Count;
    std::int32_t got = 0;
    if (ask > 0) {
        if (!window) {
            // Count is 0 while the window is the empty one: nothing to carry over.
            window = std::make_unique_for_overwrite<unsigned char[]>(BufferSize + 1);
            Buffer = window.get();
        }
        got = Stream.ReadAt(Buffer + Count, static_cast<std::int32_t>(ask), readFrom);
        got = std::clamp<std::int32_t>(got, 0, static_cast<std::int32_t>(ask));
    }
    Count += got;
    Buffer[Count] = 0;
    AtEnd = got < ask;
}

// Makes the window start at offset, keeping the bytes already held from there on, and fills
// the rest. The caller sets Cur.
void TBufStream::RebaseAt(std::int32_t offset, std::int32_t most) {
    // The classes still to be worked out read the range's bytes where they are now.
    CompleteClasses();
    if (BufPos >= 0 && offset >= BufPos && std::int64_t(offset) <= std::int64_t(BufPos) + Count) {
        std::int32_t drop = offset - BufPos;
        if (drop > 0) {
            std::memmove(Buffer, Buffer + drop, Count - drop);
            Count -= drop;
        }
    } else {
        Count = 0;
    }
    BufPos = offset;
    Classes.Origin = std::int64_t(RangeStart) - BufPos;
    // Only a window that starts afresh is filled partly; one that keeps bytes fills up.
    Fill(Count == 0 ? most : BufferSize);
    UpdateLimit();
}

void TBufStream::EmptyWindowAt(std::int32_t offset) {
    // The classes still to be worked out read the bytes where they are now.
    CompleteClasses();
    BufPos = offset;
    Count = 0;
    AtEnd = false;
    Classes.Origin = std::int64_t(RangeStart) - BufPos;
    Cur = Buffer;
    UpdateLimit();
}

bool TBufStream::WithinData(std::int32_t offset) {
    const std::int32_t size = Stream.GetSize();
    return size != UnknownSize && offset <= size;
}

void TBufStream::SetPosition(std::int32_t offset) {
    if (offset < 0) {
        CompleteClasses();
        BufPos = -1;
        Cur = nullptr;
        Limit = nullptr;
        PlainLimit = nullptr;
        StoredBegin = StoredEnd = nullptr;
        Count = 0;
        Buffer[0] = 0;
        return;
    }
    if (BufPos >= 0 && offset >= BufPos && std::int64_t(offset) < std::int64_t(BufPos) + Count) {
        Cur = Buffer + (offset - BufPos);
        UpdateLimit();
        return;
    }
    // Already there over an empty window (a reader not read yet, or left at a range end): the
    // first read fills it; a search whose own scan reads the text never fills it at all. At the
    // range end nothing can be read, so the window starts empty there, and only a read backwards
    // fills it (a search ends each text there). A position beyond the data keeps the window of
    // the bytes before it, and with it the failure of what needs bytes there.
    if ((Count == 0 && BufPos >= 0 && offset == BufPos) || (offset == RangeEnd && WithinData(offset))) {
        EmptyWindowAt(offset);
        return;
    }
    const std::int32_t base = offset < KeepBehind ? 0 : offset - KeepBehind;
    const bool far = BufPos < 0 || offset < BufPos || std::int64_t(offset) >= std::int64_t(BufPos) + Count + BufferSize;
    RebaseAt(base, far && FarJumpRead > 0 ? std::max(FarJumpRead, offset - base + 1) : BufferSize);
    Cur = Buffer + (offset - BufPos);
}

void TBufStream::SetRange(std::int32_t start, std::int32_t end) {
    RangeStart = start;
    RangeEnd = end;
    Classes.Length = Classes.StoredFrom = Classes.Done = 0;
    InTag = InWordTag = false;
    SetPosition(start);
    if (BufPos >= 0 && std::int64_t(RangeEnd) < std::int64_t(BufPos) + Count) AtEnd = false;
}

// Makes n bytes readable from the position. True when they are, or when at least one is and the
// stream can deliver no more for now (a stream that is still growing).
bool TBufStream::Ensure(std::int32_t n) {
    if (BufPos < 0 || n < 0 || n > BufferSize) return false;
    std::int64_t pos = std::int64_t(BufPos) + CurIndex();
    if (pos + n > RangeEnd) return false;
    if (Limit - Cur >= n) return true;
    if (AtEnd && StreamSize() == std::int64_t(BufPos) + Count) return false;
    std::int64_t keep = std::min<std::int64_t>({KeepBehind, BufferSize - n, pos});
    RebaseAt(static_cast<std::int32_t>(pos - keep));
    Cur = Buffer + keep;
    std::int64_t readable = Limit - Cur;
    return readable >= n || (AtEnd && readable >= 1);
}

unsigned char TBufStream::ReadCharSlow() {
    if (BufPos < 0 || !Ensure(1)) return 0;
    return *Cur++;
}

bool TBufStream::ReadByteSlow(unsigned char& c) {
    if (BufPos < 0 || !Ensure(1)) {
        c = 0;
        return false;
    }
    c = *Cur++;
    return true;
}

unsigned char TBufStream::ReadCharBack() {
    std::int32_t position = Position();
    if (position < 0 || position <= RangeStart) return 0;
    SetPosition(position - 1);
    unsigned char c = ReadChar();
    SetPosition(position - 1);
    return c;
}

// ---- classes ---------------------------------------------------------------------------------

TCharClass TBufStream::BreakClass(unsigned char prev, unsigned char c) const {
    switch (c) {
    case '\n': return prev == '\r' ? ccSpace : ccLineBreak;
    case '\r': return ccLineBreak;
    case ' ': return ccSpace;
    default: return ccDelimiter;
    }
}

// The class of c (not NUL) after prev, advancing the tag state. Start strings of tags outside
// words are matched by the caller, which sees the bytes that follow.
TCharClass TBufStream::ClassifyNext(unsigned char c, unsigned char prev, bool& inTag,
                                    bool& inWordTag) const {
    if (inWordTag) {
        if (WordTagMode == wtEmbedded) {
            if (!Delimiters.test(c)) return ccWordTag;
            inWordTag = false;
            return BreakClass(prev, c);
        }
        if (WordTagStopSet.test(c)) inWordTag = false;
        return ccWordTag;
    }
    if (inTag) {
        if (TagStopSet.test(c)) inTag = false;
        return ccTag;
    }
    if (WordTagMode == wtEmbedded && c == WordTagDelimiter) {
        inWordTag = true;
        return ccWordTag;
    }
    if (c == TagStartChar) {
        inTag = true;
        return ccTag;
    }
    if (Delimiters.test(c)) return BreakClass(prev, c);
    return ccWord;
}

TCharClass TBufStream::StoredClass(std::int32_t offset) {
    std::int64_t index = std::int64_t(offset) - RangeStart;
    if (offset < 0 || index < 0 || index >= Classes.Length) return ccDelimiter;
    if (index >= Classes.Done) ClassifyForward(static_cast<std::int32_t>(index));
    if (index < Classes.StoredFrom) FillGap(static_cast<std::int32_t>(index));
    return Classes.Store[index];
}

unsigned char TBufStream::ReadClassifiedSlow(TCharClass& charClass) {
    if (!Classes.empty()) {
        std::int32_t position = Position();
        unsigned char c = ReadChar();
        charClass = c == 0 ? ccDelimiter : StoredClass(position);
        return c;
    }
    if (Cur >= Limit && !Ensure(1)) {
        charClass = ccDelimiter;
        return 0;
    }
    unsigned char c = *Cur;
    if (c == 0) {
        // A NUL byte reads as the end and leaves the tag state alone.
        ++Cur;
        charClass = ccDelimiter;
        return 0;
    }
    unsigned char prev = Cur > Buffer ? Cur[-1] : 0;
    if (!InTag && !InWordTag && WordTagMode == wtOutside && WordTagFirstChars.test(c) &&
        MatchWordTagStart() > 0) {
        // The start string's first byte opens the tag; its other bytes are read inside it.
        InWordTag = true;
        UpdatePlainLimit();
        charClass = ccWordTag;
        return *Cur++;
    }
    charClass = ClassifyNext(c, prev, InTag, InWordTag);
    UpdatePlainLimit();
    ++Cur;
    return c;
}

std::int32_t TBufStream::MatchWordTagStart() {
    if (BufPos < 0) return 0;
    if (Cur >= Limit && !Ensure(1)) return 0;
    if (!WordTagFirstChars.test(*Cur)) return 0;
    for (const TWordTagStart& start : WordTagStarts) {
        if (Limit - Cur < start.Length && !Ensure(start.Length)) continue;
        if (Limit - Cur < start.Length) continue;
        if (std::memcmp(Cur, start.Text.data(), start.Length) == 0) {
            WordTagStartLength = start.Length;
            return start.Length;
        }
    }
    return 0;
}

unsigned char TBufStream::ReadClassifiedBackSlow(TCharClass& charClass) {
    if (Classes.empty()) {
        charClass = TCharClass(0);
        return 0;
    }
    std::int32_t position = Position();
    if (position < 0 || position <= RangeStart) {
        charClass = ccDelimiter;
        return 0;
    }
    if (Cur > Buffer) {
        std::int64_t index = (Cur - 1 - Buffer) - Classes.Origin;
        if (HasStoredClass(index)) {
            --Cur;
            charClass = Classes.Store[index];
            return *Cur;
        }
    }
    unsigned char c = ReadCharBack();
    charClass = c == 0 ? ccDelimiter : StoredClass(Position());
    return c;
}

void TBufStream::ClassifyRange(std::int32_t start, std::int32_t end) {
    if (std::int64_t(end) - start > BufferSize) end = start + BufferSize;
    SetRange(start, end);
    std::int32_t length = std::max<std::int32_t>(0, end - start);
    Ensure(length);
    if (BufPos < 0 || Limit - Cur < length) {
        Classes.Length = Classes.StoredFrom = Classes.Done = 0;
        UpdatePlainLimit();
        throw EKwixelError("Internal error:\rValidateBuffer failed");
    }
    SetRange(start, end);
    if (!Classes.Store) Classes.Store = std::make_unique_for_overwrite<TCharClass[]>(BufferSize);
    Classes.Length = length;
    Classes.StoredFrom = Classes.Done = 0;
    Classes.Origin = CurIndex();
    Classes.InTag = Classes.InWordTag = false;
    UpdatePlainLimit();
    if (WordTagMode == wtOutside) CompleteClasses();
}

// Stores the classes of the range's bytes [from, to), starting in the given tag state, which it
// advances. Returns where it stopped: to, or further when a start string that opens a tag runs
// past it. The bytes are still where ClassifyRange found them: whatever moves the window
// completes the classes first.
std::int32_t TBufStream::ClassifyBytes(std::int32_t from, std::int32_t to, bool& inTag, bool& inWordTag) {
    const std::int32_t length = Classes.Length;
    const unsigned char* bytes = Buffer + Classes.Origin;
    const TCharClass* plainClass = PlainClass;
    TCharClass* out = Classes.Store.get();
    std::int32_t i = from;
    while (i < to) {
        if (!inTag && !inWordTag) {
            // Outside tags most bytes take their class from the table alone.
            const unsigned char* p = bytes + i;
            const unsigned char* stop = bytes + to;
            TCharClass* o = out + i;
            while (p < stop) {
                TCharClass plain = plainClass[*p];
                if (plain == 0) break;
                *o++ = plain;
                ++p;
            }
            i = static_cast<std::int32_t>(p - bytes);
            if (i >= to) break;
            if (WordTagMode == wtOutside && WordTagFirstChars.test(bytes[i])) {
                std::int32_t matched = 0;
                for (const TWordTagStart& tagStart : WordTagStarts) {
                    if (tagStart.Length <= length - i &&
                        std::memcmp(bytes + i, tagStart.Text.data(), tagStart.Length) == 0) {
                        matched = tagStart.Length;
                        break;
                    }
                }
                if (matched > 0) {
                    WordTagStartLength = matched;
                    std::fill(out + i, out + i + matched, ccWordTag);
                    inWordTag = true;
                    i += matched;
                    continue;
                }
            }
        }
        // A classified range starts as if a NUL byte stood before it.
        unsigned char c = bytes[i];
        unsigned char prev = i > 0 ? bytes[i - 1] : 0;
        out[i++] = c == 0 ? ccDelimiter : ClassifyNext(c, prev, inTag, inWordTag);
    }
    return i;
}

// Makes the class of byte index (at or after Done) known. When nothing is known yet, the bytes
// before it that cannot open a tag (the tag start character, the part-of-speech delimiter) are
// passed over with a fast scan and left as the gap.
void TBufStream::ClassifyForward(std::int32_t index) {
    if (Classes.Done == 0 && WordTagMode != wtOutside) {
        const unsigned char* bytes = Buffer + Classes.Origin;
        std::int32_t quiet = index;
        for (unsigned char opener : {TagStartChar, WordTagMode == wtEmbedded ? WordTagDelimiter : (unsigned char)0}) {
            if (opener == 0 || quiet == 0) continue;
            const void* found = std::memchr(bytes, opener, quiet);
            if (found) quiet = static_cast<std::int32_t>(static_cast<const unsigned char*>(found) - bytes);
        }
        Classes.StoredFrom = Classes.Done = quiet;
    }
    const std::int32_t to = std::min(std::max(index + 1, Classes.Done) + ClassifyAhead, Classes.Length);
    bool inTag = Classes.InTag;
    bool inWordTag = Classes.InWordTag;
    Classes.Done = std::max(ClassifyBytes(Classes.Done, to, inTag, inWordTag), Classes.Done);
    Classes.InTag = inTag;
    Classes.InWordTag = inWordTag;
    UpdateStoredWindow();
}

// Fills in the gap from byte index (or a little before it) up to StoredFrom. Every byte of the gap
// lies outside tags and opens none.
void TBufStream::FillGap(std::int32_t index) {
    std::int32_t from = std::max(0, std::min(index, Classes.StoredFrom) - ClassifyAhead);
    bool inTag = false;
    bool inWordTag = false;
    ClassifyBytes(from, Classes.StoredFrom, inTag, inWordTag);
    Classes.StoredFrom = from;
    UpdateStoredWindow();
}

void TBufStream::CompleteClasses() {
    if (Classes.Done < Classes.Length) ClassifyForward(Classes.Length - 1);
    if (Classes.StoredFrom > 0) FillGap(0);
}

// ---- copying --------------------------------------------------------------------------------

namespace {

// The bytes a copy run stops at: those that are folded or left out.
bool StopsRun(unsigned char c) { return c == '\r' || c == '\n' || c == 0; }

// The first byte of [p, end) a run stops at, or end. Eight bytes are looked at at once: a byte of
// x that is zero shows as its high bit in ZeroBytes(x), and the lowest such bit belongs to the
// first zero byte (the bits above it may be false).
const unsigned char* FindRunStop(const unsigned char* p, const unsigned char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        const auto zeroBytes = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
        for (; end - p >= 8; p += 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, sizeof bytes);
            const std::uint64_t found = zeroBytes(bytes) | zeroBytes(bytes ^ (ones * '\n')) | zeroBytes(bytes ^ (ones * '\r'));
            if (found != 0) return p + (std::countr_zero(found) >> 3);
        }
    }
    while (p < end && !StopsRun(*p)) ++p;
    return p;
}

// Notes the place of the byte at offset at in the line for each mark not yet reached.
inline void SetMarks(TStretchLine& line, std::int64_t at) {
    for (int k = 0; k < 2; ++k)
        if (line.Marks[k] < 0 && at >= line.MarkAt[k]) line.Marks[k] = static_cast<std::int64_t>(line.Text->size());
}

// Appends one kept byte, folding line breaks.
inline void AppendLineByte(TStretchLine& line, unsigned char c) {
    std::string& text = *line.Text;
    if (c == 0) return;
    if (c == '\r' || c == '\n') {
        if (line.AfterBreak || (c == '\n' && text.size() == line.Start)) return;
        text.push_back(line.Break);
        line.AfterBreak = true;
        return;
    }
    text.push_back(static_cast<char>(c));
    line.AfterBreak = false;
}

// Appends the bytes [p, end), the first of them at offset at, every one of them kept: the
// stretches between breaks, NUL bytes and marks go in whole.
void CopyRun(const unsigned char* p, const unsigned char* end, std::int64_t at, TStretchLine& line) {
    std::string& text = *line.Text;
    while (p < end) {
        SetMarks(line, at);
        const unsigned char* stop = end;
        for (int k = 0; k < 2; ++k)
            if (line.Marks[k] < 0 && line.MarkAt[k] - at < stop - p) stop = p + (line.MarkAt[k] - at);
        const unsigned char* q = FindRunStop(p, stop);
        if (q == p) {
            AppendLineByte(line, *p++);
            ++at;
            continue;
        }
        text.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));
        line.AfterBreak = false;
        at += q - p;
        p = q;
    }
}

// Appends those of the count bytes at p (the first at offset at) whose class is in keep.
void CopyClassifiedRun(const unsigned char* p, const TCharClass* classes, std::int32_t count, std::int64_t at,
                       std::uint8_t keep, TStretchLine& line) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (((keep >> classes[i]) & 1u) == 0) continue;
        SetMarks(line, at + i);
        AppendLineByte(line, p[i]);
    }
}

}  // namespace

// The classes of the range's bytes [from, from + count), worked out where they are not yet; null
// when the range has no classes or does not hold all of those bytes.
const TCharClass* TBufStream::StoredClassesOf(std::int32_t from, std::int32_t count) {
    if (Classes.empty() || count <= 0) return nullptr;
    const std::int64_t first = std::int64_t(from) - RangeStart;
    const std::int64_t last = first + count - 1;
    if (first < 0 || last >= Classes.Length) return nullptr;
    if (last >= Classes.Done) ClassifyForward(static_cast<std::int32_t>(last));
    if (first < Classes.StoredFrom) FillGap(static_cast<std::int32_t>(first));
    return Classes.Store.get() + first;
}

void TBufStream::CopyStretch(std::int32_t to, std::uint8_t keep, TStretchLine& line) {
    const bool everyClass = (keep & EveryClassMask) == EveryClassMask;
    for (;;) {
        const std::int32_t at = Position();
        if (at < 0 || at >= to) return;
        if (Cur >= Limit && !Ensure(1)) return;
        const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(Limit - Cur, std::int64_t(to) - at));
        if (everyClass) {
            CopyRun(Cur, Cur + count, at, line);
        } else if (const TCharClass* classes = StoredClassesOf(at, count)) {
            CopyClassifiedRun(Cur, classes, count, at, keep, line);
        } else {
            // Without stored classes the tag state is carried byte by byte.
            unsigned char c = 0;
            TCharClass charClass = ccDelimiter;
            if (!ReadClassifiedByte(c, charClass)) return;
            if (((keep >> charClass) & 1u) == 0) continue;
            SetMarks(line, at);
            AppendLineByte(line, c);
            continue;
        }
        Cur += count;
    }
}

// ---- words -----------------------------------------------------------------------------------

std::string TBufStream::NextWord() {
    TCharClass charClass;
    unsigned char c;
    do {
        c = ReadClassified(charClass);
        if (c == 0) {
            WordBuffer[0] = 0;
            return {};
        }
    } while (charClass != ccWord);
    std::int32_t length = 0;
    while (c != 0 && charClass == ccWord) {
        if (length < MaxWordLength) WordBuffer[length++] = static_cast<char>(c);
        c = ReadClassified(charClass);
    }
    WordBuffer[length] = 0;
    return std::string(WordBuffer, length);
}

std::string TBufStream::PreviousWord() {
    WordBuffer[0] = 0;
    if (Classes.empty()) return {};
    TCharClass charClass;
    unsigned char c;
    do {
        c = ReadClassifiedBack(charClass);
        if (c == 0) return {};
    } while (charClass != ccWord);
    // Read backwards, the run's first bytes come last: the latest 255 are kept in a ring.
    char latest[MaxWordLength];
    std::size_t count = 0;
    std::size_t slot = 0;  // where the next byte goes: count modulo 255
    while (c != 0 && charClass == ccWord) {
        latest[slot] = static_cast<char>(c);
        if (++slot == std::size_t(MaxWordLength)) slot = 0;
        ++count;
        c = ReadClassifiedBack(charClass);
    }
    const std::size_t kept = std::min<std::size_t>(count, MaxWordLength);
    for (std::size_t k = 0; k < kept; ++k) {
        slot = slot == 0 ? MaxWordLength - 1 : slot - 1;
        WordBuffer[k] = latest[slot];
    }
    WordBuffer[kept] = 0;
    return std::string(WordBuffer, kept);
}

// ---- scans -----------------------------------------------------------------------------------

bool TBufStream::EndsAtBreakAt(std::int32_t index, std::int32_t length) const {
    if (length > 0 && IsBreakByte(Buffer[index + length - 1])) return true;
    unsigned char after = index + length < LimitIndex() ? Buffer[index + length] : 0;
    return IsBreakByte(after);
}

bool TBufStream::EndsAtBreak(std::int32_t match, std::int32_t length) {
    std::int32_t saved = Position();
    unsigned char last = 0;
    if (length > 0) {
        SetPosition(match + length - 1);
        last = ReadChar();
    } else {
        SetPosition(match);
    }
    unsigned char after = ReadChar();
    SetPosition(saved);
    return IsBreakByte(last) || IsBreakByte(after);
}

// The first occurrence of text in the readable bytes from index from on, or -1.
std::int32_t TBufStream::FindInWindow(const std::string& text, bool mustEndAtBreak,
                                      std::int32_t from) const {
    std::int32_t length = static_cast<std::int32_t>(text.size());
    if (length == 0 || from < 0) return -1;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    std::int32_t i = from;
    const std::int32_t limit = LimitIndex();
    while (i + length <= limit) {
        const void* hit = std::memchr(Buffer + i, first, limit - length + 1 - i);
        if (hit == nullptr) return -1;
        i = static_cast<std::int32_t>(static_cast<const unsigned char*>(hit) - Buffer);
        if (std::memcmp(Buffer + i + 1, text.data() + 1, length - 1) == 0 &&
            (!mustEndAtBreak || EndsAtBreakAt(i, length)))
            return i;
        ++i;
    }
    return -1;
}

// Moves the scan to the next window, which repeats the last overlap bytes of the one just
// scanned so that an occurrence across the boundary is found. False when the range or the data
// is exhausted: nothing new arrived, or the new window holds fewer than minBytes bytes.
bool TBufStream::NextScanWindow(std::int32_t scanStart, std::int32_t overlap, std::int32_t minBytes) {
    std::int64_t previousEnd = std::int64_t(BufPos) + LimitIndex();
    std::int64_t next = std::max<std::int64_t>(previousEnd - overlap, scanStart);
    if (next >= RangeEnd) return false;
    RebaseAt(static_cast<std::int32_t>(next));
    Cur = Buffer;
    if (std::int64_t(BufPos) + LimitIndex() <= previousEnd) return false;
    return LimitIndex() >= minBytes;
}

std::int32_t TBufStream::FindText(const std::string& text, bool mustEndAtBreak,
                                  ScanCallback callback, void* context, bool hideOffset) {
    // An empty text is never found.
    if (text.empty()) return -1;
    std::int64_t need = std::int64_t(text.size()) + (mustEndAtBreak ? 1 : 0);
    if (need > BufferSize || BufPos < 0) return -1;
    if (!Ensure(static_cast<std::int32_t>(need))) return -1;
    std::int32_t scanIndex = CurIndex();
    for (;;) {
        std::int32_t scanStart = BufPos + scanIndex;
        if (callback != nullptr) {
            bool stop = false;
            callback(context, *this, hideOffset ? -1 : scanStart, stop);
            if (stop) return -1;
        }
        std::int32_t hit = FindInWindow(text, mustEndAtBreak, scanIndex);
        if (hit >= 0) {
            Cur = Buffer + hit;
            return BufPos + hit;
        }
        if (!NextScanWindow(scanStart, static_cast<std::int32_t>(need - 1),
                            static_cast<std::int32_t>(need)))
            return -1;
        scanIndex = 0;
    }
}

void TByteScan::AddPosition(const TCharSet& set) {
    if (Positions >= MaxPositions) return;
    const int k = Positions++;
    int count = 0;
    for (int c = 0; c < 256; ++c) {
        Allowed[k][c] = set.test(c) ? 1 : 0;
        if (Allowed[k][c] && count < VectorBytes) Bytes[k][count] = static_cast<unsigned char>(c);
        count += Allowed[k][c];
    }
    ByteCounts[k] = count;
    // Unused slots repeat the first byte, so that the vector test can always compare all of them.
    for (int j = std::min(count, VectorBytes); j < VectorBytes; ++j) Bytes[k][j] = Bytes[k][0];
    std::memset(Splat[k], 0, sizeof Splat[k]);
    for (int j = 0; j < VectorBytes; ++j) std::memset(Splat[k][j], Bytes[k][j], sizeof Splat[k][j]);
    Vectorised = true;
    VectorWidth = 0;
    for (int n = 0; n < Positions; ++n) {
        Vectorised = Vectorised && ByteCounts[n] <= VectorBytes;
        VectorWidth = std::max(VectorWidth, ByteCounts[n]);
    }
}

namespace {

#if defined(__SSE2__)
// The first index i in [from, last - 15] (stepping by 16) where the scan's bytes follow one
// another, comparing Width bytes per position; last + 1 when there is none in those blocks.
template <int Width>
std::int32_t VectorFind(const TByteScan& scan, const unsigned char* bytes, std::int32_t from, std::int32_t last,
                        std::int32_t& stoppedAt) {
    const int positions = scan.Positions;
    std::int32_t i = from;
    for (; i + 15 <= last; i += 16) {
        __m128i all = _mm_set1_epi8(-1);
        for (int k = 0; k < positions; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + k));
            __m128i any = _mm_cmpeq_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(scan.Splat[k][0])));
            for (int j = 1; j < Width; ++j)
                any = _mm_or_si128(any, _mm_cmpeq_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(scan.Splat[k][j]))));
            all = _mm_and_si128(all, any);
        }
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(all));
        if (mask != 0) return i + std::countr_zero(mask);
    }
    stoppedAt = i;
    return -1;
}
#endif

}  // namespace

// The first index from from on where the scan's bytes follow one another within the readable
// bytes, or -1.
std::int32_t TBufStream::FindBytesInWindow(const TByteScan& scan, std::int32_t from) const {
    const std::int32_t positions = scan.Positions;
    const std::int32_t last = LimitIndex() - positions;  // the last index a run can start at
    std::int32_t i = std::max(from, 0);
#if defined(__SSE2__)
    // Every 16-byte load stays within the readable bytes.
    if (scan.Vectorised) {
        std::int32_t hit = -1;
        switch (scan.VectorWidth) {
        case 1: hit = VectorFind<1>(scan, Buffer, i, last, i); break;
        case 2: hit = VectorFind<2>(scan, Buffer, i, last, i); break;
        case 3: hit = VectorFind<3>(scan, Buffer, i, last, i); break;
        default: hit = VectorFind<4>(scan, Buffer, i, last, i); break;
        }
        if (hit >= 0) return hit;
    }
#endif
    for (; i <= last; ++i) {
        bool match = true;
        for (int k = 0; k < positions && match; ++k) match = scan.Allowed[k][Buffer[i + k]] != 0;
        if (match) return i;
    }
    return -1;
}

std::int32_t TBufStream::FindBytes(const TByteScan& scan, ScanCallback callback, void* context) {
    if (scan.Positions <= 0 || BufPos < 0) return -1;
    for (int k = 0; k < scan.Positions; ++k)
        if (scan.ByteCounts[k] == 0) return -1;
    const std::int32_t need = scan.Positions;
    if (!Ensure(need)) return -1;
    std::int32_t scanIndex = CurIndex();
    for (;;) {
        std::int32_t scanStart = BufPos + scanIndex;
        std::int32_t hit = FindBytesInWindow(scan, scanIndex);
        if (hit >= 0) {
            Cur = Buffer + hit;
            return BufPos + hit;
        }
        if (!NextScanWindow(scanStart, need - 1, need)) return -1;
        scanIndex = 0;
        if (callback != nullptr) {
            bool stop = false;
            callback(context, *this, BufPos, stop);
            if (stop) return -1;
        }
    }
}

unsigned char TBufStream::ByteAtSlow(std::int32_t offset) {
    if (offset < RangeStart || offset >= RangeEnd || BufPos < 0) return 0;
    const std::int32_t saved = Position();
    SetPosition(offset);
    unsigned char c = ReadChar();
    SetPosition(saved);
    return c;
}

TMarkerOffsets TBufStream::FindMarkers(const std::string& startText, bool startAtBreak,
                                       const std::string& stopText, bool stopAtBreak,
                                       const std::string& nextText, bool nextAtBreak,
                                       ScanCallback callback, void* context, bool hideOffset) {
    const std::string* texts[3] = {&startText, &stopText, &nextText};
    const bool atBreak[3] = {startAtBreak, stopAtBreak, nextAtBreak};
    std::int64_t shortestNeed = BufferSize;
    std::int64_t longestNeed = 0;
    for (int i = 0; i < 3; ++i) {
        std::int64_t need = std::int64_t(texts[i]->size()) + (atBreak[i] ? 1 : 0);
        shortestNeed = std::min(shortestNeed, need);
        // A text longer than a window can never be seen; it does not widen the overlap.
        if (!texts[i]->empty() && need <= BufferSize) longestNeed = std::max(longestNeed, need);
    }
    if (shortestNeed == 0 || longestNeed == 0 || BufPos < 0) return {};
    if (!Ensure(static_cast<std::int32_t>(shortestNeed))) return {};

    // Every window repeats the last bytes of the one before, as many as the longest text needs,
    // so that none of the three texts is lost across a window boundary.
    const std::int32_t overlap = static_cast<std::int32_t>(longestNeed - 1);
    const std::int32_t startLength = static_cast<std::int32_t>(startText.size());
    std::int64_t startAt = -1;
    std::int32_t scanIndex = CurIndex();
    for (;;) {
        std::int32_t scanStart = BufPos + scanIndex;
        if (callback != nullptr) {
            bool stop = false;
            callback(context, *this, hideOffset ? -1 : scanStart, stop);
            if (stop) return {};
        }
        if (startAt < 0) {
            std::int32_t hit = FindInWindow(startText, startAtBreak, scanIndex);
            if (hit >= 0) startAt = std::int64_t(BufPos) + hit;
        }
        std::int64_t stopAt = -1;
        if (startAt >= 0) {
            std::int64_t from = std::max<std::int64_t>(scanIndex, startAt + startLength - BufPos);
            if (from <= LimitIndex()) {
                std::int32_t hit = FindInWindow(stopText, stopAtBreak, static_cast<std::int32_t>(from));
                if (hit >= 0) stopAt = std::int64_t(BufPos) + hit;
            }
        }
        std::int32_t nextHit = FindInWindow(nextText, nextAtBreak, scanIndex);
        std::int32_t nextAt = nextHit >= 0 ? BufPos + nextHit : -1;
        if (nextAt >= 0 && (stopAt < 0 || nextAt < stopAt)) return {-1, -1, nextAt};
        if (stopAt >= 0)
            return {static_cast<std::int32_t>(startAt), static_cast<std::int32_t>(stopAt), nextAt};
        if (!NextScanWindow(scanStart, overlap, static_cast<std::int32_t>(shortestNeed))) return {};
        scanIndex = 0;
    }
}
