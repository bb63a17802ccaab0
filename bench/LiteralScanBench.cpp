// Text search over the plain-text sample corpus held in memory, counting the hits (no sort
// words), with the literal byte scan and word by word: in MB/s of corpus text, per pattern.
//   build/bench/LiteralScanBench --benchmark_filter=the
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "search/Search.h"

namespace {

// A finished stream over bytes in memory.
class TTextStream : public TSynchroStream {
public:
    explicit TTextStream(std::string bytes) : data(std::move(bytes)) {}
    std::int32_t GetSize() override { return static_cast<std::int32_t>(data.size()); }
    bool WaitForData(std::int32_t) override { return true; }
    std::int32_t Read(void* buffer, std::int32_t count) override {
        std::int64_t n = std::clamp<std::int64_t>(std::int64_t(data.size()) - position, 0, count);
        std::copy_n(data.data() + position, n, static_cast<char*>(buffer));
        position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }
    std::int32_t Seek(std::int32_t offset, int origin) override {
        std::int64_t base = origin == 1 ? position : origin == 2 ? std::int64_t(data.size()) : 0;
        position = std::max<std::int64_t>(0, base + offset);
        return static_cast<std::int32_t>(position);
    }

private:
    std::string data;
    std::int64_t position = 0;
};

struct TCorpus {
    std::vector<std::unique_ptr<TTextStream>> streams;
    std::vector<TSearchFile> files;
    std::int64_t bytes = 0;
};

const TCorpus& PlainCorpus() {
    static TCorpus corpus = [] {
        TCorpus loaded;
        std::filesystem::path folder = std::filesystem::path(KWIXEL_SOURCE_DIR) / "data/brown/plain";
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) return loaded;
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file()) names.push_back(entry.path());
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            std::ifstream file(name, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            loaded.bytes += static_cast<std::int64_t>(text.size());
            loaded.streams.push_back(std::make_unique<TTextStream>(std::move(text)));
            loaded.files.push_back({name.string(), false, loaded.streams.back().get()});
        }
        return loaded;
    }();
    return corpus;
}

const char* const Patterns[] = {"the", "inter*", "colo%r", "made @ mind"};

void BM_CountHits(benchmark::State& state, bool literalScan) {
    const TCorpus& corpus = PlainCorpus();
    if (corpus.bytes == 0) {
        state.SkipWithError("no sample corpus in data/brown/plain: run scripts/setup.sh first");
        return;
    }
    Program program({"/nonexistent/p/", "/nonexistent/c/", "/nonexistent/t/"});
    program.Config.SetDefaults();
    RebuildCharTables(program);
    const char* pattern = Patterns[state.range(0)];
    state.SetLabel(pattern);
    TSearchRec request;
    request.Patterns = request.PatternNames = {pattern};
    std::int64_t hits = 0;
    for (auto _ : state) {
        TSearch search(program);
        search.KeyWordsWanted = false;
        search.LiteralScan = literalScan;
        std::string errorText;
        TErrorStage errorStage = TErrorStage::None;
        search.PrepareSearch(request, errorText, errorStage);
        search.RunSearchFiles(corpus.files, corpus.bytes, 0, [&](std::unique_ptr<TConcordItem>) { ++hits; });
    }
    benchmark::DoNotOptimize(hits);
    state.SetBytesProcessed(state.iterations() * corpus.bytes);
}

void BM_LiteralScan(benchmark::State& state) { BM_CountHits(state, true); }
void BM_WordByWord(benchmark::State& state) { BM_CountHits(state, false); }

}  // namespace

BENCHMARK(BM_LiteralScan)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordByWord)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
