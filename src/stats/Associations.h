// Collocates with association measures: for the hits of a search and a window of L words to the
// left and R to the right of each hit (the hit's own words excluded), how often each word occurs
// in the windows (O; a word at two places of one window counts twice) and how strongly it is
// attracted to the hits, from O, the number of hits f(n), the word's corpus frequency f(c) and
// the corpus word total N, with S = L + R and E = f(n)·f(c)·S / N:
//   MI = log2(O / E); t = (O − E) / √O; logDice = 14 + log2(2·O / (f(n) + f(c)));
//   G2 = 2 Σ Oij·ln(Oij / Eij) over the table O, f(n)·S − O, f(c) − O, N − f(n)·S − f(c) + O
//   with the expected values from its margins; a cell that is 0 adds nothing, and so does one
//   that overlapping windows make negative or whose expected value they make negative (windows
//   may hold a word more often than the corpus does, and more words than it has).
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats/StatsTable.h"
#include "stats/TextWords.h"

struct TAssociationMeasures {
    double MI = 0;
    double T = 0;
    double LogDice = 0;
    double G2 = 0;
};

TAssociationMeasures AssociationMeasures(std::int64_t o, std::int64_t fn, std::int64_t fc, std::int64_t n, int span);

// Where one hit lies: the text (an index into the texts) and its bytes [Start, End).
struct THitPlace {
    std::int32_t Text = 0;
    std::int32_t Start = 0;
    std::int32_t End = 0;
};

struct TCollocateCount {
    std::uint32_t Id = 0;
    std::int64_t Left = 0;
    std::int64_t Right = 0;
};

// The words in the windows of the hits, by id, in ascending id order. A word belongs to the hit
// when its bytes overlap the hit's; the left window is the `left` words that end at or before
// the hit's start, the right window the `right` words that start at or after its end, all
// within the hit's text. The texts must keep positions.
std::vector<TCollocateCount> CountWindowWords(const std::vector<TTextWords>& texts, const std::vector<THitPlace>& hits,
                                              int left, int right);

enum class TAssociationMeasure {
    MI,
    T,
    LogDice,
    LogLikelihood
};

struct TAssociationQuery {
    int Left = 5;
    int Right = 5;
    TAssociationMeasure SortBy = TAssociationMeasure::MI;
    std::int64_t MinimumO = 1;
    std::int64_t MinimumFc = 1;
    std::function<bool(const std::string&)> IsStopWord;  // words left out; none when empty
};

// The table rank, word, O, fc, O_left, O_right, MI, t, logDice, G2, sorted by the chosen
// measure (descending; ties by the word in byte order). N is the sum of the corpus counts.
TStatsTable AssociationTable(const std::vector<TTextWords>& texts, const TWordIds& ids,
                             const std::vector<std::int64_t>& corpusCounts, const std::vector<THitPlace>& hits,
                             const TAssociationQuery& query);

// The column a measure sorts: "MI", "t", "logDice", "G2".
const char* MeasureColumn(TAssociationMeasure measure);
// "mi", "t", "logdice", "ll"; false for any other name.
bool ParseAssociationMeasure(const std::string& name, TAssociationMeasure& measure);
