/*
 * Carries the part-of-speech tag settings between ConcordConfig, the dialog's values and the
 * settings file. Meta-tag rows from the dialog and from the file both go through BuildMetaTags, so
 * the same rows are dropped either way. On the way out JoinPatterns turns the patterns back into
 * one text. ApplyPosTagDialog also reports whether the tag form changed, which it can tell only
 * while config still holds the old values.
 */
#include "tagset/PosTagSettings.h"

#include <algorithm>

#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "tagset/TagSettings.h"
#include "text/TextFunctions.h"

namespace {

constexpr const char* Section = "Word Tag Settings";

std::vector<std::string> NonBlankTrimmed(const std::vector<std::string>& rows) {
    std::vector<std::string> result;
    for (const std::string& row : rows) {
        std::string text = TrimSpaces(row);
        if (!text.empty()) result.push_back(std::move(text));
    }
    return result;
}

// Gives the text that SplitMetaTagContents takes apart again: {NN, NNS} becomes "NN, NNS". The
// round trip holds because split patterns are trimmed, not empty and free of commas.
std::string JoinPatterns(const std::vector<std::string>& patterns) {
    std::string text;
    for (const std::string& pattern : patterns) {
        if (!text.empty()) text += ", ";
        text += pattern;
    }
    return text;
}

}  // namespace

