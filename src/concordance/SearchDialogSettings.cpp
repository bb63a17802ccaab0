/*
 * Picks the history or batch list that belongs to a search syntax, and moves the three histories,
 * but not the batch lists, between the dialog state and the settings file.
 */
#include "concordance/SearchDialogSettings.h"

#include "search/SearchRec.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"

// Returns the state's own list, so edits through the reference change the state directly.
std::vector<std::string>& TSearchDialogState::History(TSearchSyntax syntax) {
    if (syntax == sxRegExp) return GrepHistory;
    if (syntax == sxTag) return TagHistory;
    return SearchHistory;
}

std::vector<std::string>& TSearchDialogState::BatchPatterns(TSearchSyntax syntax) {
    if (syntax == sxRegExp) return GrepBatchPatterns;
    if (syntax == sxTag) return TagBatchPatterns;
    return TextBatchPatterns;
}

void ReadSearchHistories(TSearchDialogState& state, const TIniFile& file) {
    ReadNumberedList(file, SearchHistorySection, "Search", state.SearchHistory);
    ReadNumberedList(file, SearchHistorySection, "Grep", state.GrepHistory);
    ReadNumberedList(file, SearchHistorySection, "Tag", state.TagHistory);
}

void WriteSearchHistories(const TSearchDialogState& state, TIniFile& file) {
    // Erasing must come before the three writes, and it also drops numbered entries left by a
    // longer earlier list.
    file.EraseSection(SearchHistorySection);
    WriteNumberedList(file, SearchHistorySection, "Search", state.SearchHistory);
    WriteNumberedList(file, SearchHistorySection, "Grep", state.GrepHistory);
    WriteNumberedList(file, SearchHistorySection, "Tag", state.TagHistory);
}
