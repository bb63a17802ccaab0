/*
 * Runs the collocates sub-command: it searches the corpus, keeps the neighbouring words of every
 * hit and writes them as collocate columns. RunCollocates settles the listing options first, then
 * hands a writer callback to RunSearchListing, which loads and prepares the search job, gathers
 * the files being read and passes the callback on to WriteListing. The search itself runs inside
 * that callback, once there is an output to write to. A step that fails before then ends the
 * command with exit code 1.
 */
#include "cli/CollocatesCommand.h"

#include <climits>
#include <cstdio>
#include <memory>

#include "app/Program.h"
#include "base/Errors.h"
#include "cli/CliProgress.h"
#include "cli/CliSession.h"
#include "cli/FreqCommand.h"
#include "cli/SearchCommand.h"
#include "concordance/ConcordanceWriter.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/Collocates.h"
#include "search/ConcordItem.h"
#include "search/Search.h"
#include "text/CharTables.h"

namespace {

// SearchListingOptions leaves out the search command's own format option, so adding one here does
// not define it twice.
std::vector<TOptionDef> CollocateOptions() {
    std::vector<TOptionDef> options = SearchListingOptions();
    std::vector<TOptionDef> listing = ListingOptions();
    options.insert(options.end(), listing.begin(), listing.end());
    options.push_back({"lines", 0, true});
    options.push_back({"format", 0, true});
    return options;
}

// The separator depends on the text gathered so far: "a" and "b" give "a, b", with nothing before
// the first.
std::string JoinPatterns(const std::vector<std::string>& patterns) {
    std::string text;
    for (const std::string& pattern : patterns) text += (text.empty() ? "" : ", ") + pattern;
    return text;
}

// The order is that of the text, from the second word on the left to the second on the right, with
// the hit itself left out.
TCollocateWords PositionWords(const TConcordItem& hit) {
    auto word = [&hit](int index) { return hit.KeyWords.Text(index); };
    return {word(kwLeft2), word(kwLeft1), word(kwRight1), word(kwRight2)};
}

int RunCollocates(TCliSession& session, const TParsedArguments& arguments) {
    Program& program = session.Prog();
    OutputFileOption(arguments);  // a bad --output is a usage error before anything is read
    // Without --lines the limit already in the program's options stands. The upper bound keeps the
    // number within what the cast can hold.
    if (arguments.Has("lines"))
        program.FreqOptions.MaximumLines = static_cast<std::int32_t>(ParseNumber("lines", arguments.Value("lines"), 0, INT_MAX));
    // Must come before the search listing is run: the callback below reads the options and the
    // stop list from the program state.
    if (!ApplyListingOptions(program, arguments)) return 1;
    const bool tsv = TsvFormatChosen(arguments);
    return RunSearchListing(session, arguments, "collocates", [&](TSearch& search, TSearchJob& job, TTextFileOutput& output) {
        std::vector<TCollocateWords> hits;
        // Each hit is cut down to its four words and freed when the callback returns, so a large
        // search does not keep whole concordance items in memory.
        search.RunSearch(job.MaxHits, [&hits](std::unique_ptr<TConcordItem> hit) { hits.push_back(PositionWords(*hit)); });
        TFreqListing listing{program.FreqOptions, program.StopList, *program.CharTables, program.CorpusWordTotal};
        std::vector<std::string> lines = ComputeCollocates(hits, listing);
        // Only the plain text form is given the patterns; the tab-separated one gets the lines
        // alone.
        if (tsv)
            WriteCollocateTsv(output, lines, 0);
        else
            WriteCollocateText(output, JoinPatterns(job.Patterns), lines, 0);
    });
}

}  // namespace

// The search options that make sense for a listing computed from the hits; a caller that needs one
// of the four dropped names adds its own, as CollocateOptions does with format.
std::vector<TOptionDef> SearchListingOptions() {
    std::vector<TOptionDef> options;
    for (const auto& group : SearchOptionGroups())
        for (const TOptionDef& option : group.Options)
            if (option.LongName != "output" && option.LongName != "count" && option.LongName != "sort" &&
                option.LongName != "format")
                options.push_back(option);
    return options;
}

int RunSearchListing(TCliSession& session, const TParsedArguments& arguments, const std::string& command,
                     const std::function<void(TSearch&, TSearchJob&, TTextFileOutput&)>& write) {
    Program& program = session.Prog();
    std::string outputFile = OutputFileOption(arguments);
    // Declared before the job and the search so that it outlives both: loading and searching show
    // progress, and every return restores the session's plain interface.
    TCliRunProgress progress(session);

    TSearchJob job(program);
    job.Session = &session;
    if (!LoadSearchJob(job, arguments, command)) return 1;
    TSearch search(program);
    if (!PrepareSearchJob(search, job)) return 1;
    // Each role is worded to complete a message such as "--output: x is the pattern list", the
    // form RefuseOutputOverInputs builds.
    std::vector<TInputFile> inputs = ListingInputs(session);
    if (arguments.Has("patterns")) inputs.push_back({arguments.Value("patterns"), "the pattern list"});
    if (arguments.Has("exceptions")) inputs.push_back({arguments.Value("exceptions"), "the exceptions file"});
    // The callback refers to the local search and job, so it may only be called before this
    // function returns.
    return WriteListing(session, outputFile, inputs, [&](TTextFileOutput& output) { write(search, job, output); });
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const TSubCommand& CollocatesSubCommand() {
    static const TSubCommand command{
        "collocates",
        "collocates [options] PATTERN FILE|DIR...",
        "collocate columns of the concordance, written as the collocate window saves them\n"
        "      the search options of search, and --min N  --max N  --lines N  --stop-list FILE\n"
        "      --output FILE  --format tsv",
        CollocateOptions(),
        RunCollocates,
        ListingWritesStandardOutput,
    };
    return command;
}
