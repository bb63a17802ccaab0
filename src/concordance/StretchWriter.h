// Writing the blocks of a concordance in list order while its lines are built in the order of the
// text. A sorted list's lines lie all over the text, and building them in list order reads a
// little here and a little there; so the list is taken a stretch at a time, the stretch's lines
// are built file by file and hit by hit, kept in memory, and its blocks then written in list
// order. Each stretch reads the text forward once. The text written is the same either way.
//
// Threading: runs on the calling thread, which also shows the progress. When the sources make
// line builders for other threads (TOutputSources::ThreadLines), each stretch is cut into parts
// in text order that are built on up to LineThreads threads at once, the calling thread building
// the first part. A block that shows line or page numbers or tag values, and a row, is put
// together on the calling thread, as only that thread may ask the hit lookup; other blocks are put
// together where their lines are built. The writing is done on the calling thread alone.
#pragma once

#include <cstddef>

#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceWriter.h"

class TProgressForm;

// How the blocks look: what WriteHitLine takes besides the hit and its line.
struct TBlockLayout {
    const TOutputOptions& Options;
    const TContextSpec& Context;
    TClassMask Mask;
    int TagNameWidth;
};

// How long the stretches are: the first holds First hits; later ones as many as fill about Bytes
// with lines of the length built so far, within [Smallest, Largest]. A part of a stretch gets a
// thread of its own only when it has at least SmallestPart lines.
struct TStretchLimits {
    std::size_t First = 1 << 16;
    std::size_t Bytes = std::size_t(16) << 20;
    std::size_t Smallest = 1 << 10;
    std::size_t Largest = 1 << 20;
    std::size_t SmallestPart = 512;
};

// Writes the blocks of list items 0 .. count - 1 in list order, numbered by their place in the
// list. dialog's Cancel (looked at before each hit built on the calling thread) stops the writing:
// then, as when a line cannot be read (whose error goes on to the caller), the blocks of the
// stretch are written up to the first one not built, and no further.
void WriteInStretches(ITextOutput& out, const TOutputSources& sources, TConcordItems& list, const TBlockLayout& layout,
                      int count, TProgressForm& dialog, const TStretchLimits& limits = {});
