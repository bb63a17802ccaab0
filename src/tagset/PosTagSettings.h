// The part-of-speech tag settings: which form a tagged corpus uses (none, the tag joined to the
// word by a delimiter, or a tag-like item before or after the word), its characters, and the
// meta-tags (a name standing for a set of tag patterns). The fields live in ConcordConfig; this
// unit holds the rules the Part of Speech Tags Settings dialog applies on OK and the settings
// section "Word Tag Settings". Plain functions; user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "tagset/ConcordConfig.h"

class TIniFile;

// One row of the meta-tag table as the dialog shows it: a name and its patterns joined by ", ".
struct TMetaTagRow {
    std::string Name;
    std::string Contents;
    bool operator==(const TMetaTagRow&) const = default;
};
using TMetaTagTable = std::vector<TMetaTagRow>;

// What the dialog holds when OK is pressed.
struct TPosTagDialogValues {
    TWordTagForm WordTag = wtNone;
    unsigned char Delimiter = '_';          // "Delimiter Character:"
    std::vector<std::string> TagStartRows;  // the "Tag Start:" rows as typed
    unsigned char TagStop = '>';            // "Tag Stop:"
    bool TagBefore = false;                 // "Before Word"
    TMetaTagTable MetaTagRows;
};

// The patterns of a meta-tag's contents: split at commas, each piece trimmed, empty pieces
// dropped (' NN , NNS,, NP ' -> NN, NNS, NP).
std::vector<std::string> SplitMetaTagContents(const std::string& contents);
// One meta-tag per row whose trimmed name and trimmed contents are both non-empty, in order.
std::vector<TMetaTag> BuildMetaTags(const TMetaTagTable& table);
// The table the dialog opens with: one row per meta-tag, at least one (empty) row.
TMetaTagTable MetaTagTable(const std::vector<TMetaTag>& metaTags);
// The dialog's values as the stored settings give them.
TPosTagDialogValues PosTagDialogValues(const ConcordConfig& config);

// Removes the first occurrence of delimiter from config.NonWordChars: a character that joins a
// word to its tag cannot also separate words.
void RemoveTagDelimiterFromWordDelimiters(ConcordConfig& config, unsigned char delimiter);

// The dialog's OK: stores values into config (meta-tags, form, delimiter, stop character, "Before
// Word", the trimmed non-blank start rows) and, for the joined form, removes the delimiter from
// the word delimiters. Returns whether the tag form changed: a new form, or with the joined form
// a new delimiter, or with the outside form a new stop character or start list. Meta-tags and
// "Before Word" alone do not count.
bool ApplyPosTagDialog(ConcordConfig& config, const TPosTagDialogValues& values);

// Reads section "Word Tag Settings" (absent keys give form 0, "_", ">", tags after words, no start
// strings, no meta-tags) and writes it back.
void ReadPosTagSettings(ConcordConfig& config, const TIniFile& file);
void WritePosTagSettings(const ConcordConfig& config, TIniFile& file);
