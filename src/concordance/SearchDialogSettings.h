// What the search dialog keeps for the whole run: the pattern histories of the single-pattern box
// and the batch pattern lists (one of each per syntax), the choices a search command shares with
// the batch search (append, batch, save to file, the saved output options), and the settings
// section of the histories. Plain data and functions; the dialog edits the state, the settings
// file and workspaces read and write it. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "concordance/ConcordanceWriter.h"
#include "search/SearchRec.h"

class TIniFile;

constexpr const char* SearchHistorySection = "SearchHistory";

struct TSearchDialogState {
    // The single-pattern box's histories, most recent first: text, regular expression, tag.
    std::vector<std::string> SearchHistory;
    std::vector<std::string> GrepHistory;
    std::vector<std::string> TagHistory;
    // The batch lists, one pattern line per item.
    std::vector<std::string> TextBatchPatterns;
    std::vector<std::string> GrepBatchPatterns;
    std::vector<std::string> TagBatchPatterns;

    // Set by the search command before the dialog is shown: the active child is a concordance.
    bool CanAppend = false;
    bool AppendSearch = false;
    bool BatchSearch = false;
    bool SaveToFile = false;
    // The header and tag options of a batch search saved to a file.
    TOutputOptions SaveOutputOptions;

    // The history and the batch list of a syntax (a TSearchSyntax value; others count as text).
    std::vector<std::string>& History(TSearchSyntax syntax);
    std::vector<std::string>& BatchPatterns(TSearchSyntax syntax);
};

// Section "SearchHistory": the numbered lists "Search", "Grep" and "Tag". Writing erases the
// section first, so that the headings dialog's keys written after it are the only others.
void ReadSearchHistories(TSearchDialogState& state, const TIniFile& file);
void WriteSearchHistories(const TSearchDialogState& state, TIniFile& file);
