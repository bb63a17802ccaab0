// kwixel-cli: the engine of Kwixel Pro without a window. The first argument that is not an option
// names the sub-command; options may stand anywhere, "--" ends them. Exit status: 0 success, 1 the
// job failed (its errors are on standard error), 2 bad usage.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Program.h"
#include "base/Errors.h"
#include "cli/AssociationsCommand.h"
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliSession.h"
#include "cli/CollocatesCommand.h"
#include "cli/CollocationCommand.h"
#include "cli/CorpusCommand.h"
#include "cli/DistributionCommand.h"
#include "cli/FreqCommand.h"
#include "cli/KeywordsCommand.h"
#include "cli/NgramsCommand.h"
#include "cli/SearchCommand.h"
#include "cli/SubCommand.h"

namespace {

std::vector<const TSubCommand*> SubCommands() {
    return {&CorpusSubCommand(), &SearchSubCommand(), &FreqSubCommand(), &CollocatesSubCommand(),
            &CollocationSubCommand(), &DistributionSubCommand()};
}

// The statistics commands. Each has a help of its own ("kwixel-cli ngrams --help"); the general
// help keeps listing the commands above as it always has, since scripts compare it.
std::vector<const TSubCommand*> StatisticsSubCommands() {
    return {&AssociationsSubCommand(), &KeywordsSubCommand(), &NgramsSubCommand()};
}

const TSubCommand* FindSubCommand(const std::string& name) {
    for (const auto& commands : {SubCommands(), StatisticsSubCommands()})
        for (const TSubCommand* command : commands)
            if (command->Name == name) return command;
    return nullptr;
}

bool IsStatisticsCommand(const TSubCommand* command) {
    const std::vector<const TSubCommand*> statistics = StatisticsSubCommands();
    return std::find(statistics.begin(), statistics.end(), command) != statistics.end();
}

void PrintStatisticsHelp(const TSubCommand& command) {
    std::printf("Usage:\n  kwixel-cli %s\n      %s\n\n"
                "Rows are tab-separated under a header row, numbers with four decimals, lines ending\n"
                "in CR LF. Words are counted as the word lists count them (the frequency options of\n"
                "the settings). The other statistics: kwixel-cli associations, keywords and ngrams,\n"
                "and kwixel-cli freq --dispersion (range, Juilland's D and Gries' DP of each word\n"
                "over the texts). The general options: kwixel-cli --help.\n",
                command.Usage.c_str(), command.Summary.c_str());
}

void PrintHelp() {
    std::printf("Usage:\n");
    for (const auto& commands : {SubCommands(), StatisticsSubCommands()})
        for (const TSubCommand* command : commands)
            std::printf("  kwixel-cli %s\n      %s\n", command->Usage.c_str(), command->Summary.c_str());
    std::printf("  kwixel-cli --help | --version\n\n"
                "Options (anywhere among the arguments; \"--\" ends the options):\n"
                "  --settings FILE   read the settings from FILE (a settings or workspace file)\n"
                "  --workspace FILE  read a workspace's settings and corpus with its kept data\n"
                "                    (FILE|DIR may then be left out)\n"
                "  --no-settings     use the built-in settings\n"
                "  --force           open files that do not seem to be text files\n"
                "  --encoding auto|utf-8|cp  read the texts as detected (default), as UTF-8 or\n"
                "                    in the language's code page\n"
                "  --output-encoding auto|utf-8|cp  write UTF-8 from UTF-8 texts (default), UTF-8\n"
                "                    always, or the code page\n"
                "  -h, --help        show this help\n"
                "  --version         show the version\n\n"
                "A directory stands for its regular files in name order. Without --settings or\n"
                "--no-settings the program's settings file is read; it is never written.\n"
                "Exit status: 0 success, 1 the job failed, 2 bad usage.\n");
}

// Descriptor 1 is closed although the run would write to it.
struct EClosedOutput {};

int UsageError(const std::string& text) {
    std::fprintf(stderr, "kwixel-cli: %s\nTry 'kwixel-cli --help' for more information.\n", text.c_str());
    return 2;
}

int Run(const std::vector<std::string>& args) {
    std::string name = FirstPositional(args, GlobalOptions());
    const TSubCommand* command = FindSubCommand(name);
    std::vector<TOptionDef> definitions = GlobalOptions();
    if (command) definitions.insert(definitions.end(), command->Options.begin(), command->Options.end());
    TParsedArguments arguments = ParseArguments(args, definitions);
    if (!StandardOutputIsOpen()) {
        // Nothing may be opened before this: the first file would become standard output.
        bool writes = !command || arguments.Has("help") || arguments.Has("version") ||
                      !command->WritesStandardOutput || command->WritesStandardOutput(arguments);
        if (writes) throw EClosedOutput();
        FillClosedStandardOutput();
    }
    if (arguments.Has("help")) {
        if (IsStatisticsCommand(command))
            PrintStatisticsHelp(*command);
        else
            PrintHelp();
        return 0;
    }
    if (arguments.Has("version")) {
        std::printf("%s\n", BuildVersionText().c_str());
        return 0;
    }
    if (name.empty()) throw EUsageError("no command given");
    if (!command) throw EUsageError("unknown command: " + name);
    if (arguments.Has("settings") && arguments.Has("no-settings"))
        throw EUsageError("--settings and --no-settings exclude each other");
    if (arguments.Has("workspace") && (arguments.Has("settings") || arguments.Has("no-settings")))
        throw EUsageError("--workspace excludes --settings and --no-settings");
    TCliSession session(arguments);
    if (session.SettingsFailed()) return 1;
    return command->Run(session, arguments);
}

// Runs the command; failed tells whether it ended with an error that was shown already.
int RunCaught(const std::vector<std::string>& args, bool& failed) {
    failed = true;
    try {
        int status = Run(args);
        failed = false;
        return status;
    } catch (const EClosedOutput&) {
        std::fprintf(stderr, "kwixel-cli: standard output is closed\n");
        return 2;
    } catch (const EUsageError& error) {
        return UsageError(error.what());
    } catch (const EAbort&) {
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", TerminalLines(error.what()).c_str());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool failed = false;
    int status = RunCaught(args, failed);
    // What is still buffered is written now: a failure here fails the run as well (and after a
    // run that failed on writing, it is the same failure again).
    std::string error = CloseStandardOutput();
    if (!error.empty() && !failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        if (status == 0) status = 1;
    }
    return status;
}
