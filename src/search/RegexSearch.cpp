#include "search/RegexSearch.h"

#include <algorithm>
#include <cstring>

#include "corpus/BufStream.h"
#include "search/RegExp.h"

namespace {

bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }

unsigned char ReadAt(TBufStream& reader, std::int32_t offset)
{
    reader.SetPosition(offset);
    return reader.ReadChar();
}

// What the fill does with a byte: most bytes are stored; the others end the fill, begin a run of
// line breaks or are left out. One table look-up per byte instead of three tests.
enum TFillKind : std::uint8_t { fkStore = 0, fkEnd = 1, fkLineBreak = 2, fkSkip = 3 };

struct TFillTables {
    TFillKind Kind[256];
    unsigned char Delimiter[256];   // 1 for a character that ends a word
    unsigned char Stored[256];      // what goes into the window: the byte, translated for the engine
};

void BuildFillTables(const TRegexScan& scan, TFillTables& tables)
{
    const unsigned char* translation = scan.RegExp->Translation();
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::size_t>(c);
        TFillKind kind = fkStore;
        if (c == 0)
            kind = fkEnd;
        else if (IsLineBreak(static_cast<unsigned char>(c)))
            kind = fkLineBreak;
        else if (scan.SkipSet[code])
            kind = fkSkip;
        tables.Kind[c] = kind;
        tables.Delimiter[c] = scan.DelimiterSet[code] ? 1 : 0;
        tables.Stored[c] = translation != nullptr ? translation[c] : static_cast<unsigned char>(c);
    }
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
    std::int32_t Base = 0;        // text offset of index i is Base + i + offsets[i]
    int Count = 0;                // characters held
    std::int32_t LeftOut = 0;     // bytes left out before the next character
    std::int32_t Resume = 0;      // where the fill goes on reading
    std::int32_t LeftAt = 0;      // where the scan left the reader
    bool LastWasDelimiter = false;
};

constexpr std::size_t WindowStorageSize = RegexWindowSize + 1 + sizeof(TWindowState);

TWindowState LoadState(const std::vector<char>& window)
{
    TWindowState state;
    std::memcpy(&state, window.data() + RegexWindowSize + 1, sizeof state);
    return state;
}

void StoreState(std::vector<char>& window, const TWindowState& state)
{
    std::memcpy(window.data() + RegexWindowSize + 1, &state, sizeof state);
}

// The window being scanned: n characters held, k text bytes left out since the scan began.
class TWindowFill {
public:
    TWindowFill(const TRegexScan& scan, TBufStream& reader)
        : scan(scan), reader(reader), text(scan.Window->data()), offsets(scan.Offsets->data())
    {
        BuildFillTables(scan, tables);
        cancelled = scan.Owner != nullptr && scan.Owner->Cancelled();
    }

    bool Cancelled() const { return cancelled; }

    // Reads characters into the window from index Count on, until it is full, the range or the
    // text ends (a zero byte), or the search is cancelled. The window stays zero-terminated.
    void Fill()
    {
        int n = Count;
        std::int32_t k = LeftOut;
        int wordEnds = 0;
        const std::int32_t fillStart = reader.Position();
        bool endedAtZero = false;
        unsigned char lastDelimiter = lastWasDelimiter ? 1 : 0;
        while (n < RegexWindowSize && !cancelled) {
            unsigned char c = reader.ReadChar();
            const TFillKind kind = tables.Kind[c];
            if (kind != fkStore) {
                if (kind == fkEnd) {
                    endedAtZero = true;
                    break;
                }
                if (kind == fkSkip) {
                    ++k;
                    continue;
                }
                // A run of line breaks stands as one space; its recorded offset leads to the run's
                // last byte. The byte that ends the run is read again by the next step, so that a
                // zero byte there ends the fill.
                for (;;) {
                    const std::int32_t before = reader.Position();
                    if (!IsLineBreak(reader.ReadChar())) {
                        reader.SetPosition(before);
                        break;
                    }
                    ++k;
                }
                c = ' ';
            }
            text[n] = static_cast<char>(tables.Stored[c]);
            offsets[n] = k;
            ++n;
            const unsigned char isDelimiter = tables.Delimiter[c];
            wordEnds += isDelimiter & (lastDelimiter ^ 1);   // a word has just ended
            lastDelimiter = isDelimiter;
        }
        stopAt = reader.Position();
        // A zero byte of the text has been read past; the range's end reads as zero without
        // moving on. Either way a later fill reads that zero again (a text that is still growing
        // may have gone on there).
        if (endedAtZero && stopAt > fillStart && ReadAt(reader, stopAt - 1) == 0)
            reader.SetPosition(--stopAt);
        Count = n;
        LeftOut = k;
        lastWasDelimiter = lastDelimiter != 0;
        text[Count] = 0;
        Tick(wordEnds);
    }

