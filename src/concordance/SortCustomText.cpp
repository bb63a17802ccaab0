#include "concordance/SortCustomText.h"

#include <algorithm>
#include <vector>

#include "base/Messages.h"
#include "concordance/SortKeys.h"
#include "text/CharTables.h"

namespace {

struct TTextItem {
    std::string Text;         // without spaces
    int Position = 0;         // of its first non-space character (or of its end when it has none)
    bool AfterRange = false;  // the separator before it was "-"
};

std::vector<TTextItem> SplitItems(const std::string& text) {
    std::vector<TTextItem> items;
    TTextItem current;
    bool seenCharacter = false;
    bool afterRange = false;
    auto finish = [&](std::size_t end) {
        if (!seenCharacter) current.Position = static_cast<int>(end);
        current.AfterRange = afterRange;
        items.push_back(current);
        current = TTextItem();
        seenCharacter = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ',' || c == '-') {
            finish(i);
            afterRange = c == '-';
        } else if (c != ' ') {
            if (!seenCharacter) current.Position = static_cast<int>(i);
            seenCharacter = true;
            current.Text.push_back(c);
        }
    }
    finish(text.size());
    return items;
}

// The key and Reverse flag of an item, or false when the item is unknown.
bool ItemKey(const std::string& item, bool collocationMode, TAdvCollocItem& level) {
    static const struct {
        const char* Text;
        TSortKey Key;
        bool WordKey;
    } known[] = {{"3l", skLeft3, true}, {"2l", skLeft2, true}, {"1l", skLeft1, true}, {"0", skSearchTerm, true}, {"1r", skRight1, true}, {"2r", skRight2, true}, {"3r", skRight3, true}, {"def", skLetter, false}, {"orig", skOriginalOrder, false}};
    for (const auto& entry : known) {
        if (!entry.WordKey && collocationMode) continue;
        if (item == entry.Text) {
            level = {entry.Key, false};
            return true;
        }
        if (entry.WordKey && !collocationMode && item == std::string(entry.Text) + "r") {
            level = {entry.Key, true};
            return true;
        }
    }
    return false;
}

class TLevelBuilder {
public:
    TLevelBuilder(bool collocationMode) : collocationMode(collocationMode) {}

    // Appends a level; false with message set when it may not be added.
    bool Add(const TAdvCollocItem& level) {
        auto same = [&](const TAdvCollocItem& other) { return other.Key == level.Key; };
        if (std::any_of(Levels.begin(), Levels.end(), same)) {
            Message = std::string("Duplicated Item in Customised ") + Subject();
            return false;
        }
        if (collocationMode && !Levels.empty() &&
            SortKeyPosition(level.Key) <= SortKeyPosition(Levels.back().Key)) {
            Message = "Invalid order in Customised Collocation.";
            return false;
        }
        Levels.push_back(level);
        return true;
    }

    const char* Subject() const { return collocationMode ? "Collocation." : "Sort."; }

    TSortLevels Levels;
    std::string Message;

private:
    bool collocationMode;
};

}  // namespace

TCustomSortResult ParseCustomSort(const TCharTables& tables, const std::string& text, IMessages* report,
                                  bool collocationMode) {
    TCustomSortResult result;
    if (text.empty()) return result;
    const std::string lowered = tables.LowerCaseText(text);

    TLevelBuilder builder(collocationMode);
    TAdvCollocItem previous;
    bool failed = false;
    for (const TTextItem& item : SplitItems(lowered)) {
        TAdvCollocItem level;
        if (!ItemKey(item.Text, collocationMode, level)) {
            builder.Message = std::string("Unknown item in Customised ") + builder.Subject();
        } else if (!item.AfterRange) {
            if (builder.Add(level)) {
                previous = level;
                continue;
            }
        } else {
            // A range takes in the positions after its first item up to and including its last,
            // each with the first item's Reverse flag. Written from right to left it adds its last
            // item only when that stands right before the first.
            const int from = SortKeyPosition(previous.Key);
            const int to = SortKeyPosition(level.Key);
            bool added = true;
            if (to < from) {
                if (from - to == 1) added = builder.Add({level.Key, previous.Reverse});
            } else {
                for (int position = from + 1; added && position <= to; ++position)
                    added = builder.Add({KeyAtPosition(position), previous.Reverse});
            }
            if (added) {
                previous = level;
                continue;
            }
        }
        result.ErrorPosition = item.Position;
        failed = true;
        break;
    }
    if (failed) {
        result.Message = builder.Message;
        if (report) report->ShowError(result.Message);
        return result;
    }
    result.Success = true;
    result.Levels = std::move(builder.Levels);
    return result;
}
