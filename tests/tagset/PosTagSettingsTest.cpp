/*
 * Checks how the word tag settings are read, written and edited through dialog values. The fixture
 * tests go through a real settings file in a test folder, while the rule tests work in memory. For
 * an edit, PosTagDialogValues copies the configuration into dialog values, the test changes those,
 * and ApplyPosTagDialog puts them back and returns whether the tag form changed. Meta-tags take
 * two shapes, a table of text rows and a list of names with split patterns, and both directions of
 * that conversion are covered.
 */
#include <gtest/gtest.h>

#include "tagset/ConcordConfig.h"
#include "settings/IniFile.h"
#include "support/TestFolder.h"
#include "tagset/PosTagSettings.h"

namespace {

// The framework builds a new fixture for each test, so no test sees the folder object or
// configuration of another.
struct PosTagSettingsTest : ::testing::Test {
    TTestFolder folder;
    ConcordConfig config;

    void SetUp() override { config.SetDefaults(); }

    // Replaces the settings file with content and reads it into config. Whatever config held
    // before the call is still there when reading starts, which lets a test show that old values
    // are overwritten.
    void ReadFrom(const std::string& content) {
        WriteWholeFile(folder.File("KWIXPRO.INI"), content);
        TIniFile file(folder.File("KWIXPRO.INI"));
        ReadPosTagSettings(config, file);
    }
};

}  // namespace

TEST_F(PosTagSettingsTest, AbsentSectionGivesNoFormAndEmptiesTheLists) {
    // These three differ from what an empty file should give, so the test fails if reading skips
    // them when the section is absent.
    config.WordTag = wtOutside;
    config.wTagStarts = {"<"};
    config.MetaTags = {{"NOUN", {"NN"}}};
    ReadFrom("");
    EXPECT_EQ(config.WordTag, wtNone);
    EXPECT_EQ(config.wTagDelimiter, '_');
    EXPECT_EQ(config.wTagStop, '>');
    EXPECT_FALSE(config.wTagBefore);
    EXPECT_TRUE(config.wTagStarts.empty());
    EXPECT_TRUE(config.MetaTags.empty());
}

TEST_F(PosTagSettingsTest, RoundTripThroughARealFile) {
    config.WordTag = wtOutside;
    config.wTagDelimiter = '/';
    config.wTagStop = '#';
    config.wTagBefore = true;
    config.wTagStarts = {"<", "[w"};
    config.MetaTags = {{"NOUN", {"NN", "NNS", "NP"}}, {"VERB", {"VB*"}}};
    {
        TIniFile file(folder.File("KWIXPRO.INI"));
        WritePosTagSettings(config, file);
        // Has to come before ReadWholeFile below, which looks at the file on disk and not at this
        // object.
        file.UpdateFile();
    }
    std::string text = ReadWholeFile(folder.File("KWIXPRO.INI"));
    // Pins the stored form: wtOutside is the number 2, a true flag is 1, and the characters stand
    // bare after the equals sign, in this order of keys.
    EXPECT_NE(text.find("[Word Tag Settings]\r\nWordTag=2\r\nwTagDelimiter=/\r\nwTagBefore=1\r\nwTagStop=#\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("MetaTagNamesCount=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("MetaTagStringsCount=2\r\n"), std::string::npos);
    // The patterns of one meta-tag share a single row, joined by a comma and a blank. The search
    // text starts at the equals sign, so the key name is left open.
    EXPECT_NE(text.find("=NN, NNS, NP\r\n"), std::string::npos);

    ConcordConfig read;
    read.SetDefaults();
    TIniFile file(folder.File("KWIXPRO.INI"));
    ReadPosTagSettings(read, file);
    EXPECT_EQ(read.WordTag, wtOutside);
    EXPECT_EQ(read.wTagDelimiter, '/');
    EXPECT_EQ(read.wTagStop, '#');
    EXPECT_TRUE(read.wTagBefore);
    EXPECT_EQ(read.wTagStarts, config.wTagStarts);
    ASSERT_EQ(read.MetaTags.size(), 2u);
    EXPECT_EQ(read.MetaTags[0].Name, "NOUN");
    EXPECT_EQ(read.MetaTags[0].Patterns, (std::vector<std::string>{"NN", "NNS", "NP"}));
    EXPECT_EQ(read.MetaTags[1].Patterns, (std::vector<std::string>{"VB*"}));
}

TEST_F(PosTagSettingsTest, ReadingKeepsRowsTogetherAndRefusesUnknownForms) {
    // The first row's contents are empty: it is dropped without handing its place to the second.
    ReadFrom("[Word Tag Settings]\r\nWordTag=7\r\nwTagDelimiter=  \r\nwTagStop= ]x\r\n"
             "MetaTagNamesCount=2\r\nMetaTagNames0=EMPTY\r\nMetaTagNames1=ADJ\r\n"
             "MetaTagStringsCount=2\r\nMetaTagStrings0=\r\nMetaTagStrings1=JJ, JJR\r\n");
    // The form number 7 is not known and gives wtNone. The delimiter holds only blanks and falls
    // back to the underscore. The stop text " ]x" is trimmed and its first character taken, which
    // gives the closing bracket.
    EXPECT_EQ(config.WordTag, wtNone);
    EXPECT_EQ(config.wTagDelimiter, '_');
    EXPECT_EQ(config.wTagStop, ']');
    // Names and contents are paired by index before rows are dropped. Dropping empty contents
    // first would leave "JJ, JJR" at index 0 and give it to the name EMPTY.
    ASSERT_EQ(config.MetaTags.size(), 1u);
    EXPECT_EQ(config.MetaTags[0].Name, "ADJ");
    EXPECT_EQ(config.MetaTags[0].Patterns, (std::vector<std::string>{"JJ", "JJR"}));
}

TEST(PosTagRules, MetaTagContentsSplitAtCommas) {
    // Each piece is trimmed and empty pieces are skipped, so the double comma adds no pattern.
    EXPECT_EQ(SplitMetaTagContents(" NN , NNS,, NP "), (std::vector<std::string>{"NN", "NNS", "NP"}));
    EXPECT_TRUE(SplitMetaTagContents(" , ,").empty());
    // A row needs a name and at least one pattern. The second row has no name and the third has
    // only blanks as contents, so just NOUN is left, with its name trimmed.
    TMetaTagTable table = {{" NOUN ", "NN,NNS"}, {"", "JJ"}, {"X", "   "}};
    std::vector<TMetaTag> tags = BuildMetaTags(table);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].Name, "NOUN");
    // Converting back normalises the row: "NN,NNS" went in and "NN, NNS" comes out.
    EXPECT_EQ(MetaTagTable(tags), (TMetaTagTable{{"NOUN", "NN, NNS"}}));
}

