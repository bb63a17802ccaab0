/*
 * Checks that tag settings written by one Program are read back by another that shares nothing
 * with it but the folders. The first Program lives in a block of its own, so it is gone before the
 * second one reads, and the values can only have come through the file.
 */
#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/SettingsFile.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

// The tag sections travel with the settings file as a whole, as at the end and start of a run.
TEST(TagSettingsFile, TagAndPartOfSpeechSettingsSurviveTheNextStart) {
    TTestFolder root;
    TFakeMessages messages;
    TProgramFolders folders{root.File(""), root.File("config/"), root.File("")};
    {
        Program program(folders);
        program.SetUserInterface(&messages, nullptr);
        ReadSettingsFile(program);
        program.Config.PageSeparator = "<pb>";
        program.TrackedTags = {MakeWatchedTag("speaker", "<sp>", "</sp>")};
        program.Config.WordTag = wtEmbedded;
        program.Config.wTagDelimiter = '/';
        program.Config.MetaTags = {{"NOUN", {"NN", "NNS"}}};
        WriteSettingsFile(program);
    }
    Program program(folders);
    program.SetUserInterface(&messages, nullptr);
    ReadSettingsFile(program);
    EXPECT_TRUE(messages.Errors().empty());
    // The test never assigns TagStart, so this expects the value that stands without any change by
    // the user.
    EXPECT_EQ(program.Config.TagStart, '<');
    EXPECT_EQ(program.Config.PageSeparator, "<pb>");
    ASSERT_EQ(program.TrackedTags.size(), 1u);
    EXPECT_EQ(program.TrackedTags[0].Stop, "</sp>");
    EXPECT_EQ(program.Config.WordTag, wtEmbedded);
    EXPECT_EQ(program.Config.wTagDelimiter, '/');
    ASSERT_EQ(program.Config.MetaTags.size(), 1u);
    EXPECT_EQ(program.Config.MetaTags[0].Patterns, (std::vector<std::string>{"NN", "NNS"}));
}
