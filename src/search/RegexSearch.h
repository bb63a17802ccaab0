// RegexFindNext: the scan of a corpus range for a regular expression. The text is read into a
// window of 8192 characters in which every run of line breaks stands as one space and skipping
// characters are left out; the expression is matched against the window and its matches are
// mapped back to byte offsets of the corpus text. A window without a match slides by half its size,
// so a match that straddles the window's end is found in the next one.
//
// So a match can cross a line break, skipping characters are invisible to the expression, ^ and $
// match only at the window's start and end, and a match never ends with a line break. A zero byte
// in the text ends the scan of the range there. User-interface thread only, like the search.
//
// The bytes of the range come from the reader's stream in blocks (read as the reader reads them,
// under the stream's lock), not byte by byte through the reader; the reader is used for the few
// bytes around a match and is left as described below.
#pragma once

#include <cstdint>
#include <vector>

#include "text/CharSet.h"

class TBufStream;
class TRegExp;

// What the scan asks of the search it runs in: progress and cancelling.
class IRegexScanOwner {
public:
    virtual ~IRegexScanOwner() = default;
    // The words/sec display is not used for regular expressions.
    virtual void SuppressSpeedDisplay() = 0;
    // One step of work: lets the user interface process events now and then; may set the cancel
    // flag. The scan ticks once per word of the text it reads, though not necessarily at the
    // moment it reads that word's end.
    virtual void ProgressTick() = 0;
    // count ticks in one step (a fill that ended count words).
    virtual void ProgressTicks(int count) {
        for (int i = 0; i < count && !Cancelled(); ++i) ProgressTick();
    }
    // Looked at when a scan begins and after each tick: the flag changes only there.
    virtual bool Cancelled() const = 0;
    virtual void ReportProgress(std::int32_t offset, bool force) = 0;
};

constexpr int RegexWindowSize = 8192;
constexpr int RegexWindowSlide = 4096;

// One scan's inputs and its reusable storage. Window and Offsets are sized on first use and kept
// for the next call: both have room for several windows; Window holds the window, its
// terminating zero and then what the next scan needs to take over the characters of this one
// (where they came from, what the fill's table was made from and the last block of text read);
// Offsets holds the offsets, then the fill's table.
// A scan that starts where the previous one on the same reader and range left it (the usual walk
// from hit to hit) reads only the text that was not yet in the window. The window holds the
// characters as the expression's translation table maps them.
struct TRegexScan {
    TRegExp* RegExp = nullptr;
    TCharSet SkipSet;                  // characters left out of the window (empty unless in use)
    TCharSet DelimiterSet;             // characters that end a word (for the progress ticks)
    IRegexScanOwner* Owner = nullptr;  // none: no progress, never cancelled
    std::vector<char>* Window = nullptr;
    std::vector<std::int32_t>* Offsets = nullptr;
    // Plain characters are taken 16 at a time by vector instructions where the processor has
    // them; false takes every byte through the table (the same window, for comparing the two).
    bool VectorFill = true;
};

// Finds the next match from matchStart (the reader's position) within the reader's range. On
// success sets matchStart and matchEnd (end exclusive; the match is at least one byte and does not
// end with a line break), leaves the reader at matchEnd and returns true. False when the range is
// exhausted or the search was cancelled; the reader is then where the scan stopped reading.
bool RegexFindNext(const TRegexScan& scan, TBufStream& reader, bool report, std::int32_t& matchStart,
                   std::int32_t& matchEnd);
