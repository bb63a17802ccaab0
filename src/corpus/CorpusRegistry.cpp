/*
 * Keeps the open corpus texts, each with its stream, the reader on that stream, its index files
 * and its word count. LoadCorpusFiles makes two passes: AddCorpusEntry opens the names one by one,
 * then RestoreOrCollect supplies indexes and counts, from a workspace's kept files where possible
 * and through a hook otherwise. A changed encoding or a reloaded URL swaps the stream of an
 * existing entry: the new stream and reader are opened first, then the old reader goes before the
 * stream it reads. The entry list and the set of names must change together, and a word total of 0
 * means that some count is missing.
 */
#include "corpus/CorpusRegistry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "base/Errors.h"
#include "corpus/CorpusNames.h"
#include "corpus/DecodedStream.h"
#include "platform/CodePage.h"
#include "corpus/UrlForDisplay.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

namespace {

constexpr const char* NotTextQuestion = "does not seem to be a text file. Open anyway?";
// How many of a new text's first bytes are read at once: all of a small text.
constexpr std::size_t TextHeadSize = 16384;

// The final "/" is kept, so a file name can be appended directly: "/a/b.txt" gives "/a/", and a
// name without a "/" gives an empty string.
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ExistingFileName for the names of one load, which mostly share their folder: the folder is made
// absolute once (a look at the working folder, which the load does not change) for every run of
// names in it.
class TExistingNames {
public:
    std::string Of(const std::string& name) {
        std::size_t slash = name.rfind('/');
        if (slash == std::string::npos) return name;
        // The compared part runs through the name's last "/", so only the very same folder
        // matches: after "/a/x", the name "/a/b/x" compares "/a/b/" with "/a/" and is resolved
        // anew. The first name with a "/" cannot match the empty initial folder.
        if (name.compare(0, slash + 1, folder) != 0) {
            folder = name.substr(0, slash + 1);
            absolute = ExistingFileName(folder);
        }
        return absolute + name.substr(slash + 1);
    }

private:
    std::string folder;
    std::string absolute;
};

// A word count kept in a "File flags" text: a positive decimal number that fits 32 bits.
bool ParseWordCount(const std::string& text, std::int32_t& count) {
    if (text.empty()) return false;
    std::int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "350" passes, "35x" stops at the x and fails, and
    // 3000000000 fails as out of range. Zero is refused because a count of 0 means "not counted
    // yet". On failure count is left as it was.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value <= 0) return false;
    count = value;
    return true;
}

// Clears a busy flag however the scope is left.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : flag(flag) { flag = true; }
    ~TFlagGuard() { flag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& flag;
};

void DeleteFile(const std::string& fileName) {
    if (!fileName.empty()) std::remove(fileName.c_str());
}

}  // namespace

CorpusRegistry::CorpusRegistry(const TCorpusContext& context) : context(context) {}

std::string CodePageNumber(const std::string& codePage) {
    const std::string prefix = "windows-";
    // "windows-1252" becomes "1252"; a name without the prefix is returned whole.
    return codePage.rfind(prefix, 0) == 0 ? codePage.substr(prefix.size()) : codePage;
}

// An empty result means there is nothing to tell, and the callers then skip the notice. Invalid
// UTF-8 is tested first, as such a text is read in the code page and has no replaced characters to
// report.
std::string EncodingNoticeText(const CorpusEntry& entry) {
    const TEntryEncoding& encoding = entry.Encoding;
    const std::string page = CodePageNumber(encoding.CodePage);
    if (encoding.InvalidUtf8) return entry.Name + " is not valid UTF-8: read in code page " + page;
    if (encoding.Utf8 && encoding.Replaced > 0)
        return std::to_string(encoding.Replaced) + (encoding.Replaced == 1 ? " character of " : " characters of ") +
               entry.Name + (encoding.Replaced == 1 ? " is" : " are") + " not in code page " + page;
    return "";
}

