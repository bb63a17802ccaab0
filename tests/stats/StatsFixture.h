// Small texts read into word ids the way the statistics read corpus texts: default search
// options, English tables, case folded, tags skipped, and the hits of a word found by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corpus/BufStream.h"
#include "text/CharTables.h"
#include "tagset/ConcordConfig.h"
#include "search/SentenceRule.h"
#include "stats/Associations.h"
#include "stats/TextWords.h"
#include "support/MemoryStream.h"

struct TStatsFixture {
    ConcordConfig config;
    TCharTables tables;
    TWordIds ids;
    std::vector<TTextWords> texts;
    std::vector<std::string> sources;

    TStatsFixture() {
        config.SetDefaults();
        config.TagStart = '<';
        config.TagStop = '>';
        tables.RebuildCharTables(0x0409, config);
    }

    TWordRules Rules(const TSentenceRule* sentences = nullptr, bool foldCase = true) const {
        return TWordRules{config.WordDelimiterSet(), &config, foldCase ? &tables : nullptr, sentences};
    }

    void Read(const std::vector<std::string>& files, const TWordRules& rules) {
        for (const std::string& file : files) {
            TMemoryStream stream(file);
            TBufStream reader(stream, rules.Delimiters);
            texts.emplace_back();
            std::int64_t characters = 0;
            ReadTextWords(reader, rules, ids, texts.back(), true, characters, nullptr);
            sources.push_back(file);
        }
    }
    void Read(const std::vector<std::string>& files) { Read(files, Rules()); }

    // Every place of needle in the texts, as a search for it would find it.
    std::vector<THitPlace> HitsOf(const std::string& needle) const {
        std::vector<THitPlace> hits;
        for (std::size_t t = 0; t < sources.size(); ++t)
            for (std::size_t at = sources[t].find(needle); at != std::string::npos; at = sources[t].find(needle, at + 1))
                hits.push_back({static_cast<std::int32_t>(t), static_cast<std::int32_t>(at),
                                static_cast<std::int32_t>(at + needle.size())});
        return hits;
    }

    std::vector<std::string> Words(std::size_t text) const {
        std::vector<std::string> words;
        for (std::uint32_t id : texts.at(text).Ids) words.push_back(ids.Word(id));
        return words;
    }
};
