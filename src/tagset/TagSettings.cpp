/*
 * Converts the tracked tags between their working records, the dialog's rows and the settings
 * file, and keeps the tag texts in step with the tag characters. Reading fills a table of rows and
 * passes it to BuildTrackedTags; writing starts from TrackedTagTable, so the lengths and the COCOA
 * flag are never stored but computed again by MakeWatchedTag. The names list gives the order of
 * the tags, and each name leads to the section with its start and stop texts.
 */
#include "tagset/TagSettings.h"

#include <algorithm>

#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "tagset/ConcordConfig.h"
#include "text/TextFunctions.h"

namespace {

constexpr const char* Section = "Tag Settings";
constexpr const char* WatchedPrefix = "Watched.";
constexpr const char* NamesKey = "WatchedNames";

// Changes one end of text. The new character is added even where the old one was absent, so with
// '[' as the new start "page" becomes "[page"; with cocoa set the old character is only taken off.
void Rewrap(std::string& text, bool cocoa, unsigned char oldChar, unsigned char newChar, bool atFront) {
    // Needed on both passes, since front and back require a character: a COCOA text "<" is already
    // empty after the first pass.
    if (text.empty()) return;
    if (atFront) {
        if (static_cast<unsigned char>(text.front()) == oldChar) text.erase(0, 1);
        if (!cocoa) text.insert(text.begin(), static_cast<char>(newChar));
    } else {
        if (static_cast<unsigned char>(text.back()) == oldChar) text.pop_back();
        if (!cocoa) text.push_back(static_cast<char>(newChar));
    }
}

}  // namespace

unsigned char ReadTagChar(const TIniFile& file, const char* section, const char* key, unsigned char fallback) {
    // Trimming comes first, so a setting that holds only a space gives the fallback.
    std::string text = TrimSpaces(file.ReadString(section, key, std::string(1, static_cast<char>(fallback))));
    return text.empty() ? fallback : static_cast<unsigned char>(text.front());
}

TWatchedTag MakeWatchedTag(const std::string& name, const std::string& start, const std::string& stop) {
    TWatchedTag tag;
    tag.Name = name;
    tag.Start = start;
    tag.Stop = stop;
    // Lengths are in bytes and include a closing "#": "<p#" gives 3. They are not updated when
    // Start or Stop is assigned later, so a changed tag has to be made anew.
    tag.StartLength = static_cast<std::int32_t>(start.size());
    tag.StopLength = static_cast<std::int32_t>(stop.size());
    tag.Cocoa = stop.empty();
    return tag;
}

// A row with only a stop text is dropped too, and the later tags then move up one place in the
// list.
TTrackedTags BuildTrackedTags(const TWatchedTagTable& table) {
    TTrackedTags tags;
    for (const TWatchedTagRow& row : table)
        if (!row.Name.empty() || !row.Start.empty()) tags.push_back(MakeWatchedTag(row.Name, row.Start, row.Stop));
    return tags;
}

TWatchedTagTable TrackedTagTable(const TTrackedTags& tags) {
    TWatchedTagTable table;
    for (const TWatchedTag& tag : tags) table.push_back({tag.Name, tag.Start, tag.Stop});
    if (table.empty()) table.emplace_back();
    return table;
}

std::string WrapPageDelimiter(const std::string& typed, unsigned char tagStart, unsigned char tagStop) {
    std::string text = TrimSpaces(typed);
    if (text.empty()) return text;
    // Each end is tested by itself, so with '<' and '>' the text "page>" gains only the '<'.
    if (static_cast<unsigned char>(text.front()) != tagStart) text.insert(text.begin(), static_cast<char>(tagStart));
    if (static_cast<unsigned char>(text.back()) != tagStop) text.push_back(static_cast<char>(tagStop));
    return text;
}

