// The search options in the settings file: section "ConcordanceConfiguration" and the histories
// of the search options' three character fields ("DelimiterHistory", "SkippingHistory",
// "EqualHistory"). Called by the settings-file reader and writer in their fixed order.
#pragma once

#include <string>
#include <vector>

class Program;
class TIniFile;

// The drop-down histories of the delimiter, skipping and equal-character fields, most recent first.
struct TSearchOptionsHistory {
    std::vector<std::string> NonWordChars;
    std::vector<std::string> SkippingChars;
    std::vector<std::string> EqualChars;
};

// Fills program.Config's search options, program.BigContextSize and program.SearchOptionsHistory.
// Absent keys take their defaults (MaximumHits 500); the equal-character groups are parsed again,
// and a bad text leaves them as they were.
void ReadSearchConfig(Program& program, const TIniFile& file);
void WriteSearchConfig(const Program& program, TIniFile& file);