std::string EncodingDisplayText(const CorpusEntry& entry) {
    const TEntryEncoding& encoding = entry.Encoding;
    // A URL's text does not go through the UTF-8 scan, so only its code page can be shown. A local
    // text may read "UTF-8 (auto), 3 replaced".
    if (IsUrl(entry.Name)) return "code page " + CodePageNumber(encoding.CodePage);
    std::string text = encoding.Utf8 ? "UTF-8" : "code page " + CodePageNumber(encoding.CodePage);
    if (encoding.Chosen == TTextEncoding::Auto) text += " (auto)";
    if (encoding.InvalidUtf8) text += ", not valid UTF-8";
    if (encoding.Utf8 && encoding.Replaced > 0) text += ", " + std::to_string(encoding.Replaced) + " replaced";
    return text;
}

const TCodePage& CorpusRegistry::DecodingCodePage(const std::string& name) {
    // One code page object is kept and reused while the name stays the same, which spares building
    // it for each text of a load. A call with another name destroys the old object, so the
    // returned reference must not be held across calls.
    if (!decodingCodePage || decodingCodePage->Name() != name) decodingCodePage = std::make_unique<TCodePage>(name);
    return *decodingCodePage;
}

std::unique_ptr<TSynchroStream> CorpusRegistry::OpenLocalText(const std::string& name,
                                                              std::unique_ptr<TFileSynchroStream> file,
                                                              TTextEncoding chosen, TEntryEncoding& encoding,
                                                              std::string_view head) {
    // The character tables may still be empty while the program starts; windows-1252 stands in for
    // them then.
    auto currentCodePage = [this] {
        return context.CharTables ? context.CharTables->CodePage() : std::string("windows-1252");
    };
    encoding = TEntryEncoding{};
    encoding.Chosen = chosen;
    encoding.CodePage = currentCodePage();
    // With the code page chosen explicitly nothing is scanned, and the file's own stream is handed
    // back as the text.
    if (chosen == TTextEncoding::CodePage) return file;
    // The scan reads through the stream the text is read with: one open file, and exactly the
    // bytes its readers see.
    TUtf8Scan scan = ScanUtf8Stream(*file, head);
    if (!ReadsAsUtf8(chosen, scan)) {
        // Broken UTF-8 is read as the code page; the user hears of it when UTF-8 was asked for or
        // the text began as UTF-8.
        encoding.InvalidUtf8 = scan.Readable && !scan.Valid && (chosen == TTextEncoding::Utf8 || scan.NonAsciiChars > 0);
        return file;
    }
    // The code page is switched to suit the script only while the corpus is empty: texts already
    // open were read in the current page, and a switch would no longer fit them.
    if (Count() == 0 && Hooks.ChooseScriptCodePage) {
        std::string best = CodePageForScript(scan, encoding.CodePage);
        if (best != encoding.CodePage) {
            Hooks.ChooseScriptCodePage(best, name);
            // The page is read back from the tables instead of taking best for granted, so the
            // entry records the page really in force after the hook.
            encoding.CodePage = currentCodePage();
        }
    }
    // The decoded stream takes the place of file, which is closed when this method returns.
    // Replaced counts the characters the code page could not hold, and EncodingNoticeText reports
    // it.
    auto decoded = TDecodedFileStream::Open(name, DecodingCodePage(encoding.CodePage), context.Folders.TempFolder);
    encoding.Utf8 = true;
    encoding.Replaced = decoded->Replaced;
    return decoded;
}

CorpusRegistry::~CorpusRegistry() {
    // At program end the windows and the user interface may already be gone: only the entries'
    // own resources and temporary files are released here.
    Hooks = TCorpusHooks{};
    while (!entries.empty()) RemoveCorpusEntry(Count() - 1);
}

bool CorpusRegistry::NamesEqual(const std::string& a, const std::string& b) const {
    // File names are case-sensitive here: A.txt and a.txt are two texts.
    if (!IsUrl(a) || !IsUrl(b)) return a == b;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (context.CharTables) {
            if (context.CharTables->LowerChar(x) != context.CharTables->LowerChar(y)) return false;
        } else if (std::tolower(x) != std::tolower(y)) {
            return false;
        }
    }
    return true;
}

