// CorpusRegistry: the ordered list of loaded corpus texts. An entry's 0-based position is the file
// index that hits, distributions and indexes use; removing an entry shifts the later ones down.
// No two entries have the same name (file names compared exactly, URLs ignoring letter case), and
// every entry has its stream and its reader for its whole life: an entry is appended only once
// both exist, so a failure while adding one leaves the registry as it was.
//
// The registry owns each entry's stream, reader and index objects, and deletes the temporary files
// that go with an entry when it is removed; a local corpus file is never deleted. What it needs
// from other parts of the program (tag information, URL downloads, index files) it asks through
// Hooks; an empty hook does nothing. What the windows should show (text viewers, concordance and
// distribution windows, the word list, child windows) it tells the program's observers. Messages
// and questions go through the program's user interface.
//
// User-interface thread only. Streams are shared with worker threads (downloads, line indexing),
// which rely on the stream's own lock.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "corpus/BufStream.h"
#include "corpus/CorpusContext.h"
#include "corpus/SynchroStream.h"
#include "corpus/TextEncoding.h"

class TCodePage;

class TIndexedStream;

// One optional index file of an entry: present when FileName is not empty.
struct TCorpusIndex {
    std::string FileName;
    std::shared_ptr<TIndexedStream> Index;

    bool Present() const { return !FileName.empty(); }
};

struct CorpusEntry {
    std::string Name;  // full path of a local file, or the URL
    std::unique_ptr<TSynchroStream> Stream;
    std::unique_ptr<TBufStream> Reader;  // over Stream; destroyed before it
    TCorpusIndex LineIndex;
    TCorpusIndex PageIndex;
    TCorpusIndex TrackedTagIndex;
    std::int32_t WordCount = 0;  // running words; 0 = not counted
    std::string FlagsText;       // the "File flags" text, only while its load runs
    TEntryEncoding Encoding;     // what a local text is read in

    ~CorpusEntry() { Reader.reset(); }
};

// What the registry asks of the rest of the program.
struct TCorpusHooks {
    // Start downloading url; may rewrite url to the form the download reports. Raises an error
    // (EAbort for a user's stop) when the download cannot start.
    std::function<std::unique_ptr<TSynchroStream>(std::string& url)> OpenUrlStream;
    // True when stream is a download stream (not a file opened from a kept copy).
    std::function<bool(const TSynchroStream& stream)> IsDownloadStream;
    // Open a kept index file with its header file; raises an error when it cannot.
    std::function<std::shared_ptr<TIndexedStream>(const std::string& fileName)> OpenIndex;
    // True when tracked tags are defined.
    std::function<bool()> TrackedTagsDefined;
    // Clear the "skip the remaining files" mark of tag-information collection.
    std::function<void()> ClearSkipRemaining;
    // Collect the asked indexes of entry (stored in the entry) and, when wordCount is 0, count its
    // words; returns the entry's word count.
    std::function<std::int32_t(CorpusEntry& entry, bool needLines, bool needPages, bool needTags,
                               std::int32_t wordCount, bool withCancelAll)>
        CollectTagInfo;
    // The application-wide handler of escaped exceptions.
    std::function<void(std::exception_ptr error)> HandleException;
    // The first UTF-8 text of a corpus is written in a script that codePage holds better than the
    // current language's code page: the program may switch languages (when the user has not
    // chosen one) and says so. name is the text's name.
    std::function<void(const std::string& codePage, const std::string& name)> ChooseScriptCodePage;
    // Says once per text what reading it cost (characters the code page lacks, invalid UTF-8).
    std::function<void(const std::string& text)> EncodingNotice;
};

class CorpusRegistry {
public:
    explicit CorpusRegistry(const TCorpusContext& context);
    // Removes every entry, last to first, with its temporary files.
    ~CorpusRegistry();
    CorpusRegistry(const CorpusRegistry&) = delete;
    CorpusRegistry& operator=(const CorpusRegistry&) = delete;

    int Count() const { return static_cast<int>(entries.size()); }
    CorpusEntry& Entry(int index) { return *entries.at(static_cast<std::size_t>(index)); }
    const CorpusEntry& Entry(int index) const { return *entries.at(static_cast<std::size_t>(index)); }
    // The position of the entry named name (a file name exactly, a URL ignoring letter case), or -1.
    int IndexOf(const std::string& name) const;

