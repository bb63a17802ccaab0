// What the statistics commands of kwixel-cli (associations, keywords, ngrams, freq --dispersion)
// share: the word rules and stop list of the program's frequency options, and writing a
// statistics table as tab-separated rows under its header.
#pragma once

#include <functional>
#include <string>

#include "stats/TextWords.h"

class Program;
class TFreqList;
struct TFreqListing;
class TSentenceRule;
class TTextFileOutput;
struct TStatsTable;

// The word-list rules under the program's settings and options for this run.
TWordRules StatsWordRules(Program& program, const TSentenceRule* sentences = nullptr);
// The stop-word test of the word lists (never true while the stop list is not in use).
std::function<bool(const std::string&)> StatsStopWords(Program& program);
// A whole number option in [least, greatest], or fallback when it is not given.
long long StatsNumber(const struct TParsedArguments& arguments, const std::string& option, long long fallback,
                      long long least, long long greatest);

// freq --dispersion: the entries the batch frequency file would list, each with its range,
// Juilland's D and Gries' DP over the texts, as a statistics table.
void WriteDispersionList(Program& program, const TFreqList& list, bool alphabetical, const TFreqListing& listing,
                         TTextFileOutput& output);
