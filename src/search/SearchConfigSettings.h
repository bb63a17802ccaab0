// The search options in the settings file: section "ConcordanceConfiguration" and the histories
// of the search options' three character fields ("DelimiterHistory", "SkippingHistory",
// "EqualHistory"). Called by the settings-file reader and writer in their fixed order.
#pragma once

#include <string>
#include <vector>

class ConcordConfig;
class TIniFile;

// The drop-down histories of the delimiter, skipping and equal-character fields, most recent first.
struct TSearchOptionsHistory {
    std::vector<std::string> NonWordChars;
    std::vector<std::string> SkippingChars;
    std::vector<std::string> EqualChars;
};

// What the section holds: the search options, the large context size (in units of 1024 bytes) and
// the histories. Each member refers into the program state.
struct TSearchConfigParts {
    ConcordConfig& Config;
    TSearchOptionsHistory& History;
    int& BigContextSize;
};

// Fills parts.Config's search options, parts.BigContextSize and parts.History.
// Absent keys take their defaults (MaximumHits 500); the equal-character groups are parsed again,
// and a bad text leaves them as they were.
void ReadSearchConfig(const TSearchConfigParts& parts, const TIniFile& file);
void WriteSearchConfig(const TSearchConfigParts& parts, TIniFile& file);
