// kwixel-cli collocates [search options] PATTERN FILE|DIR...: runs the search as `search` does and
// writes exactly what a collocate window of that concordance saves: "Word: " and the pattern, an
// empty line, then the tab-separated lines of the four columns (2-Left, 1-Left, 1-Right, 2-Right).
// --min N, --max N, --lines N (0: no limit) and --stop-list FILE set the listing for this run.
// The hits are taken in the order the search finds them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/SubCommand.h"

class TSearch;
class TTextFileOutput;
struct TSearchJob;

const TSubCommand& CollocatesSubCommand();

// The search options of `search` without its output choices, which a listing of the hits makes
// its own, and without --sort: the hits are taken in the order they are found.
std::vector<TOptionDef> SearchListingOptions();
// The run of a command that lists something of the hits of a search (collocates, collocation):
// the search options, the patterns (-e, --patterns or the first argument; command names the
// command in usage errors), the texts, then write with the prepared search, its job and the
// output (standard output or --output FILE, as WriteListing writes it). Returns the exit status.
int RunSearchListing(TCliSession& session, const TParsedArguments& arguments, const std::string& command,
                     const std::function<void(TSearch& search, TSearchJob& job, TTextFileOutput& output)>& write);
