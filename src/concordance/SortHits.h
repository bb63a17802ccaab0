// Sorting a concordance by the words around its hits, by the letters a user gave them, or back
// into the order of finding.
//
// One key compares: the order of finding (7) by number; the letter (9) a..z with unlettered hits
// last; a sort word (0..6) by the language's collation (ignoring case when the search options say
// so), or, with Reverse, from the last character towards the first so that words group by their
// endings. A hit without a word at that position comes after every hit that has one. Skipping
// characters, when the search options use them, are left out of the words compared.
//
// SortHits is an in-place quicksort that is not stable: hits equal under every key come out in
// the order its partitioning leaves them, which is part of its result (the batch search and the
// window must agree on it). User-interface thread only.
#pragma once

#include <string>

#include "concordance/ConcordItems.h"
#include "tagset/SortKey.h"

class ConcordConfig;
class TCharTables;

// The comparison settings of a sort, taken from the program when the sort starts.
struct TSortEnvironment {
    const TCharTables* Tables = nullptr;  // collation and lower case of the language
    bool IgnoreCase = false;
    std::string SkippingChars;  // empty when skipping is off

    // The settings of config with the tables of its language.
    static TSortEnvironment From(const ConcordConfig& config, const TCharTables& tables);
};

// -1, 0 or 1: hit a against hit b by one key.
int CompareByKey(const TSortEnvironment& environment, const TConcordItem& a, const TConcordItem& b, TSortKey key,
                 bool reverse);
// -1, 0 or 1: a against b under the request stored in list (its levels when present, else its
// three keys, key 8 skipped); 0 when equal under all of them.
int CompareHits(const TSortEnvironment& environment, const TConcordItems& list, const TConcordItem& a,
                const TConcordItem& b);

// Stores the request in list (levels, when given, replace the three keys) and sorts list by it.
void SortHits(const TSortEnvironment& environment, TConcordItems& list, TSortKey firstKey, bool firstReverse,
              TSortKey secondKey, bool secondReverse, TSortKey thirdKey, bool thirdReverse,
              const TSortLevels* levels);
