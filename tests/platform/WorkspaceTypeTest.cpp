#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/WorkspaceType.h"
#include "support/CliRun.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

using clirun::Quote;

// The desktop's own tools, run on what was written: the entry must pass desktop-file-validate and
// xdg-mime must name the workspace type for a workspace file, whatever the letter case.
TEST(WorkspaceType, RegistersAValidEntryAndTheFileTypeForTheUser) {
    TTestFolder home;
    const std::string program = "/opt/Kwixel $Pro/100% \"new\"/kwixel";
    RegisterWorkspaceType(program, home.Path());
    const std::string entry = home.File("applications/kwixel.desktop");
    ASSERT_TRUE(FileExists(entry));
    ASSERT_TRUE(FileExists(home.File("mime/packages/kwixel-workspace.xml")));
    EXPECT_NE(ReadWholeFile(entry).find("Exec=\"/opt/Kwixel \\\\$Pro/100%% \\\\\"new\\\\\"/kwixel\" %f\n"),
              std::string::npos)
        << ReadWholeFile(entry);

    int status = 0;
    std::string validate = clirun::CommandOutput("desktop-file-validate " + Quote(entry) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << validate;
    EXPECT_EQ(validate, "");
    for (const char* name : {"x.kws", "Brown.KWS"}) {
        std::string file = home.Write(name, "[GeneralConfiguration]\r\n");
        std::string type = clirun::CommandOutput("XDG_DATA_HOME=" + Quote(home.Path()) +
                                                 " XDG_DATA_DIRS=/usr/share xdg-mime query filetype " + Quote(file));
        EXPECT_EQ(type, std::string(WorkspaceMimeType) + "\n") << name;
    }

    // A second start finds everything in place and writes nothing.
    const auto written = fs::last_write_time(entry);
    RegisterWorkspaceType(program, home.Path());
    EXPECT_EQ(fs::last_write_time(entry), written);
}

TEST(WorkspaceType, IsSkippedWhereNothingCanBeWritten) {
    // A data home that is a file, not a folder: nothing can be made under it, and nothing throws.
    TTestFolder folder;
    const std::string home = folder.Write("home", "not a folder");
    RegisterWorkspaceType("/usr/bin/kwixel", home);
    EXPECT_EQ(ReadWholeFile(home), "not a folder");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    // A program path no desktop entry can carry writes no entry at all.
    EXPECT_EQ(WorkspaceDesktopEntry("/opt/a\nb/kwixel"), "");
}

}  // namespace
