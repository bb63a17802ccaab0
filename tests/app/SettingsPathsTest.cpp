/*
 * Checks which settings file path is chosen for reading and for writing. Each test builds a fresh
 * folder tree through TFolders, may put a file beside the program, and then compares the two
 * answers. They part ways when the file beside the program can be read but not written: reading
 * stays there, while writing moves to the config folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "app/Program.h"
#include "app/SettingsPaths.h"
#include "support/TestFolder.h"

namespace {

struct TFolders {
    TTestFolder root;
    TProgramFolders folders;
    TFolders() {
        // Only bin is made here. The config folder stays missing, so a test can tell whether
        // asking for a path created it.
        std::filesystem::create_directory(root.File("bin"));
        folders = {root.File("bin/"), root.File("config/kwixelpro/"), root.Folder()};
    }
    std::string Beside() const { return folders.ProgramFolder + "KWIXPRO.INI"; }
    std::string InConfig() const { return folders.ConfigFolder + "KWIXPRO.INI"; }
};

}  // namespace

TEST(SettingsPaths, NoFileAnywhere) {
    TFolders f;
    EXPECT_EQ(SettingsPathForReading(f.folders), f.InConfig());
    EXPECT_FALSE(std::filesystem::exists(f.InConfig()));
    // The writing test creates the folder and leaves an empty file.
    EXPECT_EQ(SettingsPathForWriting(f.folders), f.InConfig());
    EXPECT_TRUE(std::filesystem::is_regular_file(f.InConfig()));
    EXPECT_EQ(std::filesystem::file_size(f.InConfig()), 0u);
}

TEST(SettingsPaths, WritableFileBesideTheProgram) {
    TFolders f;
    WriteWholeFile(f.Beside(), "[GeneralConfiguration]\r\n");
    EXPECT_EQ(SettingsPathForReading(f.folders), f.Beside());
    EXPECT_EQ(SettingsPathForWriting(f.folders), f.Beside());
    EXPECT_FALSE(std::filesystem::exists(f.folders.ConfigFolder));
}

TEST(SettingsPaths, ReadOnlyFileBesideTheProgramIsReadButNotWritten) {
    TFolders f;
    WriteWholeFile(f.Beside(), "[GeneralConfiguration]\r\n");
    // Root may write to a file of mode 0444, so the expectations below need an ordinary user.
    ASSERT_EQ(::chmod(f.Beside().c_str(), 0444), 0);
    EXPECT_EQ(SettingsPathForReading(f.folders), f.Beside());
    EXPECT_EQ(SettingsPathForWriting(f.folders), f.InConfig());
}

TEST(SettingsPaths, NoWritablePlace) {
    TFolders f;
    WriteWholeFile(f.root.File("plainfile"), "x");
    f.folders.ConfigFolder = f.root.File("plainfile/kwixelpro/");  // cannot become a folder
    EXPECT_EQ(SettingsPathForWriting(f.folders), "");
}
