#include "frequency/FreqList.h"

#include <algorithm>
#include <cstring>

#include "frequency/FreqQuickSort.h"
#include "text/CharTables.h"

int CompareByFrequency(const TCharTables& tables, const TFreqItem& a, const TFreqItem& b) {
    if (a.Count != b.Count) return a.Count > b.Count ? -1 : 1;
    return tables.CompareTextLocale(a.Word, b.Word, true);
}

int CompareAlphabetically(const TCharTables& tables, const TFreqItem& a, const TFreqItem& b) {
    int order = tables.CompareTextLocale(a.Word, b.Word, true);
    if (order != 0) return order;
    if (a.Count != b.Count) return a.Count > b.Count ? -1 : 1;
    return 0;
}

void SortViewAlphabetically(const TCharTables& tables, TFreqView& view) {
    FreqQuickSort(view, [&tables](const TFreqItem* a, const TFreqItem* b) { return CompareAlphabetically(tables, *a, *b); });
}

namespace {

// A multiplicative hash over the word eight bytes at a time (words are short), finished so that
// the low bits, which pick the slot, depend on every byte.
std::uint64_t WordHash(std::string_view word) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = word.size() * k;
    std::size_t at = 0;
    for (; at + 8 <= word.size(); at += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, word.data() + at, 8);
        hash = (hash ^ chunk) * k;
        hash ^= hash >> 32;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, word.data() + at, word.size() - at);
    hash = (hash ^ tail) * k;
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ULL;
    return hash ^ (hash >> 32);
}

}  // namespace

void TFreqList::Grow() {
    std::vector<TSlot> larger(table.empty() ? 1024 : table.size() * 2);
    const std::size_t mask = larger.size() - 1;
    for (const TSlot& slot : table) {
        if (!slot.Item) continue;
        std::size_t at = static_cast<std::size_t>(WordHash(items[slot.Item - 1].Word)) & mask;
        while (larger[at].Item) at = (at + 1) & mask;
        larger[at] = slot;
    }
    table.swap(larger);
}

void TFreqList::AddWord(std::string_view word) { AddWords(&word, 1); }

void TFreqList::AddWords(const std::string_view* words, std::size_t count) {
    while ((items.size() + count) * 2 > table.size()) Grow();
    // The slots of a few words are fetched together: each word's look-up then rarely waits for
    // memory, which is what a look-up in a large table mostly does.
    constexpr std::size_t Group = 16;
    const std::size_t mask = table.size() - 1;
    std::uint64_t hashes[Group];
    for (std::size_t first = 0; first < count; first += Group) {
        const std::size_t n = std::min(Group, count - first);
        for (std::size_t i = 0; i < n; ++i) {
            hashes[i] = WordHash(words[first + i]);
            __builtin_prefetch(&table[static_cast<std::size_t>(hashes[i]) & mask]);
        }
        for (std::size_t i = 0; i < n; ++i)
            if (std::uint32_t item = table[static_cast<std::size_t>(hashes[i]) & mask].Item)
                __builtin_prefetch(&items[item - 1]);
        for (std::size_t i = 0; i < n; ++i) AddHashed(words[first + i], hashes[i]);
    }
}

void TFreqList::AddHashed(std::string_view word, std::uint64_t hash) {
    const std::size_t mask = table.size() - 1;
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    while (table[at].Item) {
        const TSlot& slot = table[at];
        if (slot.Hash == check) {
            TFreqItem& item = items[slot.Item - 1];
            if (item.Word.size() == word.size() && std::memcmp(item.Word.data(), word.data(), word.size()) == 0) {
                ++item.Count;
                return;
            }
        }
        at = (at + 1) & mask;
    }
    items.push_back(TFreqItem{std::string(word), 1});
    table[at] = {check, static_cast<std::uint32_t>(items.size())};
}

namespace {

bool BytesLess(std::string_view a, std::string_view b) {
    // std::string_view compares through char_traits<char>, which compares as unsigned char.
    return a.compare(b) < 0;
}

}  // namespace

void TFreqList::FinishCounting() {
    table = {};
    std::sort(items.begin(), items.end(), [](const TFreqItem& a, const TFreqItem& b) { return BytesLess(a.Word, b.Word); });
}

bool TFreqList::FindWord(std::string_view word, std::size_t& index) const {
    auto at = std::lower_bound(items.begin(), items.end(), word,
                               [](const TFreqItem& item, std::string_view w) { return BytesLess(item.Word, w); });
    index = static_cast<std::size_t>(at - items.begin());
    return at != items.end() && at->Word == word;
}

template <typename Compare>
void TFreqList::SortItems(const Compare& compare) {
    // The items are sorted as pointers and then moved into that order; a failed allocation
    // leaves the list as it was.
    std::vector<const TFreqItem*> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) order[i] = &items[i];
    FreqQuickSort(order, compare);
    std::vector<TFreqItem> sorted;
    sorted.reserve(items.size());
    for (const TFreqItem* item : order) sorted.push_back(std::move(*const_cast<TFreqItem*>(item)));
    items.swap(sorted);
}

void TFreqList::SortByFrequency(const TCharTables& tables) {
    SortItems([&tables](const TFreqItem* a, const TFreqItem* b) { return CompareByFrequency(tables, *a, *b); });
}

void TFreqList::SortAlphabetically(const TCharTables& tables) {
    SortItems([&tables](const TFreqItem* a, const TFreqItem* b) { return CompareAlphabetically(tables, *a, *b); });
}
