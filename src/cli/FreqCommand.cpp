/*
 * Counts the words of the loaded texts and writes them as a frequency listing, and also holds the
 * option and output helpers that other listing commands call. RunFreq puts its options into the
 * program's shared frequency options and stop list before it loads and counts, because the
 * counting takes them from the program. WriteListing then surrounds the actual writing: it refuses
 * an output that is also an input, chooses between standard output and a file, and derives the
 * exit status.
 */
#include "cli/FreqCommand.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Program.h"
#include "base/Errors.h"
#include "cli/CliProgress.h"
#include "cli/CliSession.h"
#include "cli/StatsListing.h"
#include "concordance/ConcordanceWriter.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/CountWords.h"
#include "frequency/FrequencyWriter.h"
#include "frequency/StopList.h"
#include "text/CharTables.h"

namespace {

int RunFreq(TCliSession& session, const TParsedArguments& arguments) {
    // The first positional argument is the command word, so the names start at the second.
    std::vector<std::string> names(arguments.Positional.begin() + 1, arguments.Positional.end());
    if (names.empty() && !session.HasWorkspace()) throw EUsageError("freq: no FILE or DIR given");
    Program& program = session.Prog();
    std::string outputFile = OutputFileOption(arguments);
    TFrequencyOptions& options = program.FreqOptions;
    // The two flags can only switch a setting off; without them the value already in the program's
    // options stays.
    if (arguments.Has("case-sensitive")) options.IgnoreCase = false;
    if (arguments.Has("keep-tags")) options.SkipTags = false;
    // Applied before the texts are loaded, so a stop list that cannot be read ends the run early
    // with status 1.
    if (!ApplyListingOptions(program, arguments)) return 1;
    bool alphabetical = arguments.Has("alphabetical");
    const bool tsv = TsvFormatChosen(arguments);
    if (arguments.Has("dispersion")) RequireTsvFormat(arguments, "freq --dispersion");

    TCliRunProgress progress(session);

    CorpusRegistry& registry = *program.Registry;
    session.LoadCorpus(names);
    // With no text loaded the run fails here, before an output file is opened.
    if (registry.Count() == 0) return 1;
    return WriteListing(session, outputFile, ListingInputs(session), [&](TTextFileOutput& output) {
        std::unique_ptr<TFreqList> list = CountCorpusWords(program);
        // Without a list the callback writes nothing, and WriteListing takes the status from the
        // errors shown.
        if (!list) return;
        TFreqListing listing{options, program.StopList, *program.CharTables, program.CorpusWordTotal};
        // Dispersion is tested first because it may come together with --format tsv, which would
        // otherwise select the plain frequency table.
        if (arguments.Has("dispersion"))
            WriteDispersionList(program, *list, alphabetical, listing, output);
        else if (tsv)
            WriteFrequencyTsv(output, *list, alphabetical, listing);
        else
            WriteBatchFrequencyText(output, *list, alphabetical, listing);
    });
}

}  // namespace

std::vector<TOptionDef> ListingOptions() {
    return {{"min", 0, true}, {"max", 0, true}, {"stop-list", 0, true}, {"output", 'o', true}};
}

// An absent option and an empty value both read as an empty string, and empty means standard
// output. Has tells them apart, so that --output with an empty name is refused instead of silently
// writing to standard output.
std::string OutputFileOption(const TParsedArguments& arguments) {
    std::string file = arguments.Value("output");
    if (arguments.Has("output") && file.empty()) throw EUsageError("--output: no file name given");
    return file;
}

bool ListingWritesStandardOutput(const TParsedArguments& arguments) { return !arguments.Has("output"); }

// Call this after the corpus and the stop list are loaded, since it takes the names from their
// present state. The stop list is added only when it has a file name; the settings file is always
// added.
std::vector<TInputFile> ListingInputs(TCliSession& session) {
    std::vector<TInputFile> inputs;
    CorpusRegistry& registry = *session.Prog().Registry;
    for (int i = 0; i < registry.Count(); ++i) inputs.push_back({registry.Entry(i).Name, "one of the texts read"});
    const std::string& stopList = session.Prog().StopList.FileName;
    if (!stopList.empty()) inputs.push_back({stopList, "the stop list"});
    inputs.push_back({session.SettingsFile(), "the settings file"});
    return inputs;
}

// The refusal comes before any output is opened, so an input file cannot be overwritten by its own
// listing. The callback reports failure through the session's messages, as it returns nothing.
int WriteListing(TCliSession& session, const std::string& outputFile, const std::vector<TInputFile>& inputs,
                 const std::function<void(TTextFileOutput&)>& write) {
    RefuseOutputOverInputs(outputFile, outputFile.empty(), inputs);
    // The count is read when the lambda is called, so errors shown during the write are included,
    // as well as those the session had already counted.
    auto failed = [&session] { return session.Messages().ErrorCount() > 0; };
    if (outputFile.empty()) {
        TTextFileOutput output(stdout, StandardOutputName);
        PrepareOutput(session.Prog(), output);
        write(output);
        // The text still held goes out here, where a write error is reported with its cause.
        output.Close();
        return failed() ? 1 : 0;
    }
    // A run that fails leaves the old file as it was.
    TOutputFile file(outputFile);
    PrepareOutput(session.Prog(), file.Output());
    write(file.Output());
    // Returning before Commit is what keeps the old file.
    if (failed()) return 1;
    file.Commit();
    return 0;
}

// Options that were not given leave the program's values untouched. A number out of range throws a
// usage error, while an unreadable stop list gives false.
bool ApplyListingOptions(Program& program, const TParsedArguments& arguments) {
    TFrequencyOptions& options = program.FreqOptions;
    auto count = [&arguments](const char* option, long long least) {
        // INT_MAX as the upper bound makes the narrowing to 32 bits lossless.
        return static_cast<std::int32_t>(ParseNumber(option, arguments.Value(option), least, INT_MAX));
    };
    if (arguments.Has("min")) options.MinimumFrequency = count("min", 1);
    // 0 is allowed here, unlike for --min, because it means no maximum.
    if (arguments.Has("max")) options.MaximumFrequency = count("max", 0);
    if (arguments.Has("stop-list")) {
        TStopList& stopList = program.StopList;
        stopList.SetFileName(arguments.Value("stop-list"));
        if (stopList.FileName.empty()) throw EUsageError("--stop-list: no file name given");
        if (!stopList.LoadFromFile(*program.Ui.Messages)) return false;
        // The list is put to use only after it has loaded, so a failed load never switches it on
        // here.
        stopList.SetInUse(true);
    }
    return true;
}

const TSubCommand& FreqSubCommand() {
    static const TSubCommand command{
        "freq",
        "freq    [options] FILE|DIR...",
        "word frequencies of the texts, written as the batch frequency data file\n"
        "      --alphabetical  --min N  --max N (0: no maximum)  --case-sensitive  --keep-tags\n"
        "      --stop-list FILE  --output FILE  --dispersion (tab-separated rows with the range,\n"
        "      Juilland's D and Gries' DP of each word over the texts)  --format tsv (rank, word,\n"
        "      freq, pct as tab-separated rows)",
        [] {
            std::vector<TOptionDef> options = ListingOptions();
            options.insert(options.end(), {{"alphabetical", 0, false}, {"case-sensitive", 0, false}, {"keep-tags", 0, false}, {"dispersion", 0, false}, {"format", 0, true}});
            return options;
        }(),
        RunFreq,
        ListingWritesStandardOutput,
    };
    return command;
}
