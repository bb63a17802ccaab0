// TFreqList: the words of a text collection with their number of occurrences.
//
// While counting, AddWord looks each word up in a hash table, so that the cost of a word does not
// grow with the size of the vocabulary. FinishCounting then puts the entries in ascending byte
// order of their words (plain unsigned byte comparison), the order FindWord searches; after that
// the count pass sorts the list by frequency and it stays so. The two presentation orders are
// sorted with the same in-place quicksort the concordance sort uses (middle pivot, scans moving
// inwards), so entries that compare equal end up where that scheme leaves them.
//
// The list owns its items; views made for alphabetical presentation hold pointers to the same
// items (TFreqView) and never outlive the list. Counts are 64-bit: a corpus may hold more than
// 2^31 running words. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TCharTables;

// The longest word counted: longer runs of word characters count by their first 64 characters.
constexpr std::size_t MaxFreqWordLength = 64;

struct TFreqItem {
    std::string Word;          // as counted (lower-cased when case was folded)
    std::int64_t Count = 0;    // at least 1
};

// Pointers to items of a list, in some presentation order.
using TFreqView = std::vector<const TFreqItem*>;

// Frequency order: decreasing Count; equal counts by the language's collation ignoring case.
int CompareByFrequency(const TCharTables& tables, const TFreqItem& a, const TFreqItem& b);
// Alphabetical order: the collation ignoring case; words that collate equal by decreasing Count.
int CompareAlphabetically(const TCharTables& tables, const TFreqItem& a, const TFreqItem& b);
// Sorts view alphabetically with the list's quicksort.
void SortViewAlphabetically(const TCharTables& tables, TFreqView& view);

class TFreqList {
public:
    TFreqList() = default;
    TFreqList(const TFreqList&) = delete;
    TFreqList& operator=(const TFreqList&) = delete;

    // Counts one occurrence of word.
    void AddWord(std::string_view word);
    // Counts one occurrence of each of count words, in order (faster than one by one).
    void AddWords(const std::string_view* words, std::size_t count);
    // Adds the counts of every word of other (still counting) to this list's.
    void MergeFrom(const TFreqList& other);
    // Ends counting: the entries go into ascending byte order and the hash table is freed.
    void FinishCounting();
    // Binary search over the byte-ordered list (after FinishCounting, before any other sort): true
    // and the word's index when found, else false and the insertion point (the lowest index whose
    // word compares greater).
    bool FindWord(std::string_view word, std::size_t& index) const;

    void SortByFrequency(const TCharTables& tables);
    void SortAlphabetically(const TCharTables& tables);

    std::size_t Count() const { return items.size(); }
    const TFreqItem& Item(std::size_t index) const {
        if (countsPending) TakeCounts();
        return items.at(index);
    }

private:
    template <typename Compare>
    void SortItems(const Compare& compare);

    // One slot of the counting table: the word's first eight bytes (Head), its length in the low
    // byte of Check with bits of its hash above it, and its item's index + 1 (0: an empty slot).
    // A word of up to eight bytes is found from its slot alone, without a look at its item.
    struct TSlot {
        std::uint64_t Head = 0;
        std::uint32_t Check = 0;
        std::uint32_t Item = 0;
    };
    void Grow();
    void AddHashed(std::string_view word, std::uint64_t hash, std::uint64_t head, std::int64_t count);

    // In order of first occurrence while counting, so that the frequent words, which come early,
    // lie close together.
    std::vector<TFreqItem> items;
    // While counting, the items' counts are kept here, side by side, and go into the items when
    // they are read: eight bytes a word stay in the caches where the items do not.
    mutable std::vector<std::int64_t> counts;
    mutable bool countsPending = false;
    void TakeCounts() const;
    // The counting table: open addressing with linear probing over a power-of-two number of
    // slots, at most three quarters of them in use (a probe mostly stays within one cache line).
    std::vector<TSlot> table;
};