    // Moves the second half of the window to the front.
    void Slide()
    {
        std::memmove(text, text + RegexWindowSlide, RegexWindowSize - RegexWindowSlide);
        std::memmove(offsets, offsets + RegexWindowSlide,
                     (RegexWindowSize - RegexWindowSlide) * sizeof(std::int32_t));
        Count = RegexWindowSize - RegexWindowSlide;
    }

    // Takes over the characters of the last scan's window from index first on, as the front of
    // this window; the fill then goes on where the last one stopped.
    void TakeOver(const TWindowState& state, int first)
    {
        const std::int32_t shift = offsets[first];
        Count = state.Count - first;
        std::memmove(text, text + first, static_cast<std::size_t>(Count));
        for (int i = 0; i < Count; ++i)
            offsets[i] = offsets[first + i] - shift;
        LeftOut = state.LeftOut - shift;
        lastWasDelimiter = state.LastWasDelimiter;
        reader.SetPosition(state.Resume);
    }

    // Records what a later scan needs to take this window over.
    void SaveState(TWindowState& state) const
    {
        state.Count = Count;
        state.LeftOut = LeftOut;
        state.Resume = stopAt;
        state.LastWasDelimiter = lastWasDelimiter;
    }

    void StartAt(std::int32_t position) { reader.SetPosition(position); }

    const char* Text() const { return text; }
    std::int32_t OffsetAt(int index) const { return offsets[index]; }

    int Count = 0;
    std::int32_t LeftOut = 0;

private:
    // One progress tick per word ended. Ticks only pace the user interface and its cancel
    // request, so they may come at the end of a fill: a cancel makes the scan fail wherever the
    // fill stopped.
    void Tick(int wordEnds)
    {
        if (scan.Owner == nullptr)
            return;
        for (int i = 0; i < wordEnds && !cancelled; ++i) {
            scan.Owner->ProgressTick();
            cancelled = scan.Owner->Cancelled();
        }
    }

    const TRegexScan& scan;
    TBufStream& reader;
    char* text;
    std::int32_t* offsets;
    TFillTables tables;
    std::int32_t stopAt = 0;   // where the last fill stopped reading: the next byte it did not use
    bool lastWasDelimiter = false;
    bool cancelled = false;
};

// The index of the last scan's window character at text offset position, or -1.
int IndexAt(const std::vector<std::int32_t>& offsets, const TWindowState& state, std::int32_t position)
{
    int low = 0;
    int high = state.Count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (state.Base + middle + offsets[static_cast<std::size_t>(middle)] < position)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < state.Count && state.Base + low + offsets[static_cast<std::size_t>(low)] == position)
        return low;
    return -1;
}

}  // namespace

bool RegexFindNext(const TRegexScan& scan, TBufStream& reader, bool report, std::int32_t& matchStart,
                   std::int32_t& matchEnd)
{
    if (scan.Window->size() < WindowStorageSize)
        scan.Window->assign(WindowStorageSize, 0);
    if (scan.Offsets->size() < static_cast<std::size_t>(RegexWindowSize + 1))
        scan.Offsets->assign(RegexWindowSize + 1, 0);
    TWindowState last = LoadState(*scan.Window);
    StoreState(*scan.Window, TWindowState());   // valid again only once this scan succeeds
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
        while (matchStart > rangeStart && scan.SkipSet.test(ReadAt(reader, matchStart)))
            --matchStart;
        startIndex = scan.SkipSet.test(ReadAt(reader, matchStart)) ? 0 : 1;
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

    for (;;) {
        window.Fill();
        if (window.Count == 0 || window.Cancelled())
            return false;
        const bool full = window.Count == RegexWindowSize;
        if (report && scan.Owner != nullptr)
            scan.Owner->ReportProgress(matchStart, true);

        int s = 0;
        int e = 0;
        if (scan.RegExp->RegexSearchTranslated(window.Text(), window.Count, startIndex, s, e)) {
            std::int32_t start = matchStart + s + window.OffsetAt(s);
            std::int32_t end = e == window.Count ? matchStart + (e - 1) + window.OffsetAt(e - 1) + 1
                                                 : matchStart + e + window.OffsetAt(e);
            if (end > start) {
                if (start >= rangeEnd)
                    start = rangeEnd - 1;
                if (end > rangeEnd)
                    end = rangeEnd;
                // A match never ends with a line break: a space at its end stood for one, and the
                // offset after a character followed by a run of breaks leads into that run.
                while (end - 1 > start && IsLineBreak(ReadAt(reader, end - 1)))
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
        if (!full)
            return false;
        matchStart += RegexWindowSlide;
        window.Slide();
    }
}
