#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/CliRun.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

using clirun::CommandOutput;
using clirun::Quote;

// "cmake --install" into a fresh prefix puts the programs, the help file and the desktop
// integration where a Linux desktop finds them, and the desktop's own tools accept what it put.
TEST(Install, PutsTheProgramsHelpAndDesktopFilesInPlace) {
    TTestFolder prefix;
    int status = 0;
    std::string log = CommandOutput("cmake --install " + Quote(KWIXEL_BINARY_DIR) + " --prefix " +
                                        Quote(prefix.Path()) + " 2>&1",
                                    &status);
    ASSERT_EQ(status, 0) << log;
    std::set<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(prefix.Path()))
        if (item.is_regular_file()) files.insert(fs::relative(item.path(), prefix.Path()).string());
    EXPECT_EQ(files, (std::set<std::string>{"bin/kwixel", "bin/kwixel-cli", "share/kwixelpro/help.html",
                                            "share/applications/kwixel.desktop",
                                            "share/mime/packages/kwixel-workspace.xml",
                                            "share/icons/hicolor/scalable/apps/kwixel.svg"}));

    const std::string share = prefix.File("share");
    std::string validate =
        CommandOutput("desktop-file-validate " + Quote(share + "/applications/kwixel.desktop") + " 2>&1", &status);
    EXPECT_EQ(status, 0) << validate;
    EXPECT_EQ(validate, "");

    // With the installed package in the MIME database, a workspace file is of the workspace type.
    CommandOutput("update-mime-database " + Quote(share + "/mime") + " 2>&1", &status);
    ASSERT_EQ(status, 0);
    const std::string file = prefix.Write("x.kws", "[GeneralConfiguration]\r\n");
    EXPECT_EQ(CommandOutput("XDG_DATA_HOME=" + Quote(share) + " XDG_DATA_DIRS=/usr/share xdg-mime query filetype " +
                            Quote(file)),
              "application/x-kwixelpro-workspace\n");
}

}  // namespace