    // Adds names (local files and URLs) in order, then restores or collects each new entry's tag
    // information. flagsTexts, when given, holds one "File flags" text per name.
    void LoadCorpusFiles(const std::vector<std::string>& names,
                         const std::vector<std::string>* flagsTexts = nullptr);
    // Opens one text and appends its entry; true when an entry was added. A URL's name may change
    // to the form its download reports. Failures are shown, never thrown.
    bool AddCorpusEntry(std::string& name, const std::string& flagsText);
    // Closes and removes one entry with its temporary files.
    void RemoveCorpusEntry(int index);
    // Removes the entries at the selected positions, last to first, as the corpus list's
    // "&Remove" does: concordance windows drop their hits, the size display is refreshed, and
    // distributions are redrawn, or the corpus is unloaded when nothing remains. True when
    // entries remain.
    bool RemoveEntries(std::vector<int> selection);
    // Closes every child window and removes every entry.
    void UnloadCorpus();
    // Downloads fresh copies of the selected URL entries whose text came from a kept copy.
    void ReloadKeptUrls(const std::vector<int>& selection);
    // True when the entry at index is a URL whose text came from a kept copy, not a download.
    bool IsKeptUrlCopy(int index) const;
    // Reads the local text at index anew in encoding (its hits and indexes are gone then: the
    // child windows close). Failures are shown; false when the entry stays as it was.
    bool SetEntryEncoding(int index, TTextEncoding encoding);

    void RecomputeWordTotal();
    void ResetWordCounts();
    // Drops the page indexes and/or the tracked-tag indexes of every entry (object destroyed, data
    // and header file deleted, name cleared), after the tag settings they were made for changed.
    void DiscardIndexes(bool pages, bool trackedTags);
    // The sum of the entries' sizes; UnknownSize as soon as one size is not known.
    std::int64_t TotalCorpusSize() const;
    // True when some entry lacks its page index, or its tracked-tag index while tracked tags are
    // defined, or its word count. False for an empty corpus.
    bool NeedsTagInfo() const;

    TCorpusHooks Hooks;
    // The encoding texts added from now on are read in.
    TTextEncoding DefaultEncoding = TTextEncoding::Auto;
    // The folder of the bound workspace's kept data, with its "/"; set by the workspace code.
    std::string WorkspaceFolder;

private:
    void UpdateSizeDisplay();
    void ProcessEvents();
    void ShowFailure(const std::exception& error);
    void RestoreOrCollect(CorpusEntry& entry);
    // True when base may name a kept file; otherwise warns, naming the workspace.
    bool KeptBaseNameAllowed(const std::string& base);
    void DropIndex(TCorpusIndex& index);
    void DropIndexes(CorpusEntry& entry);
    // Starts the download of url through Hooks.OpenUrlStream (see there).
    std::unique_ptr<TSynchroStream> OpenUrl(std::string& url);
    // A reader over stream with the current word delimiters and tag settings.
    std::unique_ptr<TBufStream> MakeReader(TSynchroStream& stream) const;
    bool NamesEqual(const std::string& a, const std::string& b) const;
    // The stream of the local text name in chosen, filling encoding; file is its plain stream,
    // head its first bytes when they have been read already.
    std::unique_ptr<TSynchroStream> OpenLocalText(const std::string& name, std::unique_ptr<TFileSynchroStream> file,
                                                  TTextEncoding chosen, TEntryEncoding& encoding,
                                                  std::string_view head = {});
    const TCodePage& DecodingCodePage(const std::string& name);

    TCorpusContext context;
    std::vector<std::unique_ptr<CorpusEntry>> entries;
    // The entries' names: IndexOf of a local name not among them answers at once (a corpus of
    // many texts would otherwise compare each new name with all the names before it).
    std::unordered_set<std::string> entryNames;
    std::unique_ptr<TCodePage> decodingCodePage;
};

// "42 characters of a.txt are not in code page 1250", "a.txt is not valid UTF-8: read in code page
// 1252", or empty when reading the entry cost nothing.
std::string EncodingNoticeText(const CorpusEntry& entry);
// The encoding column of the corpus list: "UTF-8", "UTF-8 (auto)", "code page 1252", ...
std::string EncodingDisplayText(const CorpusEntry& entry);
// "1250" for "windows-1250"; other names as they are.
std::string CodePageNumber(const std::string& codePage);
