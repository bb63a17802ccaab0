// What OK of the search options does with the dialog's fields, "Revert to default", and the
// word-range rule of the two word counts.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Program.h"
#include "corpus/CorpusRegistry.h"
#include "text/CharTables.h"
#include "search/SearchOptionsForm.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

namespace {

class SearchOptionsFormTest : public ::testing::Test {
protected:
    SearchOptionsFormTest() : program({folder.Folder(), folder.Folder(), folder.Folder()}) {
        // The second argument is the progress factory; these tests run no search and pass none.
        program.SetUserInterface(&messages, nullptr);
        program.AddObserver(&mainWindow);
        program.Config.SetDefaults();
    }

    // Builds the fields from the current configuration at each call, so a test that changes the
    // configuration has to call it again to see the change. The two texts are the values that
    // reverting puts into the skipping and equal fields.
    TSearchOptionsFields Fields() const { return SearchOptionsFieldsOf(program.Config, "-=", ""); }

    // The order of these members matters. The folder must exist before the program is built from
    // its path, and the program is destroyed first, while the messages and the window it points to
    // are still alive.
    TTestFolder folder;
    TFakeMessages messages;
    TFakeMainWindow mainWindow;
    Program program;
};

TEST_F(SearchOptionsFormTest, TheEmbeddedTagDelimiterLeavesTheWordDelimitersEveryTime) {
    program.Config.WordTag = wtEmbedded;
    program.Config.wTagDelimiter = '_';
    // The second text has the tag delimiter at the start, in the middle and at the end, so
    // removing just the first occurrence would fail.
    for (const char* typed : {"._,", "_._,_"}) {
        // Without this the second round would count the message of the first as well and find two.
        messages.Clear();
        TSearchOptionsFields fields = Fields();
        fields.Delimiters = typed;
        EXPECT_TRUE(ApplySearchOptions(program, fields));
        EXPECT_EQ(program.Config.NonWordChars, ".,") << typed;
        // One message is given however many times the delimiter was typed: once for "._,", and
        // once again for the three in "_._,_".
        ASSERT_EQ(messages.Texts(TMessageKind::Info).size(), 1u);
        EXPECT_EQ(messages.Texts(TMessageKind::Info)[0],
                  "\"_\" is tag delimiter and can't be a word delimiter.\rSymbol will be deleted from word delimiters.");
    }
    // The tables follow the stored delimiters: '_' is no delimiter, ',' is one.
    EXPECT_EQ(program.CharTables->CharClassTable[','], cbPunct);
    EXPECT_NE(program.CharTables->CharClassTable['_'], cbPunct);

    // Tags outside the words need no such care.
    program.Config.WordTag = wtOutside;
    // Drops the message left by the loop, so that the empty list below speaks for this call alone.
    messages.Clear();
    TSearchOptionsFields fields = Fields();
    fields.Delimiters = "._,";
    ApplySearchOptions(program, fields);
    EXPECT_EQ(program.Config.NonWordChars, "._,");
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(SearchOptionsFormTest, WrongEqualCharactersAreReportedAfterTheOtherValuesAreStored) {
    ASSERT_TRUE(program.Config.ParseEqualChars());
    // Sets up one good group of 'a' and 'b', which the rejected text below must not destroy.
    program.Config.EqualChars = "a=b";
    ASSERT_TRUE(program.Config.ParseEqualChars());
    TSearchOptionsFields fields = Fields();
    fields.MaxSearchHits = "77";
    fields.Equal = "a=1";
    // A false result means that the equal characters were refused, not that nothing was stored:
    // the hit maximum of 77 is already in place.
    EXPECT_FALSE(ApplySearchOptions(program, fields));
    EXPECT_EQ(messages.Errors(), std::vector<std::string>{"Wrong \"equal characters\" syntax"});
    EXPECT_EQ(program.Config.MaximumHits, 77u);
    EXPECT_EQ(program.Config.EqualChars, "a=1");
    ASSERT_EQ(program.Config.EqualCharGroups.size(), 1u);  // the last good groups stay
    EXPECT_TRUE(program.Config.EqualCharGroups[0].test('b'));

    // Semicolons part the groups and a group may have more than two members: this text gives one
    // pair and one group of three.
    fields.Equal = "a=\xE1; e=\xE9=\xE8";  // windows-1252 accented letters
    EXPECT_TRUE(ApplySearchOptions(program, fields));
    EXPECT_EQ(program.Config.EqualCharGroups.size(), 2u);
}

// Word counts depend on what splits a text into words, so they become stale when that changes and
// must be set to 0 to be counted again.
TEST_F(SearchOptionsFormTest, ChangedDelimitersOrWildcardsClearTheWordCounts) {
    std::ofstream(folder.File("a.txt")) << "one two";
    program.Registry->LoadCorpusFiles({folder.File("a.txt")});
    ASSERT_EQ(program.Registry->Count(), 1);
    struct Case {
        const char* what;
        void (*change)(TSearchOptionsFields&);
        bool clears;
    };
    // The rows build on each other, because the configuration is not reset between them. Each
    // change is judged against what the row before stored, so the order of the rows matters.
    const Case cases[] = {
        {"nothing", [](TSearchOptionsFields&) {}, false},
        {"skipping characters", [](TSearchOptionsFields& f) { f.Skipping = "-"; }, false},
        {"delimiters", [](TSearchOptionsFields& f) { f.Delimiters = ".,"; }, true},
        {"a wildcard", [](TSearchOptionsFields& f) { f.Char0or1 = "#"; }, true},
        {"a wildcard switched off", [](TSearchOptionsFields& f) { f.CharExactly1.clear(); }, true},
    };
    for (const Case& c : cases) {
        // Restores both counts before each row, since an earlier row may have cleared them; "one
        // two" has two words.
        program.Registry->Entry(0).WordCount = 2;
        program.CorpusWordTotal = 2;
        TSearchOptionsFields fields = Fields();
        c.change(fields);
        ApplySearchOptions(program, fields);
        EXPECT_EQ(program.Registry->Entry(0).WordCount == 0, c.clears) << c.what;
        EXPECT_EQ(program.CorpusWordTotal == 0, c.clears) << c.what;
    }
    // An emptied field switches the wildcard off instead of keeping the stored character, unlike
    // the tag separator.
    EXPECT_FALSE(program.Config.WildCardExactly1.has_value());
    EXPECT_EQ(program.Config.WildCard0or1, OptChar('#'));
}

TEST_F(SearchOptionsFormTest, NumbersAreClampedAndWrittenBack) {
    program.Config.MaximumHits = 700;
    TSearchOptionsFields fields = Fields();
    fields.MaxSearchHits = "abc";
    // The greatest accepted frequency is 16000, so 20000 is cut to that both in the field and in
    // the configuration.
    fields.FrequencyOfHits.Text = "20000";
    fields.ContextType = 1;
    // The values are the text, the spinner position, the least and the greatest value. The typed 2
    // lies below the least value and is raised to 3.
    fields.ContextSize = {"2", 8, 3, 40};
    fields.TagSearch.clear();  // an empty separator keeps the stored one
    EXPECT_TRUE(ApplySearchOptions(program, fields));
    // Text that is no number is replaced by the stored maximum, here 700.
    EXPECT_EQ(fields.MaxSearchHits, "700");
    EXPECT_EQ(fields.FrequencyOfHits.Text, "16000");
    EXPECT_EQ(fields.ContextSize.Text, "3");
    EXPECT_EQ(program.Config.FrequencyOfHits, 16000);
    EXPECT_EQ(program.Config.Context.Type, ctWords);
    EXPECT_EQ(program.Config.Context.Sizes[1], 3);
    // Only the size belonging to the chosen context type is stored; the size of type 0 stays at
    // 40.
    EXPECT_EQ(program.Config.Context.Sizes[0], 40);
    EXPECT_EQ(program.Config.TagSearchSeparator, OptChar('&'));

    // A stored maximum beyond the field's range falls back to the greatest value, not to 1.
    program.Config.MaximumHits = 4000000000u;
    fields.MaxSearchHits = "x";
    ApplySearchOptions(program, fields);
    EXPECT_EQ(program.Config.MaximumHits, 2147483647u);
}

TEST_F(SearchOptionsFormTest, WordRangeRuleKeepsTheLowerBoundBelowTheUpper) {
    // The typed texts count here, not the spinner positions: 4 is above 3, so the upper bound is
    // raised to 4. Each spinner is then limited by the other's value, and both positions move to
    // 4.
    TNumberField lower{"4", 2, 0, 9}, upper{"3", 5, 0, 9};
    ApplyWordRangeRule(lower, upper);
    EXPECT_EQ(upper.Text, "4");
    EXPECT_EQ(upper.Least, 4);
    EXPECT_EQ(lower.Greatest, 4);
    EXPECT_EQ(lower.Position, 4);
    EXPECT_EQ(upper.Position, 4);

    // A count that is no number counts as its spinner's position and is left as typed.
    TNumberField low{"", 3, 0, 9}, high{"7", 7, 0, 9};
    ApplyWordRangeRule(low, high);
    EXPECT_EQ(low.Text, "");
    // The empty text counts as position 3, which becomes the least upper value, while the 7 limits
    // the lower one.
    EXPECT_EQ(high.Least, 3);
    EXPECT_EQ(low.Greatest, 7);

    TSearchOptionsFields fields = Fields();
    fields.WordMatchLo = {"4", 4, 0, 4};
    fields.WordMatchHi = {"3", 4, 4, 9};  // typed below the spinner's least value
    // The range rule must also hold when the fields are applied, or a range from 4 to 3 would be
    // stored.
    ApplySearchOptions(program, fields);
    EXPECT_EQ(program.Config.MatchWordsLo, 4);
    EXPECT_EQ(program.Config.MatchWordsHi, 4);
}

TEST_F(SearchOptionsFormTest, RevertTouchesOnlyItsOwnFields) {
    TSearchOptionsFields fields = Fields();
    fields.MaxSearchHits = "9";
    fields.Char0orMore = "+";
    fields.CharWordMatch = "~";
    // 7 and 8 are valid bounds, so they change because of the revert and not because of the range
    // rule.
    fields.WordMatchLo.Text = "7";
    fields.WordMatchHi.Text = "8";
    fields.Delimiters = ".";
    fields.Skipping = "";
    fields.Equal = "a=b";
    fields.TagSearch = "|";
    RevertSearchOptionsFields(fields);
    EXPECT_EQ(fields.CharWordMatch, "@");
    EXPECT_EQ(fields.WordMatchLo.Text, "2");
    EXPECT_EQ(fields.WordMatchHi.Text, "5");
    // The spinner limit follows the restored text: the upper count may not go below the lower one
    // of 2.
    EXPECT_EQ(fields.WordMatchHi.Least, 2);
    EXPECT_EQ(fields.Delimiters, DefaultNonWordChars);
    EXPECT_EQ(fields.Skipping, "-=");
    EXPECT_EQ(fields.Equal, "");
    EXPECT_EQ(fields.TagSearch, "&");
    // The hit maximum and this wildcard are outside the revert, so what the user typed stays.
    EXPECT_EQ(fields.MaxSearchHits, "9");
    EXPECT_EQ(fields.Char0orMore, "+");
}

}  // namespace
