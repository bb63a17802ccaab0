/*
 * Moves the batch output settings between ConcordConfig and one section of the ini file. Reading
 * and writing use the same key names and the same array order, so a setting saved by one is found
 * again by the other. Sort keys outside the accepted range fall back to none, and the text of a
 * customised sort is kept apart from its parsed levels, which exist only while that sort is in
 * use.
 */
#include "concordance/BatchSearchSettings.h"

#include "concordance/SortCustomText.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "tagset/ConcordConfig.h"

namespace {

const char* const Section = "BatchSearchConfiguration";

struct TSortKeyNames {
    const char* Key;
    const char* Reverse;
};
const TSortKeyNames SortKeyNames[3] = {
    {"First sort", "First Reverse"}, {"Second sort", "Second Reverse"}, {"Third sort", "Third Reverse"}};

// A missing key reads as skNone, and so does a number outside 0 to 9: -1 and 10 both become skNone
// before the cast, so no stray number from a hand-edited file reaches the sort.
TSortKey ReadSortKey(const TIniFile& file, const char* key) {
    std::int32_t value = file.ReadInteger(Section, key, skNone);
    return value < 0 || value > 9 ? skNone : static_cast<TSortKey>(value);
}

}  // namespace

void ReadBatchSearchConfig(ConcordConfig& config, const TCharTables& tables, const TIniFile& file) {
    config.BatchContext.Type = ReadSmallEnum<TContextType>(file, Section, "BatchContextType");
    TContextSizes sizes{};
    ReadContextSizes(file, Section, "batch", sizes);
    config.BatchContext.Sizes = sizes;

    TSuppressFlags suppress = ReadSuppressFlags(file, Section, "Suppress");
    config.BatchSuppressTags = suppress[sfTags];
    config.BatchSuppressPartOfSpeech = suppress[sfPartOfSpeech];
    config.BatchSuppressWords = suppress[sfWords];

    // Index i must mean the same sort level here, in reverse and in SortKeyNames.
    TSortKey* keys[3] = {&config.BatchFirstKey, &config.BatchSecondKey, &config.BatchThirdKey};
    bool* reverse[3] = {&config.BatchFirstReverse, &config.BatchSecondReverse, &config.BatchThirdReverse};
    for (int i = 0; i < 3; ++i) {
        *keys[i] = ReadSortKey(file, SortKeyNames[i].Key);
        *reverse[i] = file.ReadBool(Section, SortKeyNames[i].Reverse, false);
    }

    config.AdvCollocationText = file.ReadString(Section, "AdvCollocationText", "");
    // Levels left from an earlier read must not survive when the sort is now off or its text does
    // not parse.
    config.BatchSortLevels.reset();
    if (file.ReadBool(Section, "AdvCollocation", false)) {
        TCustomSortResult parsed = ParseCustomSort(tables, config.AdvCollocationText, nullptr, false);
        if (parsed.Success) config.BatchSortLevels = parsed.Levels;
    }
}

void WriteBatchSearchConfig(const ConcordConfig& config, TIniFile& file) {
    WriteSmallEnum(file, Section, "BatchContextType", config.BatchContext.Type);
    WriteContextSizes(file, Section, "batch", config.BatchContext.Sizes);
    WriteSuppressFlags(file, Section, "Suppress",
                       {config.BatchSuppressTags, config.BatchSuppressPartOfSpeech, config.BatchSuppressWords});

    const TSortKey keys[3] = {config.BatchFirstKey, config.BatchSecondKey, config.BatchThirdKey};
    const bool reverse[3] = {config.BatchFirstReverse, config.BatchSecondReverse, config.BatchThirdReverse};
    for (int i = 0; i < 3; ++i) {
        file.WriteInteger(Section, SortKeyNames[i].Key, keys[i]);
        file.WriteBool(Section, SortKeyNames[i].Reverse, reverse[i]);
    }
    // Whether levels are present is itself the saved flag, so a text that did not parse is written
    // back as not in use, while the text stays.
    file.WriteBool(Section, "AdvCollocation", config.BatchSortLevels.has_value());
    file.WriteString(Section, "AdvCollocationText", config.AdvCollocationText);
}