int CorpusRegistry::IndexOf(const std::string& name) const {
    // A file name matches only itself: the loading of a large corpus looks up every new name,
    // which the set of names answers without going through all the names before it.
    const bool url = IsUrl(name);
    // The set finds exact spellings only, so a URL, which may differ in letter case, has to go
    // through the list.
    if (!url && entryNames.count(name) == 0) return -1;
    for (int i = 0; i < Count(); ++i) {
        const std::string& entryName = entries[static_cast<std::size_t>(i)]->Name;
        if (url ? NamesEqual(entryName, name) : entryName == name) return i;
    }
    return -1;
}

void CorpusRegistry::UpdateSizeDisplay() { context.Ui.Observers->Notify(&IProgramObserver::CorpusSizeChanged); }

void CorpusRegistry::ProcessEvents() { context.Ui.Observers->Notify(&IProgramObserver::ProcessEvents); }

void CorpusRegistry::ShowFailure(const std::exception& error) {
    // EAbort marks a cancel, not an error, so no message appears.
    if (dynamic_cast<const EAbort*>(&error)) return;
    context.Ui.Messages->ShowError(error.what());
}

// Adds all names first and only then collects indexes and counts, so the whole list is in place
// before the longer work starts. A name that cannot be opened is reported and the next one is
// tried. The flags text at position k belongs to the name at position k; a missing or shorter list
// gives empty flags.
void CorpusRegistry::LoadCorpusFiles(const std::vector<std::string>& names,
                                     const std::vector<std::string>* flagsTexts) {
    // Entries are appended, so those from this index on are the ones this load added; the second
    // pass leaves older entries alone.
    const int first = Count();
    // A stop left over from an earlier load would otherwise skip every URL of this one.
    context.StopUrlLoading = false;
    {
        TFlagGuard loading(context.Busy.LoadingFiles);
        TExistingNames existing;
        for (std::size_t k = 0; k < names.size(); ++k) {
            std::string name = names[k];
            if (IsUrl(name)) {
                // After a stop only the URLs are skipped; local files later in the list are still
                // added.
                if (context.StopUrlLoading) continue;
            } else {
                name = existing.Of(name);
                context.CorpusPath = FolderOf(name);
            }
            std::string flags = flagsTexts && k < flagsTexts->size() ? (*flagsTexts)[k] : std::string();
            // AddCorpusEntry may change name to the address a URL was finally read from, which is
            // why name is a copy. After a true result the new entry is the last one.
            if (AddCorpusEntry(name, flags)) {
                entries.back()->FlagsText = flags;
                if (k == 0) context.Ui.Observers->Notify(&IProgramObserver::ShowCorpusText, name, false);
            }
            ProcessEvents();
        }
    }
    {
        if (Hooks.ClearSkipRemaining) Hooks.ClearSkipRemaining();
        TFlagGuard collecting(context.Busy.CollectingAfterLoad);
        for (int i = first; i < Count(); ++i) {
            try {
                RestoreOrCollect(Entry(i));
            } catch (const EAbort&) {
                // A cancel of one file's collection; the others still run.
            } catch (...) {
                if (Hooks.HandleException) Hooks.HandleException(std::current_exception());
                // Any failure other than a cancel ends the collecting for the remaining entries
                // too; the flags are still cleared and the total recomputed below.
                break;
            }
        }
        // The flags matter only to this load, and clearing them keeps a later one from seeing
        // them.
        for (int i = first; i < Count(); ++i) Entry(i).FlagsText.clear();
    }
    RecomputeWordTotal();
    UpdateSizeDisplay();
}

