/*
 * Checks the values the main window's commands and status panels are fed from: CommandStateOf
 * copies the program's state into a TCommandState, and the two panel functions turn it into text.
 * The test goes through one program in order, first with an empty registry, then with one loaded
 * file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/Program.h"
#include "app/ProgramSnapshot.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/SizeFormat.h"
#include "support/TestFolder.h"

TEST(ProgramSnapshot, StateAndTextsFollowTheProgram) {
    TTestFolder folder;
    const std::string tempFolder = folder.Folder();
    Program program({tempFolder, tempFolder, tempFolder});

    TCommandState empty = CommandStateOf(program, {});
    EXPECT_EQ(empty.EntryCount, 0);
    EXPECT_FALSE(empty.Busy);
    EXPECT_FALSE(empty.NeedsTagInfo);
    EXPECT_EQ(HintPanelTextOf(program, ""), " No files loaded");
    EXPECT_EQ(SizePanelTextOf(program), "");

    const std::string text = tempFolder + "a.txt";
    // The stream is a temporary, so the file is closed and complete on disk before the registry
    // loads it.
    std::ofstream(text, std::ios::binary) << "one two three\r\n";
    program.Registry->LoadCorpusFiles({text});
    ASSERT_EQ(program.Registry->Count(), 1);

    // One running job is enough to make the whole state Busy.
    program.Busy.SavingOutput = true;
    program.WorkspaceFile = "/w/study.KWS";
    program.SaveOnExit = true;
    program.UnfinishedUrlCount = 2;
    // The second argument carries what the program itself does not supply here: the active child's
    // kind, whether there is a concordance, and the number of children.
    const TCommandState loaded = CommandStateOf(program, {ChildWordList, true, 3});
    EXPECT_EQ(loaded.EntryCount, 1);
    EXPECT_TRUE(loaded.Busy);
    EXPECT_TRUE(loaded.WorkspaceBound);
    EXPECT_TRUE(loaded.SaveOnExit);
    EXPECT_EQ(loaded.UnfinishedUrlCount, 2);
    EXPECT_EQ(loaded.ActiveChildKind, ChildWordList);
    EXPECT_TRUE(loaded.AnyConcordance);
    EXPECT_EQ(loaded.ChildCount, 3);
    EXPECT_EQ(loaded.NeedsTagInfo, program.Registry->NeedsTagInfo());
    EXPECT_EQ(HintPanelTextOf(program, ""), " 1 file in current corpus");

    // A word total of zero makes the panel show the corpus size in bytes; any word count, here 3,
    // takes its place.
    program.CorpusWordTotal = 0;
    EXPECT_EQ(SizePanelTextOf(program), FormatByteSize(program.Registry->TotalCorpusSize(), true));
    program.CorpusWordTotal = 3;
    EXPECT_EQ(SizePanelTextOf(program), FormatWordCount(3));

    program.Registry->UnloadCorpus();
}
