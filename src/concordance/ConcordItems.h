// TConcordItems: the hits of one concordance, in their current order, with the settings that the
// line builders and the sort read. The list owns its records: removing one frees it. Records enter
// only through Add (the window's add operation, which numbers them in the order of finding);
// nothing here renumbers them. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "concordance/LineBuilder.h"
#include "search/ConcordItem.h"
#include "tagset/ContextRecord.h"
#include "tagset/SortKey.h"

class TConcordItems {
public:
    int Count() const { return static_cast<int>(items.size()); }
    TConcordItem& Item(int index) { return *items.at(static_cast<std::size_t>(index)); }
    const TConcordItem& Item(int index) const { return *items.at(static_cast<std::size_t>(index)); }

    // Appends a record at the end; the list owns it from now on.
    void Add(std::unique_ptr<TConcordItem> item);
    // Frees record index and removes it; the others keep their OrderIndex.
    void Delete(int index);
    // Frees every record.
    void Clear() { items.clear(); }
    void Exchange(int a, int b);
    // Takes the records out for a reordering and puts them back; used by the sort.
    std::vector<std::unique_ptr<TConcordItem>> Release() { return std::move(items); }
    void Restore(std::vector<std::unique_ptr<TConcordItem>> records) { items = std::move(records); }

    // The classes display lines and the large context keep under the three suppress flags.
    TClassMask VisibleMask() const { return VisibleClassMask(SuppressTags, SuppressPartOfSpeech, SuppressWords); }

    // The request of the last sort (key code 8 = none); levels, when present, replace the keys.
    TSortKey FirstKey = skNone;
    TSortKey SecondKey = skNone;
    TSortKey ThirdKey = skNone;
    bool FirstReverse = false;
    bool SecondReverse = false;
    bool ThirdReverse = false;
    std::optional<TSortLevels> SortLevels;

    TContextSpec Context;               // how much text a display line shows
    bool ConcealHits = false;           // display lines show dashes in place of the hit
    bool SuppressTags = false;          // markup tags are left out of lines and the large context
    bool SuppressPartOfSpeech = false;  // part-of-speech tags are left out
    bool SuppressWords = false;         // words and punctuation are left out

private:
    std::vector<std::unique_ptr<TConcordItem>> items;
};
