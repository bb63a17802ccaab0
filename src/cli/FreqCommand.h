// kwixel-cli freq [options] FILE|DIR...: counts the words of the named texts and writes exactly the
// bytes of the program's batch frequency file (its two header lines, then every qualifying entry)
// to standard output or to --output FILE. The frequency options come from the settings and, for
// this run, from --alphabetical, --min N, --max N, --case-sensitive, --keep-tags and
// --stop-list FILE.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/CliOutput.h"
#include "cli/SubCommand.h"

class Program;
class TCliSession;
class TTextFileOutput;
struct TParsedArguments;

const TSubCommand& FreqSubCommand();

// --min N, --max N, --stop-list FILE: the listing options freq and collocates share, applied to
// the program's frequency options and stop list for this run. A stop list that cannot be read is
// shown as an error and gives false.
bool ApplyListingOptions(Program& program, const TParsedArguments& arguments);
// Their definitions.
std::vector<TOptionDef> ListingOptions();
// The --output FILE of freq and collocates; empty: standard output.
std::string OutputFileOption(const TParsedArguments& arguments);
// Whether a run of freq or collocates writes standard output (no --output given).
bool ListingWritesStandardOutput(const TParsedArguments& arguments);
// The files a listing run reads: the loaded texts, the stop list and the settings file.
std::vector<TInputFile> ListingInputs(TCliSession& session);
// Writes a listing with write: to standard output when outputFile is empty, else to outputFile,
// which is replaced only when the run succeeded. An output that is one of inputs is refused
// (EUsageError). Returns the exit status: 1 when an error was shown, else 0.
int WriteListing(TCliSession& session, const std::string& outputFile, const std::vector<TInputFile>& inputs,
                 const std::function<void(TTextFileOutput&)>& write);
