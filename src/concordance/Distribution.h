// The distribution of a concordance's hits over the lines of a file or of the whole corpus: the
// scope's lines are cut into equal slices (buckets) of a step's share of the lines, and each
// bucket counts the hits that start in it. Also the texts the distribution window shows (bar
// labels, marks, the header rows describing the search) and the table it saves.
//
// Offsets are 64-bit: over the whole corpus a file's offsets are shifted by the total size of the
// earlier files, which passes 2 GiB long before any single file does. Plain data and functions;
// any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ITextOutput;
class TSearchRec;

// One slice of the scope's lines.
struct TDistribItem {
    std::int32_t Percent = 0;    // upper end of the slice in percent of the scope's lines
    std::int32_t LastLine = 0;   // 1-based number, through the whole scope, of the slice's last line
    std::int32_t Hits = 0;       // hits that start in the slice
    std::int64_t EndOffset = 0;  // where the slice ends, in the scope's offsets
};
using TDistribItems = std::vector<TDistribItem>;

// The step choices, in the order of the window's list: index 0..6.
inline constexpr int DistribStepCount = 7;
inline constexpr std::int32_t DistribSteps[DistribStepCount] = {2, 5, 10, 20, 25, 33, 50};
// The list's texts: "2%" ... "50%".
std::string DistribStepText(int stepIndex);
// The step index of a size (2, 5, ... 50), or -1 when it is none of them.
int DistribStepIndex(std::int32_t size);
// The window's first step: "5%".
inline constexpr int DefaultDistribStep = 1;

// One file of a scope, as its line index gives it: Lines entries, entry 0 holding 0 and entry j
// the offset of the j-th line break; Size is the file's length in bytes.
struct TDistribFile {
    std::int32_t Lines = 0;
    std::int64_t Size = 0;
    std::function<std::int64_t(std::int32_t entry)> Entry;
};

// Where a hit starts: its file (the corpus position) and its offset in that file.
struct TDistribHit {
    std::int32_t FileIndex = 0;
    std::int64_t Offset = 0;
};

// The buckets of the scope: every file of the corpus in order (scopeFile -1) or the file
// scopeFile alone, counting the hits of that scope. A scope of no lines has no buckets; one of a
// single line has one bucket of 100%; two to five lines force a step that gives every bucket at
// least one line (2 lines: 50%, 3: 33%, 4: 25% unless 50%, 5: 20%).
TDistribItems ComputeDistribution(const std::vector<TDistribFile>& corpus, std::int32_t scopeFile,
                                  const std::vector<TDistribHit>& hits, int stepIndex);

// The sum of the buckets' hits.
std::int64_t DistribTotal(const TDistribItems& items);
// The label of bucket index on the vertical axis: "0 - 5" (percent) or "1 - 20" (lines).
std::string DistribBarLabel(const TDistribItems& items, std::size_t index, bool percent);
// The vertical axis title: "Percent" or "Lines".
std::string DistribAxisTitle(bool percent);
// The mark of a bar: "12 (3.45%)", or "0 (0%)" when the total is 0.
std::string DistribMarkText(std::int32_t hits, std::int64_t total);

// The saved table: a heading, a rule, then one line per bucket.
std::string DistributionTableText(const TDistribItems& items);
// Writes the table to output (errors are output's).
void SaveDistribution(ITextOutput& output, const TDistribItems& items);
// The same table as tab-separated rows under the header "percent line hits".
void SaveDistributionTsv(ITextOutput& output, const TDistribItems& items);

// The header's rows of label/value pairs, describing the search that made the hits: pattern and
// total, the search type and its options, then only the restrictions the search used.
using TDistribHeaderRow = std::vector<std::pair<std::string, std::string>>;
std::vector<TDistribHeaderRow> DistributionHeaderRows(const TSearchRec& request, const std::string& patternText,
                                                      std::int64_t total);
// The window's caption.
std::string DistributionCaption(const std::string& patternText);
