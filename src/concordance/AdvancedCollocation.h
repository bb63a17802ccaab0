// Advanced collocation: the word patterns around the hits of a concordance. The user picks up to
// seven word positions from left to right (3L, 2L, 1L, the search term, 1R, 2R, 3R); each hit gives
// the text of its words at those positions, equal texts are counted (in the language's collation,
// ignoring case when the search options do), and the result lists the texts by decreasing count
// with their share of all hits.
//
// Counts and hit numbers are 64 and 32 bits wide: a text may be counted any number of times and
// any hit of the concordance may represent one. Plain functions; user-interface thread (the
// count runs behind a progress dialog that lets window events run).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tagset/SortKey.h"

class IProgressFactory;
class TCharTables;
class TConcordItems;
struct TConcordItem;

// The name of a level in captions: "3L", "2L", "1L", "0", "1R", "2R", "3R"; empty for a key that
// is no word position.
std::string CollocationLevelName(TSortKey key);
// "Advanced Collocation - " followed by the level names joined by ", ".
std::string CollocationCaption(const TSortLevels& levels);

// The words of hit at the positions of levels, joined by single spaces; a gap between two levels
// that are not neighbours shows as " ...". A position without a word adds nothing (and still
// counts as the position the next level is measured from).
std::string CollocationText(const TSortLevels& levels, const TConcordItem& hit);

struct TCollocationEntry {
    std::string Text;                 // the collocation text of its representative
    std::int32_t Representative = 0;  // the index of the first hit that gave the text
    std::int64_t Count = 0;
};

struct TCollocationCount {
    std::vector<TCollocationEntry> Entries;  // by decreasing count
    std::int64_t HitCount = 0;               // the hits counted, the base of the shares
};

// How texts are told apart: the language's collation, with or without case.
struct TCollocationCompare {
    const TCharTables& Tables;
    bool IgnoreCase = false;
};

// Counts the collocation texts of hits (in their current order) under levels. Entries with equal
// counts keep the places the count sort leaves them, starting from collation order. Behind a
// progress dialog ("Advanced Collocation", "Counting Hits"), shown for more than 256 hits and
// advanced every 256; its Cancel ends the count with EAbort. The texts are taken from the hits
// before any window event runs, so the hits are not read once the dialog has been shown.
TCollocationCount CountCollocations(const TConcordItems& hits, const TSortLevels& levels,
                                    const TCollocationCompare& compare, IProgressFactory& progress);

// One row of the result window.
struct TCollocationRow {
    std::string Count;  // "%d"
    std::string Pct;    // "%1.4f%%" of all hits
    std::string Text;   // in lower case when case is ignored
};

// text as a whole decimal number (a sign allowed, nothing around it); nothing when it is no
// number or out of range.
std::optional<long long> WholeNumber(const std::string& text);

// The number typed into "Show first:"; a text that is no number raises EKwixelError.
std::int64_t ShowFirstNumber(const std::string& text);

// The first numberToShow entries (all of them when it is 0 or above their number).
std::vector<TCollocationRow> CollocationRows(const TCollocationCount& count, std::int64_t numberToShow,
                                             const TCollocationCompare& compare);