// A base such as "../x" is refused with a warning, and the callers then go on as if the flag were
// absent.
bool CorpusRegistry::KeptBaseNameAllowed(const std::string& base) {
    if (IsKeptFileBaseName(base)) return true;
    context.Ui.Messages->ShowWarning(RefusedKeptFileText(context.WorkspaceFile, base));
    return false;
}

// Takes from the workspace's kept files what the flags name, and has the rest collected. Each need
// starts as true and is cleared only once its piece is in hand, so a kept file that fails to open
// is shown as an error and then collected anew.
void CorpusRegistry::RestoreOrCollect(CorpusEntry& entry) {
    bool needLines = true, needPages = true, needTags = true, needWords = true;
    if (!entry.FlagsText.empty()) {
        // Each row ties a flag letter to the entry's index and to the need it satisfies; the
        // references let one loop fill all three.
        struct {
            char Letter;
            TCorpusIndex& Slot;
            bool& Missing;
        } kept[] = {{'L', entry.LineIndex, needLines},
                    {'P', entry.PageIndex, needPages},
                    {'T', entry.TrackedTagIndex, needTags}};
        for (auto& index : kept) {
            std::string base = ParseFileFlag(index.Letter, entry.FlagsText);
            if (base.empty() || !KeptBaseNameAllowed(base)) continue;
            std::string path = WorkspaceFolder + base + ".tmp";
            try {
                if (!Hooks.OpenIndex) throw EFileError(OpenFileErrorText(path));
                index.Slot.Index = Hooks.OpenIndex(path);
                // The path is stored only after a successful open. DropIndex later recognises by
                // its folder that the file belongs to the workspace and must not be deleted.
                index.Slot.FileName = path;
                index.Missing = false;
            } catch (const std::exception& error) {
                ShowFailure(error);
            }
        }
        std::int32_t words = 0;
        if (ParseWordCount(ParseFileFlag('W', entry.FlagsText), words)) {
            entry.WordCount = words;
            needWords = false;
        }
        if (!Hooks.TrackedTagsDefined || !Hooks.TrackedTagsDefined()) needTags = false;
    }
    // With kept line and page indexes, a count such as "W.350" and no tracked tags defined,
    // nothing is needed and the text is not read through.
    if (!(needLines || needPages || needTags || needWords) || !Hooks.CollectTagInfo) return;
    // The hook gets the count known so far along with the needs, and its result becomes the
    // entry's count.
    entry.WordCount = Hooks.CollectTagInfo(entry, needLines, needPages, needTags, entry.WordCount, true);
}

