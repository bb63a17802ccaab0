/*
 * Checks how a program state is turned into enabled commands, visible menus, check marks and key
 * targets, and how a child window's menus merge with the main ones. The helpers reduce the
 * evaluated lists to sets, so a state case compares complete results: a command enabled in excess
 * fails just as a lacking one does, and order does not matter. State builds the inputs, and Join
 * puts the expected commands together from shared groups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/CommandTable.h"

namespace {

using Id = TCommandId;

std::set<Id> EnabledCommands(const TCommandState& state) {
    std::set<Id> enabled;
    for (const TCommandStatus& status : EvaluateCommands(state))
        if (status.Enabled && !CommandInfo(status.Id).IsSubmenu) enabled.insert(status.Id);
    return enabled;
}

std::set<std::string> VisibleMenus(const TCommandState& state) {
    std::set<std::string> visible;
    for (const TMenuStatus& menu : EvaluateMenus(state))
        if (menu.Visible) visible.insert(menu.Caption);
    return visible;
}

// Expected in each idle case. While busy only Help and About remain of these, so the busy case
// names them itself.
const std::set<Id> alwaysWhenIdle = {Id::LoadCorpusFiles, Id::LoadCorpusUrl, Id::OpenWorkspace, Id::SaveWorkspaceAs,
                                     Id::ReloadCorpusOnStart,
                                     Id::NormalTags, Id::PosTags, Id::Language, Id::PrintSetup, Id::Exit,
                                     Id::Help, Id::About};
// Added once an idle program has at least one corpus entry. ViewCorpusFile alone of this group
// stays enabled in the busy case.
const std::set<Id> withCorpus = {Id::UnloadCorpus, Id::ViewCorpusFile, Id::Search, Id::AdvancedSearch,
                                 Id::SearchOptions, Id::CorpusFrequencyOrder, Id::CorpusAlphabeticalOrder,
                                 Id::BatchFrequencyOrder, Id::BatchAlphabeticalOrder, Id::FrequencyOptions,
                                 Id::KeywordList, Id::NgramList};
// Expected as soon as a child window exists, busy or not.
const std::set<Id> windowMenu = {Id::Tile, Id::Cascade, Id::ArrangeIcons};

std::set<Id> Join(std::initializer_list<std::set<Id>> parts) {
    std::set<Id> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return all;
}

struct TStateCase {
    const char* Name;
    TCommandState State;
    std::set<Id> Enabled;
    std::set<std::string> Menus;
};

TCommandState State(bool busy, int entries, int activeKind, bool anyConcordance, int children, bool workspace,
                    bool tagInfo, int urls) {
    TCommandState state;
    state.Busy = busy;
    state.EntryCount = entries;
    state.ActiveChildKind = activeKind;
    state.AnyConcordance = anyConcordance;
    state.ChildCount = children;
    state.WorkspaceBound = workspace;
    state.NeedsTagInfo = tagInfo;
    state.UnfinishedUrlCount = urls;
    return state;
}

}  // namespace

TEST(CommandTable, EnablingAndMenusFollowTheProgramState) {
    // CollectTagInfo needs missing tag info and an idle program: the busy case has NeedsTagInfo
    // set too, yet leaves it out. CloseAllConcordances follows AnyConcordance, so it stays enabled
    // beside an active word list, while saving and printing follow the active window. With a
    // workspace bound, SaveWorkspaceOnExit is enabled even while busy, whereas SaveWorkspace also
    // needs an idle program. The &Display menu appears for word lists and collocates, not for a
    // concordance.
    const TStateCase cases[] = {
        {"empty", State(false, 0, ChildOther, false, 0, false, false, 0), alwaysWhenIdle, {"&File", "&Info"}},
        {"loaded, tag info missing", State(false, 3, ChildOther, false, 0, false, true, 0), Join({alwaysWhenIdle, withCorpus, {Id::CollectTagInfo}}), {"&File", "&Concordance", "Fre&quency", "&Info"}},
        {"busy loading URLs over a concordance", State(true, 2, ChildConcordance, true, 1, true, true, 1), Join({windowMenu, {Id::StopLoadingUrls, Id::ViewCorpusFile, Id::SaveWorkspaceOnExit, Id::Help, Id::About}}), {"&File", "&Concordance", "Fre&quency", "&Window", "&Info"}},
        {"concordance active, workspace bound", State(false, 2, ChildConcordance, true, 2, true, false, 0), Join({alwaysWhenIdle, withCorpus, windowMenu, {Id::SaveWorkspace, Id::SaveWorkspaceOnExit, Id::SaveConcordance, Id::SaveConcordanceTsv, Id::PrintConcordance, Id::CloseAllConcordances, Id::CollocateFrequency, Id::AdvancedCollocation, Id::CollocateStatistics}}), {"&File", "&Concordance", "Fre&quency", "&Window", "&Info"}},
        {"word list active beside a concordance", State(false, 2, ChildWordList, true, 2, false, false, 0), Join({alwaysWhenIdle, withCorpus, windowMenu, {Id::CloseAllConcordances, Id::SaveFrequency, Id::PrintFrequency, Id::ChangeFont}}), {"&File", "&Concordance", "Fre&quency", "&Display", "&Window", "&Info"}},
        {"collocates active", State(false, 1, ChildCollocates, false, 1, false, false, 0), Join({alwaysWhenIdle, withCorpus, windowMenu, {Id::SaveFrequency, Id::PrintFrequency, Id::ChangeFont}}), {"&File", "&Concordance", "Fre&quency", "&Display", "&Window", "&Info"}},
        {"text view active", State(false, 1, ChildTextView, false, 1, false, false, 0), Join({alwaysWhenIdle, withCorpus, windowMenu}), {"&File", "&Concordance", "Fre&quency", "&Window", "&Info"}},
    };
    for (const TStateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EnabledCommands(c.State), c.Enabled);
        EXPECT_EQ(VisibleMenus(c.State), c.Menus);
    }
}

TEST(CommandTable, OnlyTheTwoOnStartAndOnExitChoicesAreChecked) {
    auto checked = [](bool workspace, bool saveOnExit) {
        TCommandState state;
        state.WorkspaceBound = workspace;
        state.SaveOnExit = saveOnExit;
        for (const TCommandStatus& status : EvaluateCommands(state))
            if (status.Id == Id::SaveWorkspaceOnExit) return status.Checked;
        // Also reached when the command is not in the list, so the EXPECT_TRUE below proves its
        // presence as well.
        return false;
    };
    EXPECT_TRUE(checked(true, true));
    EXPECT_FALSE(checked(true, false));
    EXPECT_FALSE(checked(false, true));
    // Reloading the last corpus is checked as the session says, workspace or not.
    for (bool reload : {false, true}) {
        TCommandState state;
        state.ReloadLastCorpus = reload;
        for (const TCommandStatus& status : EvaluateCommands(state))
            if (status.Id == Id::ReloadCorpusOnStart) {
                EXPECT_EQ(status.Checked, reload);
                EXPECT_TRUE(status.Enabled);
            }
    }
    // Checkable belongs to the table entry, not to the state, so a default state is enough to list
    // the commands.
    for (const TCommandStatus& status : EvaluateCommands(TCommandState{}))
        if (status.Id != Id::SaveWorkspaceOnExit && status.Id != Id::ReloadCorpusOnStart) {
            EXPECT_FALSE(CommandInfo(status.Id).Checkable);
        }
}

// Every key combination of the table, in every state, reaches at most one command; Ctrl+P reaches
// the print command of the active window exactly when it can print.
TEST(CommandTable, KeysNeverReachTwoCommands) {
    // A set, because commands may share a key, as the two print commands do with Ctrl+P; each
    // combination is then tried once per state. A command without a key holds an empty string, not
    // null, so its first character can be tested.
    std::set<std::string> keys;
    for (const TCommandInfo& info : Commands())
        if (*info.Keys) keys.insert(info.Keys);
    for (int busy = 0; busy <= 1; ++busy)
        for (int entries = 0; entries <= 1; ++entries)
            for (int kind = ChildOther; kind <= ChildWordList; ++kind)
                for (int children = 0; children <= 2; ++children) {
                    // An active window of a specific kind implies at least one child, so this
                    // combination cannot occur. ChildOther stays in, as it is also the kind used
                    // when no child exists.
                    if (kind != ChildOther && children == 0) continue;
                    // Workspace, tag information and unfinished URLs stay switched on, so that the
                    // commands depending on them take part in the clash test.
                    TCommandState state =
                        State(busy, entries, kind, kind == ChildConcordance, children, true, true, 1);
                    SCOPED_TRACE(testing::Message() << "busy " << busy << " entries " << entries << " kind "
                                                    << kind << " children " << children);
                    for (const std::string& key : keys) EXPECT_LE(CommandsForKeys(key, state).size(), 1u) << key;
                    const std::vector<Id> print = CommandsForKeys("Ctrl+P", state);
                    // Relies on the order of the child kinds: those from ChildConcordance up can
                    // print. An idle state with one entry and an active word list expects
                    // PrintFrequency; the same state while busy, or with no entry, expects
                    // nothing.
                    const bool canPrint = !busy && entries > 0 && kind >= ChildConcordance;
                    ASSERT_EQ(print.size(), canPrint ? 1u : 0u);
                    if (canPrint) {
                        EXPECT_EQ(print[0], kind == ChildConcordance ? Id::PrintConcordance : Id::PrintFrequency);
                    }
                }
}

TEST(CommandTable, EntriesCarryTheirCaptionsKeysAndHints) {
    struct {
        Id Command;
        const char* Caption;
        const char* Keys;
        const char* Hint;
        int Group;
    } cases[] = {
        {Id::LoadCorpusFiles, "&Load Corpus File(s)...", "Ctrl+L", "Add file(s) to current corpus", GroupFile},
        {Id::Cascade, "&Cascade", "Shift+F5", "Cascade open windows", GroupWindow},
        {Id::Search, "&Search...", "Ctrl+S",
         "Generate a concordance based on a search pattern (e.g., \"speak* to\")", GroupConcordance},
        {Id::BatchFrequencyData, "&Batch Frequency Data",
         "", "Save to file calculated frequency of all words in the corpus", GroupFrequency},
        {Id::Help, "&Help", "F1", "View help file", GroupInfo},
    };
    for (const auto& c : cases) {
        const TCommandInfo& info = CommandInfo(c.Command);
        EXPECT_STREQ(info.Caption, c.Caption);
        EXPECT_STREQ(info.Keys, c.Keys);
        EXPECT_STREQ(info.Hint, c.Hint);
        EXPECT_EQ(info.Group, c.Group);
    }
    // Every submenu item follows its submenu in the table and sits in the same menu.
    const auto& commands = Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].Parent == Id::None) continue;
        // The search stops before entry i, so a parent placed later counts as not found. The
        // ASSERT then ends the test, since parent would point at the item itself.
        auto parent = std::find_if(commands.begin(), commands.begin() + i,
                                   [&](const TCommandInfo& info) { return info.Id == commands[i].Parent; });
        ASSERT_NE(parent, commands.begin() + i) << commands[i].Caption;
        EXPECT_TRUE(parent->IsSubmenu);
        EXPECT_EQ(parent->Group, commands[i].Group);
    }
}

TEST(CommandTable, ChildMenusReplaceOrJoinTheMainMenusByGroup) {
    std::vector<TMenuSlot> mainMenus;
    // The main menus all go in, whether or not a state would show them, which is why &Display is
    // expected even without a child menu.
    for (const TMenuInfo& menu : MainMenus()) mainMenus.push_back({menu.Caption, menu.Group, false});
    // A child menu replaces the main menu of the same group, as &Display does; one whose group has
    // no main menu is inserted in group order. &Sort thus lands between &Display and &Window, and
    // Corpus &Text right after &File.
    struct {
        const char* Name;
        std::vector<TMenuSlot> Child;
        std::vector<std::string> Expected;
    } cases[] = {
        {"no child menus", {}, {"&File", "&Concordance", "Fre&quency", "&Display", "&Window", "&Info"}},
        {"concordance window",
         {{"&Display", GroupDisplay, true}, {"&Sort", GroupSort, true}},
         {"&File", "&Concordance", "Fre&quency", "child &Display", "child &Sort", "&Window", "&Info"}},
        {"corpus text window",
         {{"Corpus &Text", GroupCorpusText, true}},
         {"&File", "child Corpus &Text", "&Concordance", "Fre&quency", "&Display", "&Window", "&Info"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> captions;
        // The prefix tells the two &Display menus apart; without it a missed replacement would
        // look the same.
        for (const TMenuSlot& slot : MergeMenus(mainMenus, c.Child))
            captions.push_back((slot.FromChild ? "child " : "") + slot.Caption);
        EXPECT_EQ(captions, c.Expected);
    }
}
