// Text search over the plain-text sample corpus held in memory, counting the hits (no sort
// words), with the literal byte scan and word by word: in MB/s of corpus text, per pattern.
//   build/bench/LiteralScanBench --benchmark_filter=the
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "PlainCorpus.h"
#include "app/Program.h"
#include "search/Search.h"

namespace {

const char* const Patterns[] = {"the", "inter*", "colo%r", "made @ mind"};

void BM_CountHits(benchmark::State& state, bool literalScan) {
    if (!HaveCorpus(state)) return;
    const TCorpus& corpus = PlainCorpus();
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
        search.KeyWordsWanted = TKeyWordSet::None();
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
