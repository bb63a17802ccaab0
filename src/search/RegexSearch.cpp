#include "search/RegexSearch.h"

#include <algorithm>
#include <cstring>

#include "corpus/BufStream.h"
#include "search/RegExp.h"

namespace {

bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }

std::int32_t RangeStartOf(const TBufStream& reader) { return reader.RangeStart; }
std::int32_t RangeEndOf(const TBufStream& reader) { return reader.RangeEnd; }

unsigned char ReadAt(TBufStream& reader, std::int32_t offset)
{
    reader.SetPosition(offset);
    return static_cast<unsigned char>(reader.ReadChar());
}

// The window being scanned: n characters held, k text bytes left out since the scan began.
class TWindowFill {
public:
    TWindowFill(const TRegexScan& scan, TBufStream& reader)
        : scan(scan), reader(reader), text(scan.Window->data()), offsets(scan.Offsets->data())
    {
    }

    bool Cancelled() const { return scan.Owner != nullptr && scan.Owner->Cancelled(); }

    // Reads characters into the window from index Count on, until it is full, the range or the
    // text ends (a zero byte), or the search is cancelled. The window stays zero-terminated.
    void Fill()
    {
        std::fill(offsets + Count, offsets + RegexWindowSize + 1, 0);
        while (Count < RegexWindowSize && !Cancelled()) {
            unsigned char c = static_cast<unsigned char>(reader.ReadChar());
            if (c == 0)
                break;
            if (IsLineBreak(c)) {
                // A run of line breaks stands as one space; its recorded offset leads to the run's
                // last byte.
                unsigned char next;
                while (IsLineBreak(next = static_cast<unsigned char>(reader.ReadChar())))
                    ++LeftOut;
                if (next != 0)
                    reader.SetPosition(reader.Position() - 1);
                c = ' ';
            } else if (scan.SkipSet.test(c)) {
                ++LeftOut;
                continue;
            }
            Store(c);
        }
        text[Count] = 0;
    }

    // Moves the second half of the window to the front.
    void Slide()
    {
        std::memmove(text, text + RegexWindowSlide, RegexWindowSize - RegexWindowSlide);
        std::memmove(offsets, offsets + RegexWindowSlide,
                     (RegexWindowSize - RegexWindowSlide) * sizeof(std::int32_t));
        Count = RegexWindowSize - RegexWindowSlide;
        lastWasDelimiter = scan.DelimiterSet.test(static_cast<unsigned char>(text[Count - 1]));
    }

    const char* Text() const { return text; }
    std::int32_t OffsetAt(int index) const { return offsets[index]; }

    int Count = 0;
    std::int32_t LeftOut = 0;

private:
    void Store(unsigned char c)
    {
        text[Count] = static_cast<char>(c);
        offsets[Count] = LeftOut;
        ++Count;
        bool isDelimiter = scan.DelimiterSet.test(c);
        if (isDelimiter && !lastWasDelimiter && scan.Owner != nullptr)
            scan.Owner->ProgressTick();   // a word has just ended
        lastWasDelimiter = isDelimiter;
    }

    const TRegexScan& scan;
    TBufStream& reader;
    char* text;
    std::int32_t* offsets;
    bool lastWasDelimiter = false;
};

}  // namespace

bool RegexFindNext(const TRegexScan& scan, TBufStream& reader, bool report, std::int32_t& matchStart,
                   std::int32_t& matchEnd)
{
    if (scan.Window->size() < static_cast<std::size_t>(RegexWindowSize + 1))
        scan.Window->assign(RegexWindowSize + 1, 0);
    if (scan.Offsets->size() < static_cast<std::size_t>(RegexWindowSize + 1))
        scan.Offsets->assign(RegexWindowSize + 1, 0);
    if (scan.Owner != nullptr)
        scan.Owner->SuppressSpeedDisplay();

    const std::int32_t rangeStart = RangeStartOf(reader);
    const std::int32_t rangeEnd = RangeEndOf(reader);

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
    reader.SetPosition(matchStart);

    TWindowFill window(scan, reader);
    for (;;) {
        window.Fill();
        if (window.Count == 0 || window.Cancelled())
            return false;
        const bool full = window.Count == RegexWindowSize;
        if (report && scan.Owner != nullptr)
            scan.Owner->ReportProgress(matchStart, true);

        int s = 0;
        int e = 0;
        if (scan.RegExp->RegexSearch(window.Text(), startIndex, s, e)) {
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
