// N-grams and clusters: the sequences of n running words (2 to 6) of a corpus, with how often
// each occurs (freq) and in how many texts (range). Optionally sentence ends are boundaries: no
// n-gram spans one. Clusters are the n-grams that hold a search hit's words at a chosen place
// (the hit begins the n-gram, ends it, or lies anywhere in it); an n-gram is counted once
// however many hits it holds.
//
// Counting keeps the word ids of each distinct n-gram in one flat array and finds them through an
// open-addressing table of indices, so memory grows with the distinct n-grams only, never with
// the text. One thread per counter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats/Associations.h"
#include "stats/StatsTable.h"
#include "stats/TextWords.h"

constexpr int NgramLeast = 2;
constexpr int NgramGreatest = 6;

enum class TClusterPosition {
    Left,
    Right,
    Any
};
// "left", "right", "any"; false for any other name.
bool ParseClusterPosition(const std::string& name, TClusterPosition& position);

class TNgramCounter {
public:
    // n in NgramLeast..NgramGreatest.
    explicit TNgramCounter(int n);

    // Counts every n-gram of text (the next text number for range).
    void AddText(const TTextWords& text, bool sentenceBoundaries);
    // Counts the n-grams of text that start at the given word indices (ascending, no repeats);
    // starts that leave no room for n words, or whose n-gram spans a sentence end, are passed over.
    void AddStarts(const TTextWords& text, const std::vector<std::uint32_t>& starts, bool sentenceBoundaries);

    int N() const { return n; }
    std::size_t Size() const { return entries.size() / stride; }
    const std::uint32_t* Words(std::size_t entry) const { return &entries[entry * stride + Header]; }
    std::int64_t Freq(std::size_t entry) const { return entries[entry * stride] | std::int64_t(entries[entry * stride + 1]) << 32; }
    std::int32_t Range(std::size_t entry) const { return static_cast<std::int32_t>(entries[entry * stride + 2]); }

private:
    void Count(const std::uint32_t* words);
    void Grow();

    // One entry: its frequency (low and high half), range, last text counted, then its n word
    // ids, together so that a count touches one place.
    static constexpr std::size_t Header = 4;
    struct TSlot {
        std::uint32_t Hash = 0;   // high half of the n-gram's hash
        std::uint32_t Entry = 0;  // entry + 1; 0: empty
    };
    int n;
    std::size_t stride;
    std::uint32_t textNumber = 0;  // the text being counted, from 1
    std::vector<std::uint32_t> entries;
    std::vector<TSlot> table;  // a power of two, at most half full
};

// The starts of the n-grams of text that hold the words of its hits (hits of this text only) at
// position: ascending, without repeats. A hit over no word or over more than n words gives none.
std::vector<std::uint32_t> ClusterStarts(const TTextWords& text, const std::vector<THitPlace>& hits, int n,
                                         TClusterPosition position);

// Counts the n-grams of every text into counter: all of them, or with hitsByText (the hits of text
// i at index i) the clusters, those holding a hit's words at position. The words of a text are let
// go once its n-grams are counted.
void CountNgrams(TNgramCounter& counter, std::vector<TTextWords>& texts,
                 const std::vector<std::vector<THitPlace>>* hitsByText, TClusterPosition position, bool sentences);

struct TNgramQuery {
    std::int64_t MinimumFreq = 1;
    std::int64_t MinimumRange = 1;
    std::function<bool(const std::string&)> IsStopWord;  // n-grams holding one are left out
};

// The table rank, ngram (words joined by one space), freq, range, sorted by freq descending
// (ties by the n-gram in byte order).
TStatsTable NgramTable(const TNgramCounter& counter, const TWordIds& ids, const TNgramQuery& query);
