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

std::uint64_t Load64(const char* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, 8);
    return value;
}

std::uint64_t Load32(const char* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// The last size bytes (0 to 7) of a word in one number, read without a loop or a call: short
// tails are the common case, and a byte-by-byte copy of a length known only at run time costs
// more than the rest of the hash. Words of the same length give equal numbers only for equal bytes.
inline std::uint64_t LoadTail(const char* bytes, std::size_t size) {
    if (size >= 4) return Load32(bytes) | (Load32(bytes + size - 4) << 32);
    if (size == 0) return 0;
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto middle = static_cast<unsigned char>(bytes[size / 2]);
    const auto last = static_cast<unsigned char>(bytes[size - 1]);
    return first | (std::uint64_t(middle) << 8) | (std::uint64_t(last) << 16);
}

// A multiplicative hash over the word eight bytes at a time (words are short), finished so that
// the low bits, which pick the slot, depend on every byte. head is set to the word's first eight
// bytes (all of a shorter one) in one number: words of the same length up to eight bytes give
// equal heads only for equal bytes.
inline std::uint64_t WordHash(std::string_view word, std::uint64_t& head) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = word.size() * k;
    std::size_t at = 0;
    for (; at + 8 <= word.size(); at += 8) {
        hash = (hash ^ Load64(word.data() + at)) * k;
        hash ^= hash >> 32;
    }
    const std::uint64_t tail = LoadTail(word.data() + at, word.size() - at);
    head = word.size() >= 8 ? Load64(word.data()) : tail;
    hash = (hash ^ tail) * k;
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ULL;
    return hash ^ (hash >> 32);
}

std::uint32_t WordCheck(std::string_view word, std::uint64_t hash) {
    return (static_cast<std::uint32_t>(hash >> 32) & 0xFFFFFF00u) | static_cast<std::uint32_t>(std::min<std::size_t>(word.size(), 255));
}

// Byte equality of two words of the same size, inline: the words compared are short.
bool SameBytes(const char* a, const char* b, std::size_t size) {
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8)
        if (Load64(a + at) != Load64(b + at)) return false;
    return LoadTail(a + at, size - at) == LoadTail(b + at, size - at);
}

}  // namespace

void TFreqList::Grow() {
    std::vector<TSlot> larger(table.empty() ? 1024 : table.size() * 2);
    const std::size_t mask = larger.size() - 1;
    for (const TSlot& slot : table) {
        if (!slot.Item) continue;
        std::uint64_t head;
        std::size_t at = static_cast<std::size_t>(WordHash(items[slot.Item - 1].Word, head)) & mask;
        while (larger[at].Item) at = (at + 1) & mask;
        larger[at] = slot;
    }
    table.swap(larger);
}

void TFreqList::AddWord(std::string_view word) { AddWords(&word, 1); }

void TFreqList::AddWords(const std::string_view* words, std::size_t count) {
    while ((items.size() + count) * 4 > table.size() * 3) Grow();
    // The slots of a few words are fetched together: each word's look-up then rarely waits for
    // memory, which is what a look-up in a large table mostly does.
    constexpr std::size_t Group = 32;
    const std::size_t mask = table.size() - 1;
    std::uint64_t hashes[Group];
    std::uint64_t heads[Group];
    for (std::size_t first = 0; first < count; first += Group) {
        const std::size_t n = std::min(Group, count - first);
        for (std::size_t i = 0; i < n; ++i) {
            hashes[i] = WordHash(words[first + i], heads[i]);
            __builtin_prefetch(&table[static_cast<std::size_t>(hashes[i]) & mask]);
        }
        for (std::size_t i = 0; i < n; ++i)
            if (std::uint32_t item = table[static_cast<std::size_t>(hashes[i]) & mask].Item)
                __builtin_prefetch(&counts[item - 1]);
        for (std::size_t i = 0; i < n; ++i) AddHashed(words[first + i], hashes[i], heads[i], 1);
    }
    countsPending = true;
}

void TFreqList::MergeFrom(const TFreqList& other) {
    if (other.countsPending) other.TakeCounts();
    for (const TFreqItem& item : other.items) {
        if ((items.size() + 1) * 4 > table.size() * 3) Grow();
        std::uint64_t head;
        const std::uint64_t hash = WordHash(item.Word, head);
        AddHashed(item.Word, hash, head, item.Count);
    }
    countsPending = true;
}

void TFreqList::TakeCounts() const {
    // The items are only the list's storage: their counts change, never what the list holds.
    auto& stored = const_cast<std::vector<TFreqItem>&>(items);
    for (std::size_t i = 0; i < counts.size(); ++i) stored[i].Count = counts[i];
    countsPending = false;
}

void TFreqList::AddHashed(std::string_view word, std::uint64_t hash, std::uint64_t head, std::int64_t count) {
    const std::size_t mask = table.size() - 1;
    const std::uint32_t check = WordCheck(word, hash);
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    while (table[at].Item) {
        const TSlot& slot = table[at];
        if (slot.Check == check && slot.Head == head) {
            const std::size_t item = slot.Item - 1;
            if (word.size() <= 8 || (items[item].Word.size() == word.size() &&
                                     SameBytes(items[item].Word.data() + 8, word.data() + 8, word.size() - 8))) {
                counts[item] += count;
                return;
            }
        }
        at = (at + 1) & mask;
    }
    counts.push_back(count);
    try {
        items.push_back(TFreqItem{std::string(word), count});
    } catch (...) {
        counts.pop_back();
        throw;
    }
    table[at] = {head, check, static_cast<std::uint32_t>(items.size())};
}

namespace {

bool BytesLess(std::string_view a, std::string_view b) {
    // std::string_view compares through char_traits<char>, which compares as unsigned char.
    return a.compare(b) < 0;
}

}  // namespace

void TFreqList::FinishCounting() {
    if (countsPending) TakeCounts();
    table = {};
    counts = {};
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
    if (countsPending) TakeCounts();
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
