#include "cli/SearchCommand.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/Program.h"
#include "base/Errors.h"
#include "base/ThreadGroup.h"
#include "cli/CliOutput.h"
#include "cli/CliProgress.h"
#include "cli/CliSession.h"
#include "cli/ParallelSearch.h"
#include "cli/RestrictionOptions.h"
#include "concordance/AdvancedCollocation.h"
#include "concordance/BatchSearch.h"
#include "concordance/ConcordanceWriter.h"
#include "concordance/SortCustomText.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/SynchroStream.h"
#include "platform/InputFile.h"
#include "search/PatternValidation.h"
#include "search/Search.h"
#include "tagset/ContextRecord.h"
#include "tagset/PosTagSettings.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

namespace {

// Size is counted in bytes, so a character that takes two bytes in UTF-8 is refused. The cast
// keeps a byte above 127 positive when it is widened.
unsigned char OneCharacter(const std::string& option, const std::string& text) {
    if (text.size() != 1) throw EUsageError("--" + option + ": expected one character, got '" + text + "'");
    return static_cast<unsigned char>(text[0]);
}

// Keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives one empty part, so the
// result holds at least one element.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// --syntax, --case-sensitive, --skip-equal, --sentence-mode, --every, --context, --sort: the search
// options of the program, for this run.
void ApplySearchOptions(TSearchJob& job, const TParsedArguments& arguments) {
    ConcordConfig& config = job.Prog.Config;
    if (arguments.Has("syntax")) {
        std::string syntax = arguments.Value("syntax");
        if (syntax != "text" && syntax != "regex" && syntax != "tag")
            throw EUsageError("--syntax: expected text, regex or tag, got '" + syntax + "'");
        config.RegularExpressions = syntax == "regex";
        config.TagSearch = syntax == "tag";
    }
    // These switches work one way: leaving one out keeps the value from the settings.
    if (arguments.Has("case-sensitive")) config.IgnoreCase = false;
    if (arguments.Has("skip-equal")) config.UseSkipEqualChars = true;
    if (arguments.Has("sentence-mode")) config.SentenceMode = true;
    if (arguments.Has("every"))
        config.FrequencyOfHits = static_cast<std::int32_t>(ParseNumber("every", arguments.Value("every"), 1, 16000));
    if (arguments.Has("context")) {
        static const char* const names[] = {"chars", "words", "lines", "sentence"};
        std::string text = arguments.Value("context");
        std::size_t colon = text.find(':');
        std::string name = text.substr(0, colon);
        int type = -1;
        // The index found becomes the TContextType and picks the entry in ContextRanges and Sizes,
        // so the order of names must match theirs. For "words:5" it is 1, and Sizes[1] becomes 5
        // if the range of words admits it.
        for (int i = 0; i < 4; ++i)
            if (name == names[i]) type = i;
        if (type < 0) throw EUsageError("--context: expected chars, words, lines or sentence, got '" + name + "'");
        config.BatchContext.Type = static_cast<TContextType>(type);
        // A type without a size, as in --context lines, keeps the size the settings hold for that
        // type.
        if (colon != std::string::npos) {
            const TContextRange& range = ContextRanges[static_cast<std::size_t>(type)];
            config.BatchContext.Sizes[static_cast<std::size_t>(type)] = static_cast<std::int32_t>(
                ParseNumber("context", text.substr(colon + 1), range.Least, range.Greatest));
        }
    }
    if (arguments.Has("sort")) {
        std::string text = arguments.Value("sort");
        TCustomSortResult sort = ParseCustomSort(*job.Prog.CharTables, text, nullptr, false);
        // ErrorPosition counts from 0, the message from 1: an error at the first character is
        // reported as character 1.
        if (!sort.Success)
            throw EUsageError("--sort: " + (sort.Message.empty() ? std::string("no sort given") : sort.Message) +
                              " (at character " + std::to_string(sort.ErrorPosition + 1) + " of '" + text + "')");
        config.AdvCollocationText = text;
        config.BatchSortLevels = sort.Levels;
    }
}

// --pos-delimiter C; --pos-starts S1,S2 --pos-stop C [--pos-before]; --tag-chars XY: the tag
// settings, applied as the part-of-speech and tag dialogs apply them.
void ApplyTagOptions(TSearchJob& job, const TParsedArguments& arguments) {
    ConcordConfig& config = job.Prog.Config;
    bool joined = arguments.Has("pos-delimiter");
    bool outside = arguments.Has("pos-starts");
    if (joined && outside) throw EUsageError("--pos-delimiter and --pos-starts exclude each other");
    if (!outside && (arguments.Has("pos-stop") || arguments.Has("pos-before")))
        throw EUsageError("--pos-stop and --pos-before need --pos-starts");
    if (joined || outside) {
        // Starting from the current values keeps what the options leave unsaid, such as the tag
        // stop when --pos-stop is absent.
        TPosTagDialogValues values = PosTagDialogValues(config);
        if (joined) {
            values.WordTag = wtEmbedded;
            values.Delimiter = OneCharacter("pos-delimiter", arguments.Value("pos-delimiter"));
        } else {
            values.WordTag = wtOutside;
            values.TagStartRows = SplitAtCommas(arguments.Value("pos-starts"));
            // Rows of spaces and tabs count as empty, so --pos-starts "," splits into two empty
            // rows and is refused.
            bool anyStart = false;
            for (const auto& row : values.TagStartRows)
                if (row.find_first_not_of(" \t") != std::string::npos) anyStart = true;
            if (!anyStart) throw EUsageError("--pos-starts: no tag start given");
            if (arguments.Has("pos-stop")) values.TagStop = OneCharacter("pos-stop", arguments.Value("pos-stop"));
            // Unlike the tag stop, this is overwritten even when its option is absent: without
            // --pos-before it becomes false.
            values.TagBefore = arguments.Has("pos-before");
        }
        ApplyPosTagDialog(config, values);
    }
    if (arguments.Has("tag-chars")) {
        std::string chars = arguments.Value("tag-chars");
        if (chars.size() != 2) throw EUsageError("--tag-chars: expected two characters (tag start and stop)");
        config.TagStart = static_cast<unsigned char>(chars[0]);
        config.TagStop = static_cast<unsigned char>(chars[1]);
    }
}

// -e PATTERN, --patterns FILE, --count, --max-hits N, --output FILE and the six output options.
void ApplyJobOptions(TSearchJob& job, const TParsedArguments& arguments) {
    // CollectPatterns takes an empty Patterns, together with a missing --patterns, as the sign
    // that the first positional argument is the pattern.
    auto given = arguments.Options.find("regexp");
    if (given != arguments.Options.end()) job.Patterns = given->second;
    // A single -e is still a plain search term; two of them, or a --patterns file of whatever
    // length, make a list.
    if (job.Patterns.size() > 1) job.PatternList = true;
    if (arguments.Has("patterns")) job.PatternList = true;
    job.CountOnly = arguments.Has("count");
    // Zero is refused because MaxHits uses it for no limit. The limit counts the hits kept: with
    // --every 3 and --max-hits 2 the run ends at match 6.
    if (arguments.Has("max-hits"))
        job.MaxHits = static_cast<std::uint32_t>(ParseNumber("max-hits", arguments.Value("max-hits"), 1, INT_MAX));
    job.OutputFile = arguments.Value("output");
    // An empty name would otherwise send the hits to standard output, as RunSearchCommand takes an
    // empty OutputFile for no file.
    if (arguments.Has("output") && job.OutputFile.empty()) throw EUsageError("--output: no file name given");
    job.Output.ShowFileNames = arguments.Has("show-files");
    job.Output.ConcealHits = arguments.Has("conceal");
    job.Output.LineNumbers = arguments.Has("line-numbers");
    job.Output.PageNumbers = arguments.Has("page-numbers");
    job.Output.RelativeLines = arguments.Has("relative-lines");
    job.Output.TrackedTags = arguments.Has("tracked-tags");
    if (TsvFormatChosen(arguments)) job.Output.Format = TConcordanceFormat::Tsv;
}

int RunSearchCommand(TCliSession& session, const TParsedArguments& arguments);

}  // namespace

