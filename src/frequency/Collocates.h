// Collocate columns: for the hits of a concordance, which words stand two places and one place to
// the left of the hit and one and two places to the right, counted per position and listed side
// by side under the frequency options and the stop list.
//
// Words are compared exactly (the same letters in another case are another collocate); a position
// without a word counts as the empty word. Counts are 64-bit. Plain functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frequency/FrequencyOptions.h"

class ITextOutput;

// The four positions of one hit, in the order 2-Left, 1-Left, 1-Right, 2-Right ("" when absent).
using TCollocateWords = std::array<std::string, 4>;

struct TCollocateEntry {
    const std::string* Word = nullptr;  // the word of the first hit that had it
    std::int64_t Count = 0;
};

// One column's entries in order of first appearance (linear search, exact byte comparison).
std::vector<TCollocateEntry> CountColumn(const std::vector<TCollocateWords>& hits, int position);
// Sorts a column by decreasing count with the column sort's quicksort: the pivot is the last
// entry of the range, and the larger part waits on a stack while the smaller is sorted.
void SortColumn(std::vector<TCollocateEntry>& column);

// The result lines: eight tab-separated cells (count and word per column, an empty pair for a
// finished column) and a final tab. Stop words are skipped within a column; a column ends at its
// first entry below the minimum frequency; entries above a maximum frequency at the top of a
// column are passed over; at most MaximumLines lines (0: no limit).
std::vector<std::string> ComputeCollocates(const std::vector<TCollocateWords>& hits, const TFreqListing& listing);

// The saved or printed text of a collocate window: "Word: " and the search pattern, an empty
// line, then the lines (at most lineLimit when above 0). Lines end in CR LF.
void WriteCollocateText(ITextOutput& output, const std::string& pattern, const std::vector<std::string>& lines,
                        std::int32_t lineLimit);
// The same lines as tab-separated rows under the header "L2count L2 L1count L1 R1count R1 R2count
// R2" (at most lineLimit when above 0); a finished column's cells are empty.
void WriteCollocateTsv(ITextOutput& output, const std::vector<std::string>& lines, std::int32_t lineLimit);

constexpr const char* CollocateHeaderLine = "2-Left\t1-Left\t1-Right\t2-Right";
