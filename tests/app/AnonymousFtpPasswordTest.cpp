#include <gtest/gtest.h>

#include <memory>

#include "app/Program.h"
#include "settings/IniFile.h"
#include "app/SettingsFile.h"
#include "support/TestFolder.h"

// The address anonymous FTP logins send: a default, kept across runs, and an empty value in the
// file does not make anonymous logins send an empty password.
TEST(AnonymousFtpPassword, DefaultsAndSurvivesTheSettingsFile) {
    TTestFolder root;
    const TProgramFolders folders{root.File(""), root.File("config/"), root.File("")};
    const std::string file = root.File("config/KWIXPRO.INI");
    {
        Program p(folders);
        ReadSettingsFile(p);
        EXPECT_EQ(p.AnonymousFtpPassword, "kwixel@localhost");
        p.AnonymousFtpPassword = "reader@example.org";
        WriteSettingsFile(p);
    }
    {
        Program p(folders);
        ReadSettingsFile(p);
        EXPECT_EQ(p.AnonymousFtpPassword, "reader@example.org");
    }
    {
        TIniFile ini(file);
        ini.WriteString("GeneralConfiguration", "AnonymousFtpPassword", "");
        ini.UpdateFile();
    }
    Program p(folders);
    ReadSettingsFile(p);
    EXPECT_EQ(p.AnonymousFtpPassword, "kwixel@localhost");
}