std::vector<std::string> SplitMetaTagContents(const std::string& contents) {
    std::vector<std::string> patterns;
    std::size_t start = 0;
    // For "NN,,NP" start goes 0, 3, 4: the piece at 3 is empty and dropped, and the one at 4 finds
    // no comma and ends the loop. After a trailing comma start equals the size, which is still a
    // valid position for find and substr.
    while (start <= contents.size()) {
        std::size_t comma = contents.find(',', start);
        std::size_t end = comma == std::string::npos ? contents.size() : comma;
        std::string piece = TrimSpaces(std::string_view(contents).substr(start, end - start));
        if (!piece.empty()) patterns.push_back(std::move(piece));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return patterns;
}

std::vector<TMetaTag> BuildMetaTags(const TMetaTagTable& table) {
    std::vector<TMetaTag> metaTags;
    for (const TMetaTagRow& row : table) {
        std::string name = TrimSpaces(row.Name);
        if (name.empty() || TrimSpaces(row.Contents).empty()) continue;
        metaTags.push_back({name, SplitMetaTagContents(row.Contents)});
    }
    return metaTags;
}

TMetaTagTable MetaTagTable(const std::vector<TMetaTag>& metaTags) {
    TMetaTagTable table;
    for (const TMetaTag& metaTag : metaTags) table.push_back({metaTag.Name, JoinPatterns(metaTag.Patterns)});
    // The blank row gives the user a place to type; left blank, it is dropped again by
    // BuildMetaTags.
    if (table.empty()) table.emplace_back();
    return table;
}

TPosTagDialogValues PosTagDialogValues(const ConcordConfig& config) {
    TPosTagDialogValues values;
    values.WordTag = config.WordTag;
    values.Delimiter = config.wTagDelimiter;
    values.TagStartRows = config.wTagStarts;
    values.TagStop = config.wTagStop;
    values.TagBefore = config.wTagBefore;
    values.MetaTagRows = MetaTagTable(config.MetaTags);
    return values;
}

void RemoveTagDelimiterFromWordDelimiters(ConcordConfig& config, unsigned char delimiter) {
    std::size_t at = config.NonWordChars.find(static_cast<char>(delimiter));
    if (at != std::string::npos) config.NonWordChars.erase(at, 1);
}

bool ApplyPosTagDialog(ConcordConfig& config, const TPosTagDialogValues& values) {
    config.MetaTags = BuildMetaTags(values.MetaTagRows);

    // Trimmed before the comparison, so added blank rows or outer spaces do not count as a change.
    // The order of the start strings does count.
    std::vector<std::string> starts = NonBlankTrimmed(values.TagStartRows);
    // Must come before the assignments below. Only the characters of the chosen form are compared:
    // a new delimiter while the form stays wtOutside is stored but returns false.
    bool changed = values.WordTag != config.WordTag ||
                   (values.WordTag == wtEmbedded && values.Delimiter != config.wTagDelimiter) ||
                   (values.WordTag == wtOutside && (values.TagStop != config.wTagStop || starts != config.wTagStarts));

    config.WordTag = values.WordTag;
    config.wTagDelimiter = values.Delimiter;
    // Uses the form and delimiter just stored. '/' is a default word delimiter, so choosing it
    // here takes it out of NonWordChars and "dog/NN" can stay one word; '_' is not among the
    // defaults and changes nothing. Character tables built earlier keep the old classes until they
    // are rebuilt.
    if (config.WordTag == wtEmbedded) RemoveTagDelimiterFromWordDelimiters(config, config.wTagDelimiter);
    config.wTagStop = values.TagStop;
    config.wTagBefore = values.TagBefore;
    config.wTagStarts = std::move(starts);
    return changed;
}

void ReadPosTagSettings(ConcordConfig& config, const TIniFile& file) {
    config.ClearWordTagLists();
    std::int32_t form = file.ReadInteger(Section, "WordTag", 0);
    // Only the three known forms; anything else would enable tag search with no form to match.
    config.WordTag = (form >= 0 && form <= 2) ? static_cast<TWordTagForm>(form) : wtNone;
    config.wTagDelimiter = ReadTagChar(file, Section, "wTagDelimiter", '_');
    config.wTagStop = ReadTagChar(file, Section, "wTagStop", '>');
    config.wTagBefore = file.ReadBool(Section, "wTagBefore", false);
    ReadNumberedList(file, Section, "wTagStarts", config.wTagStarts);

    // Names and contents are read at their own keys, row by row, so that a row whose contents
    // were written empty cannot pass its place to the next row's contents.
    int rows = ReadBoundedInteger(file, Section, "MetaTagNamesCount", 0, 0, MaxNumberedListCount);
    // Without a count of its own, the contents list is taken to be as long as the names list.
    int contentRows = ReadBoundedInteger(file, Section, "MetaTagStringsCount", rows, 0, MaxNumberedListCount);
    TMetaTagTable table;
    for (int i = 0; i < rows; ++i) {
        TMetaTagRow row;
        row.Name = file.ReadString(Section, NumberedListKey("MetaTagNames", i, rows), "");
        // Each list passes its own count to NumberedListKey. A row past the end of the contents
        // keeps an empty text, and BuildMetaTags then drops it.
        if (i < contentRows) row.Contents = file.ReadString(Section, NumberedListKey("MetaTagStrings", i, contentRows), "");
        table.push_back(std::move(row));
    }
    config.MetaTags = BuildMetaTags(table);
}

void WritePosTagSettings(const ConcordConfig& config, TIniFile& file) {
    file.WriteInteger(Section, "WordTag", static_cast<std::int32_t>(config.WordTag));
    file.WriteString(Section, "wTagDelimiter", std::string(1, static_cast<char>(config.wTagDelimiter)));
    file.WriteBool(Section, "wTagBefore", config.wTagBefore);
    file.WriteString(Section, "wTagStop", std::string(1, static_cast<char>(config.wTagStop)));
    WriteNumberedList(file, Section, "wTagStarts", config.wTagStarts);
    // Filled in one pass, so that the same index in both lists means the same meta-tag, as
    // ReadPosTagSettings expects.
    std::vector<std::string> names, contents;
    for (const TMetaTag& metaTag : config.MetaTags) {
        names.push_back(metaTag.Name);
        contents.push_back(JoinPatterns(metaTag.Patterns));
    }
    WriteNumberedList(file, Section, "MetaTagNames", names);
    WriteNumberedList(file, Section, "MetaTagStrings", contents);
}
