// Throughput of the buffered reader over the plain-text sample corpus: plain byte reads and
// classified reads (with the default delimiters and markup tags), in MB/s of corpus text. The
// texts are held in memory so that the figures show the reader, not the disk.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "PlainCorpus.h"
#include "corpus/BufStream.h"
#include "tagset/ConcordConfig.h"

namespace {

ConcordConfig DefaultConfig() {
    ConcordConfig config;
    config.SetDefaults();
    return config;
}

void BM_ReadChar(benchmark::State& state) {
    if (!HaveCorpus(state)) return;
    const ConcordConfig config = DefaultConfig();
    const TCharSet delimiters = config.WordDelimiterSet();
    for (auto _ : state) {
        unsigned sum = 0;
        for (const auto& stream : PlainCorpus().streams) {
            TBufStream reader(*stream, delimiters);
            while (unsigned char c = reader.ReadChar()) sum += c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * PlainCorpus().bytes);
}

void BM_ReadClassified(benchmark::State& state) {
    if (!HaveCorpus(state)) return;
    const ConcordConfig config = DefaultConfig();
    const TCharSet delimiters = config.WordDelimiterSet();
    for (auto _ : state) {
        unsigned words = 0;
        for (const auto& stream : PlainCorpus().streams) {
            TBufStream reader(*stream, delimiters);
            reader.ApplyTagSettings(config);
            TCharClass charClass;
            while (reader.ReadClassified(charClass) != 0) words += charClass == ccWord;
        }
        benchmark::DoNotOptimize(words);
    }
    state.SetBytesProcessed(state.iterations() * PlainCorpus().bytes);
}

}  // namespace

BENCHMARK(BM_ReadChar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadClassified)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
