#include "cli/CliSession.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "app/Program.h"
#include "app/SettingsFile.h"
#include "app/SettingsPaths.h"
#include "app/StartupFlow.h"
#include "app/Workspace.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/IndexedStream.h"
#include "corpus/InetStream.h"
#include "corpus/SynchroStream.h"
#include "corpus/TextEncoding.h"
#include "concordance/ConcordanceWriter.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/InputFile.h"
#include "settings/IniFile.h"
#include "tags/TagInformation.h"
#include "text/CharTables.h"

const std::vector<TOptionDef>& GlobalOptions() {
    static const std::vector<TOptionDef> options = {
        {"settings", 0, true},
        {"workspace", 0, true},
        {"no-settings", 0, false},
        {"force", 0, false},
        {"help", 'h', false},
        {"version", 0, false},
        {"encoding", 0, true},
        {"output-encoding", 0, true},
    };
    return options;
}

TCliSession::TCliSession(const TParsedArguments& arguments)
    : messages(arguments.Has("force")), program(std::make_unique<Program>(ComputeProgramFolders())) {
    program->SetUserInterface(&messages, nullptr);
    // URL texts download on this thread's own waits and are complete before they are read.
    InstallUrlHooks(*program->Registry, *program, std::make_shared<TUrlSteps>(), true);
    InstallTagInformation(*program);
    // A command collects the tag information its output needs (CollectQuietly again with what it
    // shows); by default none, and no index file outlives the run.
    CollectQuietly(*program, false, false, false, false);
    ReadSettings(arguments);
    ApplyEncodingOptions(arguments);
}

void TCliSession::ApplyEncodingOptions(const TParsedArguments& arguments) {
    auto parse = [&arguments](const char* option) {
        TTextEncoding encoding = TTextEncoding::Auto;
        if (!ParseTextEncoding(arguments.Value(option), encoding))
            throw EUsageError(std::string("--") + option + ": expected auto, utf-8 or cp, got '" +
                              arguments.Value(option) + "'");
        return encoding;
    };
    if (arguments.Has("encoding")) program->Registry->DefaultEncoding = parse("encoding");
    if (arguments.Has("output-encoding")) program->OutputEncoding = parse("output-encoding");
    // A text's encoding notice is said once, when it is loaded; it does not fail the run.
    program->Registry->Hooks.EncodingNotice = [this](const std::string& text) { messages.ShowWarning(text); };
}

void PrepareOutput(Program& program, TTextFileOutput& output) {
    output.WriteUtf8From(OutputUtf8FromCodePage(program));
}

void PatternsFromTerminal(Program& program, std::vector<std::string>& patterns) {
    bool utf8 = false;
    for (int i = 0; i < program.Registry->Count(); ++i) utf8 = utf8 || program.Registry->Entry(i).Encoding.Utf8;
    if (!utf8) return;
    const TCodePage codePage(program.CharTables->CodePage());
    for (std::string& pattern : patterns) {
        std::string converted;
        TUtf8Decoder decoder(codePage);
        decoder.Decode(pattern, converted);
        decoder.Finish(converted);
        // Bytes that are not UTF-8 were typed in the code page already.
        if (decoder.Invalid() == 0) pattern = converted;
    }
}

void CollectQuietly(Program& program, bool lines, bool pages, bool trackedTags, bool words) {
    program.Registry->Hooks.CollectTagInfo = [&program, lines, pages, trackedTags, words](
                                                 CorpusEntry& entry, bool needLines, bool needPages, bool needTags,
                                                 std::int32_t wordCount, bool withCancelAll) {
        TUserInterface shown = program.Ui;
        program.SetUserInterface(shown.Messages, nullptr);
        struct TRestore {
            Program& program;
            TUserInterface shown;
            ~TRestore() { program.SetUserInterface(shown.Messages, shown.Progress); }
        } restore{program, shown};
        // A word count not asked for is left as it is (1 stands for "already counted").
        const std::int32_t count =
            CollectTagInfo(program, entry, lines && needLines, pages && needPages, trackedTags && needTags,
                           words ? wordCount : 1, withCancelAll);
        // A run ended by a signal must not leave index files behind: the CLI keeps its indexes
        // open for the run and takes their names away at once (see ~TCliSession).
        for (TCorpusIndex* index : {&entry.LineIndex, &entry.PageIndex, &entry.TrackedTagIndex})
            if (index->Index && index->Index->Temporary) ::unlink(index->FileName.c_str());
        return words ? count : entry.WordCount;
    };
}

TCliSession::~TCliSession() {
    // The temporary index files lost their names when they were made (CollectQuietly); a name
    // may since belong to another file, which removing the entries must not delete.
    CorpusRegistry& registry = *program->Registry;
    for (int i = 0; i < registry.Count(); ++i) {
        CorpusEntry& entry = registry.Entry(i);
        for (TCorpusIndex* index : {&entry.LineIndex, &entry.PageIndex, &entry.TrackedTagIndex})
            if (index->Index && index->Index->Temporary) index->FileName.clear();
    }
    program.reset();
}

void TCliSession::LoadCorpus(const std::vector<std::string>& names) {
    // The kept data is read where the workspace keeps it; the CLI never writes the workspace.
    if (workspace) LoadWorkspaceCorpus(*program, *workspace);
    if (!names.empty()) program->Registry->LoadCorpusFiles(ExpandCorpusArguments(names));
}

void TCliSession::ReadSettings(const TParsedArguments& arguments) {
    if (arguments.Has("no-settings")) {
        program->Config.SetDefaults();
        ResetFonts(*program);
        RebuildCharTables(*program);
        return;
    }
    if (!arguments.Has("settings") && !arguments.Has("workspace")) {
        settingsFile = SettingsPathForReading(program->Folders);
        ReadSettingsFile(*program);
        return;
    }
    const bool named = arguments.Has("workspace");
    std::string path = arguments.Value(named ? "workspace" : "settings");
    settingsFile = path;
    // A settings file named on the command line must be there: reading a missing one as empty
    // would run the job on settings the user did not ask for.
    TOpenFailure failure;
    int fd = OpenInputFile(path, false, failure);
    if (fd < 0) {
        messages.ShowError(OpenFailureText(path, failure));
        settingsFailed = true;
        return;
    }
    ::close(fd);
    try {
        auto file = std::make_unique<TIniFile>(path);
        ReadConfigInfo(*program, *file);
        if (named || IsWorkspaceFileName(path)) workspace = std::move(file);
    } catch (const std::exception&) {
        messages.ShowError("Could not read from configuration file " + path + "!");
        settingsFailed = true;
    }
}

std::vector<std::string> ExpandCorpusArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> names;
    for (const auto& argument : arguments) {
        std::error_code error;
        if (IsUrl(argument) || !std::filesystem::is_directory(argument, error)) {
            names.push_back(argument);
            continue;
        }
        std::vector<std::string> files;
        for (std::filesystem::directory_iterator it(argument, error), end; !error && it != end; it.increment(error)) {
            std::error_code kindError;
            if (it->is_regular_file(kindError)) files.push_back(it->path().string());
        }
        std::sort(files.begin(), files.end());
        names.insert(names.end(), files.begin(), files.end());
    }
    return names;
}

TCliRunProgress::TCliRunProgress(TCliSession& session) : session(session), progress(StandardErrorIsTerminal()) {
    session.Prog().SetUserInterface(&session.Messages(), &progress);
}

TCliRunProgress::~TCliRunProgress() { session.Prog().SetUserInterface(&session.Messages(), nullptr); }
