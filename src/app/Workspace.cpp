/*
 * Opens and saves workspaces: a settings file with extra sections, plus a folder of the same name
 * holding kept downloads and indexes. Each corpus entry has a flags text naming its kept files by
 * letter and base name, and FileFlagsList holds these texts in registry order. Opening reads the
 * list, loads the corpus and moves the work onto copies in the temporary folder. Saving copies
 * what is to be kept into the workspace folder, rewrites the flags, replaces the workspace file
 * and then removes files no longer named.
 */
#include "app/Workspace.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/Program.h"
#include "app/SettingsFile.h"
#include "base/Errors.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/IndexedStream.h"
#include "corpus/InetStream.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "text/CharTables.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* CorpusFiles = "Corpus files";
constexpr const char* General = "GeneralConfiguration";
constexpr const char* BatchPatterns = "Batch patterns";
constexpr const char* FileFlags = "File flags";
// Bounds the counts read from the file, so a damaged number cannot make the loop run for billions
// of entries; negative counts become 0.
constexpr int MaxCorpusListCount = 10000;

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string WithoutExtension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The name of a kept or temporary file without folder and extension.
std::string BaseName(const std::string& path) { return WithoutExtension(NameOf(path)); }

// Reads the corpus list with its flags, position by position: an entry without flags keeps its
// place, so the flags of one entry never go to the next. Entries without a name are left out.
void ReadCorpusList(const TIniFile& ini, std::vector<std::string>& names, std::vector<std::string>& flags) {
    names.clear();
    flags.clear();
    std::int32_t count = ini.ReadInteger(CorpusFiles, "FileCount", 0);
    count = std::clamp<std::int32_t>(count, 0, MaxCorpusListCount);
    std::int32_t flagCount = std::clamp<std::int32_t>(
        ini.ReadInteger(CorpusFiles, std::string(FileFlags) + "Count", 0), 0, MaxCorpusListCount);
    for (int i = 0; i < count; ++i) {
        std::string name = ini.ReadString(CorpusFiles, NumberedListKey("File", i, count), "");
        // Skipping the name and its flags together keeps both lists parallel: names a, empty, c
        // with flags x, y, z give a with x and c with z.
        if (name.empty()) continue;
        names.push_back(name);
        flags.push_back(i < flagCount ? ini.ReadString(CorpusFiles, NumberedListKey(FileFlags, i, flagCount), "")
                                      : std::string());
    }
}

void ReadBatchPatterns(Program& program, const TIniFile& ini) {
    ReadNumberedList(ini, BatchPatterns, "Patterns", program.SearchDialog.TextBatchPatterns);
    ReadNumberedList(ini, BatchPatterns, "GrepPatterns", program.SearchDialog.GrepBatchPatterns);
    ReadNumberedList(ini, BatchPatterns, "TagsPatterns", program.SearchDialog.TagBatchPatterns);
}

// BuildFileFlags must have run since the registry last changed, because names and flags are
// written as two separate lists matched only by position.
void WriteWorkspaceSections(Program& program, TIniFile& ini) {
    std::vector<std::string> names;
    for (int i = 0; i < program.Registry->Count(); ++i) names.push_back(program.Registry->Entry(i).Name);
    WriteNumberedList(ini, CorpusFiles, "File", names);
    WriteNumberedList(ini, CorpusFiles, FileFlags, program.FileFlagsList);
    ini.WriteBool(General, "KeepLinePages", program.KeepLinePages);
    ini.WriteBool(General, "KeepWatchedTags", program.KeepWatchedTags);
    ini.WriteBool(General, "KeepURLs", program.KeepURLs);
    WriteNumberedList(ini, BatchPatterns, "Patterns", program.SearchDialog.TextBatchPatterns);
    WriteNumberedList(ini, BatchPatterns, "GrepPatterns", program.SearchDialog.GrepBatchPatterns);
    WriteNumberedList(ini, BatchPatterns, "TagsPatterns", program.SearchDialog.TagBatchPatterns);
}

