/*
 * Compares the word counts of the target texts with those of a reference and writes the resulting
 * keyword table. RunKeywords validates its options and expands the reference names before it loads
 * the target into the program's registry. The reference is not loaded there: its files are counted
 * separately inside the WriteListing callback. Both sets of counts then meet in KeywordTable,
 * together with the query built from the options.
 */
#include "cli/KeywordsCommand.h"

#include <climits>
#include <memory>

#include "base/Errors.h"
#include "app/Program.h"
#include "cli/CliOptions.h"
#include "cli/CliProgress.h"
#include "cli/CliSession.h"
#include "cli/FreqCommand.h"
#include "cli/StatsListing.h"
#include "concordance/ConcordanceWriter.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/CountWords.h"
#include "stats/CorpusWords.h"
#include "stats/Keywords.h"

namespace {

int RunKeywords(TCliSession& session, const TParsedArguments& arguments) {
    std::vector<std::string> names(arguments.Positional.begin() + 1, arguments.Positional.end());
    if (names.empty()) throw EUsageError("keywords: no FILE or DIR given");
    if (!arguments.Has("reference")) throw EUsageError("keywords: --reference FILE|DIR is required");
    Program& program = session.Prog();
    const std::string outputFile = OutputFileOption(arguments);
    RequireTsvFormat(arguments, "keywords");
    TKeywordQuery query;
    query.MinimumA = StatsNumber(arguments, "min", 0, 0, LLONG_MAX);
    // KeywordThreshold fills in the least G2 for the given p-value, and a false result marks a
    // value it does not know. Without the option MinimumG2 keeps its initial value.
    if (arguments.Has("p-value") && !KeywordThreshold(arguments.Value("p-value"), query.MinimumG2))
        throw EUsageError("--p-value: '" + arguments.Value("p-value") + "' is not 0.05, 0.01 or 0.001");
    if (arguments.Has("positive") && arguments.Has("negative"))
        throw EUsageError("keywords: --positive and --negative exclude each other");
    // Each flag switches off the opposite side. With neither flag both sides stay on; with
    // --positive alone, Positive is true and Negative false.
    query.Positive = !arguments.Has("negative");
    query.Negative = !arguments.Has("positive");
    TFrequencyOptions& options = program.FreqOptions;
    if (arguments.Has("case-sensitive")) options.IgnoreCase = false;
    if (arguments.Has("keep-tags")) options.SkipTags = false;
    // A copy is changed so that the original arguments keep --min. ApplyListingOptions would
    // otherwise also use it as the minimum frequency of the word list.
    TParsedArguments listing = arguments;
    listing.Options.erase("min");  // the least target count, not the word list's minimum
    if (!ApplyListingOptions(program, listing)) return 1;

    std::vector<std::string> referenceNames;
    // The lookup with at relies on the check above that --reference was given. The option may be
    // repeated, and each value is added to the list.
    for (const std::string& reference : arguments.Options.at("reference")) {
        if (reference.empty()) throw EUsageError("--reference: no file name given");
        referenceNames.push_back(reference);
    }
    const std::vector<std::string> referenceFiles = ExpandCorpusArguments(referenceNames);

    TCliRunProgress progress(session);
    CorpusRegistry& registry = *program.Registry;
    registry.LoadCorpusFiles(ExpandCorpusArguments(names));
    // With no target text there is nothing to compare, so the run fails before an output is
    // opened.
    if (registry.Count() == 0) return 1;
    std::vector<TInputFile> inputs = ListingInputs(session);
    // The reference files are not in the registry, so ListingInputs does not know them. They are
    // added here so that --output cannot replace one of them.
    for (const std::string& file : referenceFiles) inputs.push_back({file, "one of the reference files"});
    return WriteListing(session, outputFile, inputs, [&](TTextFileOutput& output) {
        std::unique_ptr<TFreqList> list = CountCorpusWords(program);
        if (!list) return;
        TCorpusCounts target = WordCountsOf(*list);
        // StatsWordRules is built from the program after the case and tag flags were applied.
        const TCorpusCounts reference = ReferenceCounts(referenceFiles, StatsWordRules(program));
        // The stop-word test is attached to the query, so it acts when the table is made and not
        // while the words are counted.
        query.IsStopWord = StatsStopWords(program);
        WriteStatsTable(output, KeywordTable(target, reference, query));
    });
}

}  // namespace

const TSubCommand& KeywordsSubCommand() {
    static const TSubCommand command{
        "keywords",
        "keywords --reference FILE|DIR [--reference ...] [options] FILE|DIR...",
        "keywords of the texts against the reference (texts or a saved batch frequency file),\n"
        "      as tab-separated rows (rank word a b G2 log_ratio) sorted by the signed G2;\n"
        "      --min N (least count in the texts)  --p-value 0.05|0.01|0.001  --positive\n"
        "      --negative  --case-sensitive  --keep-tags  --stop-list FILE  --output FILE",
        {{"reference", 0, true},
         {"min", 0, true},
         {"p-value", 0, true},
         {"positive", 0, false},
         {"negative", 0, false},
         {"case-sensitive", 0, false},
         {"keep-tags", 0, false},
         {"stop-list", 0, true},
         {"output", 'o', true},
         {"format", 0, true}},
        RunKeywords,
        ListingWritesStandardOutput,
    };
    return command;
}
