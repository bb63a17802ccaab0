// The running words of corpus texts as numbers: each distinct word gets an id (TWordIds), each
// text becomes the sequence of its words' ids, with where each word lies and where sentences end.
// The statistics count ids, never strings.
//
// Words are told as the word lists tell them: a maximal run of bytes the reader classifies as
// ccWord, under the word-delimiter set given; tags are outside words when tag settings are given;
// a word counts by its first 64 characters and is folded to lower case when case tables are given.
// A text's reading ends at its end or at its first NUL byte. With a sentence rule, a sentence end
// between two words is recorded as a break before the second. One thread per TWordIds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/CharSet.h"

class ConcordConfig;
class TBufStream;
class TCharTables;
class TSentenceRule;

// How words are read from a text.
struct TWordRules {
    TCharSet Delimiters;                       // the word-delimiter set of the search options
    const ConcordConfig* Tags = nullptr;       // tag settings applied to the reader (tags skipped)
    const TCharTables* LowerCase = nullptr;    // fold words to lower case
    const TSentenceRule* Sentences = nullptr;  // record sentence ends
};

class TWordIds {
public:
    // The id of word, a new one (the next number) when it is not known yet.
    std::uint32_t Add(std::string_view word);
    // Whether word is known, and its id.
    bool Find(std::string_view word, std::uint32_t& id) const;
    const std::string& Word(std::uint32_t id) const { return words.at(id); }
    std::size_t Size() const { return words.size(); }

private:
    // An open-addressing table over a power-of-two number of slots, at most half of them used:
    // each slot the high half of a word's hash and its id + 1 (0: empty), so that a probe seldom
    // has to look at a word's text.
    struct TSlot {
        std::uint32_t Hash = 0;
        std::uint32_t Id = 0;
    };
    std::size_t Probe(std::string_view word, std::uint32_t hash) const;
    void Grow();

    std::vector<std::string> words;
    std::vector<std::uint32_t> hashes;  // by id
    std::vector<TSlot> table = std::vector<TSlot>(1024);
};

struct TTextWords {
    std::vector<std::uint32_t> Ids;
    // With positions kept: the offset of each word's first byte and the offset just past its run.
    std::vector<std::int32_t> Starts;
    std::vector<std::int32_t> Ends;
    // Ascending indices i of words that follow a sentence end (a break lies between i-1 and i).
    std::vector<std::uint32_t> Breaks;
};

// Reads the words of reader's range into words, adding them to ids. progress is called every
// 4096th character (characters counts them across calls) and returns false to stop at once.
// Returns false when stopped.
bool ReadTextWords(TBufStream& reader, const TWordRules& rules, TWordIds& ids, TTextWords& words, bool keepPositions,
                   std::int64_t& characters, const std::function<bool()>& progress);

// How often each id occurs in texts (indexed by id, sized to ids.Size()).
std::vector<std::int64_t> CountIds(const std::vector<TTextWords>& texts, std::size_t idCount);
