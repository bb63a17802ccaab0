// A frequency list's entries as (word, count) pairs in the list's order, for comparing with a
// table of expected entries.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frequency/FreqList.h"

using TWordCounts = std::vector<std::pair<std::string, std::int64_t>>;

inline TWordCounts Entries(const TFreqList& list) {
    TWordCounts entries;
    for (std::size_t i = 0; i < list.Count(); ++i) entries.emplace_back(list.Item(i).Word, list.Item(i).Count);
    return entries;
}
