/*
 * Runs a search and tallies the texts found at chosen word positions around its hits.
 * RunCollocation checks its own options first, then passes a callback to RunSearchListing, which
 * calls it with the prepared search, its job and the output. Inside the callback the hits are
 * gathered, counted by CountCollocations and turned into rows for WriteGridText.
 */
#include "cli/CollocationCommand.h"

#include <climits>
#include <memory>

#include "app/Program.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/CollocatesCommand.h"
#include "cli/FreqCommand.h"
#include "cli/SearchCommand.h"
#include "concordance/AdvancedCollocation.h"
#include "concordance/ConcordItems.h"
#include "concordance/SortCustomText.h"
#include "frequency/FrequencyWriter.h"
#include "search/Search.h"
#include "text/CharTables.h"

namespace {

std::vector<TOptionDef> CollocationOptions() {
    std::vector<TOptionDef> options = SearchListingOptions();
    options.push_back({"levels", 0, true});
    options.push_back({"show", 0, true});
    options.push_back({"output", 'o', true});
    return options;
}

// Turns the --levels text into word positions, or a failed parse into a usage error. The parser's
// ErrorPosition counts from 0, so 1 is added for the message: position 0 is reported as character
// 1. A failure that carries no message of its own is worded as missing word positions.
TSortLevels ParseLevels(const TCharTables& tables, const std::string& text) {
    TCustomSortResult parsed = ParseCustomSort(tables, text, nullptr, true);
    if (!parsed.Success) {
        std::string reason = parsed.Message.empty() ? std::string("no word positions") : parsed.Message;
        throw EUsageError("--levels: " + reason + " (at character " + std::to_string(parsed.ErrorPosition + 1) +
                          " of '" + text + "')");
    }
    return parsed.Levels;
}

int RunCollocation(TCliSession& session, const TParsedArguments& arguments) {
    Program& program = session.Prog();
    OutputFileOption(arguments);  // a bad --output is a usage error before anything is read
    if (!arguments.Has("levels")) throw EUsageError("collocation: --levels is required (e.g. --levels 1l,0,1r)");
    const TSortLevels levels = ParseLevels(*program.CharTables, arguments.Value("levels"));
    // 0 is both the default and the lowest value accepted, and it stands for no limit on the
    // lines.
    const std::int64_t show = arguments.Has("show") ? ParseNumber("show", arguments.Value("show"), 0, INT_MAX) : 0;
    return RunSearchListing(session, arguments, "collocation", [&](TSearch& search, TSearchJob& job, TTextFileOutput& output) {
        TConcordItems hits;
        search.RunSearch(job.MaxHits, [&hits](std::unique_ptr<TConcordItem> hit) {
            // The index is taken before the hit is added, so the first hit gets 0 and the second
            // 1, in the order found.
            hit->OrderIndex = hits.Count();
            hits.Add(std::move(hit));
        });
        // Counting and row building share this one comparison, so both use the same case setting.
        const TCollocationCompare compare{*program.CharTables, program.Config.IgnoreCase};
        const TCollocationCount count = CountCollocations(hits, levels, compare, *program.Ui.Progress);
        std::vector<TWordListRow> rows;
        for (TCollocationRow& row : CollocationRows(count, show, compare))
            rows.push_back({std::move(row.Count), std::move(row.Pct), std::move(row.Text)});
        WriteGridText(output, CollocationCaption(levels), rows, 0, true);
    });
}

}  // namespace

// The command is built on the first call, and later calls return a reference to the same object.
const TSubCommand& CollocationSubCommand() {
    static const TSubCommand command{
        "collocation",
        "collocation [options] --levels 1l,0,1r [--show N] PATTERN FILE|DIR...",
        "advanced collocation of the concordance: count, share and text of each collocation,\n"
        "      as its window saves them with counts; the search options of search, and\n"
        "      --levels LIST (3l 2l 1l 0 1r 2r 3r, left to right)  --show N  --output FILE",
        CollocationOptions(),
        RunCollocation,
        ListingWritesStandardOutput,
    };
    return command;
}
