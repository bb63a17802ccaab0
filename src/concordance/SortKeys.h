// What each sort key code stands for where the user meets it: its label in the sort-order pane,
// its item in the Advanced Sort dialog's lists, its item in a customised-sort text and its place
// in the left-to-right order that ranges and the collocation order rule follow. Also the texts of
// the sort-order pane and the test whether a sort request would change anything. Plain functions
// over constant tables; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "tagset/SortKey.h"

constexpr TSortKey skSearchTerm = 0;
constexpr TSortKey skLeft3 = 1;
constexpr TSortKey skLeft2 = 2;
constexpr TSortKey skLeft1 = 3;
constexpr TSortKey skRight1 = 4;
constexpr TSortKey skRight2 = 5;
constexpr TSortKey skRight3 = 6;
constexpr TSortKey skOriginalOrder = 7;
constexpr TSortKey skLetter = 9;

// The dialog's lists hold ten items, from "3L" to "Unsorted".
constexpr int SortDialogItemCount = 10;
constexpr int UnsortedDialogIndex = 9;

// The label of key in the sort-order pane ("1st left", "Search word", ...); empty for a key without
// one.
std::string SortKeyLabel(TSortKey key);
// The dialog item of key ("3L", "Search Term", ..., "Unsorted"); empty for a code that is no key.
std::string SortKeyDialogItem(TSortKey key);
// The key code of dialog list item index; Unsorted (8) for an index outside the list.
TSortKey DialogIndexToKey(int index);
// The dialog list index at which key stands; 9 (Unsorted) for a code not in the list.
int KeyToDialogIndex(TSortKey key);
// The key's place from left to right: 3l 0, 2l 1, 1l 2, 0 3, 1r 4, 2r 5, 3r 6, orig 7, def 8;
// -1 for none.
int SortKeyPosition(TSortKey key);
// The key at a place of that order, or none (8).
TSortKey KeyAtPosition(int position);

// One sort as a concordance window keeps it: three keys with their Reverse flags.
struct TSortState {
    TSortKey FirstKey = skOriginalOrder;
    bool FirstReverse = false;
    TSortKey SecondKey = skNone;
    bool SecondReverse = false;
    TSortKey ThirdKey = skNone;
    bool ThirdReverse = false;
    bool operator==(const TSortState&) const = default;
};

// True when sorting by request would change nothing: it equals the current sort, none of its keys
// is the letter (letters may have changed since) and there are no levels.
bool SortChangesNothing(const TSortState& current, const TSortState& request, bool hasLevels);

constexpr const char* AdvancedSortPaneText = "Advanced sort";
constexpr const char* UnorderedPaneText = "Unordered";

// The sort-order pane after a menu sort: the first key's label, then ", " and the second key's
// label when it has one; each part cut at 64 characters.
std::string SortPaneText(TSortKey firstKey, TSortKey secondKey);
