// Headings: the named heading definitions a heading search restricts itself to, the choices and
// pattern histories of the headings/contexts search, their settings sections, and the preparation
// of the four delimiter texts for searching.
//
// A heading is told by four delimiter texts: the heading text lies between HeadStart and HeadStop,
// the heading's body between TextStart and TextStop. The list keeps the names in the order added
// (an edited heading moves to the end); names are unique without regard to case. In a delimiter
// text '#' stands for white space: a final '#' asks for a space, CR or LF after the rest.
//
// The walkers that turn headings and contexts into byte ranges (TSearch::NextSection and
// TSearch::NextContext) are defined with this unit; they are declared with TSearch.
// Plain data and functions; user-interface thread.
#pragma once

#include <string>
#include <vector>

class TCharTables;
class TIniFile;

class THeadRecord {
public:
    std::string HeadStart;
    std::string HeadStop;
    std::string TextStart;
    std::string TextStop;
    bool operator==(const THeadRecord&) const = default;
};

struct THeading {
    std::string Name;
    THeadRecord Record;
};

class THeadingsList {
public:
    int Count() const { return static_cast<int>(items.size()); }
    const THeading& Item(int index) const { return items.at(static_cast<std::size_t>(index)); }
    std::vector<std::string> Names() const;

    // The index of the heading called name, case ignored under the language's rules; -1 if none.
    int IndexOf(const TCharTables& tables, const std::string& name) const;
    // The record of the heading called name (case ignored), or null.
    const THeadRecord* FindHeading(const TCharTables& tables, const std::string& name) const;

    // Appends a heading; the caller has made sure the name is not taken.
    void Add(const std::string& name, const THeadRecord& record);
    // An edited heading is removed and added again at the end of the list.
    void Replace(int index, const std::string& name, const THeadRecord& record);
    void Remove(int index);
    void Clear() { items.clear(); }

private:
    std::vector<THeading> items;
};

// Everything of headings and contexts that lives from start to exit and in the settings file.
struct THeadingSettings {
    THeadingsList Headings;
    // Histories of the heading, left and right pattern boxes, most recent first.
    std::vector<std::string> HeadingHistory;
    std::vector<std::string> LeftHistory;
    std::vector<std::string> RightHistory;
    // The heading preselected in the headings/contexts choice; kept as read.
    std::string LastHeading;
};

// Section "Headings" (numbered list "Names") and one section "Heading." + name per heading with
// the keys HeadStart, HeadStop, TextStart, TextStop. A heading whose four keys are not all
// present is left out. Writing leaves the sections of removed headings in place.
void ReadHeadingsSettings(THeadingSettings& settings, const TIniFile& file);
void WriteHeadingsSettings(const THeadingSettings& settings, TIniFile& file);

// Section "SearchHistory": numbered lists "Heading", "Left", "Right" and the key "LastHeading".
// Writing adds these keys to that section and leaves its other keys alone.
void ReadHeadingsContextsSettings(THeadingSettings& settings, const TIniFile& file);
void WriteHeadingsContextsSettings(const THeadingSettings& settings, TIniFile& file);

// A heading delimiter prepared for searching: '#' turned into a space, lower-cased unless the
// search is case-sensitive, and one final space turned into the followed-by-a-break flag. The
// corpus text is compared with it byte for byte.
struct THeadDelimiter {
    std::string Text;
    bool FollowedByBreak = false;
};
THeadDelimiter HeadingDelimiterText(const TCharTables& tables, const std::string& text, bool caseSensitive);
