/*
 * Ties the statistics commands to the program's own settings, so that their words are split, and
 * stopped, by the same rules as the frequency lists.
 */
#include "cli/StatsListing.h"

#include "app/Program.h"
#include "cli/CliOptions.h"
#include "frequency/FrequencyOptions.h"
#include "frequency/StopList.h"
#include "text/CharTables.h"
#include "concordance/ConcordanceWriter.h"
#include "corpus/CorpusRegistry.h"
#include "stats/CorpusWords.h"
#include "stats/WordListDispersion.h"

TWordRules StatsWordRules(Program& program, const TSentenceRule* sentences) {
    return WordListRules(program.Config, program.FreqOptions, *program.CharTables, sentences);
}

std::function<bool(const std::string&)> StatsStopWords(Program& program) {
    return StopWordTest(program.StopList, *program.CharTables, program.FreqOptions.IgnoreCase);
}

// Only a given option is parsed and checked against the bounds; fallback is returned as it is, so
// a caller may pass one outside them.
long long StatsNumber(const TParsedArguments& arguments, const std::string& option, long long fallback, long long least,
                      long long greatest) {
    return arguments.Has(option) ? ParseNumber(option, arguments.Value(option), least, greatest) : fallback;
}

void WriteDispersionList(Program& program, const TFreqList& list, bool alphabetical, const TFreqListing& listing,
                         TTextFileOutput& output) {
    TCorpusWords corpus;
    // When the corpus words cannot be read in full, the function returns before anything is
    // written, not even a table header. The ids and the dispersions come from the same reading, so
    // they match.
    if (!ReadCorpusWords(*program.Registry, StatsWordRules(program), false, *program.Ui.Progress, corpus)) return;
    const TWordDispersions dispersions{corpus.Ids, DispersionOfIds(corpus.Texts, corpus.Ids.Size())};
    WriteStatsTable(output, DispersionTable(list, alphabetical, listing, dispersions));
}
