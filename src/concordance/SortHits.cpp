#include "concordance/SortHits.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "concordance/SortKeys.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

// The quicksort of the hits: the pivot is the item in the middle of lo..hi, taken once; the scans
// move inwards and exchange out-of-place items; then both parts are sorted the same way. The
// parts are independent, so sorting the smaller one first (keeping the stack shallow) leaves
// every item where the plain scheme would. compare(x, y) is negative, zero or positive.
template <class Item, class Compare>
void QuickSort(std::vector<Item>& items, std::int64_t lo, std::int64_t hi, const Compare& compare) {
    while (lo < hi) {
        std::int64_t i = lo, j = hi;
        const Item pivot = items[static_cast<std::size_t>((lo + hi) / 2)];
        do {
            while (compare(items[static_cast<std::size_t>(i)], pivot) < 0) ++i;
            while (compare(items[static_cast<std::size_t>(j)], pivot) > 0) --j;
            if (i <= j) {
                std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j) QuickSort(items, lo, j, compare);
            lo = i;
        } else {
            if (i < hi) QuickSort(items, i, hi, compare);
            hi = j;
        }
    }
}

int Sign(std::int64_t value) { return value < 0 ? -1 : value > 0 ? 1
                                                                 : 0; }

std::string WithoutSkipping(std::string_view word, const std::string& skipping) {
    if (skipping.empty()) return std::string(word);
    std::string kept;
    kept.reserve(word.size());
    for (char c : word)
        if (skipping.find(c) == std::string::npos) kept.push_back(c);
    return kept;
}

unsigned char FoldCase(const TSortEnvironment& environment, unsigned char c) {
    return environment.IgnoreCase && environment.Tables ? environment.Tables->LowerChar(c) : c;
}

