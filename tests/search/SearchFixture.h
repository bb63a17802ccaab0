// A program with the default search options, small in-memory corpus texts and a search run over
// them that collects its hits; shared by the pattern and search tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "search/Search.h"
#include "support/FakeMessages.h"
#include "support/RegexTestStream.h"
#include "text/CharTables.h"

struct THit {
    int File;
    int Start;
    int End;
    std::string Text;  // the sort text of the hit
    bool operator==(const THit&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const THit& hit) {
    return out << "{" << hit.File << ", " << hit.Start << ", " << hit.End << ", \"" << hit.Text << "\"}";
}

class TSearchFixture : public ::testing::Test {
protected:
    TSearchFixture() : program({"/nonexistent/p/", "/nonexistent/c/", "/nonexistent/t/"}) {
        program.Config.SetDefaults();
        RebuildCharTables(program);
        program.SetUserInterface(nullptr, &progress);
    }

    static TSearchRec Request(const std::string& pattern, TSearchSyntax syntax = sxText, std::uint8_t flags = 0) {
        TSearchRec request;
        request.Syntax = syntax;
        request.SearchFlags = flags;
        request.Patterns = {pattern};
        request.PatternNames = {pattern};
        return request;
    }

    // Runs request over texts (file i holds texts[i]) and returns the hits in order of delivery.
    std::vector<THit> RunFiles(const std::vector<std::string>& texts, const TSearchRec& request,
                               std::uint32_t maximumHits = 0) {
        std::vector<std::unique_ptr<TRegexTestStream>> streams;
        std::vector<TSearchFile> files;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            streams.push_back(std::make_unique<TRegexTestStream>(texts[i]));
            files.push_back({"/corpus/folder/file" + std::to_string(i) + ".txt", false, streams.back().get()});
            total += static_cast<std::int64_t>(texts[i].size());
        }
        search = std::make_unique<TSearch>(program);
        std::string errorText;
        TErrorStage errorStage = TErrorStage::None;
        search->PrepareSearch(request, errorText, errorStage);
        EXPECT_EQ(errorStage, TErrorStage::None) << errorText;
        std::vector<THit> hits;
        search->RunSearchFiles(files, total, maximumHits, [&](std::unique_ptr<TConcordItem> item) {
            hits.push_back({item->FileIndex, item->HitStart, item->HitEnd, item->KeyWords.Words()[kwHit].value_or("<absent>")});
            items.push_back(std::move(item));
        });
        return hits;
    }

    std::vector<THit> Run(const std::string& text, const TSearchRec& request) { return RunFiles({text}, request); }

    // The hit starts of pattern over text.
    std::vector<int> Starts(const std::string& text, const TSearchRec& request) {
        std::vector<int> starts;
        for (const THit& hit : Run(text, request)) starts.push_back(hit.Start);
        return starts;
    }

    Program program;
    TFakeProgressFactory progress;
    std::unique_ptr<TSearch> search;
    std::vector<std::unique_ptr<TConcordItem>> items;
};
