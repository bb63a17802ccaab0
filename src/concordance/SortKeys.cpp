/*
 * Translates between the numberings of a sort key: its code, its item in the dialog's list and its
 * place from left to right. Labels, items and places come from one table indexed by code, the list
 * order from a second one; the reverse lookups search these same tables, so both directions agree.
 */
#include "concordance/SortKeys.h"

#include <array>

namespace {

struct TKeyInfo {
    const char* Label;
    const char* DialogItem;
    int Position;
};

// Indexed by key code 0..9.
constexpr std::array<TKeyInfo, 10> KeyTable{{
    {"Search word", "Search Term", 3},
    {"", "3L", 0},
    {"2nd left", "2L", 1},
    {"1st left", "1L", 2},
    {"1st right", "1R", 4},
    {"2nd right", "2R", 5},
    {"", "3R", 6},
    {"Original text order", "Original Order", 7},
    {"", "Unsorted", -1},
    {"", "Defined", 8},
}};

// The dialog's list order.
constexpr std::array<TSortKey, SortDialogItemCount> DialogKeys{1, 2, 3, 0, 4, 5, 6, 9, 7, 8};

constexpr std::size_t PanePartLimit = 64;

}  // namespace

std::string SortKeyLabel(TSortKey key) { return key < KeyTable.size() ? KeyTable[key].Label : ""; }

std::string SortKeyDialogItem(TSortKey key) { return key < KeyTable.size() ? KeyTable[key].DialogItem : ""; }

TSortKey DialogIndexToKey(int index) {
    if (index < 0 || index >= SortDialogItemCount) return skNone;
    return DialogKeys[static_cast<std::size_t>(index)];
}

// The list order differs from the code order: item 3 is code 0, and code 3 is item 2.
int KeyToDialogIndex(TSortKey key) {
    for (int index = 0; index < SortDialogItemCount; ++index)
        if (DialogKeys[static_cast<std::size_t>(index)] == key) return index;
    return UnsortedDialogIndex;
}

int SortKeyPosition(TSortKey key) { return key < KeyTable.size() ? KeyTable[key].Position : -1; }

TSortKey KeyAtPosition(int position) {
    for (TSortKey key = 0; key < KeyTable.size(); ++key)
        if (position >= 0 && KeyTable[key].Position == position) return key;
    return skNone;
}

// Levels have no place in TSortState, so two equal states say nothing about them; their presence
// alone forces the sort.
bool SortChangesNothing(const TSortState& current, const TSortState& request, bool hasLevels) {
    if (hasLevels) return false;
    if (request.FirstKey == skLetter || request.SecondKey == skLetter || request.ThirdKey == skLetter) return false;
    return current == request;
}

// A second key without a label adds no comma either: keys 3 and 6 give just "1st left".
std::string SortPaneText(TSortKey firstKey, TSortKey secondKey) {
    std::string text = SortKeyLabel(firstKey).substr(0, PanePartLimit);
    std::string second = SortKeyLabel(secondKey).substr(0, PanePartLimit);
    if (!second.empty()) text += ", " + second;
    return text;
}
