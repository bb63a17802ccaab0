// kwixel-cli search [options] PATTERN FILE|DIR...: runs a search over the named texts the way the
// desktop program runs a batch search saved to a file, and writes exactly the bytes that search
// writes (to standard output, or to --output FILE), or with --count only the number of hits.
// There is no hit limit unless --max-hits N.
//
// The options come in groups, each with the function that applies it to the job: the search
// options change the program's settings for this run (never the settings file), the output
// options the job. A new group of options is one more entry of SearchOptionGroups().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/SubCommand.h"
#include "concordance/ConcordanceWriter.h"
#include "search/SearchRec.h"

class ConcordConfig;
class Program;
class TSearch;

// One run of the search command as its options describe it.
class TCliSession;

struct TSearchJob {
    explicit TSearchJob(Program& program) : Prog(program) {}

    Program& Prog;
    // The session whose corpus (a workspace's too) the job loads; none: only the named texts.
    TCliSession* Session = nullptr;
    // Filled by the option groups where they restrict the search (headings, contexts); the
    // syntax, the option flags and the patterns are added after every group has run.
    TSearchRec Request;
    std::vector<std::string> Patterns;  // from -e and --patterns, in order
    bool PatternList = false;           // the patterns came from a list (--patterns or several -e)
    bool CountOnly = false;
    std::uint32_t MaxHits = 0;  // 0: no limit
    std::string OutputFile;     // empty: standard output
    TOutputOptions Output;      // the six output options of a saved concordance
};

// A group of options and how they apply. Apply throws EUsageError for a bad value.
struct TSearchOptionGroup {
    std::vector<TOptionDef> Options;
    void (*Apply)(TSearchJob& job, const TParsedArguments& arguments);
};
const std::vector<TSearchOptionGroup>& SearchOptionGroups();

// The syntax the options and settings ask for, as the search dialog's advanced layout picks it.
TSearchSyntax ChosenSyntax(const ConcordConfig& config);

// The first steps of a run of command ("search", "collocates"): the option groups applied to job,
// the patterns collected and checked as the search dialog's OK checks them, the request filled and
// the texts loaded. False, with the reason shown, when a pattern is refused or no text loaded.
bool LoadSearchJob(TSearchJob& job, const TParsedArguments& arguments, const std::string& command);
// Compiles job's patterns for search; false, with the engine's message shown, when one fails.
bool PrepareSearchJob(TSearch& search, TSearchJob& job);

const TSubCommand& SearchSubCommand();
