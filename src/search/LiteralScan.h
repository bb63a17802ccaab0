// The literal fast path of text search: where the first word of a pattern can begin.
//
// A text-syntax pattern whose first term is a word starting with literal characters (no wildcard
// before them) can only match at a word whose first characters are, after case folding and the
// equal characters, those literal characters. PlanFirstWordScan turns them into a byte scan for
// TBufStream::FindBytes; the search then checks each place found with the usual matcher, so the
// scan only has to find a superset of the places where a match can start. Without skipping
// characters up to three leading characters are scanned for; with them only the first (skipping
// characters may stand between the others).
//
// Plain functions over a compiled context; no state of their own.
#pragma once

#include <cstdint>

#include "corpus/BufStream.h"

class TSearchContext;

// The scan for the context's first word, or one with no positions when the pattern does not
// allow it (tag or regular-expression syntax, a word range or a wildcard first).
TByteScan PlanFirstWordScan(const TSearchContext& context);

// The start of the word whose character at offset the scan found, or -1 when that character is
// inside a word; from is where the search started (a word may start there in the middle).
std::int32_t WordStartAt(const TSearchContext& context, TBufStream& reader, std::int32_t offset, std::int32_t from);

// Where the search's word-by-word attempts would have started the attempt whose first word starts
// at wordStart: just after the delimiter that ended the word before it, or from when no word
// lies between from and wordStart.
std::int32_t AttemptStartFor(const TSearchContext& context, TBufStream& reader, std::int32_t wordStart,
                             std::int32_t from);
