// The markup-tag settings and the tracked tags: what opens and closes a tag, the page-break tag,
// the hit information's line and page options (all fields of ConcordConfig), and the ordered list
// of tags whose latest value before a hit is reported with it. This unit holds the list's records,
// the table rows the Tag Settings dialog edits, the rules that turn rows into tracked tags, and
// the settings sections "Tag Settings" and "Watched." + name. Plain data and functions; used on
// the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ConcordConfig;
class TIniFile;

// One tracked tag. A normal tag's value runs from Start to the end of the following Stop; a COCOA
// tag (empty Stop) is a code after the tag start character whose value is the whole tag. A "#" at
// the end of Start or Stop means: followed by a space, CR or LF.
struct TWatchedTag {
    std::string Name;  // may be empty: Start is shown instead
    std::string Start;
    std::string Stop;
    std::int32_t StartLength = 0;
    std::int32_t StopLength = 0;
    bool Cocoa = false;  // exactly when Stop is empty

    // What is shown before the tag's value: Name, or Start when Name is empty.
    const std::string& ShownName() const { return Name.empty() ? Start : Name; }
};

// The program-wide list; its order is the order of the tracked-tag index columns and of the values
// shown with a hit.
using TTrackedTags = std::vector<TWatchedTag>;

// One row of the tracked-tag table as the dialog shows and edits it.
struct TWatchedTagRow {
    std::string Name;
    std::string Start;
    std::string Stop;
    bool operator==(const TWatchedTagRow&) const = default;
};
using TWatchedTagTable = std::vector<TWatchedTagRow>;

// A tracked tag made from its three texts, with the lengths and the COCOA flag computed.
TWatchedTag MakeWatchedTag(const std::string& name, const std::string& start, const std::string& stop);

// One tracked tag per row, in order; rows whose name and start text are both empty are skipped.
TTrackedTags BuildTrackedTags(const TWatchedTagTable& table);
// The table the dialog opens with: one row per tracked tag, at least one (empty) row.
TWatchedTagTable TrackedTagTable(const TTrackedTags& tags);

// The page delimiter as typed, made whole: trimmed, and when not empty wrapped in the tag
// characters unless it already begins with tagStart / ends with tagStop ('page' -> '<page>').
std::string WrapPageDelimiter(const std::string& typed, unsigned char tagStart, unsigned char tagStop);

// Re-wraps the page delimiter and every row's texts after the tag characters changed from
// oldStart/oldStop to newStart/newStop. A leading old start character is removed and the new one
// put in front, then a trailing old stop character is removed and the new one appended; a COCOA
// row (empty stop text) loses them and gains none; empty texts stay empty.
void RewrapTagTexts(std::string& pageDelimiter, TWatchedTagTable& table, unsigned char oldStart,
                    unsigned char oldStop, unsigned char newStart, unsigned char newStop);

// A one-character setting of section: its trimmed text's first character, or fallback when the
// setting is missing or blank. Shared by the markup and the part-of-speech tag settings.
unsigned char ReadTagChar(const TIniFile& file, const char* section, const char* key, unsigned char fallback);

// Reads section "Tag Settings" into config's tag fields and rebuilds tracked from the table of
// names and "Watched." sections. Absent keys take their defaults ("<", ">", no page delimiter,
// options off, no tracked tags).
void ReadTagSettings(ConcordConfig& config, TTrackedTags& tracked, const TIniFile& file);
// Writes section "Tag Settings" and one "Watched." section per table row, the table being made
// from tracked (so that dialog edits not confirmed are not written).
void WriteTagSettings(const ConcordConfig& config, const TTrackedTags& tracked, TIniFile& file);
