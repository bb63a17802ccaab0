// Sorting a concordance of 100 000 hits by the customised sort 1l,0,1r (first left word, search
// term, first right word), as the Advanced Sort dialog asks for it. The hits are words of the plain
// Brown texts (data/brown/plain) with their neighbours, or of a built-in word list when the corpus
// has not been prepared. Each run sorts a fresh copy in the order of finding.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "concordance/ConcordItems.h"
#include "concordance/SortCustomText.h"
#include "concordance/SortHits.h"
#include "text/CharTables.h"

namespace {

constexpr std::size_t HitCount = 100000;

std::vector<std::string> CorpusWords() {
    std::vector<std::string> words;
    const std::filesystem::path folder = std::filesystem::path(KWIXEL_SOURCE_DIR) / "data/brown/plain";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string word;
        for (char ch : text) {
            if (std::isalnum(static_cast<unsigned char>(ch))) {
                word.push_back(ch);
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        if (words.size() > HitCount + 2) break;
    }
    if (words.size() < 3) {
        const std::vector<std::string> fallback = {"the", "The", "concordance", "Concord", "house", "that",
                                                   "he", "built", "zebra", "apple", "co-op", "coop", "end",
                                                   "ending", "a", "an", "of", "Smith", "walked", "talked"};
        for (std::size_t i = 0; words.size() < HitCount + 2; ++i)
            words.push_back(fallback[(i * 7 + i / fallback.size()) % fallback.size()]);
    }
    return words;
}

// Hit i is word i + 1 of the text, with its neighbours as first left and first right word.
std::vector<TConcordItem> Hits() {
    const std::vector<std::string> words = CorpusWords();
    std::vector<TConcordItem> hits;
    // One pool for all of them, as a search shares its words between its hits.
    auto pool = std::make_shared<TWordPool>();
    for (std::size_t i = 0; i < HitCount; ++i) {
        const std::size_t at = 1 + i % (words.size() - 2);
        TConcordItem hit;
        hit.OrderIndex = static_cast<std::int32_t>(i);
        hit.KeyWords = TKeyWords(pool);
        hit.KeyWords.Set(kwLeft1, words[at - 1]);
        hit.KeyWords.Set(kwHit, words[at]);
        hit.KeyWords.Set(kwRight1, words[at + 1]);
        hits.push_back(std::move(hit));
    }
    return hits;
}

void BM_SortHits(benchmark::State& state) {
    Program program({"/nonexistent/p/", "/nonexistent/c/", "/nonexistent/t/"});
    program.Config.SetDefaults();
    program.Config.IgnoreCase = state.range(0) != 0;
    RebuildCharTables(program);
    const TCustomSortResult levels = ParseCustomSort(*program.CharTables, "1l,0,1r", nullptr, false);
    const std::vector<TConcordItem> hits = Hits();
    for (auto _ : state) {
        state.PauseTiming();
        TConcordItems list;
        for (const TConcordItem& hit : hits) list.Add(std::make_unique<TConcordItem>(hit));
        state.ResumeTiming();
        SortHits(program, list, skNone, false, skNone, false, skNone, false, &levels.Levels);
        benchmark::DoNotOptimize(list.Item(0).OrderIndex);
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * HitCount));
    state.SetLabel(std::to_string(HitCount) + " hits");
}

BENCHMARK(BM_SortHits)->Arg(0)->Arg(1)->ArgName("ignoreCase")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