// From the last character towards the first, as unsigned bytes; a word that runs out first (the
// ending of the other) comes first.
int CompareFromEnd(const TSortEnvironment& environment, const std::string& a, const std::string& b) {
    std::size_t i = a.size(), j = b.size();
    while (i > 0 && j > 0) {
        unsigned char ca = FoldCase(environment, static_cast<unsigned char>(a[--i]));
        unsigned char cb = FoldCase(environment, static_cast<unsigned char>(b[--j]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i == 0 && j == 0) return 0;
    return i == 0 ? -1 : 1;
}

int CollateWords(const TSortEnvironment& environment, const std::string& a, const std::string& b) {
    if (environment.Tables) return environment.Tables->CompareTextLocale(a, b, environment.IgnoreCase);
    return Sign(a.compare(b));
}

bool IsWordKey(TSortKey key) { return key <= skRight3; }

// The levels a request compares by: its own levels, or the three keys without the empty ones.
TSortLevels EffectiveLevels(const TConcordItems& list) {
    if (list.SortLevels) return *list.SortLevels;
    TSortLevels levels;
    const std::pair<TSortKey, bool> keys[] = {{list.FirstKey, list.FirstReverse},
                                              {list.SecondKey, list.SecondReverse},
                                              {list.ThirdKey, list.ThirdReverse}};
    for (const auto& [key, reverse] : keys)
        if (key != skNone) levels.push_back({key, reverse});
    return levels;
}

// ---- the sort itself --------------------------------------------------------------------------
//
// Comparing collated words is by far the dearest part of a sort, so before sorting each hit gets,
// per level, a rank: the distinct words of that level are put in order once, by keys that order
// exactly as the word comparison does (collation keys, or the words turned round for Reverse),
// and equal words share a rank. Comparing two ranks gives exactly the answer the word comparison
// would give, so the quicksort below takes the same steps as one comparing words.

using TRank = std::uint32_t;
constexpr TRank AbsentRank = std::numeric_limits<TRank>::max();

// The form of a word that, compared byte by byte from its start, orders as CompareFromEnd does.
std::string ReverseForm(const TSortEnvironment& environment, const std::string& word) {
    std::string form(word.rbegin(), word.rend());
    for (char& c : form) c = static_cast<char>(FoldCase(environment, static_cast<unsigned char>(c)));
    return form;
}

// The key of a word whose byte order is the order of the comparison of one level.
std::string OrderKey(const TSortEnvironment& environment, std::string_view word, bool reverse) {
    std::string kept = WithoutSkipping(word, environment.SkippingChars);
    if (reverse) return ReverseForm(environment, kept);
    if (environment.Tables) return environment.Tables->CollationKey(kept, environment.IgnoreCase);
    return kept;
}

// The distinct words of one level of the hits, each once, with where each hit's word is among
// them. The words stay in the hits' pools; a search fills one pool, but a list may hold the hits
// of several (a further search appended, a parallel search's files).
class TLevelWords {
public:
    TLevelWords(const TConcordItems& list, TSortKey key) {
        const std::size_t count = static_cast<std::size_t>(list.Count());
        // First the words in use, pool by pool.
        for (std::size_t h = 0; h < count; ++h) {
            const TKeyWords& words = list.Item(static_cast<int>(h)).KeyWords;
            if (words.Has(key)) Used(*words.Pool())[words.Id(key)] = Unnumbered;
        }
        // Then each distinct word numbered once; the same word in two pools is one word.
        std::unordered_map<std::string_view, std::uint32_t> numbers;
        for (TPoolWords& pool : pools) {
            for (TWordId id = 0; id < pool.Numbers.size(); ++id) {
                if (pool.Numbers[id] != Unnumbered) continue;
                const std::string_view word = pool.Pool->Word(id);
                std::uint32_t number = static_cast<std::uint32_t>(Words.size());
                if (pools.size() > 1) {
                    auto [it, added] = numbers.try_emplace(word, number);
                    number = it->second;
                    if (added) Words.push_back(word);
                } else {
                    Words.push_back(word);
                }
                pool.Numbers[id] = number;
            }
        }
    }

    // The distinct words.
    std::vector<std::string_view> Words;

    // The number in Words of the word of words at key, or NoWord when it has none there.
    std::uint32_t NumberOf(const TKeyWords& words, TSortKey key) {
        if (!words.Has(key)) return TWordPool::NoWord;
        return Used(*words.Pool())[words.Id(key)];
    }

private:
    static constexpr std::uint32_t Unused = TWordPool::NoWord;
    static constexpr std::uint32_t Unnumbered = TWordPool::NoWord - 1;

    struct TPoolWords {
        const TWordPool* Pool;
        std::vector<std::uint32_t> Numbers;  // by word id: Unused, or the word's number in Words
    };

    // The numbers of the words of pool, made on its first use; hits of one pool come in runs.
    std::vector<std::uint32_t>& Used(const TWordPool& pool) {
        if (last && last->Pool == &pool) return last->Numbers;
        auto found = index.find(&pool);
        if (found == index.end()) {
            pools.push_back({&pool, std::vector<std::uint32_t>(pool.Count(), Unused)});
            found = index.emplace(&pool, pools.size() - 1).first;
        }
        last = &pools[found->second];
        return last->Numbers;
    }

    std::deque<TPoolWords> pools;  // a deque: last stays valid as pools are added
    std::unordered_map<const TWordPool*, std::size_t> index;
    TPoolWords* last = nullptr;
};

std::vector<TRank> WordRanks(const TSortEnvironment& environment, const TConcordItems& list, TSortKey key,
                             bool reverse) {
    TLevelWords words(list, key);
    std::vector<std::string> keys;
    keys.reserve(words.Words.size());
    for (std::string_view word : words.Words) keys.push_back(OrderKey(environment, word, reverse));

    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::uint32_t(0));
    std::sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    std::vector<TRank> rankOfWord(keys.size());
    TRank rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && keys[order[k - 1]] != keys[order[k]]) ++rank;
        rankOfWord[order[k]] = rank;
    }

    const std::size_t count = static_cast<std::size_t>(list.Count());
    std::vector<TRank> ranks(count, AbsentRank);
    for (std::size_t h = 0; h < count; ++h) {
        const std::uint32_t number = words.NumberOf(list.Item(static_cast<int>(h)).KeyWords, key);
        if (number != TWordPool::NoWord) ranks[h] = rankOfWord[number];
    }
    return ranks;
}

