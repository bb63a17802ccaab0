// What every kwixel-cli sub-command shares: the global options, one program state with the CLI's
// message boxes, the settings read as the desktop program reads them (or from --settings FILE, or
// the built-in defaults with --no-settings), and the expansion of FILE|DIR arguments. The CLI
// never writes the settings file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/CliProgress.h"

class Program;
class TIniFile;
class TTextFileOutput;

// --settings FILE, --workspace FILE, --no-settings, --force, --help, --version, --encoding
// auto|utf-8|cp (how the texts are read), --output-encoding auto|utf-8|cp (what is written from
// them).
const std::vector<TOptionDef>& GlobalOptions();

class TCliSession {
public:
    // Builds the program state and reads the settings the options ask for. A --settings file that
    // cannot be read is shown as an error (SettingsFailed() is then true).
    explicit TCliSession(const TParsedArguments& arguments);
    ~TCliSession();
    TCliSession(const TCliSession&) = delete;
    TCliSession& operator=(const TCliSession&) = delete;

    Program& Prog() { return *program; }
    TCliMessages& Messages() { return messages; }
    bool SettingsFailed() const { return settingsFailed; }
    // The settings file read (empty with --no-settings).
    const std::string& SettingsFile() const { return settingsFile; }
    // True when the settings came from a workspace file (--workspace, or --settings naming a
    // .KWS file): its corpus is loaded with its kept data, and FILE|DIR arguments may be left out.
    bool HasWorkspace() const { return workspace != nullptr; }
    // Loads the workspace's corpus (when there is one), then the texts names stand for.
    void LoadCorpus(const std::vector<std::string>& names);

private:
    void ReadSettings(const TParsedArguments& arguments);
    // --encoding and --output-encoding; EUsageError for a value they do not take.
    void ApplyEncodingOptions(const TParsedArguments& arguments);

    TCliMessages messages;
    std::unique_ptr<Program> program;
    bool settingsFailed = false;
    std::string settingsFile;
    std::unique_ptr<TIniFile> workspace;
};

// While it lives, a command's long jobs show their progress on standard error (a status line when
// that is a terminal); afterwards the program has the session's messages alone again.
class TCliRunProgress {
public:
    explicit TCliRunProgress(TCliSession& session);
    ~TCliRunProgress();
    TCliRunProgress(const TCliRunProgress&) = delete;
    TCliRunProgress& operator=(const TCliRunProgress&) = delete;

private:
    TCliSession& session;
    TCliProgressFactory progress;
};

// Makes the collection of tag information after loading gather only what the job needs (the word
// counts only when words is true), without a progress display.
void CollectQuietly(Program& program, bool lines, bool pages, bool trackedTags, bool words);

// Makes output write what the program writes from the loaded corpus: UTF-8 from UTF-8 texts
// unless --output-encoding cp, the code page otherwise.
void PrepareOutput(Program& program, TTextFileOutput& output);

// Patterns come from a UTF-8 terminal: once the corpus holds UTF-8 texts, a pattern that is
// well-formed UTF-8 is turned into the code page the texts are read in.
void PatternsFromTerminal(Program& program, std::vector<std::string>& patterns);

// The corpus names that arguments stand for: a directory gives its regular files in name order
// (not its subdirectories), anything else (a file, a URL, a name that does not exist) stays as
// it is, to be reported when it is opened.
std::vector<std::string> ExpandCorpusArguments(const std::vector<std::string>& arguments);
