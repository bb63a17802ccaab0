// kwixel-cli freq [options] FILE|DIR...: counts the words of the named texts and writes exactly the
// bytes of the program's batch frequency file (its two header lines, then every qualifying entry)
// to standard output or to --output FILE. The frequency options come from the settings and, for
// this run, from --alphabetical, --min N, --max N, --case-sensitive, --keep-tags and
// --stop-list FILE.
#pragma once

#include <string>
#include <vector>

#include "cli/SubCommand.h"

class Program;
struct TParsedArguments;

const TSubCommand& FreqSubCommand();

// --min N, --max N, --stop-list FILE: the listing options freq and collocates share, applied to
// the program's frequency options and stop list for this run. A stop list that cannot be read is
// shown as an error and gives false.
bool ApplyListingOptions(Program& program, const TParsedArguments& arguments);
// Their definitions.
std::vector<TOptionDef> ListingOptions();
// Where freq and collocates write: standard output (appended, as search writes it) or --output FILE.
std::string OutputTarget(const TParsedArguments& arguments, bool& toStdout);
