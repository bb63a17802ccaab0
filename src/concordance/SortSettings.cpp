/*
 * Moves the state of an Advanced Sort dialog between the settings file and a plain struct. The
 * mode decides how long the lists are and which entries are written. Item indexes are checked on
 * reading only, against the last item of the mode's list, which is also their default. Reading and
 * writing must use the same entry names, or a setting falls back to its default.
 */
#include "concordance/SortSettings.h"

#include "concordance/SortKeys.h"
#include "settings/IniFile.h"

namespace {

// The collocation instance's lists end in "None" at index 7.
constexpr int CollocationLastItem = 7;

// The last item serves as both upper bound and fallback: a stored 8 stays 8 in sort mode but reads
// as 7 in collocation mode, and -1 reads as the last item in either.
int ReadItemIndex(const TIniFile& file, const std::string& section, const char* key, bool collocationMode) {
    const int last = AdvancedSortDefaultItem(collocationMode);
    std::int32_t index = file.ReadInteger(section, key, last);
    return index >= 0 && index <= last ? index : last;
}

}  // namespace

int AdvancedSortDefaultItem(bool collocationMode) {
    return collocationMode ? CollocationLastItem : UnsortedDialogIndex;
}

// The struct's own initial 9 lies beyond the collocation lists, which end at 7, so the three
// indexes are set here for the mode.
TAdvancedSortSettings AdvancedSortDefaults(bool collocationMode) {
    TAdvancedSortSettings settings;
    settings.First = settings.Second = settings.Third = AdvancedSortDefaultItem(collocationMode);
    return settings;
}

void ReadAdvancedSortSettings(const TIniFile& file, const std::string& section, bool collocationMode,
                              TAdvancedSortSettings& settings) {
    settings.First = ReadItemIndex(file, section, "First", collocationMode);
    settings.Second = ReadItemIndex(file, section, "Second", collocationMode);
    settings.Third = ReadItemIndex(file, section, "Third", collocationMode);
    settings.FirstReverse = file.ReadBool(section, "FirstReverse", false);
    settings.SecondReverse = file.ReadBool(section, "SecondReverse", false);
    settings.ThirdReverse = file.ReadBool(section, "ThirdReverse", false);
    settings.CustomText = file.ReadString(section, "CustomText", "");
    settings.Custom = file.ReadBool(section, "Custom", false);
    // In sort mode ShowFirst keeps whatever value the caller's settings already held.
    if (collocationMode) settings.ShowFirst = file.ReadString(section, "ShowFirst", "0");
}

void WriteAdvancedSortSettings(TIniFile& file, const std::string& section, bool collocationMode,
                               const TAdvancedSortSettings& settings) {
    file.WriteInteger(section, "First", settings.First);
    file.WriteInteger(section, "Second", settings.Second);
    file.WriteInteger(section, "Third", settings.Third);
    if (!collocationMode) {
        file.WriteBool(section, "FirstReverse", settings.FirstReverse);
        file.WriteBool(section, "SecondReverse", settings.SecondReverse);
        file.WriteBool(section, "ThirdReverse", settings.ThirdReverse);
    }
    file.WriteString(section, "CustomText", settings.CustomText);
    file.WriteBool(section, "Custom", settings.Custom);
    if (collocationMode) file.WriteString(section, "ShowFirst", settings.ShowFirst);
}
