// Which sort a concordance window's sort commands run: the "&Sort" menu's choices (a first key
// and a second key for each item), the request a menu or Advanced Sort command becomes, the
// sort-order pane after it, and what appending a further search does to the window's sort.
// Plain data and functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "concordance/SortKeys.h"

// One item of a first-key submenu of "&Sort": its caption and the second key it sorts by.
struct TSortMenuItem {
    const char* Caption;
    TSortKey Second;
};

// A submenu of "&Sort": its caption, the first key of all its items and the items in menu order
// ("No Second Sort" first, then the other four keys from left to right).
struct TSortSubMenu {
    const char* Caption;
    TSortKey First;
    std::vector<TSortMenuItem> Items;
};

// The five first-key submenus of "&Sort", in menu order (2nd left to 2nd right).
const std::vector<TSortSubMenu>& SortSubMenus();

// A command of "&Sort" below the submenus: its caption, its keyboard shortcut (nullptr: none) and
// the two keys it sorts by.
struct TSortMenuCommand {
    const char* Caption;
    const char* Shortcut;
    TSortKey First;
    TSortKey Second;
};

// The commands after the submenus, in menu order: "1st Right, 1st Left", "1st Left, 1st Right" and
// "&Original Order".
const std::vector<TSortMenuCommand>& SortMenuCommands();

// The sort a menu choice asks for: first and second key, ascending, no third key.
TSortState MenuSortRequest(TSortKey first, TSortKey second);

// The request a window sorts by. A menu sort (advanced false) keeps the first and second keys
// only: no Reverse flags, no third key. The Advanced Sort dialog's keys (advanced true) are kept
// as given.
TSortState WindowSortRequest(const TSortState& given, bool advanced);
// The sort-order pane after the window was sorted by request: AdvancedSortPaneText for an
// advanced sort, else SortPaneText of the first and second keys.
std::string SortOrderPaneText(const TSortState& request, bool advanced);
// A further search was appended to a window sorted by current: a window not in its original
// order is no longer in any order (current becomes all skNone; true, the pane then shows
// UnorderedPaneText); a window in original order stays so (false).
bool SortAfterAppend(TSortState& current);
