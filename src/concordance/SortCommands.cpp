/*
 * Supplies the sort menu's choices as fixed tables and works out the sort state that follows from
 * a choice. A menu item's two keys become a full request through MenuSortRequest, and
 * WindowSortRequest then strips whatever a plain sort may not carry. The pane text and the state
 * after an append are derived from such requests.
 */
#include "concordance/SortCommands.h"

const std::vector<TSortSubMenu>& SortSubMenus() {
    static const std::vector<TSortSubMenu> menus = {
        {"2nd Left", skLeft2, {{"No Second Sort", skNone}, {"1st Left", skLeft1}, {"Search Term", skSearchTerm}, {"1st Right", skRight1}, {"2nd Right", skRight2}}},
        {"1st &Left", skLeft1, {{"No Second Sort", skNone}, {"2nd Left", skLeft2}, {"Search Term", skSearchTerm}, {"1st Right", skRight1}, {"2nd Right", skRight2}}},
        {"&Search Term", skSearchTerm, {{"No Second Sort", skNone}, {"2nd Left", skLeft2}, {"1st Left", skLeft1}, {"1st Right", skRight1}, {"2nd Right", skRight2}}},
        {"1st &Right", skRight1, {{"No Second Sort", skNone}, {"2nd Left", skLeft2}, {"1st Left", skLeft1}, {"Search Term", skSearchTerm}, {"2nd Right", skRight2}}},
        {"2nd Right", skRight2, {{"No Second Sort", skNone}, {"2nd Left", skLeft2}, {"1st Left", skLeft1}, {"1st Right", skRight1}, {"Search Term", skSearchTerm}}},
    };
    return menus;
}

const std::vector<TSortMenuCommand>& SortMenuCommands() {
    static const std::vector<TSortMenuCommand> commands = {
        {"1st Right, 1st Left", "Ctrl+F1", skRight1, skLeft1},
        {"1st Left, 1st Right", "Ctrl+Shift+F1", skLeft1, skRight1},
        {"&Original Order", nullptr, skOriginalOrder, skNone},
    };
    return commands;
}

TSortState MenuSortRequest(TSortKey first, TSortKey second) {
    return TSortState{first, false, second, false, skNone, false};
}

TSortState WindowSortRequest(const TSortState& given, bool advanced) {
    TSortState request = given;
    // For a menu sort, skLeft1 reversed, then skRight1, then skLeft2 becomes skLeft1, then
    // skRight1, both ascending, with no third key.
    if (!advanced) {
        request.FirstReverse = request.SecondReverse = false;
        request.ThirdKey = skNone;
        request.ThirdReverse = false;
    }
    return request;
}

std::string SortOrderPaneText(const TSortState& request, bool advanced) {
    return advanced ? std::string(AdvancedSortPaneText) : SortPaneText(request.FirstKey, request.SecondKey);
}

bool SortAfterAppend(TSortState& current) {
    // The default state stands for original order. The all-skNone state set below differs from it,
    // so a second append returns true again.
    if (current == TSortState{}) return false;
    current = TSortState{skNone, false, skNone, false, skNone, false};
    return true;
}