const std::vector<TSearchOptionGroup>& SearchOptionGroups() {
    // Built on the first call and kept, so the reference stays valid. LoadSearchJob applies the
    // groups in this order: the restriction group checks its patterns under the syntax and tag
    // characters set by the groups before it, and so has to stay after them.
    static const std::vector<TSearchOptionGroup> groups = {
        {{{"syntax", 0, true},
          {"case-sensitive", 0, false},
          {"skip-equal", 0, false},
          {"sentence-mode", 0, false},
          {"every", 0, true},
          {"context", 0, true},
          {"sort", 0, true}},
         ApplySearchOptions},
        {{{"pos-delimiter", 0, true},
          {"pos-starts", 0, true},
          {"pos-stop", 0, true},
          {"pos-before", 0, false},
          {"tag-chars", 0, true}},
         ApplyTagOptions},
        {{{"regexp", 'e', true},
          {"patterns", 0, true},
          {"count", 0, false},
          {"max-hits", 0, true},
          {"output", 'o', true},
          {"show-files", 0, false},
          {"conceal", 0, false},
          {"line-numbers", 0, false},
          {"page-numbers", 0, false},
          {"relative-lines", 0, false},
          {"tracked-tags", 0, false},
          {"format", 0, true}},
         ApplyJobOptions},
        RestrictionOptionGroup(),
    };
    return groups;
}

