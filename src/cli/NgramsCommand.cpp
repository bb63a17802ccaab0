/*
 * Counts word sequences in the texts and writes them as a table, either all of them or only those
 * that hold a search hit. RunNgrams collects the options in a TNgramRun and then takes one of two
 * paths. With a pattern, RunSearchListing loads and searches, and the hits are sorted by text;
 * without one, the names are loaded here and WriteListing is used directly. Both paths end in
 * WriteNgrams, which reads the words, counts and writes.
 */
#include "cli/NgramsCommand.h"

#include <climits>
#include <memory>

#include "base/Errors.h"
#include "app/Program.h"
#include "cli/CliOptions.h"
#include "cli/CliProgress.h"
#include "cli/CliSession.h"
#include "cli/CollocatesCommand.h"
#include "cli/FreqCommand.h"
#include "cli/SearchCommand.h"
#include "cli/StatsListing.h"
#include "search/ConcordItem.h"
#include "concordance/ConcordanceWriter.h"
#include "corpus/CorpusRegistry.h"
#include "search/Search.h"
#include "search/SentenceRule.h"
#include "stats/CorpusWords.h"
#include "stats/Ngrams.h"

namespace {

// Adds the n-gram options to those of the search, because a run with a pattern hands its arguments
// on to RunSearchListing.
std::vector<TOptionDef> NgramOptions() {
    std::vector<TOptionDef> options = SearchListingOptions();
    options.insert(options.end(), {{"n", 0, true},
                                   {"min", 0, true},
                                   {"min-range", 0, true},
                                   {"sentences", 0, false},
                                   {"pattern", 0, true},
                                   {"position", 0, true},
                                   {"stop-list", 0, true},
                                   {"output", 'o', true},
                                   {"format", 0, true}});
    return options;
}

// The checked options of one run, with the defaults that hold when an option is missing: three
// words, no sentence limit, and a hit at any position.
struct TNgramRun {
    int N = 3;
    bool Sentences = false;
    TClusterPosition Position = TClusterPosition::Any;
    TNgramQuery Query;
};

// Counts the n-grams (all of them, or with hits those that hold one) and writes their table.
void WriteNgrams(Program& program, const TNgramRun& run, const std::vector<std::vector<THitPlace>>* hitsByText,
                 TTextFileOutput& output) {
    // The rule is made in every run but passed on only with --sentences. It is a local of this
    // function because the word rules receive its address, so it has to exist while the words are
    // read.
    const TSentenceRule rule(program);
    TCorpusWords corpus;
    // The null test tells the reader whether hits will be matched to the words. When reading gives
    // false, no table is written.
    if (!ReadCorpusWords(*program.Registry, StatsWordRules(program, run.Sentences ? &rule : nullptr), hitsByText != nullptr,
                         *program.Ui.Progress, corpus))
        return;
    TNgramCounter counter(run.N);
    CountNgrams(counter, corpus.Texts, hitsByText, run.Position, run.Sentences);
    // The run is const, so the stop-word test is set on a copy of its query.
    TNgramQuery query = run.Query;
    query.IsStopWord = StatsStopWords(program);
    WriteStatsTable(output, NgramTable(counter, corpus.Ids, query));
}

int RunNgrams(TCliSession& session, const TParsedArguments& arguments) {
    Program& program = session.Prog();
    const std::string outputFile = OutputFileOption(arguments);
    RequireTsvFormat(arguments, "ngrams");
    TNgramRun run;
    // The bounds are checked here, before any text is read; 3 is used when --n is missing.
    run.N = static_cast<int>(StatsNumber(arguments, "n", 3, NgramLeast, NgramGreatest));
    run.Query.MinimumFreq = StatsNumber(arguments, "min", 1, 1, LLONG_MAX);
    run.Query.MinimumRange = StatsNumber(arguments, "min-range", 1, 1, LLONG_MAX);
    run.Sentences = arguments.Has("sentences");
    // ParseClusterPosition stores the position in run and returns false for a word it does not
    // know.
    if (arguments.Has("position") && !ParseClusterPosition(arguments.Value("position"), run.Position))
        throw EUsageError("--position: '" + arguments.Value("position") + "' is not left, right or any");
    // Any of the three ways to give a pattern selects the cluster path, so --position is accepted
    // with --regexp and --patterns too, although the message names only --pattern.
    const bool clusters = arguments.Has("pattern") || arguments.Has("regexp") || arguments.Has("patterns");
    if (arguments.Has("position") && !clusters) throw EUsageError("ngrams: --position needs --pattern");
    // Only this copy loses --min. Left in, ApplyListingOptions would set the program's minimum
    // word frequency from it as well.
    TParsedArguments listing = arguments;
    listing.Options.erase("min");  // the least n-gram frequency, not the word list's minimum
    if (!ApplyListingOptions(program, listing)) return 1;

    if (clusters) {
        // The pattern is searched as -e PATTERN would be; the arguments are then all texts.
        TParsedArguments search = arguments;
        if (arguments.Has("pattern")) {
            // The index operator creates an empty list when --regexp was not given. The --pattern
            // values go after existing ones: --regexp a with --pattern b searches for a, then b.
            auto& patterns = search.Options["regexp"];
            patterns.insert(patterns.end(), arguments.Options.at("pattern").begin(), arguments.Options.at("pattern").end());
        }
        return RunSearchListing(session, search, "ngrams", [&](TSearch& searcher, TSearchJob& job, TTextFileOutput& output) {
            // One list of places for each loaded text, in registry order. The size can be taken
            // only inside the callback, when the texts are loaded; a text without hits keeps an
            // empty list.
            std::vector<std::vector<THitPlace>> hitsByText(static_cast<std::size_t>(program.Registry->Count()));
            searcher.KeyWordsWanted = TKeyWordSet::None();  // only the hits' places are read
            searcher.RunSearch(job.MaxHits, [&hitsByText](std::unique_ptr<TConcordItem> hit) {
                // FileIndex selects the list of the hit's text, and at throws if the index lies
                // outside the loaded texts. Only the three numbers are kept, so the hit itself is
                // freed when the lambda returns.
                hitsByText.at(static_cast<std::size_t>(hit->FileIndex)).push_back({hit->FileIndex, hit->HitStart, hit->HitEnd});
            });
            WriteNgrams(program, run, &hitsByText, output);
        });
    }
    // Reached only without a pattern, so everything after the command word is a text name.
    std::vector<std::string> names(arguments.Positional.begin() + 1, arguments.Positional.end());
    if (names.empty()) throw EUsageError("ngrams: no FILE or DIR given");
    TCliRunProgress progress(session);
    CorpusRegistry& registry = *program.Registry;
    registry.LoadCorpusFiles(ExpandCorpusArguments(names));
    if (registry.Count() == 0) return 1;
    // The null pointer stands for no hit filter, so all n-grams are counted. Hit lists that are
    // merely empty would not mean the same.
    return WriteListing(session, outputFile, ListingInputs(session),
                        [&](TTextFileOutput& output) { WriteNgrams(program, run, nullptr, output); });
}

}  // namespace

// The option list is computed once, when the first call builds the command.
const TSubCommand& NgramsSubCommand() {
    static const TSubCommand command{
        "ngrams",
        "ngrams [options] [--n 2..6] [--min N] [--pattern P [--position left|right|any]] FILE|DIR...",
        "n-grams of the texts, or with a pattern the clusters holding its hits, as tab-separated\n"
        "      rows (rank ngram freq range) sorted by freq; --n N (default 3)  --min N\n"
        "      --min-range N  --sentences (no n-gram across a sentence end)  --pattern P\n"
        "      --position left|right|any (default any) and the search options of search,\n"
        "      --stop-list FILE  --output FILE",
        NgramOptions(),
        RunNgrams,
        ListingWritesStandardOutput,
    };
    return command;
}
