/*
 * Tables of cases for two decisions of the search dialog: which of its controls are enabled or
 * shown for a given state, and where the results of a search go. Both are tested as plain
 * functions from a state to a result, without a window.
 */
#include <gtest/gtest.h>

#include "concordance/SearchDialogControls.h"

// googletest finds this by argument lookup when an EXPECT_EQ on controls fails, so it has to stay
// in the namespace of TSearchControls. The flags print as 0 or 1.
void PrintTo(const TSearchControls& c, std::ostream* out) {
    *out << "{batch shown " << c.BatchShown << ", save to file " << c.SaveToFileEnabled << ", batch options "
         << c.BatchOptionsEnabled << ", save options " << c.SaveOptionsEnabled << ", append " << c.AppendEnabled
         << ", headings edit " << c.HeadingsEditEnabled << ", context options " << c.ContextOptionsEnabled << "}";
}

TEST(SearchControlsFor, BatchSaveToFileAppendAndHeadings) {
    struct Case {
        const char* name;
        TSearchControlState state;
        TSearchControls controls;
    };
    // Fields: batch shown, save to file, batch options, save options, append, headings edit, context options.
    const Case cases[] = {
        {"single pattern", {false, false, false, false}, {false, false, false, false, false, false, true}},
        {"single pattern, concordance active", {false, false, true, false}, {false, false, false, false, true, false, true}},
        {"batch", {true, false, false, false}, {true, true, false, false, false, false, true}},
        {"batch, concordance active", {true, false, true, false}, {true, true, false, false, true, false, true}},
        {"batch saved to a file appends to the file", {true, true, false, false}, {true, true, true, true, true, false, false}},
        {"batch saved to a file, concordance active", {true, true, true, false}, {true, true, true, true, true, false, false}},
        {"headings", {false, false, false, true}, {false, false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchControlsFor(c.state), c.controls);
    }
}

TEST(SearchDestination, FileWindowOrActiveWindow) {
    struct Case {
        bool canAppend, append, batch, saveToFile;
        bool toFile, toActive;
    };
    // A file needs both batch and saveToFile, the active window both canAppend and append. One
    // flag of a pair alone has no effect.
    const Case cases[] = {
        {false, false, false, false, false, false},
        {true, true, false, false, false, true},
        {false, true, false, false, false, false},  // nothing to append to
        {true, false, true, false, false, false},
        {false, false, true, true, true, false},
        {false, false, false, true, false, false},  // saving needs a batch
    };
    for (const Case& c : cases) {
        // The cases have no names, so the four inputs identify the one that failed.
        SCOPED_TRACE(testing::Message() << c.canAppend << c.append << c.batch << c.saveToFile);
        TSearchDialogState state;
        state.CanAppend = c.canAppend;
        state.AppendSearch = c.append;
        state.BatchSearch = c.batch;
        state.SaveToFile = c.saveToFile;
        EXPECT_EQ(SearchGoesToFile(state), c.toFile);
        EXPECT_EQ(SearchAppendsToActive(state), c.toActive);
    }
}
