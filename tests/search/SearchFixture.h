// A program with the default search options, small in-memory corpus texts and a search run over
// them that collects its hits; shared by the pattern and search tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "search/Search.h"
#include "support/CliRun.h"
#include "support/FakeMessages.h"
#include "support/RegexTestStream.h"
#include "support/TestFolder.h"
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

    // Runs request over texts (file i holds texts[i]) with a new search, which configure may set
    // up before it is prepared; each hit goes to take in order of delivery.
    void RunOver(const std::vector<std::string>& texts, const TSearchRec& request, std::uint32_t maximumHits,
                 const std::function<void(TSearch&)>& configure,
                 const std::function<void(std::unique_ptr<TConcordItem>)>& take) {
        std::vector<std::unique_ptr<TRegexTestStream>> streams;
        std::vector<TSearchFile> files;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            streams.push_back(std::make_unique<TRegexTestStream>(texts[i]));
            files.push_back({"/corpus/folder/file" + std::to_string(i) + ".txt", false, streams.back().get()});
            total += static_cast<std::int64_t>(texts[i].size());
        }
        search = std::make_unique<TSearch>(program);
        if (configure) configure(*search);
        std::string errorText;
        TErrorStage errorStage = TErrorStage::None;
        search->PrepareSearch(request, errorText, errorStage);
        EXPECT_EQ(errorStage, TErrorStage::None) << errorText;
        search->RunSearchFiles(files, total, maximumHits, take);
    }

    // Runs request over texts (file i holds texts[i]) and returns the hits in order of delivery.
    std::vector<THit> RunFiles(const std::vector<std::string>& texts, const TSearchRec& request,
                               std::uint32_t maximumHits = 0) {
        std::vector<THit> hits;
        RunOver(texts, request, maximumHits, nullptr, [&](std::unique_ptr<TConcordItem> item) {
            hits.push_back({item->FileIndex, item->HitStart, item->HitEnd, item->KeyWords.Words()[kwHit].value_or("<absent>")});
            items.push_back(std::move(item));
        });
        return hits;
    }

    // The first count texts of a sample corpus folder ("plain" or "tagged"), in name order.
    static std::vector<std::string> SampleTexts(const std::string& form, std::size_t count) {
        std::vector<std::string> texts;
        for (const auto& name : clirun::BrownFiles(form, count)) texts.push_back(ReadWholeFile(name));
        return texts;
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