// Shows the busy cursor for a scope, however it is left.
class TBusyCursor {
public:
    explicit TBusyCursor(Program& program) : program(program) { program.Notify(&IProgramObserver::BusyCursor, true); }
    ~TBusyCursor() { program.Notify(&IProgramObserver::BusyCursor, false); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    Program& program;
};

void ShowTitle(Program& program, const std::string& file) {
    program.TitleText = WorkspaceTitle(program, file);
    program.Notify(&IProgramObserver::TitleTextChanged, program.TitleText);
}

void ShowFailure(Program& program, const std::exception& error) {
    // An EAbort ends the work silently; other exceptions show their text.
    if (dynamic_cast<const EAbort*>(&error)) return;
    program.Ui.Messages->ShowError(error.what());
}

// The URL part of an entry's flags; false when the entry keeps nothing else.
bool BuildUrlFlags(Program& program, CorpusEntry& entry, bool opening, bool newTarget, std::string& text) {
    auto* stream = dynamic_cast<TFileSynchroStream*>(entry.Stream.get());
    // An entry without a file-backed stream has nothing to copy, and false makes the caller leave
    // out its index flags too.
    if (!stream) return false;
    const std::string base = BaseName(stream->FileName);
    // When opening, a file not yet in the temporary folder is moved there, so the session no
    // longer works on the workspace's kept file.
    const bool move = opening && !stream->TempCopy;
    // A new target has its own folder and needs every file again; the same target needs only those
    // not yet saved there.
    bool save = !opening && (newTarget || !stream->Persistent);
    // A download that is still running is not saved, since the copy would hold only part of the
    // text.
    if (auto* download = dynamic_cast<TInetSynchroStream*>(stream)) save = save && download->Complete();
    // Opening copies even with KeepURLs off; saving copies only when it is on.
    if ((program.KeepURLs || opening) && (move || save)) {
        const std::string target =
            (opening ? program.Folders.TempFolder : program.Registry->WorkspaceFolder) + base + ".tmp";
        try {
            stream->CopyTo(target);
            if (move) {
                // Only reached when the copy succeeded; if CopyTo throws, the stream stays on its
                // present file and TempCopy stays false.
                stream->SwitchTo(target);
                stream->TempCopy = true;
            } else {
                stream->Persistent = true;
            }
        } catch (const std::exception& error) {
            ShowFailure(program, error);
        }
    }
    // With KeepURLs on, a persistent stream in "/tmp/kw12.tmp" adds "U.kw12 ". The trailing space
    // separates it from the next flag.
    if (program.KeepURLs && stream->Persistent) text += "U." + base + " ";
    return stream->Persistent;
}

// Does for one index what BuildUrlFlags does for a download: copies it to the temporary folder on
// opening or to the workspace folder on saving, then adds its flag when keep is set.
void BuildIndexFlag(Program& program, TCorpusIndex& slot, bool keep, char letter, bool opening, bool newTarget,
                    std::string& text) {
    if (!slot.Present() || !slot.Index) return;
    TIndexedStream& index = *slot.Index;
    // Taken before the move, which clears the slot's FileName; the copy keeps this base name, so
    // the flag stays valid for both places.
    const std::string base = BaseName(slot.FileName);
    const bool move = opening && !index.Temporary;
    const bool save = !opening && (newTarget || !index.FromSavedCopy);
    if ((keep || opening) && (move || save)) {
        const std::string target =
            (opening ? program.Folders.TempFolder : program.Registry->WorkspaceFolder) + base + ".tmp";
        try {
            index.SaveIndexCopy(target);
            if (move) {
                // This destroys the object that index refers to, so from here on the branch may
                // use only slot.Index.
                slot.Index.reset();
                slot.FileName.clear();
                slot.Index = TIndexedStream::OpenIndex(target);
                slot.FileName = target;
                slot.Index->Temporary = true;
            } else {
                // Lets the next save to the same target skip this index; a new target copies it
                // regardless.
                index.FromSavedCopy = true;
            }
        } catch (const std::exception& error) {
            ShowFailure(program, error);
        }
    }
    if (keep) text += std::string(1, letter) + "." + base + " ";
}

void RemoveFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

// "/data/NEWS.kws" gives the product title followed by " - News". A name of a single character
// stays in lower case, and without character tables the name is used unchanged.
std::string WorkspaceTitle(const Program& program, const std::string& file) {
    std::string name = WithoutExtension(NameOf(file));
    name = program.CharTables ? program.CharTables->LowerCaseText(name) : name;
    if (name.size() > 1 && program.CharTables)
        name[0] = static_cast<char>(program.CharTables->UpperChar(static_cast<unsigned char>(name[0])));
    return std::string(Program::ProductTitle) + " - " + name;
}

// "/data/news.kws" gives "/data/news/", and a bare "news.kws" gives "news/" without the "./" that
// FolderOf would put in front.
std::string WorkspaceFolderOf(const std::string& file) {
    std::string folder = FolderOf(file);
    return (file.rfind('/') == std::string::npos ? std::string() : folder) + WithoutExtension(NameOf(file)) + "/";
}

std::vector<std::string> KeptFilesOf(const std::string& flagsText, const std::string& folder) {
    std::vector<std::string> files;
    std::string url = ParseFileFlag('U', flagsText);
    // Base names come from a text in the workspace file and end up in a list of files to delete,
    // so a name that fails this check adds no path.
    if (IsKeptFileBaseName(url)) files.push_back(folder + url + ".tmp");
    for (char letter : {'L', 'P', 'T'}) {
        std::string base = ParseFileFlag(letter, flagsText);
        if (!IsKeptFileBaseName(base)) continue;
        files.push_back(folder + base + ".tmp");
        // An index is kept as two files, so its header must be listed with it or it would be left
        // behind on removal.
        files.push_back(IndexHeaderName(folder + base + ".tmp"));
    }
    return files;
}

void LoadWorkspaceCorpus(Program& program, const TIniFile& ini) {
    // Set before anything is read, so the program is bound to this workspace even when its corpus
    // list turns out to be damaged.
    program.WorkspaceFile = ini.FileName();
    program.Registry->WorkspaceFolder = WorkspaceFolderOf(ini.FileName());
    program.FileFlagsList.clear();
    try {
        std::vector<std::string> names;
        ReadCorpusList(ini, names, program.FileFlagsList);
        program.KeepLinePages = ini.ReadBool(General, "KeepLinePages", false);
        program.KeepWatchedTags = ini.ReadBool(General, "KeepWatchedTags", false);
        program.KeepURLs = ini.ReadBool(General, "KeepURLs", false);
        // If loading throws, the batch patterns below are not read and keep their earlier values.
        if (!names.empty()) program.Registry->LoadCorpusFiles(names, &program.FileFlagsList);
        ReadBatchPatterns(program, ini);
    } catch (const std::exception&) {
        // What loaded stays; the rest of the workspace is left out, as a damaged list would be.
    }
}

bool OpenWorkspace(Program& program, const std::string& file) {
    std::unique_ptr<TIniFile> ini;
    try {
        // A missing workspace is refused, not opened as an empty one.
        if (!std::filesystem::is_regular_file(file)) throw EFileError(OpenFileErrorText(file));
        ini = std::make_unique<TIniFile>(file);
        ReadConfigInfo(program, *ini);
    } catch (const std::exception&) {
        program.Ui.Messages->ShowError("Could not read from configuration file " + file + "!");
        return false;
    }
    // The old corpus goes only after the new file has been read, so a workspace that cannot be
    // read leaves the loaded corpus in place.
    program.Registry->UnloadCorpus();
    program.Notify(&IProgramObserver::ProcessEvents);

    LoadWorkspaceCorpus(program, *ini);
    ShowTitle(program, file);
    TBusyCursor busy(program);
    // Besides moving the kept files to temporary copies, this rebuilds the flags from what really
    // loaded; the next save uses them to find the old kept files.
    BuildFileFlags(program, true, false);
    return true;
}

// Every registry entry gets one text, even an empty one, so positions keep matching. An entry with
// a line index, a page index and 1200 words may get "L.kw3 P.kw4 W.1200 ".
void BuildFileFlags(Program& program, bool opening, bool newTarget) {
    program.FileFlagsList.clear();
    CorpusRegistry& registry = *program.Registry;
    for (int i = 0; i < registry.Count(); ++i) {
        CorpusEntry& entry = registry.Entry(i);
        std::string text;
        // Local files go straight to their index flags; a URL gets them only when its download is
        // persistent, as the indexes would have no kept text to belong to.
        bool more = true;
        if (IsUrl(entry.Name)) more = BuildUrlFlags(program, entry, opening, newTarget, text);
        if (more) {
            BuildIndexFlag(program, entry.LineIndex, program.KeepLinePages, 'L', opening, newTarget, text);
            BuildIndexFlag(program, entry.PageIndex, program.KeepLinePages, 'P', opening, newTarget, text);
            BuildIndexFlag(program, entry.TrackedTagIndex, program.KeepWatchedTags, 'T', opening, newTarget, text);
            if (entry.WordCount != 0) text += "W." + std::to_string(entry.WordCount) + " ";
        }
        program.FileFlagsList.push_back(text);
    }
}

// Saves in an order that matters: check the target, collect the old kept files, write the new
// ones, replace the workspace file, then delete. Returns false after showing the failure.
bool SaveWorkspaceTo(Program& program, const std::string& file, bool newTarget) {
    TBusyCursor busy(program);
    const std::string failure = "Could not write to configuration file " + file + "!";
    // Everything is written in memory first; the file on disk is replaced once, at the end.
    std::unique_ptr<TIniFile> target;
    try {
        target = std::make_unique<TIniFile>(file);
        // Tested before the program's state or any kept file changes, so a refused target leaves
        // the present workspace binding as it was.
        if (::access(FolderOf(file).c_str(), W_OK | X_OK) != 0) throw EFileError(failure);
    } catch (const std::exception&) {
        program.Ui.Messages->ShowError(failure);
        return false;
    }
    TIniFile& ini = *target;
    // Drops the keys read from an existing file, so only the sections written below remain.
    ini.Clear();
    WriteConfigInfo(program, ini);
    program.WorkspaceFile = file;
    std::vector<std::string> old;
    const std::string oldFolder = program.Registry->WorkspaceFolder;
    // Collected now because BuildFileFlags clears the list. For a new target nothing is collected:
    // the previous workspace file still names its files and needs them.
    if (!newTarget)
        for (const std::string& flags : program.FileFlagsList)
            for (std::string& kept : KeptFilesOf(flags, oldFolder)) old.push_back(std::move(kept));

    const std::string folder = WorkspaceFolderOf(file);
    // Must be set before BuildFileFlags, which takes the destination of its copies from here.
    program.Registry->WorkspaceFolder = folder;
    if (program.KeepLinePages || program.KeepWatchedTags || program.KeepURLs) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    BuildFileFlags(program, false, newTarget);

    // The kept files are in place; the workspace file that names them replaces the old one in one
    // step, and only then do the files it no longer names go.
    WriteWorkspaceSections(program, ini);
    try {
        // On failure the old kept files are not removed, because the workspace file still on disk
        // names them.
        ini.UpdateFile();
    } catch (const std::exception&) {
        program.Ui.Messages->ShowError(failure);
        ShowTitle(program, file);
        return false;
    }
    if (!old.empty()) {
        std::vector<std::string> kept;
        // The new flags are resolved against the old folder so that the paths compare equal with
        // those in old. With a.tmp and b.tmp before and only a.tmp named now, b.tmp is deleted and
        // the folder stays.
        for (const std::string& flags : program.FileFlagsList)
            for (std::string& name : KeptFilesOf(flags, oldFolder)) kept.push_back(std::move(name));
        bool anyLeft = false;
        for (const std::string& name : old) {
            if (std::find(kept.begin(), kept.end(), name) == kept.end())
                RemoveFile(name);
            else
                anyLeft = true;
        }
        if (!anyLeft) {
            std::error_code ignored;
            std::filesystem::remove(oldFolder, ignored);  // only when empty
        }
    }
    // A folder made for flags that found nothing to keep is not left behind empty.
    std::error_code ignored;
    if (fs::is_empty(folder, ignored)) fs::remove(folder, ignored);
    ShowTitle(program, file);
    return true;
}

// The preset keeps line, page and tag indexes but not downloads; otherwise the program's present
// choice is used.
TKeepFlags InitialKeepFlags(const Program& program, bool presetForNew) {
    if (presetForNew) return {true, true, false};
    return CurrentKeepFlags(program);
}

TKeepFlags CurrentKeepFlags(const Program& program) {
    return {program.KeepLinePages, program.KeepWatchedTags, program.KeepURLs};
}

// Only stores the choice; files are copied and flags rewritten at the next save.
void ApplyKeepFlags(Program& program, const TKeepFlags& flags) {
    program.KeepLinePages = flags.LinePages;
    program.KeepWatchedTags = flags.WatchedTags;
    program.KeepURLs = flags.Urls;
}

// Asks only when downloads are to be kept, since an incomplete one would be left out of the save
// by BuildUrlFlags.
bool NeedsUnfinishedUrlQuestion(const Program& program) {
    return program.KeepURLs && program.UnfinishedUrlCount > 0;
}