// Opens one text and appends it as a complete entry. Returns false, with the list unchanged, when
// the name is already open, when the user declines a file that does not look like text, or when
// opening fails; failures are shown here and do not reach the caller.
bool CorpusRegistry::AddCorpusEntry(std::string& name, const std::string& flagsText) {
    const bool url = IsUrl(name);
    if (IndexOf(name) >= 0) {
        context.Ui.Observers->Notify(&IProgramObserver::ShowCorpusText, name, false);
        return false;
    }
    try {
        auto entry = std::make_unique<CorpusEntry>();
        // A copy kept by the workspace is tried before any download. If it is refused or cannot be
        // opened, the entry's stream stays empty and the URL is opened below.
        if (url && !context.WorkspaceFile.empty()) {
            std::string base = ParseFileFlag('U', flagsText);
            if (!base.empty() && KeptBaseNameAllowed(base)) {
                try {
                    auto kept = std::make_unique<TFileSynchroStream>(WorkspaceFolder + base + ".tmp", OpenReadWrite);
                    kept->Persistent = true;
                    entry->Stream = std::move(kept);
                } catch (const std::exception& error) {
                    ShowFailure(error);
                }
            }
        }
        if (url && !entry->Stream) {
            // OpenUrl may rewrite its argument, so it gets a copy, and name changes only when the
            // opening succeeded.
            std::string reported = name;
            entry->Stream = OpenUrl(reported);
            name = reported;
        }
        if (!url) {
            auto file = std::make_unique<TFileSynchroStream>(name, OpenReadOnly);
            // One read of the text's first bytes serves both the text-file test and the start of
            // the encoding's scan (a small text is read once in all).
            char head[TextHeadSize];
            std::int32_t position = 0;
            const std::int32_t got = file->ReadAt(head, static_cast<std::int32_t>(sizeof head), position);
            // A failed read may give a negative count; it becomes an empty head, which passes as
            // text.
            const std::string_view headBytes(head, static_cast<std::size_t>(std::max(got, 0)));
            if (!LooksLikeText(headBytes) && !context.Ui.Messages->AskOkCancel(name + "\r\n" + NotTextQuestion))
                return false;
            file->Persistent = true;
            entry->Stream = OpenLocalText(name, std::move(file), DefaultEncoding, entry->Encoding, headBytes);
        } else {
            entry->Encoding.CodePage = context.CharTables ? context.CharTables->CodePage() : "windows-1252";
        }
        // The reader refers to the stream, so the stream must already be in the entry, and must
        // outlive the reader.
        entry->Reader = MakeReader(*entry->Stream);
        entry->Name = name;
        // The entry becomes visible only now, complete; until here a failure drops it whole.
        entryNames.insert(name);
        // If the list cannot grow, the name is taken out again; otherwise IndexOf would find it in
        // the set with no entry behind it.
        try {
            entries.push_back(std::move(entry));
        } catch (...) {
            entryNames.erase(name);
            throw;
        }
    } catch (const std::exception& error) {
        ShowFailure(error);
        return false;
    }
    std::string notice = EncodingNoticeText(*entries.back());
    if (!notice.empty() && Hooks.EncodingNotice) Hooks.EncodingNotice(notice);
    context.Ui.Observers->Notify(&IProgramObserver::CorpusWordListOutdated);
    return true;
}

void CorpusRegistry::DropIndex(TCorpusIndex& index) {
    // The index is closed before its file is deleted.
    index.Index.reset();
    // Kept indexes of the workspace itself belong to the workspace, not to this run.
    bool kept = !WorkspaceFolder.empty() && index.FileName.rfind(WorkspaceFolder, 0) == 0;
    // With WorkspaceFolder "/w/", "/w/i.tmp" stays on disk, while "/tmp/i.tmp" is deleted together
    // with "/tmp/iH.tmp". The test for an empty folder matters: an empty prefix matches every
    // name, so without a workspace folder no index file would be deleted.
    if (!index.FileName.empty() && !kept) {
        DeleteFile(index.FileName);
        DeleteFile(IndexHeaderName(index.FileName));
    }
    index.FileName.clear();
}

// Line indexes have no switch here and stay as they are.
void CorpusRegistry::DiscardIndexes(bool pages, bool trackedTags) {
    for (auto& entry : entries) {
        if (pages) DropIndex(entry->PageIndex);
        if (trackedTags) DropIndex(entry->TrackedTagIndex);
    }
}

void CorpusRegistry::DropIndexes(CorpusEntry& entry) {
    DropIndex(entry.LineIndex);
    DropIndex(entry.PageIndex);
    DropIndex(entry.TrackedTagIndex);
}

std::unique_ptr<TSynchroStream> CorpusRegistry::OpenUrl(std::string& url) {
    if (!Hooks.OpenUrlStream) throw EKwixelError("URL corpora are not supported yet: " + UrlForDisplay(url));
    return Hooks.OpenUrlStream(url);
}

// The reader keeps using stream, so the caller must destroy the reader first. Word delimiters and
// tag settings are taken from the configuration as it is now.
std::unique_ptr<TBufStream> CorpusRegistry::MakeReader(TSynchroStream& stream) const {
    auto reader = std::make_unique<TBufStream>(stream, context.Config.WordDelimiterSet());
    reader->ApplyTagSettings(context.Config);
    return reader;
}

