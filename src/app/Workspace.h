// Workspaces: a workspace file is a complete settings file with the corpus list, the batch
// patterns and three Keep flags; the folder beside it (the file's name without its extension)
// holds the kept data: downloaded URL texts, line, page and tracked-tag indexes. While a workspace
// is bound the program works on copies of its kept data in the temporary folder, so the workspace
// folder changes only when the workspace is saved.
//
// The "File flags" texts of a workspace come from a file anyone may have written: a base name
// that IsKeptFileBaseName refuses is never joined to a folder; the entry loads without that data.
//
// Saving never damages the previous workspace: the kept files are copied first, the workspace file
// is written to a fresh file and renamed over the old one, and only then are the kept files no
// longer named deleted. User-interface thread only.
#pragma once

#include <string>
#include <vector>

class Program;
class TIniFile;

// The caption of a bound program: "Kwixel Pro - " + the display name of file (its name without
// folder and extension, lower case, the first character upper case when longer than one).
std::string WorkspaceTitle(const Program& program, const std::string& file);
// The workspace folder of file: file without its extension, with a final "/".
std::string WorkspaceFolderOf(const std::string& file);
// The kept files one "File flags" text names in folder: the U file, the L, P and T files each
// with its header file. Refused base names name nothing.
std::vector<std::string> KeptFilesOf(const std::string& flagsText, const std::string& folder);

// Reads the settings, then unloads the corpus and loads the workspace's corpus with its kept
// data, its Keep flags and batch patterns; binds the program. False (the error shown, corpus and
// binding unchanged) when the file cannot be read as settings.
bool OpenWorkspace(Program& program, const std::string& file);
// The corpus part of opening: binds the program to the workspace of ini (whose settings have been
// read) and loads its corpus with the kept data read in place from the workspace folder, its Keep
// flags and batch patterns. Nothing is copied: a reader that never saves (kwixel-cli) stops here.
void LoadWorkspaceCorpus(Program& program, const TIniFile& ini);
// Writes the workspace file and its kept data and binds the program to file. newTarget: saved
// under a new name while another workspace is bound (the old folder is left alone). A failure is
// shown with "Could not write to configuration file <file>!" and leaves the previous file whole.
// True when the file was written.
bool SaveWorkspaceTo(Program& program, const std::string& file, bool newTarget);
// Copies kept data (opening: workspace folder -> temporary folder, and continues on the copies;
// saving: temporary folder -> workspace folder, as the Keep flags ask) and rebuilds
// program.FileFlagsList.
void BuildFileFlags(Program& program, bool opening, bool newTarget);

// The three Keep flags as the options dialog edits them.
struct TKeepFlags {
    bool LinePages = false;
    bool WatchedTags = false;
    bool Urls = false;
};
// The boxes the options dialog starts with: for a new workspace line/page and tracked tags on,
// URLs off; otherwise the program's flags.
TKeepFlags InitialKeepFlags(const Program& program, bool presetForNew);
void ApplyKeepFlags(Program& program, const TKeepFlags& flags);
TKeepFlags CurrentKeepFlags(const Program& program);

// The question asked before a save that keeps URLs while downloads run.
constexpr const char* UnfinishedUrlsQuestion = "There are unfinished URL(s) and will not be saved. Continue anyway?";
// The refusal of "Save Workspace As..." onto the bound file.
constexpr const char* OverwriteBoundText =
    "This is the currently loaded workspace and you can not overwrite it. Please use \"Save Workspace...\" "
    "command or choose a new name.";
// True when a save keeping URLs needs that question first.
bool NeedsUnfinishedUrlQuestion(const Program& program);
