// The program's frequency options and the listing test every word list and collocate column
// applies, with their settings section "FrequencyConfiguration". The stop list's own settings are
// read before this section (the default of CountAllWords depends on whether it holds words) and
// written after it. Plain data; user-interface thread.
#pragma once

#include <cstdint>
#include <string>

class TCharTables;
class TIniFile;
class TStopList;
struct TFreqItem;

struct TFrequencyOptions {
    std::int32_t MinimumFrequency = 3;   // entries with a smaller count are not listed
    std::int32_t MaximumFrequency = 0;   // entries with a larger count are not listed; 0: no maximum
    std::int32_t MaximumLines = 100;     // rows of a word list window and of a collocate column
    bool IgnoreCase = true;              // fold words to lower case when counting
    bool SkipTags = true;                // markup and part-of-speech tags are not part of words
};

// The limits the options dialog clamps the three numbers to.
constexpr std::int32_t MinimumFrequencyLeast = 1;
constexpr std::int32_t FrequencyGreatest = 32000;

// Reads the section. CountAllWords (default: true when the stop list holds no words) takes the
// stop list out of use when true; the list is in use exactly when it has words and CountAllWords
// is false.
void ReadFrequencyConfig(TFrequencyOptions& options, TStopList& stopList, const TIniFile& file);
// Writes the section; CountAllWords is written as the inverse of the stop list's use.
void WriteFrequencyConfig(const TFrequencyOptions& options, const TStopList& stopList, TIniFile& file);

// What decides whether an entry is listed: the options, the stop list and the language's
// comparison, and the corpus word total the percentages are taken of.
struct TFreqListing {
    const TFrequencyOptions& Options;
    const TStopList& StopList;
    const TCharTables& Tables;
    std::int64_t WordTotal = 0;

    bool IsStopWord(const std::string& word) const;
    // Count at least MinimumFrequency, at most MaximumFrequency unless that is 0, not a stop word.
    bool QualifiesForList(const TFreqItem& item) const;
};
