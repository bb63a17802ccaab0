/*
 * Keeps the menu bar and the commands as constant tables and answers questions about them for one
 * state snapshot. RuleHolds turns a mask of conditions into yes or no, and EvaluateMenus and
 * EvaluateCommands apply it to each row. CommandsForKeys builds on EvaluateCommands and pairs its
 * results with the rows by index. MergeMenus works only on the lists passed to it. Nothing changes
 * after the tables are built, so the answers depend on the arguments alone.
 */
#include "app/CommandTable.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Short forms for the table rows below, combined with | when a command needs several conditions at
// once. AC and C differ: AC asks that the active window is a concordance, C is content with one
// anywhere among the child windows.
constexpr std::uint32_t NB = condNotBusy;
constexpr std::uint32_t F = condFiles;
constexpr std::uint32_t AC = condConcordance;
constexpr std::uint32_t AQ = condFreqWindow;
constexpr std::uint32_t C = condAnyConcordance;
constexpr std::uint32_t W = condWorkspace;
constexpr std::uint32_t T = condTagInfo;
constexpr std::uint32_t U = condUrls;
constexpr std::uint32_t K = condChildren;
constexpr std::uint32_t S = condSaveOnExit;
// Zero has no bits for RuleHolds to test, so a rule of Always holds in every state.
constexpr std::uint32_t Always = condAlways;

using Id = TCommandId;

// Groups 1 and 5 have no row, since those numbers belong to menus of child windows. A menu's rule
// also governs its commands: with no corpus entry the Concordance menu is hidden, and Search
// counts as not visible whatever its own rule says.
const std::vector<TMenuInfo> mainMenus = {
    {"&File", GroupFile, Always},
    {"&Concordance", GroupConcordance, F},
    {"Fre&quency", GroupFrequency, F},
    {"&Display", GroupDisplay, AQ},
    {"&Window", GroupWindow, K},
    {"&Info", GroupInfo, Always},
};

TCommandInfo Item(Id id, const char* caption, const char* keys, const char* hint, int group,
                  std::uint32_t enable) {
    return {id, caption, keys, hint, group, Id::None, false, enable, false, Always};
}

// The empty key text keeps these rows out of CommandsForKeys. The parent must have a row of its
// own, or EvaluateCommands throws when it looks the parent up.
TCommandInfo SubItem(Id id, Id parent, const char* caption, const char* hint, int group,
                     std::uint32_t enable) {
    return {id, caption, "", hint, group, parent, false, enable, false, Always};
}

// Always enabled, so the submenu can be opened while the program is busy; its items carry the
// rules that block them.
TCommandInfo Submenu(Id id, const char* caption, const char* hint, int group) {
    return {id, caption, "", hint, group, Id::None, true, Always, false, Always};
}

