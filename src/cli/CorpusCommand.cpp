/*
 * Loads the named texts and prints one tab-separated line for each registry entry, followed by two
 * summary lines. RunCorpus fills the shared registry through the session, checks standard output
 * against the files involved, and only then prints. The exit status depends on the errors shown
 * and on whether anything was loaded.
 */
#include "cli/CorpusCommand.h"

#include <cstdio>

#include "app/Program.h"
#include "app/StatusTexts.h"
#include "cli/CliOutput.h"
#include "cli/CliSession.h"
#include "corpus/CorporaListRules.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/SizeFormat.h"

namespace {

// Lines end in CR LF, like every text the program writes.
void PrintLine(const std::string& text) { std::fprintf(stdout, "%s\r\n", text.c_str()); }

// UnknownSize is a marker and not a size, so it is caught before the number reaches the formatter.
std::string EntrySizeText(std::int32_t size) {
    return size == UnknownSize ? "(unknown)" : FormatByteSize(size, true);
}

int RunCorpus(TCliSession& session, const TParsedArguments& arguments) {
    // The first positional argument is skipped because it is the command itself: "corpus a.txt
    // b.txt" leaves the two file names.
    std::vector<std::string> names(arguments.Positional.begin() + 1, arguments.Positional.end());
    // Naming no text is accepted only when the session has a workspace.
    if (names.empty() && !session.HasWorkspace()) throw EUsageError("corpus: no FILE or DIR given");
    Program& program = session.Prog();
    CorpusRegistry& registry = *program.Registry;
    CollectQuietly(program, true, true, true, true);
    session.LoadCorpus(names);
    std::vector<TInputFile> inputs;
    // Entries named by a URL are left out, since the comparison with the output is about files.
    for (int i = 0; i < registry.Count(); ++i)
        if (!IsUrl(registry.Entry(i).Name)) inputs.push_back({registry.Entry(i).Name, "one of the texts listed"});
    inputs.push_back({session.SettingsFile(), "the settings file"});
    // An empty name with true means standard output. The check stands before the first PrintLine,
    // so a refusal leaves no partial listing behind.
    RefuseOutputOverInputs("", true, inputs);
    for (int i = 0; i < registry.Count(); ++i) {
        CorpusEntry& entry = registry.Entry(i);
        PrintLine(CorporaListText(entry.Name) + "\t" + EntrySizeText(entry.Stream->GetSize()) + "\t" +
                  FormatWordCount(entry.WordCount));
    }
    PrintLine(HintPanelText("", registry.Count()));
    PrintLine(SizePanelText(program.CorpusWordTotal, registry.TotalCorpusSize()));
    // Nothing loaded (every file missing or refused) fails the job, as it fails a search.
    return session.Messages().ErrorCount() > 0 || registry.Count() == 0 ? 1 : 0;
}

}  // namespace

const TSubCommand& CorpusSubCommand() {
    static const TSubCommand command{
        "corpus",
        "corpus  [options] FILE|DIR...",
        "load the texts and list them with their sizes, word counts and the status-bar texts",
        {},
        RunCorpus,
    };
    return command;
}
