// Tag information of the corpus files: one pass over a file collects the offsets of its line
// breaks, of its page delimiters and of the occurrences of the tracked tags into three temporary
// index files, and counts its running words. The lookups answer, for a byte offset of a file, its
// line, its page, its line within the page and the latest value of every tracked tag, and make the
// one-line summary the concordance window shows.
//
// Collection runs on the user-interface thread behind a progress dialog whose "Cancel" skips the
// file and whose "Cancel All" skips the files still to come in the batch (SkipRemaining).
// The index files are created in the temporary folder with mkstemp (mode 0600) and belong to the
// corpus entry: they go with it, and a cancelled or failed collection deletes the files it made.
#pragma once

#include <cstdint>
#include <string>

#include "base/ProgramFolders.h"
#include "base/UserInterface.h"
#include "concordance/HitInfoLookup.h"
#include "tagset/TagSettings.h"

class ConcordConfig;
class CorpusRegistry;

// What the tag information reads and sets of the program state; every member refers into it,
// and the hooks InstallTagInformation sets keep it for as long as the registry lives.
struct TTagEnvironment {
    const ConcordConfig& Config;
    CorpusRegistry& Registry;
    TUserInterface& Ui;
    TBusyFlags& Busy;
    const TProgramFolders& Folders;
    const TTrackedTags& TrackedTags;  // in index-column order
    bool& SkipRemaining;              // set by "Cancel All": the rest of the batch is skipped
    const bool& SkipTags;             // tags are not words when words are counted
    THitInfoLookup& HitInfoLookup;    // the program's hit lookup, set by InstallTagInformation
};
class TSynchroStream;
struct CorpusEntry;

// The temporary-name prefixes of the three indexes.
inline constexpr const char* LineIndexPrefix = "LNT";
inline constexpr const char* PageIndexPrefix = "PGT";
inline constexpr const char* TrackedTagIndexPrefix = "WTT";

// Collects the asked indexes of entry and, when wordCount is 0, counts its words; stores them in
// the entry and returns the entry's word count. Does nothing once SkipRemaining is set or when the
// entry is no longer in the corpus. A cancel deletes what was being made and ends silently; other
// errors do the same and are passed on.
std::int32_t CollectTagInfo(const TTagEnvironment& environment, CorpusEntry& entry, bool needLines, bool needPages, bool needTags,
                            std::int32_t wordCount, bool withCancelAll);

// "&Collect Tag Information": collects whatever each entry lacks, one "Cancel" button (which
// stops the whole batch); shows the first error and stops there; then recomputes the word total
// and the size display.
void CollectTagInformation(const TTagEnvironment& environment);

// The line, page, line within the page (-1 when unknown) and the tracked-tag values ("N/A" when
// unknown; none without tracked tags) at position of file fileIndex.
THitLocation LookupHitInfo(const TTagEnvironment& environment, std::int32_t fileIndex, std::int64_t position);

// The value of tag at offset of stream: at most 128 bytes, up to the end of the tag's stop text
// (the closing tag character of a COCOA reference); line breaks become one space each, other
// control characters are dropped.
std::string TrackedTagValueAt(const TWatchedTag& tag, TSynchroStream& stream, std::int32_t offset,
                              unsigned char tagStop);

// The concordance window's summary of a hit: 'Page 3, Line 12, <speaker>Kent</speaker>' as the
// line and page options of the tag settings ask.
std::string HitInfoText(const TTagEnvironment& environment, std::int32_t fileIndex, std::int64_t position);

// Discards the page indexes and/or the tracked-tag indexes of every entry (their files deleted),
// after a change of the page delimiter or of the tracked tags.
void DiscardTagIndexes(const TTagEnvironment& environment, bool pages, bool trackedTags);

// Connects the corpus registry's tag-information hooks (collection after loading, reopening kept
// indexes, the tracked-tag test, SkipRemaining) and the program's hit lookup to this unit.
void InstallTagInformation(const TTagEnvironment& environment);
