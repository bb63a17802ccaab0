#include "cli/CollocatesCommand.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/Errors.h"
#include "app/Program.h"
#include "cli/CliProgress.h"
#include "cli/CliSession.h"
#include "cli/FreqCommand.h"
#include "cli/SearchCommand.h"
#include "concordance/ConcordItem.h"
#include "concordance/ConcordanceWriter.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/Collocates.h"
#include "search/CharTables.h"
#include "search/PatternValidation.h"
#include "search/Search.h"
#include "settings/TextFunctions.h"

namespace {

std::vector<TOptionDef> CollocateOptions() {
    std::vector<TOptionDef> options = SearchListingOptions();
    std::vector<TOptionDef> listing = ListingOptions();
    options.insert(options.end(), listing.begin(), listing.end());
    options.push_back({"lines", 0, true});
    return options;
}

std::vector<std::string> PatternFileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError(OpenFileErrorText(path));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// -e and --patterns, or else the first argument; returns the corpus arguments left over.
std::vector<std::string> CollectPatterns(TSearchJob& job, const TParsedArguments& arguments, std::uint8_t syntax,
                                         const std::string& command) {
    std::vector<std::string> rest(arguments.Positional.begin() + 1, arguments.Positional.end());
    if (job.Patterns.empty() && !arguments.Has("patterns")) {
        if (rest.empty()) throw EUsageError(command + ": no PATTERN given");
        job.Patterns.push_back(rest.front());
        rest.erase(rest.begin());
    }
    for (auto& pattern : job.Patterns) pattern = TrimSpaces(pattern);
    if (arguments.Has("patterns")) {
        std::vector<std::string> lines = PatternFileLines(arguments.Value("patterns"));
        for (const auto& pattern : SplitBatchPatterns(syntax, lines)) job.Patterns.push_back(pattern.Text);
    }
    if (job.Patterns.empty()) throw EUsageError(command + ": the pattern list is empty");
    for (const auto& pattern : job.Patterns)
        if (pattern.empty()) throw EUsageError(command + ": empty pattern");
    if (rest.empty()) throw EUsageError(command + ": no FILE or DIR given");
    return rest;
}

std::string JoinPatterns(const std::vector<std::string>& patterns) {
    std::string text;
    for (const std::string& pattern : patterns) text += (text.empty() ? "" : ", ") + pattern;
    return text;
}

std::int32_t ParseLines(const std::string& text) {
    std::size_t used = 0;
    long long value = -1;
    try {
        value = std::stoll(text, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 0 || value > INT_MAX)
        throw EUsageError("--lines: expected a number from 0 to " + std::to_string(INT_MAX) + ", got '" + text + "'");
    return static_cast<std::int32_t>(value);
}

TCollocateWords PositionWords(const TConcordItem& hit) {
    auto word = [&hit](int index) { return hit.KeyWords[static_cast<std::size_t>(index)].value_or(std::string()); };
    return {word(kwLeft2), word(kwLeft1), word(kwRight1), word(kwRight2)};
}

int RunCollocates(TCliSession& session, const TParsedArguments& arguments) {
    Program& program = session.Prog();
    OutputFileOption(arguments);   // a bad --output is a usage error before anything is read
    if (arguments.Has("lines")) program.FreqOptions.MaximumLines = ParseLines(arguments.Value("lines"));
    if (!ApplyListingOptions(program, arguments)) return 1;
    return RunSearchListing(session, arguments, "collocates", [&](TSearch& search, TSearchJob& job, TTextFileOutput& output) {
        std::vector<TCollocateWords> hits;
        search.RunSearch(job.MaxHits, [&hits](std::unique_ptr<TConcordItem> hit) { hits.push_back(PositionWords(*hit)); });
        TFreqListing listing{program.FreqOptions, program.StopList, *program.CharTables, program.CorpusWordTotal};
        std::vector<std::string> lines = ComputeCollocates(hits, listing);
        WriteCollocateText(output, JoinPatterns(job.Patterns), lines, 0);
    });
}

}  // namespace

std::vector<TOptionDef> SearchListingOptions() {
    std::vector<TOptionDef> options;
    for (const auto& group : SearchOptionGroups())
        for (const TOptionDef& option : group.Options)
            if (option.LongName != "output" && option.LongName != "count" && option.LongName != "sort")
                options.push_back(option);
    return options;
}

int RunSearchListing(TCliSession& session, const TParsedArguments& arguments, const std::string& command,
                     const std::function<void(TSearch&, TSearchJob&, TTextFileOutput&)>& write) {
    Program& program = session.Prog();
    std::string outputFile = OutputFileOption(arguments);
    TCliProgressFactory progress(StandardErrorIsTerminal());
    program.SetUserInterface(&session.Messages(), &progress, nullptr);
    struct TInterfaceGuard {
        Program& program;
        TCliSession& session;
        ~TInterfaceGuard() { program.SetUserInterface(&session.Messages(), nullptr, nullptr); }
    } guard{program, session};

    TSearchJob job(program);
    for (const auto& group : SearchOptionGroups()) group.Apply(job, arguments);
    RebuildCharTables(program);
    std::uint8_t syntax = ChosenSyntax(program.Config);
    std::vector<std::string> names = CollectPatterns(job, arguments, syntax, command);
    if (syntax == sxTag && program.Config.WordTag == 0) {
        program.Ui.Messages->ShowError("You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first.");
        return 1;
    }
    const char* word = job.Patterns.size() > 1 ? "search pattern" : "search term";
    for (const auto& pattern : job.Patterns)
        if (!CheckSearchPattern(program.Config, *program.CharTables, syntax, pattern, word, *program.Ui.Messages))
            return 1;
    job.Request.Syntax = syntax;
    job.Request.Patterns = job.Patterns;
    job.Request.PatternNames = job.Patterns;
    FillSearchOptions(job.Request, program.Config.SentenceMode, program.Config.IgnoreCase,
                      program.Config.UseSkipEqualChars, program.Config.SkippingChars);

    CorpusRegistry& registry = *program.Registry;
    registry.LoadCorpusFiles(ExpandCorpusArguments(names));
    if (registry.Count() == 0) return 1;

    TSearch search(program);
    std::string errorText;
    std::uint8_t errorStage = 0;
    search.PrepareSearch(job.Request, errorText, errorStage);
    if (errorStage != 0) {
        program.Ui.Messages->ShowError(errorText);
        return 1;
    }
    std::vector<TInputFile> inputs = ListingInputs(session);
    if (arguments.Has("patterns")) inputs.push_back({arguments.Value("patterns"), "the pattern list"});
    if (arguments.Has("exceptions")) inputs.push_back({arguments.Value("exceptions"), "the exceptions file"});
    return WriteListing(session, outputFile, inputs, [&](TTextFileOutput& output) { write(search, job, output); });
}

const TSubCommand& CollocatesSubCommand() {
    static const TSubCommand command{
        "collocates",
        "collocates [options] PATTERN FILE|DIR...",
        "collocate columns of the concordance, written as the collocate window saves them\n"
        "      the search options of search, and --min N  --max N  --lines N  --stop-list FILE\n"
        "      --output FILE",
        CollocateOptions(),
        RunCollocates,
        ListingWritesStandardOutput,
    };
    return command;
}
