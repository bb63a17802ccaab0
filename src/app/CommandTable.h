// The main window's menus and commands as data, and the rules that decide which of them are
// shown, enabled and checked. Everything here is a pure function of a TCommandState snapshot, so
// the window code only copies the answers onto its menu items; it runs on whatever thread builds
// the snapshot (the user-interface thread in the program).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ChildKind.h"

// A plain snapshot of what the command rules look at.
struct TCommandState {
    bool Busy = false;                 // B: IsBusy()
    int EntryCount = 0;                // corpus entries; F when > 0
    int ActiveChildKind = ChildOther;  // the active child's kind; ChildOther also when there is none
    bool AnyConcordance = false;       // C: some child window is a concordance
    int ChildCount = 0;                // K when > 0
    bool WorkspaceBound = false;       // W
    bool SaveOnExit = false;
    bool ReloadLastCorpus = false;  // the session's corpus is loaded again on start
    bool NeedsTagInfo = false;      // T
    int UnfinishedUrlCount = 0;     // U when > 0
};

// The conditions a rule is made of; a rule holds when every condition in its mask holds.
enum TCommandCondition : std::uint32_t {
    condAlways = 0,
    condNotBusy = 1u << 0,         // not B
    condFiles = 1u << 1,           // F
    condConcordance = 1u << 2,     // AC
    condFreqWindow = 1u << 3,      // AQ
    condAnyConcordance = 1u << 4,  // C
    condWorkspace = 1u << 5,       // W
    condTagInfo = 1u << 6,         // T
    condUrls = 1u << 7,            // U
    condChildren = 1u << 8,        // K
    condSaveOnExit = 1u << 9,      // SaveOnExit (only used by a check rule)
    condReloadCorpus = 1u << 10,   // ReloadLastCorpus (only used by a check rule)
};

// True when every condition of mask holds in state.
bool RuleHolds(std::uint32_t mask, const TCommandState& state);

// Menu group numbers of the main menus. A child window's menu with the same number replaces the
// main menu while the child is active.
constexpr int GroupFile = 0;
constexpr int GroupCorpusText = 1;  // the corpus text window's own menu
constexpr int GroupConcordance = 2;
constexpr int GroupFrequency = 3;
constexpr int GroupDisplay = 4;
constexpr int GroupSort = 5;  // the concordance window's own menu
constexpr int GroupWindow = 6;
constexpr int GroupInfo = 7;

enum class TCommandId {
    None,
    // File
    LoadCorpusFiles,
    LoadCorpusUrl,
    StopLoadingUrls,
    UnloadCorpus,
    ViewCorpusFile,
    OpenWorkspace,
    SaveWorkspace,
    SaveWorkspaceAs,
    SaveWorkspaceOnExit,
    ReloadCorpusOnStart,
    CollectTagInfo,
    TagSettings,
    NormalTags,
    PosTags,
    Language,
    PrintSetup,
    Exit,
    // Concordance
    Search,
    AdvancedSearch,
    SearchOptions,
    SaveConcordance,
    SaveConcordanceTsv,
    PrintConcordance,
    CloseAllConcordances,
    // Frequency
    CollocateFrequency,
    AdvancedCollocation,
    CorpusFrequencyData,
    CorpusFrequencyOrder,
    CorpusAlphabeticalOrder,
    BatchFrequencyData,
    BatchFrequencyOrder,
    BatchAlphabeticalOrder,
    FrequencyOptions,
    SaveFrequency,
    PrintFrequency,
    CollocateStatistics,
    KeywordList,
    NgramList,
    // Display
    ChangeFont,
    // Window
    Tile,
    Cascade,
    ArrangeIcons,
    // Info
    Help,
    About,
};

struct TMenuInfo {
    const char* Caption;  // with "&" before the access key
    int Group;
    std::uint32_t VisibleRule;  // the menu is shown (and enabled) when this holds
};

struct TCommandInfo {
    TCommandId Id;
    const char* Caption;  // with "&" before the access key
    const char* Keys;     // "Ctrl+L", "Shift+F5", "F1"; empty when none
    const char* Hint;     // the status text while the user points at the item
    int Group;            // the main menu it belongs to
    TCommandId Parent;    // the submenu it sits in, or None
    bool IsSubmenu;       // opens a submenu instead of running a command
    std::uint32_t EnableRule;
    bool Checkable;
    std::uint32_t CheckRule;  // shows a check mark when this holds (only when Checkable)
};

// The main menus in menu-bar order, and every command in menu order (a submenu's items follow it).
const std::vector<TMenuInfo>& MainMenus();
const std::vector<TCommandInfo>& Commands();
// The table entry of id; throws std::out_of_range for an id that is not in the table.
const TCommandInfo& CommandInfo(TCommandId id);

struct TMenuStatus {
    const char* Caption;
    int Group;
    bool Visible;  // also enabled: a shown main menu is always enabled
};

struct TCommandStatus {
    TCommandId Id;
    bool Enabled;
    bool Visible;  // its menu is shown, so the user (or its keys) can reach it
    bool Checked;
};

std::vector<TMenuStatus> EvaluateMenus(const TCommandState& state);
std::vector<TCommandStatus> EvaluateCommands(const TCommandState& state);

// The commands that the key text (as written in the table, e.g. "Ctrl+P") can run in state: those
// with these keys that are enabled and visible. The rules keep it to at most one.
std::vector<TCommandId> CommandsForKeys(const std::string& keys, const TCommandState& state);

// One menu of a menu bar for merging: its caption and group number.
struct TMenuSlot {
    std::string Caption;
    int Group;
    bool FromChild;
};

// The menu bar while a child window is active: a child menu whose group equals a main menu's
// group takes that menu's place; the other child menus are inserted in group order. Main menus
// keep their order; child menus keep theirs among equal groups.
std::vector<TMenuSlot> MergeMenus(const std::vector<TMenuSlot>& mainMenus,
                                  const std::vector<TMenuSlot>& childMenus);
