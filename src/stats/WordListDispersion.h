// A word list with the dispersion of each word over the corpus texts: the entries a batch
// frequency file lists (every qualifying entry, in frequency order, or alphabetically the
// qualifying entries up to the first below the minimum frequency), each with its range,
// Juilland's D and Gries' DP. Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "stats/Dispersion.h"
#include "stats/StatsTable.h"
#include "stats/TextWords.h"

class TCharTables;
class TFreqList;
struct TFreqListing;

// The dispersion of each word of words in the texts (the same word rules), for the word list.
struct TWordDispersions {
    const TWordIds& Ids;
    std::vector<TDispersion> ById;

    TDispersion Of(const std::string& word) const;
};

// The table rank, word, freq, range, D, DP for list (in frequency order) under listing.
TStatsTable DispersionTable(const TFreqList& list, bool alphabetical, const TFreqListing& listing,
                            const TWordDispersions& dispersions);
