/*
 * Loads and saves the heading definitions and pattern histories, and walks a corpus file for a
 * search. NextSection finds the body of the next heading that matches and leaves the reader's
 * range set to it; NextContext narrows that range to the text between a left and a right context.
 * Both go on from where the reader stands and do not widen its range first, so the caller has to
 * place the reader before asking for more. Resume gives the offset after the part just delivered.
 */
#include "search/Headings.h"

#include <algorithm>

#include "corpus/BufStream.h"
#include "search/Search.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "text/CharTables.h"

namespace {

constexpr const char* HeadingsSection = "Headings";
constexpr const char* HeadingSectionPrefix = "Heading.";
constexpr const char* HistorySection = "SearchHistory";
constexpr const char* RecordKeys[4] = {"HeadStart", "HeadStop", "TextStart", "TextStop"};

std::string* RecordField(THeadRecord& record, int index) {
    // The order must stay that of RecordKeys, since one index picks both the key and the field
    // when settings are read and written. The index must be 0 to 3.
    std::string* fields[4] = {&record.HeadStart, &record.HeadStop, &record.TextStart, &record.TextStop};
    return fields[index];
}

const std::string& RecordField(const THeadRecord& record, int index) {
    // The const is cast away only to share the table above; the record is not changed, and the
    // result is const again.
    return *RecordField(const_cast<THeadRecord&>(record), index);
}

// The walkers also run without a progress dialog (a section walk on its own).
void SetCaption(TDoubleProgressForm* dialog, const std::string& text) {
    if (dialog) dialog->SetCaption(text);
}
void SetActionLabel(TDoubleProgressForm* dialog, const std::string& text) {
    if (dialog) dialog->SetActionLabel(text);
}

}  // namespace

std::vector<std::string> THeadingsList::Names() const {
    std::vector<std::string> names;
    for (const THeading& heading : items) names.push_back(heading.Name);
    return names;
}

int THeadingsList::IndexOf(const TCharTables& tables, const std::string& name) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (tables.CompareTextLocale(items[i].Name, name, true) == 0) return static_cast<int>(i);
    return -1;
}

const THeadRecord* THeadingsList::FindHeading(const TCharTables& tables, const std::string& name) const {
    int index = IndexOf(tables, name);
    return index < 0 ? nullptr : &items[static_cast<std::size_t>(index)].Record;
}

void THeadingsList::Add(const std::string& name, const THeadRecord& record) {
    items.push_back({name, record});
}

void THeadingsList::Replace(int index, const std::string& name, const THeadRecord& record) {
    // The arguments must not refer to an element of this list: Remove shifts the elements before
    // Add copies from them.
    Remove(index);
    Add(name, record);
}

void THeadingsList::Remove(int index) {
    // The index must be that of an existing heading. Later headings move down by one, so indexes
    // held for them no longer fit.
    items.erase(items.begin() + index);
}

void ReadHeadingsSettings(THeadingSettings& settings, const TIniFile& file) {
    std::vector<std::string> names;
    ReadNumberedList(file, HeadingsSection, "Names", names);
    settings.Headings.Clear();
    for (const std::string& name : names) {
        const std::string section = HeadingSectionPrefix + name;
        THeadRecord record;
        bool complete = true;
        for (int i = 0; i < 4 && complete; ++i) {
            // Presence is tested apart from the value, so a key with an empty text still counts as
            // complete. The first missing key ends the loop and drops the heading.
            complete = file.ValueExists(section, RecordKeys[i]);
            if (complete) *RecordField(record, i) = file.ReadString(section, RecordKeys[i], "");
        }
        if (complete) settings.Headings.Add(name, record);
    }
}

void WriteHeadingsSettings(const THeadingSettings& settings, TIniFile& file) {
    WriteNumberedList(file, HeadingsSection, "Names", settings.Headings.Names());
    for (int h = 0; h < settings.Headings.Count(); ++h) {
        const THeading& heading = settings.Headings.Item(h);
        // The name becomes part of the section name exactly as stored, and reading builds it in
        // the same way from the "Names" list.
        const std::string section = HeadingSectionPrefix + heading.Name;
        for (int i = 0; i < 4; ++i) file.WriteString(section, RecordKeys[i], RecordField(heading.Record, i));
    }
}

