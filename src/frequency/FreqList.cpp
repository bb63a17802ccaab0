#include "frequency/FreqList.h"

#include <algorithm>

#include "frequency/FreqQuickSort.h"
#include "search/CharTables.h"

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

void TFreqList::AddWord(std::string_view word) {
    auto found = table.find(word);
    if (found != table.end()) {
        ++found->second->Count;
        return;
    }
    auto item = std::make_unique<TFreqItem>();
    item->Word.assign(word);
    item->Count = 1;
    TFreqItem* raw = item.get();
    items.push_back(std::move(item));
    try {
        table.emplace(std::string_view(raw->Word), raw);
    } catch (...) {
        items.pop_back();
        throw;
    }
}

namespace {

bool BytesLess(std::string_view a, std::string_view b) {
    // std::string_view compares through char_traits<char>, which compares as unsigned char.
    return a.compare(b) < 0;
}

}  // namespace

void TFreqList::FinishCounting() {
    table = {};
    std::sort(items.begin(), items.end(),
              [](const std::unique_ptr<TFreqItem>& a, const std::unique_ptr<TFreqItem>& b) { return BytesLess(a->Word, b->Word); });
}

bool TFreqList::FindWord(std::string_view word, std::size_t& index) const {
    auto at = std::lower_bound(items.begin(), items.end(), word,
                               [](const std::unique_ptr<TFreqItem>& item, std::string_view w) { return BytesLess(item->Word, w); });
    index = static_cast<std::size_t>(at - items.begin());
    return at != items.end() && (*at)->Word == word;
}

template <typename Compare>
void TFreqList::SortItems(const Compare& compare) {
    // The items are sorted as plain pointers; the vector for them is made before ownership moves,
    // so a failed allocation leaves the list as it was.
    std::vector<TFreqItem*> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) order[i] = items[i].release();
    FreqQuickSort(order, compare);
    for (std::size_t i = 0; i < items.size(); ++i) items[i].reset(order[i]);
}

void TFreqList::SortByFrequency(const TCharTables& tables) {
    SortItems([&tables](const TFreqItem* a, const TFreqItem* b) { return CompareByFrequency(tables, *a, *b); });
}

void TFreqList::SortAlphabetically(const TCharTables& tables) {
    SortItems([&tables](const TFreqItem* a, const TFreqItem* b) { return CompareAlphabetically(tables, *a, *b); });
}
