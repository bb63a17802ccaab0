/*
 * Loads and stores the frequency options and decides which counted entries a list shows. The stop
 * list must already hold its words when the options are read, since both a default and its switch
 * depend on them. The listing test joins the count limits with the stop list.
 */
#include "frequency/FrequencyOptions.h"

#include "frequency/FreqList.h"
#include "frequency/StopList.h"
#include "settings/IniFile.h"

void ReadFrequencyConfig(TFrequencyOptions& options, TStopList& stopList, const TIniFile& file) {
    options.MinimumFrequency = file.ReadInteger(FrequencySection, "MinimumFrequency", 3);
    options.MaximumFrequency = file.ReadInteger(FrequencySection, "MaximumFrequency", 0);
    options.MaximumLines = file.ReadInteger(FrequencySection, "MaximumLines", 100);
    options.IgnoreCase = file.ReadBool(FrequencySection, "IgnoreCase", true);
    // With the key absent, a stop list holding words goes into use and an empty one stays out.
    bool countAllWords = file.ReadBool(FrequencySection, "CountAllWords", stopList.Words.empty());
    options.SkipTags = file.ReadBool(FrequencySection, "SkipTags", true);
    stopList.SetInUse(!countAllWords);
}

void WriteFrequencyConfig(const TFrequencyOptions& options, const TStopList& stopList, TIniFile& file) {
    file.WriteInteger(FrequencySection, "MinimumFrequency", options.MinimumFrequency);
    file.WriteInteger(FrequencySection, "MaximumFrequency", options.MaximumFrequency);
    file.WriteInteger(FrequencySection, "MaximumLines", options.MaximumLines);
    file.WriteBool(FrequencySection, "IgnoreCase", options.IgnoreCase);
    file.WriteBool(FrequencySection, "CountAllWords", !stopList.InUse);
    file.WriteBool(FrequencySection, "SkipTags", options.SkipTags);
}

bool TFreqListing::IsStopWord(const std::string& word) const {
    return StopList.IsStopWord(word, Tables, Options.IgnoreCase);
}

// The cheap count tests come first, because the stop word test may walk the whole stop list. With
// a minimum of 3 and a maximum of 0, a count of 2 fails and 3 goes on to that test.
bool TFreqListing::QualifiesForList(const TFreqItem& item) const {
    if (item.Count < Options.MinimumFrequency) return false;
    if (Options.MaximumFrequency != 0 && item.Count > Options.MaximumFrequency) return false;
    return !IsStopWord(item.Word);
}
