// One sub-command of kwixel-cli: its name, its usage line, the options it takes besides the
// global ones, and the function that runs it. Run returns the exit status: 0 success, 1 the job
// failed; it throws EUsageError for bad usage (status 2). WritesStandardOutput tells whether a run
// with these arguments writes to standard output (none given: it always does).
#pragma once

#include <string>
#include <vector>

#include "cli/CliOptions.h"

class TCliSession;

struct TSubCommand {
    std::string Name;
    std::string Usage;      // the line of --help after "kwixel-cli "
    std::string Summary;    // one line on what it does
    std::vector<TOptionDef> Options;
    int (*Run)(TCliSession& session, const TParsedArguments& arguments);
    bool (*WritesStandardOutput)(const TParsedArguments& arguments) = nullptr;
};
