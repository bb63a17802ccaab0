// TWordPool: the distinct sort words of a search, each stored once. Hits hold the small number of
// a word instead of a copy of it, so a million hits of one word and its few hundred thousand
// neighbours cost their numbers plus one copy of each distinct word.
//
// Numbers run from 0 in the order the words were first added and never change; a pool only grows.
// Threading: one thread adds to a pool at a time; reading needs no lock once the adding thread has
// handed the hits over (the search starts a new pool for every run, and the parallel search one
// per file, so no pool is written while another thread reads it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TWordId = std::uint32_t;

class TWordPool {
public:
    // The number that stands for no word at all (absent, which is not the empty word).
    static constexpr TWordId NoWord = UINT32_MAX;

    TWordPool();

    // The number of word, added when the pool does not hold it yet.
    TWordId Intern(std::string_view word);
    // The word of a number given by Intern.
    std::string_view Word(TWordId id) const {
        return std::string_view(bytes.data() + starts[id], starts[id + 1] - starts[id]);
    }
    // How many distinct words the pool holds (their numbers are 0 .. Count() - 1).
    TWordId Count() const { return static_cast<TWordId>(starts.size() - 1); }

private:
    struct TSlot {
        TWordId Id = NoWord;  // NoWord: a free slot
        std::uint32_t Tag = 0;
    };

    // The slot of word (whose hash is given), or the free slot where it would go.
    std::size_t FindSlot(std::string_view word, std::uint64_t hash) const;
    void Grow();

    std::string bytes;                // the words one after the other
    std::vector<std::size_t> starts;  // word id starts at starts[id] and ends at starts[id + 1]
    std::vector<TSlot> table;         // open addressing over the ids
};
