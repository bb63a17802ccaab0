// Fuzzes the path of a text or tag search saved to a file: pattern checking, compiling, matching
// over a corpus text, building each hit's line and writing the concordance.
//
// Input: one option byte, then the pattern up to the first NUL byte, then the corpus text.
//   bits 0-1  0 text search, 1 tag search with tags joined by '/', 2 tags after their words in
//             <...>, 3 tags before their words
//   bit 2     case-sensitive
//   bit 3     skipping characters "-=" and equal characters "a=e" in use
//   bits 4-5  the word range: 2 to 5, 0 to 1, 1 to 1 or 0 to 3 words
//   bit 6     file names and line numbers in the output
//   bit 7     sentence mode
// A pattern the search dialog would refuse is not searched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Program.h"
#include "base/Errors.h"
#include "concordance/BatchSearch.h"
#include "corpus/CorpusRegistry.h"
#include "search/PatternValidation.h"
#include "search/Search.h"
#include "text/CharTables.h"

namespace {

constexpr std::size_t MaxPatternLength = 512;
constexpr std::size_t MaxTextLength = 16384;

struct TFuzzState {
    std::string folder;
    std::string textFile;
    std::string outputFile;
    std::unique_ptr<Program> program;

    TFuzzState() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kwxfuzzXXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        textFile = folder + "/text.txt";
        outputFile = folder + "/out.txt";
        program = std::make_unique<Program>(TProgramFolders{folder + "/", folder + "/", folder + "/"});
        program->Config.SetDefaults();
        RebuildCharTables(*program);
    }
    ~TFuzzState() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

TFuzzState& State() {
    static TFuzzState state;
    return state;
}

std::uint8_t ApplyOptions(ConcordConfig& config, std::uint8_t options) {
    config.SetDefaults();
    std::uint8_t syntax = sxText;
    switch (options & 3) {
    case 1:
        syntax = sxTag;
        config.WordTag = 1;
        config.wTagDelimiter = '/';
        break;
    case 2:
    case 3:
        syntax = sxTag;
        config.WordTag = 2;
        config.wTagStarts = {"<"};
        config.wTagStop = '>';
        config.wTagBefore = (options & 3) == 3;
        break;
    default:
        break;
    }
    config.IgnoreCase = !(options & 4);
    config.UseSkipEqualChars = (options & 8) != 0;
    config.SkippingChars = "-=";
    config.EqualChars = "a=e";
    config.ParseEqualChars();
    static const std::uint8_t ranges[4][2] = {{2, 5}, {0, 1}, {1, 1}, {0, 3}};
    config.MatchWordsLo = ranges[(options >> 4) & 3][0];
    config.MatchWordsHi = ranges[(options >> 4) & 3][1];
    config.SentenceMode = (options & 128) != 0;
    return syntax;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    TFuzzState& state = State();
    Program& program = *state.program;
    const std::uint8_t options = data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = input.find('\0');
    if (split == std::string::npos || split == 0 || split > MaxPatternLength) return 0;
    const std::string pattern = input.substr(0, split);
    const std::string text = input.substr(split + 1, MaxTextLength);

    const std::uint8_t syntax = ApplyOptions(program.Config, options);
    std::string message;
    bool confirm = false;
    if (!ValidatePattern(program.Config, *program.CharTables, syntax, pattern, "search term", message, confirm))
        return 0;
    if (!DoubleWordRangeMessage(program.Config, syntax, pattern, "search term").empty()) return 0;

    {
        std::ofstream out(state.textFile, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string name = state.textFile;
    program.Registry->AddCorpusEntry(name, "");
    if (program.Registry->Count() == 1) {
        TSearchRec request;
        request.Syntax = syntax;
        request.Patterns = {pattern};
        request.PatternNames = {pattern};
        FillSearchOptions(request, program.Config.SentenceMode, program.Config.IgnoreCase,
                          program.Config.UseSkipEqualChars, program.Config.SkippingChars);
        TOutputOptions output;
        output.ShowFileNames = (options & 64) != 0;
        output.LineNumbers = (options & 64) != 0;
        try {
            TSearch search(program);
            std::string errorText;
            std::uint8_t errorStage = 0;
            search.PrepareSearch(request, errorText, errorStage);
            if (errorStage == 0) RunBatchSearchToFile(program, search, state.outputFile, false, output);
        } catch (const EKwixelError&) {
            // The program's own refusals (a file it cannot read, an unknown meta tag) are answers.
        }
    }
    program.Registry->UnloadCorpus();
    return 0;
}
