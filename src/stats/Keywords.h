// Keyword lists: which words are key in a target corpus compared with a reference corpus. For a
// word with a occurrences in the target and b in the reference, and the corpus totals c and d:
//   G2 = 2·(a·ln(a/E1) + b·ln(b/E2)), E1 = c·(a+b)/(c+d), E2 = d·(a+b)/(c+d), 0·ln 0 = 0,
//   negated when a/c < b/d (a negative keyword, rarer in the target);
//   log ratio = log2((a/c) / (b/d)), a zero count taken as 0.5.
// The reference is either texts, counted like the target, or a saved batch frequency file.
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "stats/StatsTable.h"

class TFreqList;

// Signed G2 of a word.
double KeywordG2(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);
double KeywordLogRatio(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

// The words of one side with their counts, and its running-word total.
struct TCorpusCounts {
    std::unordered_map<std::string, std::int64_t> Counts;
    std::int64_t Total = 0;
};

// The counts of a counted list; the total is the sum of its counts.
TCorpusCounts WordCountsOf(const TFreqList& list);

// Whether text (a file's beginning) is a saved batch frequency file.
bool IsBatchFrequencyText(const std::string& text);
// The entries of a batch frequency file's text (either order). The file lists only the words that
// passed its listing test, so its total is recovered from the most frequent entry's count and
// share; without a usable share it is the sum of the listed counts. Raises EFileError
// "Not a batch frequency file: %s." naming file when a line is not an entry.
TCorpusCounts ParseBatchFrequencyText(const std::string& text, const std::string& file);
// Adds the counts of more to into (totals added too).
void AddWordCounts(TCorpusCounts& into, const TCorpusCounts& more);

// The significance thresholds of the filter: 3.84, 6.63, 10.83 for p < 0.05, 0.01, 0.001.
// False for any other p.
bool KeywordThreshold(const std::string& p, double& threshold);

struct TKeywordQuery {
    std::int64_t MinimumA = 0;                           // least target count
    double MinimumG2 = 0;                                // least |G2|
    bool Positive = true;                                // list keywords with a/c >= b/d
    bool Negative = true;                                // list keywords with a/c < b/d
    std::function<bool(const std::string&)> IsStopWord;  // words left out; none when empty
};

// The table rank, word, a, b, G2, log_ratio over every word of either side, sorted by the signed
// G2 descending (ties by the word in byte order). Raises EKwixelError "The reference corpus holds
// no words." or "The corpus holds no words." when a total is 0.
TStatsTable KeywordTable(const TCorpusCounts& target, const TCorpusCounts& reference, const TKeywordQuery& query);
