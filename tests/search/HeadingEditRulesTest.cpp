// The heading editor's rules: complete fields, refused names, where a stored heading goes.
#include <gtest/gtest.h>

#include "search/HeadingEditRules.h"
#include "text/CharTables.h"

namespace {

// The four texts follow the order HeadStart, HeadStop, TextStart, TextStop. They are all
// non-blank, so a test can spoil one field and know that this field decides the result.
THeadingFields Fields(const std::string& name) { return {name, {"<T>", "</T>", "<B>", "</B>"}}; }

std::vector<std::string> Names(const THeadingsList& list) { return list.Names(); }

TEST(HeadingEditRules, AllFiveFieldsMustHoldMoreThanSpaces) {
    EXPECT_TRUE(HeadingFieldsComplete(Fields("Title")));
    THeadingFields fields = Fields("  ");
    EXPECT_FALSE(HeadingFieldsComplete(fields));
    for (std::string THeadRecord::*text : {&THeadRecord::HeadStart, &THeadRecord::HeadStop, &THeadRecord::TextStart,
                                           &THeadRecord::TextStop}) {
        // The fields are rebuilt on each pass, so just one of the four texts is blank at a time.
        fields = Fields("Title");
        fields.Record.*text = " ";
        EXPECT_FALSE(HeadingFieldsComplete(fields));
    }
}

// An empty refusal means that the name is accepted. An edited index of -1 stands for a new
// heading, which is compared with the whole list; otherwise the heading at that index is left out
// of the comparison.
TEST(HeadingEditRules, NamesAreUniqueWithoutRegardToCase) {
    TCharTables tables;
    THeadingsList list;
    list.Add("Title", {});
    list.Add("Chapter", {});
    struct Case {
        const char* name;
        int editedIndex;
        bool refused;
    };
    const Case cases[] = {
        {"Abstract", -1, false},
        {"title", -1, true},
        {"  CHAPTER ", -1, true},
        {"Title", 0, false},  // an edited heading keeps its own name
        {"TITLE", 0, false},
        {"Preface", 0, false},  // renamed to a name no heading bears
        {"chapter", 0, true},   // renamed to another heading's name
    };
    for (const Case& c : cases) {
        const std::string refusal = HeadingNameRefusal(list, tables, Fields(c.name), c.editedIndex);
        EXPECT_EQ(!refusal.empty(), c.refused) << c.name;
    }
    // The message quotes the trimmed name in the case it was typed, not the stored "Chapter".
    EXPECT_EQ(HeadingNameRefusal(list, tables, Fields(" chapter "), -1), "Heading with name \"chapter\" already exists.");
}

TEST(HeadingEditRules, StoredHeadingsTakeTheTrimmedNameAndGoToTheEnd) {
    THeadingsList list;
    StoreHeading(list, Fields("  Title "), -1);
    StoreHeading(list, Fields("Chapter"), -1);
    THeadingFields edited = Fields("Heading 1");
    edited.Record.HeadStart = " <H1# ";  // texts stay as typed
    // Index 0 is "Title". Storing the edit takes it out and appends the new one, so "Chapter"
    // moves to 0 and the edited record is read from index 1.
    StoreHeading(list, edited, 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Chapter", "Heading 1"}));
    EXPECT_EQ(list.Item(1).Record.HeadStart, " <H1# ");
}

}  // namespace
