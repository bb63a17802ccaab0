/*
 * Collects the words around a search's hits and writes them as one table of association measures.
 * RunAssociations turns the options into a query first, so a bad span, measure or minimum is
 * refused before any search starts. Inside RunSearchListing the work goes in steps: the search
 * gathers hit places, the corpus words are read, and AssociationTable joins both under the query.
 * ParseSpan fills the query's two sides, and AssociationsSubCommand hands the option list and the
 * run function to the caller.
 */
#include "cli/AssociationsCommand.h"

#include <climits>
#include <memory>

#include "app/Program.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/CollocatesCommand.h"
#include "cli/FreqCommand.h"
#include "cli/SearchCommand.h"
#include "cli/StatsListing.h"
#include "search/ConcordItem.h"
#include "concordance/ConcordanceWriter.h"
#include "corpus/CorpusRegistry.h"
#include "search/Search.h"
#include "stats/Associations.h"
#include "stats/CorpusWords.h"

namespace {

std::vector<TOptionDef> AssociationOptions() {
    std::vector<TOptionDef> options = SearchListingOptions();
    options.insert(options.end(), {{"span", 0, true},
                                   {"measure", 0, true},
                                   {"min-o", 0, true},
                                   {"min-fc", 0, true},
                                   {"stop-list", 0, true},
                                   {"output", 'o', true},
                                   {"format", 0, true}});
    return options;
}

int RunAssociations(TCliSession& session, const TParsedArguments& arguments) {
    Program& program = session.Prog();
    OutputFileOption(arguments);
    RequireTsvFormat(arguments, "associations");
    TAssociationQuery query;
    ParseSpan(arguments.Value("span", "5l,5r"), query.Left, query.Right);
    if (!ParseAssociationMeasure(arguments.Value("measure", "mi"), query.SortBy))
        throw EUsageError("--measure: '" + arguments.Value("measure") + "' is not mi, t, logdice or ll");
    query.MinimumO = StatsNumber(arguments, "min-o", 1, 1, LLONG_MAX);
    query.MinimumFc = StatsNumber(arguments, "min-fc", 1, 1, LLONG_MAX);
    if (!ApplyListingOptions(program, arguments)) return 1;
    return RunSearchListing(session, arguments, "associations", [&](TSearch& search, TSearchJob& job, TTextFileOutput& output) {
        std::vector<THitPlace> hits;
        search.KeyWordsWanted = TKeyWordSet::None();  // only the hits' places are read
        // Only three numbers per hit are kept; each item is owned by the callback's parameter and
        // freed when the callback returns.
        search.RunSearch(job.MaxHits, [&hits](std::unique_ptr<TConcordItem> hit) {
            hits.push_back({hit->FileIndex, hit->HitStart, hit->HitEnd});
        });
        TCorpusWords corpus;
        // A false result ends the callback before WriteStatsTable, so the hits gathered so far
        // produce no table.
        if (!ReadCorpusWords(*program.Registry, StatsWordRules(program), true, *program.Ui.Progress, corpus)) return;
        query.IsStopWord = StatsStopWords(program);
        WriteStatsTable(output, AssociationTable(corpus.Texts, corpus.Ids, corpus.Counts, hits, query));
    });
}

}  // namespace

// Each side is stored as soon as its part is read, so left or right may already be changed when a
// later part is refused. For "3r,2l" the first part sets right to 3 and the second sets left to 2.
void ParseSpan(const std::string& text, int& left, int& right) {
    auto refuse = [&text]() {
        return EUsageError("--span: '" + text + "' is not NUMBERl,NUMBERr (each side 0 to 10, e.g. 5l,5r)");
    };
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) throw refuse();
    bool leftSeen = false, rightSeen = false;
    for (const std::string& part : {text.substr(0, comma), text.substr(comma + 1)}) {
        // One or two digits plus the side letter: std::stoi below gets at least one digit and
        // can't overflow. A second comma stays in the second part and is refused there.
        if (part.size() < 2 || part.size() > 3) throw refuse();
        const char side = part.back();
        const std::string digits = part.substr(0, part.size() - 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos) throw refuse();
        const int value = std::stoi(digits);
        if (value > 10) throw refuse();
        if (side == 'l' && !leftSeen) {
            left = value;
            leftSeen = true;
        } else if (side == 'r' && !rightSeen) {
            right = value;
            rightSeen = true;
        } else {
            // Reached by an unknown letter and by a repeated side, such as "5l,5l".
            throw refuse();
        }
    }
    // One side may be 0, as in "0l,3r", but "0l,0r" is refused.
    if (left + right == 0) throw EUsageError("--span: the span holds no word");
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const TSubCommand& AssociationsSubCommand() {
    static const TSubCommand command{
        "associations",
        "associations [options] [--span 5l,5r] [--measure mi|t|logdice|ll] PATTERN FILE|DIR...",
        "collocates of the hits within the span with their association measures, as\n"
        "      tab-separated rows (rank word O fc O_left O_right MI t logDice G2) sorted by the\n"
        "      measure; the search options of search, and --span Nl,Nr (0 to 10 each)\n"
        "      --measure NAME (default mi)  --min-o N  --min-fc N  --stop-list FILE  --output FILE",
        AssociationOptions(),
        RunAssociations,
        ListingWritesStandardOutput,
    };
    return command;
}