std::vector<TRank> LevelRanks(const TSortEnvironment& environment, const TConcordItems& list,
                              const TAdvCollocItem& level) {
    if (IsWordKey(level.Key)) return WordRanks(environment, list, level.Key, level.Reverse);
    std::vector<TRank> ranks(static_cast<std::size_t>(list.Count()), 0);
    if (level.Key == skOriginalOrder) {
        // The numbers less the smallest of them, which keeps their order and fits the rank.
        std::int64_t smallest = 0;
        for (int h = 0; h < list.Count(); ++h)
            smallest = h == 0 ? list.Item(h).OrderIndex : std::min<std::int64_t>(smallest, list.Item(h).OrderIndex);
        for (int h = 0; h < list.Count(); ++h)
            ranks[static_cast<std::size_t>(h)] = static_cast<TRank>(list.Item(h).OrderIndex - smallest);
    } else if (level.Key == skLetter) {
        for (int h = 0; h < list.Count(); ++h) ranks[static_cast<std::size_t>(h)] = list.Item(h).Letter;  // 255, none, comes last
    }
    return ranks;
}

class TRankedSort {
public:
    TRankedSort(std::vector<std::vector<TRank>> levelRanks) : ranks(std::move(levelRanks)) {}

    // Hit a against hit b (indexes into the records as they stood before the sort).
    int Compare(std::size_t a, std::size_t b) const {
        for (const std::vector<TRank>& level : ranks)
            if (level[a] != level[b]) return level[a] < level[b] ? -1 : 1;
        return 0;
    }

    // The quicksort of the list (QuickSort) by the ranks of every level.
    void Sort(std::vector<std::size_t>& hits, std::int64_t lo, std::int64_t hi) const {
        QuickSort(hits, lo, hi, [this](std::size_t x, std::size_t y) { return Compare(x, y); });
    }

private:
    std::vector<std::vector<TRank>> ranks;
};

// A hit's ranks of every level folded into one number that orders as the ranks do level by
// level, with the hit's index beside it: the quicksort then compares one number held next to
// the hit instead of looking up a rank per level.
struct TPackedHit {
    std::uint64_t Key;
    std::size_t Hit;
};

// The packed keys of the hits, or nothing when the ranks of all levels do not fit in 64 bits.
std::optional<std::vector<TPackedHit>> PackRanks(const std::vector<std::vector<TRank>>& ranks, std::size_t count) {
    // Per level the ranks in use run from 0 to the largest one; an absent word ranks one above it.
    std::vector<std::uint64_t> bases;
    std::uint64_t product = 1;
    for (const std::vector<TRank>& level : ranks) {
        TRank largest = 0;
        for (TRank rank : level)
            if (rank != AbsentRank) largest = std::max(largest, rank);
        const std::uint64_t base = static_cast<std::uint64_t>(largest) + 2;
        if (product > std::numeric_limits<std::uint64_t>::max() / base) return std::nullopt;
        product *= base;
        bases.push_back(base);
    }
    std::vector<TPackedHit> packed(count);
    for (std::size_t h = 0; h < count; ++h) {
        std::uint64_t key = 0;
        for (std::size_t l = 0; l < ranks.size(); ++l) {
            const TRank rank = ranks[l][h];
            key = key * bases[l] + (rank == AbsentRank ? bases[l] - 1 : static_cast<std::uint64_t>(rank));
        }
        packed[h] = {key, h};
    }
    return packed;
}