// Two rows may share a key text only if their rules exclude each other: Ctrl+P is on
// PrintConcordance, which needs AC, and on PrintFrequency, which needs AQ, and the one active
// window cannot satisfy both. StopLoadingUrls leaves out NB, so it stays available while the
// program is busy. The two checkable rows are written out in full because the helpers above make
// only rows without a check mark.
const std::vector<TCommandInfo> commands = {
    Item(Id::LoadCorpusFiles, "&Load Corpus File(s)...", "Ctrl+L", "Add file(s) to current corpus",
         GroupFile, NB),
    Item(Id::LoadCorpusUrl, "Load Corpus &URL...", "Ctrl+U", "Add URL to current corpus", GroupFile, NB),
    Item(Id::StopLoadingUrls, "Stop Loading U&RL(s)", "Ctrl+R", "Stop loading URL(s) to current corpus",
         GroupFile, U),
    Item(Id::UnloadCorpus, "U&nload Corpus", "", "Unload the whole corpus and close all windows",
         GroupFile, F | NB),
    Item(Id::ViewCorpusFile, "&View Corpus File/URL...", "Ctrl+V",
         "Select a corpus text to view from the list of available files/URLs", GroupFile, F),
    Item(Id::OpenWorkspace, "Open &Workspace...", "Ctrl+O",
         "Open workspace with saved corpus, tags and search information", GroupFile, NB),
    Item(Id::SaveWorkspace, "&Save Workspace...", "", "Save active workspace", GroupFile, W | NB),
    Item(Id::SaveWorkspaceAs, "Save Workspace &As...", "", "Create new workspace", GroupFile, NB),
    {Id::SaveWorkspaceOnExit, "Save Workspace &On Exit", "", "Save active workspace when exiting Kwixel Pro",
     GroupFile, Id::None, false, W, true, W | S},
    {Id::ReloadCorpusOnStart, "Reloa&d Last Corpus on Start", "",
     "Load the corpus files of the last session again when Kwixel Pro starts", GroupFile, Id::None, false, NB, true,
     condReloadCorpus},
    Item(Id::CollectTagInfo, "&Collect Tag Information", "",
         "Collect tag info, line and page info, and count words", GroupFile, T | NB),
    Submenu(Id::TagSettings, "&Tag Settings", "Set normal and POS tag info", GroupFile),
    SubItem(Id::NormalTags, Id::TagSettings, "&Normal Tags ...", "Set tracked tags and page delimiter",
            GroupFile, NB),
    SubItem(Id::PosTags, Id::TagSettings, "Part of &Speech Tags ...", "Set POS tags and meta-tags",
            GroupFile, NB),
    Item(Id::Language, "Lan&guage...", "", "Set language for search and sort related functions", GroupFile,
         NB),
    Item(Id::PrintSetup, "&Print Setup...", "", "Set up the printer", GroupFile, NB),
    Item(Id::Exit, "E&xit", "Ctrl+Q", "Quit Kwixel Pro", GroupFile, NB),

    Item(Id::Search, "&Search...", "Ctrl+S",
         "Generate a concordance based on a search pattern (e.g., \"speak* to\")", GroupConcordance, F | NB),
    Item(Id::AdvancedSearch, "&Advanced search...", "Ctrl+A",
         "Generate a concordance using one of the three possible search types", GroupConcordance, F | NB),
    Item(Id::SearchOptions, "Search &Options...", "", "Set common search options", GroupConcordance, F | NB),
    Item(Id::SaveConcordance, "Sa&ve as File...", "", "Save the concordance hits as a text file",
         GroupConcordance, AC | NB),
    Item(Id::SaveConcordanceTsv, "Save as &TSV...", "", "Save the concordance hits as tab-separated rows",
         GroupConcordance, AC | NB),
    Item(Id::PrintConcordance, "&Print...", "Ctrl+P", "Print the concordance hits to the current printer",
         GroupConcordance, AC | NB),
    Item(Id::CloseAllConcordances, "&Close All", "", "Close all concordance windows", GroupConcordance,
         C | NB),

    Item(Id::CollocateFrequency, "Collocate &Frequency Data", "Ctrl+F",
         "Calculate frequencies of words surrounding the search term", GroupFrequency, F | AC | NB),
    Item(Id::AdvancedCollocation, "&Advanced Collocation", "", "Display, count and rank collocations",
         GroupFrequency, F | AC | NB),
    Submenu(Id::CorpusFrequencyData, "&Corpus Frequency Data", "Calculate frequency of all words in the corpus",
            GroupFrequency),
    SubItem(Id::CorpusFrequencyOrder, Id::CorpusFrequencyData, "Frequency Order",
            "View corpus word list in order of decreasing frequencies", GroupFrequency, F | NB),
    SubItem(Id::CorpusAlphabeticalOrder, Id::CorpusFrequencyData, "Alphabetical Order",
            "View corpus word list in alphabetical order", GroupFrequency, F | NB),
    Submenu(Id::BatchFrequencyData, "&Batch Frequency Data",
            "Save to file calculated frequency of all words in the corpus", GroupFrequency),
    SubItem(Id::BatchFrequencyOrder, Id::BatchFrequencyData, "Frequency Order",
            "Generate corpus word list in order of decreasing frequencies", GroupFrequency, F | NB),
    SubItem(Id::BatchAlphabeticalOrder, Id::BatchFrequencyData, "Alphabetical Order",
            "Generate corpus word list in alphabetical order", GroupFrequency, F | NB),
    Item(Id::CollocateStatistics, "Collocate &Statistics...", "",
         "Rank the collocates of the search term by association measures", GroupFrequency, F | AC | NB),
    Item(Id::KeywordList, "&Keyword List...", "", "Compare the corpus with a reference corpus", GroupFrequency,
         F | NB),
    Item(Id::NgramList, "&N-grams and Clusters...", "", "List recurring sequences of words", GroupFrequency,
         F | NB),
    Item(Id::FrequencyOptions, "Frequency &Options...", "", "Set options for the frequency data", GroupFrequency,
         F | NB),
    Item(Id::SaveFrequency, "Sa&ve as File...", "", "Save the frequency information as a text file",
         GroupFrequency, AQ | NB),
    Item(Id::PrintFrequency, "&Print...", "Ctrl+P", "Print the frequency information to the current printer",
         GroupFrequency, AQ | NB),

    Item(Id::ChangeFont, "Change &Font ...", "", "Change font for the active window", GroupDisplay, AQ),

    Item(Id::Tile, "&Tile", "", "Tile open windows", GroupWindow, K),
    Item(Id::Cascade, "&Cascade", "Shift+F5", "Cascade open windows", GroupWindow, K),
    Item(Id::ArrangeIcons, "&Arrange Icons", "", "Arrange icons within Kwixel's main window", GroupWindow, K),

    Item(Id::Help, "&Help", "F1", "View help file", GroupInfo, Always),
    Item(Id::About, "&About Kwixel Pro...", "", "See information about Kwixel Pro", GroupInfo, Always),
};

// A group without a row in mainMenus counts as hidden rather than as an error.
bool MenuVisible(int group, const TCommandState& state) {
    for (const TMenuInfo& menu : mainMenus)
        if (menu.Group == group) return RuleHolds(menu.VisibleRule, state);
    return false;
}

}  // namespace