void ReadHeadingsContextsSettings(THeadingSettings& settings, const TIniFile& file) {
    ReadNumberedList(file, HistorySection, "Heading", settings.HeadingHistory);
    ReadNumberedList(file, HistorySection, "Left", settings.LeftHistory);
    ReadNumberedList(file, HistorySection, "Right", settings.RightHistory);
    settings.LastHeading = file.ReadString(HistorySection, "LastHeading", "");
}

void WriteHeadingsContextsSettings(const THeadingSettings& settings, TIniFile& file) {
    // The list names and the key must stay those that ReadHeadingsContextsSettings asks for, or
    // saved histories are not found again.
    WriteNumberedList(file, HistorySection, "Heading", settings.HeadingHistory);
    WriteNumberedList(file, HistorySection, "Left", settings.LeftHistory);
    WriteNumberedList(file, HistorySection, "Right", settings.RightHistory);
    file.WriteString(HistorySection, "LastHeading", settings.LastHeading);
}

THeadDelimiter HeadingDelimiterText(const TCharTables& tables, const std::string& text, bool caseSensitive) {
    THeadDelimiter delimiter;
    delimiter.Text = text;
    std::replace(delimiter.Text.begin(), delimiter.Text.end(), '#', ' ');
    if (!caseSensitive) delimiter.Text = tables.LowerCaseText(delimiter.Text);
    // This runs after the replacement, so a typed final space acts like a final '#'. Only one is
    // taken off: "ab##" becomes "ab " with the flag set, and "#" alone becomes an empty text with
    // the flag set.
    if (!delimiter.Text.empty() && delimiter.Text.back() == ' ') {
        delimiter.Text.pop_back();
        delimiter.FollowedByBreak = true;
    }
    return delimiter;
}

// ---- The walkers of the search driver ----

