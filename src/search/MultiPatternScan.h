// TMultiPatternScan: the matches of many single-word patterns of one search, found in one pass
// over a range instead of one pass per pattern.
//
// It serves the patterns of text syntax that are one word. The matcher tries such a pattern on
// every word of the range in turn, one attempt per word whatever the pattern, so one reading of
// the words serves them all. Every word is read as the matcher reads it (the same delimiters, the
// first 255 characters kept, lower-cased unless the search is case-sensitive) and looked up in a
// table: a literal word by its whole text, any other pattern by its literal beginning (up to its
// first wildcard or skipping character; an empty one makes every word a candidate). Each
// candidate is confirmed by MatchWord with its pattern's own context. A match keeps the start and
// end that FindNext gives it: from the end of the attempt before it (or the range start) to just
// after the delimiter that ended the word.
//
// The lookup key of a word leaves out the skipping characters and reads every character of an
// equal-character group as one and the same: a word that MatchWord accepts for a pattern always
// has that pattern's key (or, for a beginning, starts with it), and MatchWord decides among the
// words that do.
//
// A scan belongs to one TSearch and runs on that search's thread; its contexts must outlive it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TBufStream;
class TSearchContext;

// One match of a served pattern: FindNext's MatchStart and MatchEnd.
struct TPatternMatch {
    std::int32_t Start = 0;
    std::int32_t End = 0;
};

class TMultiPatternScan {
public:
    // Takes the patterns of contexts that one pass can serve (see ServesContext). contexts must
    // stay in place, in the same order, while the scan is used.
    explicit TMultiPatternScan(const std::vector<std::unique_ptr<TSearchContext>>& contexts);
    ~TMultiPatternScan();
    TMultiPatternScan(const TMultiPatternScan&) = delete;
    TMultiPatternScan& operator=(const TMultiPatternScan&) = delete;

    // Whether a context's pattern is one the scan can serve: text syntax and a single word term.
    static bool ServesContext(const TSearchContext& context);

    // Whether the pattern at index (of the contexts given) is served.
    bool Serves(std::size_t index) const { return index < served.size() && served[index]; }
    std::size_t ServedCount() const { return servedCount; }

    // Forgets the matches of the last range: the next Scan reads the range afresh.
    void ForgetRange() { scanned = false; }
    bool RangeScanned() const { return scanned; }

    // Reads the reader's range from its position to the end once and keeps every match of every
    // served pattern. Reports progress and takes up Cancel through the contexts' search, every
    // few thousand words; false when the search was cancelled (the matches are then incomplete).
    bool Scan(TBufStream& reader);

    // The matches of the served pattern at index in the last range scanned, in text order.
    const std::vector<TPatternMatch>& Matches(std::size_t index) const { return matches[index]; }

private:
    struct TEntry {
        std::vector<std::uint32_t> Words;     // literal patterns whose word has this key
        std::vector<std::uint32_t> Prefixes;  // other patterns whose literal beginning has it
    };
    struct TKeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    struct TKeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    // The key of a pattern's literal beginning or of a word read.
    void MakeKey(std::string_view text, std::string& key) const;
    void TakeWord(std::string_view word, std::int32_t start, std::int32_t end);
    void Confirm(const std::vector<std::uint32_t>& candidates, std::string_view word, std::int32_t start,
                 std::int32_t end);

    const std::vector<std::unique_ptr<TSearchContext>>& contexts;
    const TSearchContext* model = nullptr;  // the first served context: how words are read
    std::vector<bool> served;
    std::size_t servedCount = 0;
    std::vector<std::vector<TPatternMatch>> matches;
    std::unordered_map<std::string, TEntry, TKeyHash, TKeyEqual> table;
    std::vector<std::size_t> prefixLengths;  // the distinct key lengths of the beginnings, ascending
    bool plainKeys = true;                   // the key of a word is the word itself
    std::array<bool, 256> delimiter{};
    std::array<bool, 256> skipped{};
    std::array<unsigned char, 256> keyChar{};  // each character's key character
    std::array<unsigned char, 256> lower{};    // the lower-case form, or the character itself
    std::string key;                           // storage of the current word's key
    bool scanned = false;
};
