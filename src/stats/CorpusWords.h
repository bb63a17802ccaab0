// The words of a whole corpus for the statistics: every loaded text read into word ids in
// registry order behind the progress dialog of the word count, and the word counts of a
// reference corpus (texts or a saved batch frequency file). User-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats/Keywords.h"
#include "stats/TextWords.h"

class ConcordConfig;
class CorpusRegistry;
class IProgressFactory;
class TCharTables;
class TSentenceRule;
class TStopList;
struct TFrequencyOptions;

// The word rules of the word lists: the search options' delimiters, tags skipped when SkipTags,
// folded when IgnoreCase; sentences (may be null) marks sentence ends.
TWordRules WordListRules(const ConcordConfig& config, const TFrequencyOptions& options, const TCharTables& tables,
                         const TSentenceRule* sentences);

// The stop-word test of the word lists (empty, testing nothing, while the stop list is not in use).
// The list and the tables must outlive the test.
std::function<bool(const std::string&)> StopWordTest(const TStopList& stopList, const TCharTables& tables, bool ignoreCase);

struct TCorpusWords {
    TWordIds Ids;
    std::vector<TTextWords> Texts;     // one per registry entry
    std::vector<std::int64_t> Counts;  // by id
    std::int64_t Total = 0;            // running words
};

// Reads every text of registry behind a progress dialog ("Counting words in corpus", "Scanning
// NAME..."). False when the user cancelled.
bool ReadCorpusWords(CorpusRegistry& registry, const TWordRules& rules, bool keepPositions, IProgressFactory& progress,
                     TCorpusWords& corpus);

// The counts of corpus as one side of a keyword list.
TCorpusCounts CorpusCountsOf(const TCorpusWords& corpus);

// The word counts of reference files: a file that starts as a saved batch frequency file gives its
// entries, any other is counted as a text under rules. Raises EFileError when a file cannot be
// read ("Unable to open file: %s.") or a batch file is malformed.
TCorpusCounts ReferenceCounts(const std::vector<std::string>& files, const TWordRules& rules);