TSearchSyntax ChosenSyntax(const ConcordConfig& config) {
    // Tag search wins where the settings have both flags set.
    if (config.TagSearch) return sxTag;
    if (config.RegularExpressions) return sxRegExp;
    return sxText;
}

namespace {

std::vector<TOptionDef> AllSearchOptions() {
    std::vector<TOptionDef> options;
    for (const auto& group : SearchOptionGroups()) options.insert(options.end(), group.Options.begin(), group.Options.end());
    return options;
}

// The search command's own options besides those of the groups.
std::vector<TOptionDef> SearchCommandOptions() {
    std::vector<TOptionDef> options = AllSearchOptions();
    options.push_back({"jobs", 0, true});
    return options;
}

// The lines of a pattern list file, without their line ends. Raises the file's open or read error.
std::vector<std::string> ReadPatternList(const std::string& path) {
    std::istringstream in(ReadInputFile(path));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes just the line feed; a file with CRLF line ends would leave a carriage
        // return at the end of each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The patterns of a run of command: -e and --patterns FILE, or else the first positional argument
// after the command. Returns the corpus arguments left over.
std::vector<std::string> CollectPatterns(TSearchJob& job, const TParsedArguments& arguments, TSearchSyntax syntax,
                                         const std::string& command) {
    // Positional[0] is the command word, so the caller must pass at least that one argument.
    std::vector<std::string> rest(arguments.Positional.begin() + 1, arguments.Positional.end());
    // With -e or --patterns every positional argument names a text: in "search -e cat a.txt b.txt"
    // both files remain in rest, while in "search cat a.txt" the word cat is taken out of it.
    if (job.Patterns.empty() && !arguments.Has("patterns")) {
        if (rest.empty()) throw EUsageError(command + ": no PATTERN given");
        job.Patterns.push_back(rest.front());
        rest.erase(rest.begin());
    }
    // Trimming comes before the test for empty patterns, so -e " " is refused there instead of
    // being searched for.
    for (auto& pattern : job.Patterns) pattern = TrimSpaces(pattern);
    if (arguments.Has("patterns")) {
        std::string path = arguments.Value("patterns");
        std::vector<std::string> lines = ReadPatternList(path);
        for (const auto& pattern : SplitBatchPatterns(syntax, lines)) job.Patterns.push_back(pattern.Text);
    }
    // Reached when --patterns was given without -e and its file yielded no pattern; in the other
    // cases Patterns holds at least one entry here.
    if (job.Patterns.empty()) throw EUsageError(command + ": the pattern list is empty");
    for (const auto& pattern : job.Patterns)
        if (pattern.empty()) throw EUsageError(command + ": empty pattern");
    if (rest.empty() && !(job.Session && job.Session->HasWorkspace()))
        throw EUsageError(command + ": no FILE or DIR given");
    return rest;
}

// Checks every pattern as the search dialog's OK does; the first refusal is shown and gives false.
bool ValidatePatterns(Program& program, const TSearchJob& job, TSearchSyntax syntax) {
    if (!CheckTagSearchAvailable(program.Config, syntax, *program.Ui.Messages)) return false;
    const char* word = job.PatternList ? "search pattern" : "search term";
    for (const auto& pattern : job.Patterns)
        if (!CheckSearchPattern(program.Config, *program.CharTables, syntax, pattern, word, *program.Ui.Messages))
            return false;
    return true;
}

void FillRequest(TSearchJob& job, TSearchSyntax syntax) {
    const ConcordConfig& config = job.Prog.Config;
    TSearchRec& request = job.Request;
    request.Syntax = syntax;
    request.Patterns = job.Patterns;
    request.PatternNames = job.Patterns;
    FillSearchOptions(request, config.SentenceMode, config.IgnoreCase, config.UseSkipEqualChars, config.SkippingChars);
}

}  // namespace

// Returns false when a pattern is refused or no text was loaded; wrong usage is raised as
// EUsageError instead. On true the request is filled and the corpus loaded, ready for
// PrepareSearchJob.
bool LoadSearchJob(TSearchJob& job, const TParsedArguments& arguments, const std::string& command) {
    Program& program = job.Prog;
    for (const auto& group : SearchOptionGroups()) group.Apply(job, arguments);
    RebuildCharTables(program);
    TSearchSyntax syntax = ChosenSyntax(program.Config);
    std::vector<std::string> names = CollectPatterns(job, arguments, syntax, command);
    if (!ValidatePatterns(program, job, syntax)) return false;
    FillRequest(job, syntax);
    // The writer asks the tag information only for what the output options show.
    const TOutputOptions& shown = job.Output;
    // --relative-lines alone asks for nothing; with --page-numbers it makes the collection below
    // cover lines as well as pages. A counting run shows no rows and asks for none of it.
    const bool pages = !job.CountOnly && shown.PageNumbers;
    // Every row of the tab-separated form carries the hit's line.
    const bool tsv = shown.Format == TConcordanceFormat::Tsv;
    CollectQuietly(program, !job.CountOnly && (tsv || shown.LineNumbers || (pages && shown.RelativeLines)), pages,
                   !job.CountOnly && shown.TrackedTags, false);
    CorpusRegistry& registry = *program.Registry;
    if (job.Session)
        job.Session->LoadCorpus(names);
    else
        registry.LoadCorpusFiles(ExpandCorpusArguments(names));
    if (registry.Count() == 0) return false;
    // The first UTF-8 text may have chosen the language, and the patterns were typed in UTF-8.
    PatternsFromTerminal(program, job.Patterns);
    // Request.Patterns still holds the patterns as they were before the conversion. If they
    // differ, the converted ones must be checked and copied again, or the search would use the old
    // text; if not, a second check would just repeat the first.
    if (job.Patterns != job.Request.Patterns) {
        if (!ValidatePatterns(program, job, syntax)) return false;
        FillRequest(job, syntax);
    }
    return true;
}

bool PrepareSearchJob(TSearch& search, TSearchJob& job) {
    std::string errorText;
    TErrorStage errorStage = TErrorStage::None;
    search.PrepareSearch(job.Request, errorText, errorStage);
    if (errorStage == TErrorStage::None) return true;
    job.Prog.Ui.Messages->ShowError(errorText);
    return false;
}

namespace {

// Without --jobs: the single-thread milliseconds of work left from which the threads start,
// KWIXEL_THREADS_FROM_MS when it holds a whole number (0: after the first file), else 10.
std::chrono::milliseconds ThreadsFrom() {
    const char* value = std::getenv("KWIXEL_THREADS_FROM_MS");
    const std::optional<long long> number = value != nullptr ? WholeNumber(value) : std::nullopt;
    return std::chrono::milliseconds(number && *number >= 0 ? *number : 10);
}

// Writes the hits into output exactly as the batch search saved to a file writes them: as they
// are found, or, with a sort, all of them sorted once the search has ended.
// jobs files are searched at once (with rampUp only once the search shows it pays); threads may
// build a sorted batch's words and lines.
void WriteSearchResults(TSearchJob& job, TSearch& search, TTextFileOutput& output, unsigned jobs, bool rampUp,
                        unsigned threads) {
    Program& program = job.Prog;
    TBatchFileSearch batch(program, output, job.Output, OutputSources(program));
    batch.SetSearchSyntax(job.Request.Syntax);
    batch.SetWorkThreads(threads);
    auto sink = [&batch](std::unique_ptr<TConcordItem> hit) { batch.BatchSink(std::move(hit)); };
    // Only a sort and the tab-separated rows read the sort words; a sorted batch builds them itself.
    const TKeyWordSet keyWords = BatchSearchWords(program.Config, job.Output);
    if (jobs > 1) {
        bool ok = true;
        RunParallelSearch(program, {&job.Request, jobs, job.MaxHits, false, keyWords, rampUp, ThreadsFrom()}, sink, ok);
    } else {
        search.KeyWordsWanted = keyWords;
        search.RunSearch(job.MaxHits, sink);
    }
    batch.Finish();
}

// --jobs N: how many threads the run uses; by default as many as the machine has cores.
unsigned WorkThreads(const TParsedArguments& arguments) {
    if (arguments.Has("jobs")) return static_cast<unsigned>(ParseNumber("jobs", arguments.Value("jobs"), 1, 256));
    return MachineThreads();
}

// How many files are searched at once: the threads, or one where the corpus cannot be searched
// in parallel (texts at a URL, a single file).
unsigned SearchJobs(Program& program, unsigned threads) {
    // RunParallelSearch starts no more workers than there are files: 8 threads and 3 files make 3
    // workers, while a sort may still use all 8.
    return threads > 1 && ParallelSearchPossible(program) ? threads : 1;
}

bool WritesStandardOutput(const TParsedArguments& arguments) {
    return arguments.Has("count") || !arguments.Has("output");
}

// The files the run reads besides the settings file: the texts, the pattern list, the exceptions.
std::vector<TInputFile> SearchInputs(TCliSession& session, const TParsedArguments& arguments) {
    std::vector<TInputFile> inputs;
    // The texts are taken from the registry, so this must be called after the corpus is loaded. A
    // URL is left out, as it names no local file that the output could overwrite.
    CorpusRegistry& registry = *session.Prog().Registry;
    for (int i = 0; i < registry.Count(); ++i)
        if (!IsUrl(registry.Entry(i).Name)) inputs.push_back({registry.Entry(i).Name, "one of the texts searched"});
    if (arguments.Has("patterns")) inputs.push_back({arguments.Value("patterns"), "the pattern list"});
    if (arguments.Has("exceptions")) inputs.push_back({arguments.Value("exceptions"), "the exceptions file"});
    inputs.push_back({session.SettingsFile(), "the settings file"});
    return inputs;
}

int RunSearchCommand(TCliSession& session, const TParsedArguments& arguments) {
    Program& program = session.Prog();
    TCliRunProgress progress(session);

    TSearchJob job(program);
    job.Session = &session;
    if (!LoadSearchJob(job, arguments, "search")) return 1;
    bool toFile = !job.CountOnly && !job.OutputFile.empty();
    RefuseOutputOverInputs(toFile ? job.OutputFile : "", !toFile, SearchInputs(session, arguments));

    TSearch search(program);
    if (!PrepareSearchJob(search, job)) return 1;
    const unsigned threads = WorkThreads(arguments);
    const unsigned jobs = SearchJobs(program, threads);
    // Without --jobs the threads are the machine's, started only for a corpus large enough.
    const bool rampUp = !arguments.Has("jobs");
    auto failed = [&session] { return session.Messages().ErrorCount() > 0; };
    if (job.CountOnly) {
        std::int64_t count = 0;
        search.KeyWordsWanted = TKeyWordSet::None();  // the hits are only counted
        if (jobs > 1) {
            bool ok = true;
            count = RunParallelSearch(
                program, {&job.Request, jobs, job.MaxHits, true, TKeyWordSet::None(), rampUp, ThreadsFrom()},
                [](std::unique_ptr<TConcordItem>) {}, ok);
        } else {
            search.RunSearch(job.MaxHits, [&count](std::unique_ptr<TConcordItem>) { ++count; });
        }
        std::printf("%lld\n", static_cast<long long>(count));
    } else if (!toFile) {
        TTextFileOutput output(stdout, StandardOutputName);
        PrepareOutput(program, output);
        WriteSearchResults(job, search, output, jobs, rampUp, threads);
    } else {
        // A run that fails leaves the old file as it was.
        TOutputFile file(job.OutputFile);
        PrepareOutput(program, file.Output());
        WriteSearchResults(job, search, file.Output(), jobs, rampUp, threads);
        if (failed()) return 1;
        file.Commit();
    }
    return failed() ? 1 : 0;
}

}  // namespace

const TSubCommand& SearchSubCommand() {
    static const TSubCommand command{
        "search",
        "search  [options] PATTERN FILE|DIR...",
        "concordance of the texts, written as a batch search saves it to a file\n"
        "      --syntax text|regex|tag  --case-sensitive  --skip-equal  --sentence-mode\n"
        "      --every N  --max-hits N  --context chars|words|lines|sentence[:SIZE]  --sort TEXT\n"
        "      -e PATTERN (repeatable)  --patterns FILE  --count  --output FILE\n"
        "      --show-files  --conceal  --line-numbers  --page-numbers  --relative-lines\n"
        "      --tracked-tags  --pos-delimiter C  --pos-starts S1,S2 --pos-stop C [--pos-before]\n"
        "      --tag-chars XY  --heading NAME | --heading-start S --heading-stop S\n"
        "      --text-start S --text-stop S, with --heading-pattern P  --left P [--right P]\n"
        "      --sentence-delimiters TEXT  --smart-abbreviations  --exceptions FILE\n"
        "      --format tsv (one tab-separated row per hit under a header row)\n"
        "      --jobs N (threads: files searched at once, a sort's words and lines built;\n"
        "      default: the number of cores, once the search shows the corpus gains from them)",
        SearchCommandOptions(),
        RunSearchCommand,
        WritesStandardOutput,
    };
    return command;
}