// The same quicksort over packed keys: the same comparisons give the same answers, so every step
// and the order of equal hits are the same.
void SortPacked(std::vector<TPackedHit>& hits, std::int64_t lo, std::int64_t hi) {
    QuickSort(hits, lo, hi, [](const TPackedHit& x, const TPackedHit& y) {
        return x.Key < y.Key ? -1 : x.Key > y.Key ? 1
                                                  : 0;
    });
}

}  // namespace

TSortEnvironment TSortEnvironment::From(const ConcordConfig& config, const TCharTables& tables) {
    TSortEnvironment environment;
    environment.Tables = &tables;
    environment.IgnoreCase = config.IgnoreCase;
    if (config.UseSkipEqualChars) environment.SkippingChars = config.SkippingChars;
    return environment;
}

int CompareByKey(const TSortEnvironment& environment, const TConcordItem& a, const TConcordItem& b, TSortKey key,
                 bool reverse) {
    if (key == skOriginalOrder) return Sign(std::int64_t(a.OrderIndex) - b.OrderIndex);
    if (key == skLetter) return Sign(int(a.Letter) - int(b.Letter));
    if (!IsWordKey(key)) return 0;
    const std::optional<std::string_view> wordA = a.KeyWords.Get(key);
    const std::optional<std::string_view> wordB = b.KeyWords.Get(key);
    if (!wordA || !wordB) return wordA ? -1 : wordB ? 1
                                                    : 0;
    std::string left = WithoutSkipping(*wordA, environment.SkippingChars);
    std::string right = WithoutSkipping(*wordB, environment.SkippingChars);
    return reverse ? CompareFromEnd(environment, left, right) : CollateWords(environment, left, right);
}

int CompareHits(const TSortEnvironment& environment, const TConcordItems& list, const TConcordItem& a,
                const TConcordItem& b) {
    for (const TAdvCollocItem& level : EffectiveLevels(list)) {
        int result = CompareByKey(environment, a, b, level.Key, level.Reverse);
        if (result != 0) return result;
    }
    return 0;
}

void SortHits(const TSortEnvironment& environment, TConcordItems& list, TSortKey firstKey, bool firstReverse,
              TSortKey secondKey, bool secondReverse, TSortKey thirdKey, bool thirdReverse,
              const TSortLevels* levels) {
    list.FirstKey = firstKey;
    list.FirstReverse = firstReverse;
    list.SecondKey = secondKey;
    list.SecondReverse = secondReverse;
    list.ThirdKey = thirdKey;
    list.ThirdReverse = thirdReverse;
    list.SortLevels = levels ? std::optional<TSortLevels>(*levels) : std::nullopt;
    if (list.Count() < 2) return;

    // Everything that can fail (the rank tables, the order) is done while the list still holds its
    // records; they are taken out only for the reordering, which cannot fail once its storage is there.
    std::vector<std::vector<TRank>> ranks;
    for (const TAdvCollocItem& level : EffectiveLevels(list)) ranks.push_back(LevelRanks(environment, list, level));
    std::vector<std::size_t> order(static_cast<std::size_t>(list.Count()));
    std::iota(order.begin(), order.end(), std::size_t(0));
    if (!ranks.empty()) {
        if (auto packed = PackRanks(ranks, order.size())) {
            ranks.clear();
            SortPacked(*packed, 0, static_cast<std::int64_t>(packed->size()) - 1);
            for (std::size_t k = 0; k < order.size(); ++k) order[k] = (*packed)[k].Hit;
        } else {
            TRankedSort(std::move(ranks)).Sort(order, 0, static_cast<std::int64_t>(order.size()) - 1);
        }
    }

    std::vector<std::unique_ptr<TConcordItem>> sorted;
    sorted.reserve(order.size());
    std::vector<std::unique_ptr<TConcordItem>> items = list.Release();
    for (std::size_t h : order) sorted.push_back(std::move(items[h]));
    list.Restore(std::move(sorted));
}