// The file of a URL entry's stream that goes with the entry and is deleted with it: not a kept
// copy still read in place from a workspace folder, which outlives the run.
static std::string OwnedUrlFile(const CorpusEntry& entry) {
    // A stream of another type has no file to delete here, and a local text is the user's own
    // file; both give an empty name, which DeleteFile ignores.
    auto* file = dynamic_cast<TFileSynchroStream*>(entry.Stream.get());
    if (!file || !IsUrl(entry.Name)) return "";
    if (file->Persistent && !file->TempCopy) return "";
    return file->FileName;
}

// The index must be valid. Observers are told first, while the entry is still whole, so that
// windows on the text can close before its reader and stream go.
void CorpusRegistry::RemoveCorpusEntry(int index) {
    CorpusEntry& entry = Entry(index);
    context.Ui.Observers->Notify(&IProgramObserver::CloseCorpusText, entry.Name);
    context.CorpusWordTotal = 0;
    context.Ui.Observers->Notify(&IProgramObserver::CorpusWordListOutdated);
    DropIndexes(entry);
    entry.Reader.reset();
    // The file name has to be fetched while the stream exists, and the file is deleted only after
    // the stream is closed.
    std::string ownedFile = OwnedUrlFile(entry);
    entry.Stream.reset();
    entryNames.erase(entry.Name);
    // The reference entry ends here, so the name is taken from the set before this line. Later
    // entries move down by one.
    entries.erase(entries.begin() + index);
    DeleteFile(ownedFile);
    RecomputeWordTotal();
}

// Returns true while texts remain. When none is left, the whole corpus is unloaded, which also
// closes the child windows.
bool CorpusRegistry::RemoveEntries(std::vector<int> selection) {
    std::sort(selection.begin(), selection.end());
    // A repeated index would remove a neighbour as well: with {2, 2}, the second round would hit
    // the entry that had moved into place 2.
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    // Removal goes from the highest index down, so the smaller ones stay right: for {1, 3}, entry
    // 3 goes first and entry 1 is still entry 1.
    for (auto i = selection.rbegin(); i != selection.rend(); ++i) {
        if (*i < 0 || *i >= Count()) continue;
        RemoveCorpusEntry(*i);
        context.Ui.Observers->Notify(&IProgramObserver::FileHitsDropped, *i);
    }
    UpdateSizeDisplay();
    ProcessEvents();
    if (Count() > 0) {
        context.Ui.Observers->Notify(&IProgramObserver::DistributionsOutdated);
        return true;
    }
    UnloadCorpus();
    return false;
}

void CorpusRegistry::UnloadCorpus() {
    // The windows are closed before the entries they may be showing are removed.
    context.Ui.Observers->Notify(&IProgramObserver::CloseAllChildWindows);
    while (!entries.empty()) RemoveCorpusEntry(Count() - 1);
    context.CorpusWordTotal = 0;
    UpdateSizeDisplay();
    ProcessEvents();
}

bool CorpusRegistry::IsKeptUrlCopy(int index) const {
    const CorpusEntry& entry = Entry(index);
    if (!IsUrl(entry.Name)) return false;
    // A URL entry is a kept copy when its stream is not recognised as a download; without the
    // hook, every URL entry counts as one.
    return !(Hooks.IsDownloadStream && Hooks.IsDownloadStream(*entry.Stream));
}

