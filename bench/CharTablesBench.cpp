// Locale comparisons per second: CompareTextLocale over pairs of neighbouring words of the plain
// Brown texts (the first files of data/brown/plain), or of a built-in word list when the corpus
// has not been prepared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

std::vector<std::string> CorpusWords() {
    std::vector<std::string> words;
    const std::filesystem::path folder = std::filesystem::path(KWIXEL_SOURCE_DIR) / "data/brown/plain";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // Passing the error code makes a folder that cannot be opened an empty range, not an
    // exception, so the word list stays empty and Words() falls back.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting before the cut to 20 picks the same files on each
    // run.
    std::sort(files.begin(), files.end());
    if (files.size() > 20) files.resize(20);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string word;
        for (char ch : text) {
            // The cast matters because isalnum is undefined for negative values, which bytes above
            // 0x7F have where char is signed.
            if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '\'' || ch == '-') {
                word.push_back(ch);
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
    }
    return words;
}

const std::vector<std::string>& Words() {
    // Built on the first call and then shared, so both ignoreCase runs compare the same words.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> found = CorpusWords();
        // The benchmark reads words[i + 1] from i = 0, so a shorter list would be overrun.
        if (found.size() >= 2) return found;
        return std::vector<std::string>{"the", "The", "concordance", "Concord", "abc", "ABC", "zebra",
                                        "apple", "co-op", "coop", "r\xE9sum\xE9", "resume", "naive",
                                        "na\xEFve", "Smith", "smith", "end", "ending", "a", "an"};
    }();
    return words;
}

void BM_CompareTextLocale(benchmark::State& state) {
    const bool ignoreCase = state.range(0) != 0;
    ConcordConfig config;
    config.SetDefaults();
    TCharTables tables;
    tables.RebuildCharTables(0x0409, config);
    const std::vector<std::string>& words = Words();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& a = words[i];
        const std::string& b = words[i + 1];
        benchmark::DoNotOptimize(tables.CompareTextLocale(a, b, ignoreCase));
        // Wraps before i + 1 leaves the list: with 20 words the last pair is 18 and 19, then i
        // becomes 19 and returns to 0.
        if (++i + 1 >= words.size()) i = 0;
    }
    // One comparison per iteration, so items per second are comparisons per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(std::to_string(words.size()) + " words");
}

BENCHMARK(BM_CompareTextLocale)->Arg(0)->Arg(1)->ArgName("ignoreCase");

}  // namespace

BENCHMARK_MAIN();
