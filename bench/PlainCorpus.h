// The plain-text sample corpus (data/brown/plain) held in memory, loaded once per benchmark
// program, so that the figures show the code under test and not the disk. Single-threaded.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "corpus/SynchroStream.h"
#include "search/Search.h"

// A finished stream over bytes in memory.
class TTextStream : public TSynchroStream {
public:
    explicit TTextStream(std::string bytes) : data(std::move(bytes)) {}
    std::int32_t GetSize() override { return static_cast<std::int32_t>(data.size()); }
    bool WaitForData(std::int32_t) override { return true; }
    std::int32_t Read(void* buffer, std::int32_t count) override {
        std::int64_t n = std::clamp<std::int64_t>(std::int64_t(data.size()) - position, 0, count);
        std::memcpy(buffer, data.data() + position, static_cast<std::size_t>(n));
        position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }
    std::int32_t Seek(std::int32_t offset, int origin) override {
        std::int64_t base = origin == 1 ? position : origin == 2 ? std::int64_t(data.size())
                                                                 : 0;
        position = std::max<std::int64_t>(0, base + offset);
        return static_cast<std::int32_t>(position);
    }

private:
    std::string data;
    std::int64_t position = 0;
};

// The texts in name order, each as a stream and as a file of a search run.
struct TCorpus {
    std::vector<std::unique_ptr<TTextStream>> streams;
    std::vector<TSearchFile> files;
    std::int64_t bytes = 0;
};

// Empty when the sample corpus is not there.
inline const TCorpus& PlainCorpus() {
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

// True when the corpus is there; otherwise the benchmark is marked as skipped with the reason.
inline bool HaveCorpus(benchmark::State& state) {
    if (PlainCorpus().bytes > 0) return true;
    state.SkipWithError("no sample corpus in data/brown/plain: run scripts/setup.sh first");
    return false;
}