bool TSearch::NextSection(TBufStream& reader, TSearchRange& section) {
    // Without a heading search the whole file is the one section. This returns true on every call
    // and leaves the reader alone, so the caller has to stop by Resume, which is the file's end.
    if (!HeadingSearch) {
        section.Start = 0;
        section.End = static_cast<std::int32_t>(FileSize);
        section.Resume = section.End;
        return true;
    }

    const std::int64_t fileSize = FileSize;
    // A delimiter found so close to the end that it does not fit in the file ends the walk.
    auto fits = [fileSize](std::int32_t offset, const THeadDelimiter& delimiter) {
        // A negative offset means not found. The sum is taken in 64 bits because offset plus
        // length could overflow 32. In a file of 100 bytes a text of 5 fits at 95 but not at 96.
        return offset >= 0 && std::int64_t(offset) + std::int64_t(delimiter.Text.size()) <= fileSize;
    };
    const auto headStartLength = static_cast<std::int32_t>(HeadStartText.Text.size());
    const auto headStopLength = static_cast<std::int32_t>(HeadStopText.Text.size());
    const auto textStopLength = static_cast<std::int32_t>(TextStopText.Text.size());

    SetCaption(ProgressDialog.get(), "Locating header and text");
    while (!Cancelled) {
        ProgressTick();
        NoTotal = false;
        NoSpeed = true;
        SetActionLabel(ProgressDialog.get(), "Locating header start...");
        std::int32_t headStart =
            reader.FindText(HeadStartText.Text, HeadStartText.FollowedByBreak, ScanCallbackProc, this, false);
        // Cancelled is looked at before the offset is used, here and after each later look-up,
        // since a cancelled look-up has no result to rely on.
        if (Cancelled || !fits(headStart, HeadStartText)) return false;
        // The break that may have to follow is not part of the length: "<h>#" found at 100 puts
        // the heading text at 103, which is the break itself.
        const std::int32_t headTextStart = headStart + headStartLength;

        ProgressTick();
        ReportProgress(headStart, false);
        NoTotal = true;
        SetActionLabel(ProgressDialog.get(), "Locating header end...");
        // The search for the end starts behind the start text, so the two delimiters cannot
        // overlap, even when they are the same text.
        reader.SetPosition(headTextStart);
        std::int32_t headStop =
            reader.FindText(HeadStopText.Text, HeadStopText.FollowedByBreak, ScanCallbackProc, this, false);
        if (Cancelled || !fits(headStop, HeadStopText)) return false;
        const std::int32_t afterHeadStop = headStop + headStopLength;

        // Confines the heading pattern to the text between the two delimiters.
        reader.SetRange(headTextStart, headStop);
        ProgressTick();
        SetActionLabel(ProgressDialog.get(), "Searching header pattern...");
        NoSpeed = false;
        RestartSpeedCount();
        // Without a HeadContext no heading matches, and the loop runs on until no further header
        // is found.
        bool headingMatches = HeadContext && FindNext(*HeadContext, reader, false);
        NoSpeed = true;
        ReportProgress(afterHeadStop, false);
        if (Cancelled) return false;

        // The range must be widened again before the loop goes on; otherwise the next header would
        // be sought inside this heading's text.
        reader.SetRange(afterHeadStop, static_cast<std::int32_t>(FileSize));
        if (!headingMatches) continue;

        ProgressTick();
        SetActionLabel(ProgressDialog.get(), "Locating text range/next header...");
        TMarkerOffsets markers = reader.FindMarkers(
            TextStartText.Text, TextStartText.FollowedByBreak, TextStopText.Text, TextStopText.FollowedByBreak,
            HeadStartText.Text, HeadStartText.FollowedByBreak, ScanCallbackProc, this, false);
        if (Cancelled) return false;
        // A heading without both a text start and a text stop yields no section. The walk goes on
        // at the next header, or ends if there is none, because fits refuses a negative offset.
        if (markers.Start < 0 || markers.Stop < 0) {
            if (!fits(markers.Next, HeadStartText)) return false;
            reader.SetRange(markers.Next, static_cast<std::int32_t>(FileSize));
            continue;
        }

        section.Start = markers.Start + static_cast<std::int32_t>(TextStartText.Text.size());
        section.End = markers.Stop;
        // With a next header known, Resume points at its start text, so that a walk from there
        // meets it again. Otherwise it lies behind the text stop: a stop of 7 bytes at 500 gives
        // 507.
        section.Resume = markers.Next >= 0 ? markers.Next : markers.Stop + textStopLength;
        reader.SetRange(section.Start, section.End);
        ReportProgress(section.Start, false);
        return true;
    }
    return false;
}

bool TSearch::NextContext(TBufStream& reader, const TSearchRange& section, TSearchRange& range) {
    // Without contexts the section is its own single range, and the reader's range stays as it is.
    if (!ContextSearch) {
        range.Start = section.Start;
        range.End = section.End;
        range.Resume = section.End;
        return true;
    }

    NoTotal = NoSpeed = false;
    SetCaption(ProgressDialog.get(), "Locating contexts");
    SetActionLabel(ProgressDialog.get(), "Searching left context...");
    ProgressTick();
    if (!LeftContextCtx || !FindNext(*LeftContextCtx, reader, true)) return false;
    // The range runs from the end of the left match to the start of the right one, so neither
    // context belongs to it.
    range.Start = LeftContextCtx->MatchEnd;

    // With only a left context the range reaches to the section's end, which also uses the section
    // up.
    if (!RightContextCtx) {
        range.End = section.End;
        range.Resume = section.End;
    } else {
        ProgressTick();
        NoTotal = true;
        SetActionLabel(ProgressDialog.get(), "Searching right context...");
        // The right context is sought from the end of the left match, so text already taken by the
        // left one cannot serve for both.
        reader.SetPosition(range.Start);
        if (!FindNext(*RightContextCtx, reader, true)) return false;
        range.End = RightContextCtx->MatchStart;
        // Resume lies behind the right match, so ranges found by going on from there do not
        // overlap.
        range.Resume = RightContextCtx->MatchEnd;
    }
    // The maximum keeps the reader's range from running backwards; it becomes empty instead.
    // range.End itself is not changed.
    reader.SetRange(range.Start, std::max(range.Start, range.End));
    ReportProgress(range.Start, false);
    return true;
}
