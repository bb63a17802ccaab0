// TStopList: the program's one stop list, the words the frequency features leave out while it is
// in use. Its words live in a plain text file of their own (one word per line, CR LF) when a file
// is named, else in the settings file's section "StopList". The file is read and written whole.
// User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "text/CharSet.h"

class IMessages;
class TCharTables;
class TIniFile;

class TStopList {
public:
    std::string FileName;            // the file the words came from or went to; empty: settings
    std::vector<std::string> Words;  // in the order loaded or added; duplicates are possible
    bool InUse = false;              // applied; set only while Words holds some word

    // Empties Words and names the file (an empty name forgets it).
    void SetFileName(const std::string& name);
    // Replaces Words by the non-empty lines of FileName and puts the list in use when there are
    // any. On failure shows "Unable to load stop-list words from file" with the name, leaves
    // Words empty and returns false.
    bool LoadFromFile(IMessages& messages);
    // InUse := wanted and Words not empty; returns whether Words is not empty.
    bool SetInUse(bool wanted);
    // False when not in use; else whether some entry equals word, by the language's comparison,
    // ignoring case when ignoreCase.
    bool IsStopWord(const std::string& word, const TCharTables& tables, bool ignoreCase) const;
};

// The lines of a stop-list file, without their line ends, empty lines left out. Raises EFileError
// when the file cannot be read.
std::vector<std::string> ReadStopListFile(const std::string& fileName);
// Writes words one per line ending in CR LF, replacing the file. Raises EFileError on failure.
void WriteStopListFile(const std::string& fileName, const std::vector<std::string>& words);

// The pieces of text (cut to its first 255 characters) between the characters of delimiters,
// empty pieces left out: what the stop-list editor's Add takes from its input line.
std::vector<std::string> SplitStopWords(const std::string& text, const TCharSet& delimiters);

// "StopListFileName" of "FrequencyConfiguration"; with a file, its words are loaded from it (a
// failure is shown), else from the numbered list "Word" of "StopList", in use when any was read.
void ReadStopListConfig(TStopList& stopList, const TIniFile& file, IMessages& messages);
// Writes "StopListFileName"; without a file and with words, section "StopList" is rewritten with
// the words (at most 10000). The words of a list that has a file are not written here.
void WriteStopListConfig(const TStopList& stopList, TIniFile& file);

constexpr const char* FrequencySection = "FrequencyConfiguration";
constexpr const char* StopListSection = "StopList";