// Downloads the selected kept copies again, leaving each entry at its place in the list. Other
// entries and indexes out of range are passed over.
void CorpusRegistry::ReloadKeptUrls(const std::vector<int>& selection) {
    std::vector<int> order = selection;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (int i : order) {
        if (i < 0 || i >= Count() || !IsKeptUrlCopy(i)) continue;
        CorpusEntry& entry = Entry(i);
        std::unique_ptr<TSynchroStream> fresh;
        std::unique_ptr<TBufStream> reader;
        // The new stream and reader are made completely before the entry is touched, so after a
        // failure the old copy remains readable and the next selection is tried.
        try {
            std::string url = entry.Name;
            fresh = OpenUrl(url);
            reader = MakeReader(*fresh);
        } catch (const std::exception& error) {
            ShowFailure(error);
            continue;
        }
        entry.Reader.reset();
        // OwnedUrlFile looks at the entry's present stream, so it must be asked before the new
        // stream moves in.
        std::string oldFile = OwnedUrlFile(entry);
        entry.Stream = std::move(fresh);
        DeleteFile(oldFile);
        entry.Reader = std::move(reader);
        // Indexes and word count describe the old bytes, so both are dropped; the 0 makes the
        // corpus total 0 until the text is counted again.
        DropIndexes(entry);
        entry.WordCount = 0;
        RecomputeWordTotal();
        UpdateSizeDisplay();
        context.Ui.Observers->Notify(&IProgramObserver::CorpusWordListOutdated);
    }
}

// Reopens a local text in another encoding. Returns false for an invalid index, a URL or a failed
// opening, and the entry then stays as it was.
bool CorpusRegistry::SetEntryEncoding(int index, TTextEncoding encoding) {
    if (index < 0 || index >= Count() || IsUrl(Entry(index).Name)) return false;
    CorpusEntry& entry = Entry(index);
    std::unique_ptr<TSynchroStream> fresh;
    std::unique_ptr<TBufStream> reader;
    // The encoding's findings are gathered apart from the entry and copied only after the opening
    // succeeded.
    TEntryEncoding read;
    try {
        auto file = std::make_unique<TFileSynchroStream>(entry.Name, OpenReadOnly);
        file->Persistent = true;
        fresh = OpenLocalText(entry.Name, std::move(file), encoding, read);
        reader = MakeReader(*fresh);
    } catch (const std::exception& error) {
        ShowFailure(error);
        return false;
    }
    // Every hit and index of the text counts in the bytes it was read as before.
    context.Ui.Observers->Notify(&IProgramObserver::CloseAllChildWindows);
    DropIndexes(entry);
    // The old reader goes before the stream it refers to is replaced.
    entry.Reader.reset();
    entry.Stream = std::move(fresh);
    entry.Reader = std::move(reader);
    entry.Encoding = read;
    entry.WordCount = 0;
    std::string notice = EncodingNoticeText(entry);
    if (!notice.empty() && Hooks.EncodingNotice) Hooks.EncodingNotice(notice);
    RecomputeWordTotal();
    UpdateSizeDisplay();
    context.Ui.Observers->Notify(&IProgramObserver::CorpusWordListOutdated);
    return true;
}

void CorpusRegistry::RecomputeWordTotal() {
    std::int64_t total = 0;
    for (const auto& entry : entries) {
        // One missing count makes the whole total 0: counts of 100, 0 and 50 give 0, not 150, so a
        // partial sum is not taken for the corpus size.
        if (entry->WordCount <= 0) {
            total = 0;
            break;
        }
        total += entry->WordCount;
    }
    context.CorpusWordTotal = total;
}

void CorpusRegistry::ResetWordCounts() {
    for (auto& entry : entries) entry->WordCount = 0;
    context.CorpusWordTotal = 0;
    UpdateSizeDisplay();
}

std::int64_t CorpusRegistry::TotalCorpusSize() const {
    std::int64_t total = 0;
    for (const auto& entry : entries) {
        std::int32_t size = entry->Stream->GetSize();
        // One text of unknown size makes the total unknown, whatever the others add up to.
        if (size == UnknownSize) return UnknownSize;
        total += size;
    }
    return total;
}

// True as soon as one entry lacks its page index, its word count or, if tracked tags are defined,
// its tracked tag index. Line indexes are not looked at.
bool CorpusRegistry::NeedsTagInfo() const {
    bool tracked = Hooks.TrackedTagsDefined && Hooks.TrackedTagsDefined();
    for (const auto& entry : entries) {
        if (!entry->PageIndex.Present() || (tracked && !entry->TrackedTagIndex.Present()) ||
            entry->WordCount == 0)
            return true;
    }
    return false;
}