TEST(PosTagRules, ChoosingTheJoinedFormRemovesItsDelimiterFromTheWordDelimiters) {
    ConcordConfig config;
    config.SetDefaults();
    config.NonWordChars = "._,_";
    TPosTagDialogValues values = PosTagDialogValues(config);
    values.WordTag = wtEmbedded;
    values.Delimiter = '_';
    EXPECT_TRUE(ApplyPosTagDialog(config, values));
    EXPECT_EQ(config.WordTag, wtEmbedded);
    // In "._,_" the underscore at index 1 is removed and the one at index 3 stays.
    EXPECT_EQ(config.NonWordChars, ".,_");  // only the first occurrence goes

    // The outside form leaves the word delimiters alone.
    config.NonWordChars = "._,";
    // The delimiter in values is still the underscore, which is also in NonWordChars, so only the
    // form decides that nothing is removed.
    values.WordTag = wtOutside;
    values.TagStartRows = {"<"};
    EXPECT_TRUE(ApplyPosTagDialog(config, values));
    EXPECT_EQ(config.NonWordChars, "._,");
}

TEST(PosTagRules, WhatCountsAsAChangedTagForm) {
    ConcordConfig base;
    base.SetDefaults();
    base.WordTag = wtOutside;
    base.wTagStarts = {"<"};
    base.wTagStop = '>';
    base.MetaTags = {{"NOUN", {"NN"}}};

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*edit)(TPosTagDialogValues&);
        bool changed;
    };
    // The result covers the form and the parts that form uses. For the outside form these are the
    // start texts and the stop character, so another delimiter does not count. Rows are cleaned
    // before they are compared: {"", " < ", "  "} becomes {"<"}, which equals the base.
    const Case cases[] = {
        {"nothing", [](TPosTagDialogValues&) {}, false},
        {"meta-tags only", [](TPosTagDialogValues& v) { v.MetaTagRows = {{"VERB", "VB"}}; }, false},
        {"before word only", [](TPosTagDialogValues& v) { v.TagBefore = true; }, false},
        {"blank rows and spaces", [](TPosTagDialogValues& v) { v.TagStartRows = {"", " < ", "  "}; }, false},
        {"delimiter of an unused form", [](TPosTagDialogValues& v) { v.Delimiter = '/'; }, false},
        {"stop character", [](TPosTagDialogValues& v) { v.TagStop = ']'; }, true},
        {"another start", [](TPosTagDialogValues& v) { v.TagStartRows = {"<", "["}; }, true},
        {"form", [](TPosTagDialogValues& v) { v.WordTag = wtEmbedded; }, true},
        {"no form", [](TPosTagDialogValues& v) { v.WordTag = wtNone; }, true},
    };
    for (const Case& c : cases) {
        // ApplyPosTagDialog changes the configuration it is given, so each case needs its own copy
        // of base.
        ConcordConfig config = base;
        TPosTagDialogValues values = PosTagDialogValues(config);
        c.edit(values);
        EXPECT_EQ(ApplyPosTagDialog(config, values), c.changed) << c.what;
    }

    ConcordConfig config = base;
    TPosTagDialogValues values = PosTagDialogValues(config);
    // Start texts are trimmed and blank rows dropped, but the order of the rows is kept.
    values.TagStartRows = {" [ ", "", "<"};
    values.MetaTagRows = {{"VERB", "VB, VBD"}};
    ApplyPosTagDialog(config, values);
    EXPECT_EQ(config.wTagStarts, (std::vector<std::string>{"[", "<"}));
    // The rows replace the old list and are not added to it, so NOUN is gone.
    ASSERT_EQ(config.MetaTags.size(), 1u);
    EXPECT_EQ(config.MetaTags[0].Name, "VERB");
}
