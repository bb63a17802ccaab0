/*
 * Keeps the search dialog's histories and the batch search options in the settings file, and picks
 * the list that belongs to a search syntax. The histories share one section and are told apart by
 * their key prefix. The batch options have a section of their own, where numbers out of range fall
 * back to harmless defaults. The custom sort is stored as text with an on/off flag, and its levels
 * are parsed from that text again when read.
 */
#include "search/SearchDialogSettings.h"

#include "concordance/SortCustomText.h"
#include "search/ConcordConfig.h"
#include "search/SearchRec.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"

namespace {

// The cast to TSortKey checks nothing, so the range is tested first: a stored 12 or -1 gives
// skNone, the same as a missing key.
TSortKey ReadSortKey(const TIniFile& file, const char* key) {
    std::int32_t value = file.ReadInteger(BatchSearchSection, key, skNone);
    return value < 0 || value > 9 ? skNone : static_cast<TSortKey>(value);
}

}  // namespace

// Returns the list itself, so what the caller changes is what WriteSearchHistories later stores.
// Any syntax other than sxRegExp and sxTag gets the plain text list.
std::vector<std::string>& TSearchDialogState::History(std::uint8_t syntax) {
    if (syntax == sxRegExp) return GrepHistory;
    if (syntax == sxTag) return TagHistory;
    return SearchHistory;
}

// Chooses by the same rule as History, so both agree on the list for a given syntax.
std::vector<std::string>& TSearchDialogState::BatchPatterns(std::uint8_t syntax) {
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
    // The three lists share this section, so it is erased once, before the first of them is
    // written. Erasing it between the writes would lose the lists already stored.
    file.EraseSection(SearchHistorySection);
    WriteNumberedList(file, SearchHistorySection, "Search", state.SearchHistory);
    WriteNumberedList(file, SearchHistorySection, "Grep", state.GrepHistory);
    WriteNumberedList(file, SearchHistorySection, "Tag", state.TagHistory);
}

void ReadBatchSearchConfig(ConcordConfig& config, const TCharTables& tables, const TIniFile& file) {
    config.BatchContext.Type = ReadSmallEnum(file, BatchSearchSection, "BatchContextType");
    ReadContextSizes(file, BatchSearchSection, "batch", config.BatchContext.Sizes);
    // Flags are picked by their sf index here but listed by position in WriteBatchSearchConfig, so
    // that order must agree with the indexes.
    TSuppressFlags suppress = ReadSuppressFlags(file, BatchSearchSection, "Suppress");
    config.BatchSuppressTags = suppress[sfTags];
    config.BatchSuppressPartOfSpeech = suppress[sfPartOfSpeech];
    config.BatchSuppressWords = suppress[sfWords];

    config.BatchFirstKey = ReadSortKey(file, "First sort");
    config.BatchSecondKey = ReadSortKey(file, "Second sort");
    config.BatchThirdKey = ReadSortKey(file, "Third sort");
    config.BatchFirstReverse = file.ReadBool(BatchSearchSection, "First Reverse", false);
    config.BatchSecondReverse = file.ReadBool(BatchSearchSection, "Second Reverse", false);
    config.BatchThirdReverse = file.ReadBool(BatchSearchSection, "Third Reverse", false);

    // The text is read whether or not the custom sort is on, so a switched-off sort keeps its text
    // through the next write.
    config.AdvCollocationText = file.ReadString(BatchSearchSection, "AdvCollocationText", "");
    // Cleared first, so that a flag that is off or a text that does not parse leaves no levels
    // from before.
    config.BatchSortLevels.reset();
    if (file.ReadBool(BatchSearchSection, "AdvCollocation", false)) {
        TCustomSortResult parsed = ParseCustomSort(tables, config.AdvCollocationText, nullptr, false);
        if (parsed.Success) config.BatchSortLevels = parsed.Levels;
    }
}

void WriteBatchSearchConfig(const ConcordConfig& config, TIniFile& file) {
    WriteSmallEnum(file, BatchSearchSection, "BatchContextType", config.BatchContext.Type);
    WriteContextSizes(file, BatchSearchSection, "batch", config.BatchContext.Sizes);
    WriteSuppressFlags(file, BatchSearchSection, "Suppress",
                       {config.BatchSuppressTags, config.BatchSuppressPartOfSpeech, config.BatchSuppressWords});
    file.WriteInteger(BatchSearchSection, "First sort", config.BatchFirstKey);
    file.WriteInteger(BatchSearchSection, "Second sort", config.BatchSecondKey);
    file.WriteInteger(BatchSearchSection, "Third sort", config.BatchThirdKey);
    file.WriteBool(BatchSearchSection, "First Reverse", config.BatchFirstReverse);
    file.WriteBool(BatchSearchSection, "Second Reverse", config.BatchSecondReverse);
    file.WriteBool(BatchSearchSection, "Third Reverse", config.BatchThirdReverse);
    // The flag follows from the levels. If the stored text failed to parse on reading, the next
    // write therefore stores false, while the text is kept.
    file.WriteBool(BatchSearchSection, "AdvCollocation", config.BatchSortLevels.has_value());
    file.WriteString(BatchSearchSection, "AdvCollocationText", config.AdvCollocationText);
}
