// TCorpusContext: the pieces of program state the corpus room reads and updates — the search
// options its readers are set up from, the character tables, the user interface, the busy flags
// and the download settings. The program state builds it; every member refers into that state,
// which outlives the registry and the downloads. User-interface thread, except StopUrlLoading.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/ProgramFolders.h"
#include "base/UserInterface.h"

class ConcordConfig;
class TCharTables;

struct TCorpusContext {
    ConcordConfig& Config;
    const std::unique_ptr<TCharTables>& CharTables;  // empty while the program starts
    TUserInterface& Ui;
    TBusyFlags& Busy;
    std::atomic<bool>& StopUrlLoading;  // also read by download workers
    std::int64_t& CorpusWordTotal;      // 0 while some entry's count is missing
    std::string& CorpusPath;            // the folder files were last added from
    const std::string& WorkspaceFile;   // empty: no workspace bound
    const TProgramFolders& Folders;
    int& UnfinishedUrlCount;
    const std::string& VersionText;           // empty: the built-in version text
    const std::string& AnonymousFtpPassword;  // FTP password when a URL names no user
};
