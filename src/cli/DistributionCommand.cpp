/*
 * Runs a search and writes how its hits spread over the lines of the corpus or of one file.
 * RunDistribution settles the options that need no corpus, then gives RunSearchListing a callback
 * for the rest. The callback checks the file number, makes the line indexes, collects the hits and
 * passes their places to ComputeDistribution, whose result is saved in one of two formats.
 */
#include "cli/DistributionCommand.h"

#include <climits>
#include <stdexcept>

#include "app/Program.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/CollocatesCommand.h"
#include "cli/FreqCommand.h"
#include "cli/SearchCommand.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceWriter.h"
#include "concordance/Distribution.h"
#include "concordance/DistributionCorpus.h"
#include "corpus/CorpusRegistry.h"
#include "search/Search.h"

namespace {

std::vector<TOptionDef> DistributionOptions() {
    std::vector<TOptionDef> options = SearchListingOptions();
    options.push_back({"step", 0, true});
    options.push_back({"file", 0, true});
    options.push_back({"format", 0, true});
    options.push_back({"output", 'o', true});
    return options;
}

// Gives the index of a step, not its percentage. The range check alone is not enough: 30 lies
// between 2 and 50 but is not an offered step, so the lookup yields a negative index and a usage
// error follows.
int ParseStep(const std::string& text) {
    const int index = DistribStepIndex(static_cast<std::int32_t>(ParseNumber("step", text, 2, 50)));
    if (index < 0) throw EUsageError("--step: expected 2, 5, 10, 20, 25, 33 or 50, got '" + text + "'");
    return index;
}

int RunDistribution(TCliSession& session, const TParsedArguments& arguments) {
    Program& program = session.Prog();
    OutputFileOption(arguments);  // a bad --output is a usage error before anything is read
    // DefaultDistribStep stands in for the result of ParseStep, so it too is an index and not a
    // percentage.
    const int step = arguments.Has("step") ? ParseStep(arguments.Value("step")) : DefaultDistribStep;
    const long long file = arguments.Has("file") ? ParseNumber("file", arguments.Value("file"), 0, INT_MAX) : 0;
    const bool tsv = TsvFormatChosen(arguments);
    return RunSearchListing(session, arguments, "distribution", [&](TSearch& search, TSearchJob& job, TTextFileOutput& output) {
        CorpusRegistry& registry = *program.Registry;
        // This can be checked only here, where the texts are loaded and their number is known.
        // With two files, --file 2 is accepted and --file 3 is refused.
        if (file > registry.Count())
            throw EUsageError("--file: " + std::to_string(file) + " is past the last of the " +
                              std::to_string(registry.Count()) + " corpus files");
        CollectQuietly(program, true, false, false, false);
        // The distribution is counted over lines, so the run stops here when an index cannot be
        // made, before the search spends any time.
        if (!EnsureLineIndexes(registry)) throw std::runtime_error("The line index of a corpus file could not be made.");
        TConcordItems hits;
        search.KeyWordsWanted = TKeyWordSet::None();  // only the hits' places are read
        search.RunSearch(job.MaxHits, [&hits](std::unique_ptr<TConcordItem> hit) { hits.Add(std::move(hit)); });
        // The option counts files from 1 but the computation from 0, so 1 is subtracted: --file 1
        // becomes 0, the first file, and the default 0 becomes -1, the whole corpus.
        const TDistribItems items = ComputeDistribution(DistributionFiles(registry), static_cast<std::int32_t>(file) - 1,
                                                        DistributionHits(hits), step);
        if (tsv)
            SaveDistributionTsv(output, items);
        else
            SaveDistribution(output, items);
    });
}

}  // namespace

const TSubCommand& DistributionSubCommand() {
    static const TSubCommand command{
        "distribution",
        "distribution [options] [--step 2|5|10|20|25|33|50] [--file N] PATTERN FILE|DIR...",
        "distribution of the hits over the lines, written as its window saves the table;\n"
        "      the search options of search, and --step PERCENT (5)  --file N (0: the whole\n"
        "      corpus, 1: the first file)  --output FILE  --format tsv",
        DistributionOptions(),
        RunDistribution,
        ListingWritesStandardOutput,
    };
    return command;
}