void RewrapTagTexts(std::string& pageDelimiter, TWatchedTagTable& table, unsigned char oldStart,
                    unsigned char oldStop, unsigned char newStart, unsigned char newStop) {
    // Both passes go over the same texts: first the start characters, then the stop characters.
    for (bool atFront : {true, false}) {
        unsigned char oldChar = atFront ? oldStart : oldStop;
        unsigned char newChar = atFront ? newStart : newStop;
        Rewrap(pageDelimiter, false, oldChar, newChar, atFront);
        for (TWatchedTagRow& row : table) {
            // Start is handled while Stop still tells whether the row is COCOA. A stop text that
            // is not empty never becomes empty here, so both passes decide alike. From <> to [],
            // "<p>" with "</p>" becomes "[p]" with "[/p]", while "<A" without a stop text becomes
            // "A".
            Rewrap(row.Start, row.Stop.empty(), oldChar, newChar, atFront);
            Rewrap(row.Stop, false, oldChar, newChar, atFront);
        }
    }
}

void ReadTagSettings(ConcordConfig& config, TTrackedTags& tracked, const TIniFile& file) {
    config.TagStart = ReadTagChar(file, Section, "TagStart", '<');
    config.TagStop = ReadTagChar(file, Section, "TagStop", '>');
    config.PageSeparator = TrimSpaces(file.ReadString(Section, "PageSeparator", ""));
    config.ShowLines = file.ReadBool(Section, "ShowLines", false);
    config.ShowPages = file.ReadBool(Section, "ShowPages", false);
    config.RelativeLines = file.ReadBool(Section, "RelativeLines", false);

    // At least one row is read. With no settings its texts are all empty, and BuildTrackedTags
    // drops it, leaving no tracked tags.
    int rows = ReadBoundedInteger(file, Section, "WatchedNamesCount", 1, 1, MaxNumberedListCount);
    TWatchedTagTable table(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        // Each name is read at its own key, not as a list that closes up empty items: a tag whose
        // name is empty keeps its place, and with it the column of every later tag.
        TWatchedTagRow& row = table[static_cast<std::size_t>(i)];
        row.Name = file.ReadString(Section, NumberedListKey(NamesKey, i, rows), "");
        std::string section = WatchedPrefix + row.Name;
        row.Start = file.ReadString(section, "TagStart", "");
        row.Stop = file.ReadString(section, "TagStop", "");
    }
    // Blank rows are dropped only after all rows are read, so they cannot shift the index that the
    // name keys are made from.
    tracked = BuildTrackedTags(table);
}

void WriteTagSettings(const ConcordConfig& config, const TTrackedTags& tracked, TIniFile& file) {
    TWatchedTagTable table = TrackedTagTable(tracked);
    file.WriteString(Section, "TagStart", std::string(1, static_cast<char>(config.TagStart)));
    file.WriteString(Section, "TagStop", std::string(1, static_cast<char>(config.TagStop)));
    file.WriteString(Section, "PageSeparator", config.PageSeparator);
    file.WriteBool(Section, "ShowLines", config.ShowLines);
    file.WriteBool(Section, "ShowPages", config.ShowPages);
    file.WriteBool(Section, "RelativeLines", config.RelativeLines);

    std::vector<std::string> names;
    for (const TWatchedTagRow& row : table) names.push_back(row.Name);
    WriteNumberedList(file, Section, NamesKey, names);
    // Counts all rows, unnamed ones included, because ReadTagSettings makes its name keys from
    // this number. With no tracked tags it is 1, for the blank row of TrackedTagTable.
    file.WriteInteger(Section, "WatchedNamesCount", static_cast<std::int32_t>(table.size()));
    // Sections of tags no longer in the table are not touched here; reading goes by the names list
    // and does not look them up.
    for (const TWatchedTagRow& row : table) {
        std::string section = WatchedPrefix + row.Name;
        file.WriteString(section, "TagStart", row.Start);
        file.WriteString(section, "TagStop", row.Stop);
    }
}