// For example, F | NB is 2 | 1 = 3: with Busy false and EntryCount 0 the first condition passes,
// condFiles fails, and the result is false. A bit without a row in the list below is ignored,
// which means it counts as holding, so a new condition needs a row there too.
bool RuleHolds(std::uint32_t mask, const TCommandState& state) {
    const bool activeConcordance = state.ActiveChildKind == ChildConcordance;
    const bool activeFreqWindow =
        state.ActiveChildKind == ChildCollocates || state.ActiveChildKind == ChildWordList;
    const struct {
        std::uint32_t Bit;
        bool Holds;
    } conditions[] = {
        {condNotBusy, !state.Busy},
        {condFiles, state.EntryCount > 0},
        {condConcordance, activeConcordance},
        {condFreqWindow, activeFreqWindow},
        {condAnyConcordance, state.AnyConcordance},
        {condWorkspace, state.WorkspaceBound},
        {condTagInfo, state.NeedsTagInfo},
        {condUrls, state.UnfinishedUrlCount > 0},
        {condChildren, state.ChildCount > 0},
        {condSaveOnExit, state.SaveOnExit},
        {condReloadCorpus, state.ReloadLastCorpus},
    };
    for (const auto& condition : conditions)
        if ((mask & condition.Bit) && !condition.Holds) return false;
    return true;
}

const std::vector<TMenuInfo>& MainMenus() { return mainMenus; }

const std::vector<TCommandInfo>& Commands() { return commands; }

// A linear search; the reference stays valid because the table never changes. TCommandId::None has
// no row and throws, so EvaluateCommands tests for it before looking up a parent.
const TCommandInfo& CommandInfo(TCommandId id) {
    for (const TCommandInfo& info : commands)
        if (info.Id == id) return info;
    throw std::out_of_range("unknown command");
}

std::vector<TMenuStatus> EvaluateMenus(const TCommandState& state) {
    std::vector<TMenuStatus> result;
    for (const TMenuInfo& menu : mainMenus)
        result.push_back({menu.Caption, menu.Group, RuleHolds(menu.VisibleRule, state)});
    return result;
}

// Gives one status per row in table order, and CommandsForKeys depends on that. Enabled and
// Visible are separate answers: with a corpus loaded and Busy set, Search is visible but not
// enabled.
std::vector<TCommandStatus> EvaluateCommands(const TCommandState& state) {
    std::vector<TCommandStatus> result;
    for (const TCommandInfo& info : commands) {
        bool visible = MenuVisible(info.Group, state);
        // An item of a submenu is reachable only while the submenu itself is enabled.
        if (info.Parent != TCommandId::None) visible = visible && RuleHolds(CommandInfo(info.Parent).EnableRule, state);
        // Not tied to Enabled: ReloadCorpusOnStart keeps its check mark while busy, though it
        // cannot be used then. SaveWorkspaceOnExit needs a bound workspace as well as SaveOnExit
        // to show one.
        const bool checked = info.Checkable && RuleHolds(info.CheckRule, state);
        result.push_back({info.Id, RuleHolds(info.EnableRule, state), visible, checked});
    }
    return result;
}

std::vector<TCommandId> CommandsForKeys(const std::string& keys, const TCommandState& state) {
    std::vector<TCommandId> found;
    const std::vector<TCommandStatus> statuses = EvaluateCommands(state);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Rows without keys hold an empty text, so an empty argument would match all of them if it
        // were not turned away first.
        if (keys.empty() || keys != commands[i].Keys) continue;
        if (statuses[i].Enabled && statuses[i].Visible) found.push_back(commands[i].Id);
    }
    return found;
}

// The parameter mainMenus hides the table of the same name. Main groups 0, 2, 3, 6, 7 with child
// groups 2 and 5 first lose the main 2, leaving 0, 3, 6, 7; then 2 goes in before 3 and 5 before
// 6, giving 0, 2, 3, 5, 6, 7. This relies on main menus in ascending group order, because a child
// goes before the first larger group.
std::vector<TMenuSlot> MergeMenus(const std::vector<TMenuSlot>& mainMenus,
                                  const std::vector<TMenuSlot>& childMenus) {
    std::vector<TMenuSlot> merged;
    for (const TMenuSlot& menu : mainMenus) {
        const bool replaced = std::any_of(childMenus.begin(), childMenus.end(),
                                          [&](const TMenuSlot& child) { return child.Group == menu.Group; });
        if (!replaced) merged.push_back(menu);
    }
    // The position is searched afresh for each child, since an insertion can invalidate iterators
    // into the vector. When no group is larger, the child goes at the end.
    for (const TMenuSlot& child : childMenus) {
        // After every menu of a lower or equal group, so equal child groups keep their order.
        auto at = std::find_if(merged.begin(), merged.end(),
                               [&](const TMenuSlot& menu) { return menu.Group > child.Group; });
        TMenuSlot slot = child;
        slot.FromChild = true;
        merged.insert(at, slot);
    }
    return merged;
}
