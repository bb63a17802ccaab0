#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "app/Errors.h"
#include "settings/IniFile.h"
#include "support/SettingsTestFolder.h"

TEST(IniFile, MissingFileReadsEmpty) {
    TTestFolder folder;
    TIniFile file(folder.File("none.ini"));
    EXPECT_FALSE(file.SectionExists("GeneralConfiguration"));
    EXPECT_EQ(file.ReadString("GeneralConfiguration", "CorpusPath", "dflt"), "dflt");
    EXPECT_EQ(file.ReadInteger("A", "B", 7), 7);
    EXPECT_TRUE(file.ReadSection("A").empty());
}

TEST(IniFile, ReadsAnyLineEndIgnoresCaseAndMalformedLines) {
    TTestFolder folder;
    WriteWholeFile(folder.File("a.ini"),
                   "stray=before any section\r\n"
                   "[General]\r\n"
                   "Path=/home/u/corpus\r\n"
                   "this line has no equals sign\n"
                   "=no key\n"
                   "[broken section\r"
                   "  Spaced  =  value with spaces  \r"
                   "Word=caf\xE9\n"
                   "[Other]\r\n"
                   "Path=second\r\n"
                   "[GENERAL]\r\n"
                   "Path=duplicate section is not read\r\n");
    TIniFile file(folder.File("a.ini"));
    EXPECT_EQ(file.ReadString("general", "PATH", ""), "/home/u/corpus");
    EXPECT_EQ(file.ReadString("General", "spaced", ""), "value with spaces");
    EXPECT_EQ(file.ReadString("General", "Word", ""), "caf\xE9");  // code-page bytes as they are
    EXPECT_EQ(file.ReadString("Other", "Path", ""), "second");
    EXPECT_EQ(file.ReadSection("General"), (std::vector<std::string>{"Path", "Spaced", "Word"}));
    EXPECT_FALSE(file.SectionExists("broken section"));
    EXPECT_EQ(file.ReadString("General", "stray", "none"), "none");
}

TEST(IniFile, LongValuesAreCutWhenRead) {
    TTestFolder folder;
    WriteWholeFile(folder.File("a.ini"), "[S]\r\nK=" + std::string(3000, 'x') + "\r\n");
    TIniFile file(folder.File("a.ini"));
    EXPECT_EQ(file.ReadString("S", "K", ""), std::string(2047, 'x'));
}

TEST(IniFile, IntegersAndBooleans) {
    struct Case {
        const char* stored;
        std::int32_t integer;  // with default -99
        bool boolean;          // with default true
    };
    const Case cases[] = {
        {"12", 12, true},        {"-5", -5, true},       {"0", 0, false},         {"1", 1, true},
        {"+3", 3, true},         {" 42 ", 42, true},     {"abc", -99, true},      {"12abc", -99, true},
        {"", -99, true},         {"99999999999", -99, true}, {"2147483647", 2147483647, true},
        {"-2147483648", -2147483647 - 1, true},
    };
    TTestFolder folder;
    for (const Case& c : cases) {
        WriteWholeFile(folder.File("a.ini"), std::string("[S]\r\nK=") + c.stored + "\r\n");
        TIniFile file(folder.File("a.ini"));
        EXPECT_EQ(file.ReadInteger("S", "K", -99), c.integer) << c.stored;
        EXPECT_EQ(file.ReadBool("S", "K", true), c.boolean) << c.stored;
    }
}

TEST(IniFile, WritesReplaceOrAddAndEndLinesWithCrLf) {
    TTestFolder folder;
    WriteWholeFile(folder.File("a.ini"), "; kept comment\n[S]\nA=1\n\n[T]\nX=y\n");
    TIniFile file(folder.File("a.ini"));
    file.WriteString("s", "a", "2");       // existing key, other case: replaced in place
    file.WriteInteger("S", "B", -7);       // new key: after the section's last entry
    file.WriteBool("New", "Flag", true);  // new section: at the end
    EXPECT_EQ(file.Text(), "; kept comment\r\n[S]\r\nA=2\r\nB=-7\r\n\r\n[T]\r\nX=y\r\n[New]\r\nFlag=1\r\n");

    file.UpdateFile();
    EXPECT_EQ(ReadWholeFile(folder.File("a.ini")), file.Text());
    TIniFile again(folder.File("a.ini"));
    EXPECT_EQ(again.ReadInteger("S", "B", 0), -7);
    EXPECT_TRUE(again.ReadBool("NEW", "flag", false));
}

TEST(IniFile, EraseSectionAndDeleteKey) {
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    file.WriteString("A", "K1", "v");
    file.WriteString("A", "K2", "v");
    file.WriteString("B", "K", "v");
    file.DeleteKey("a", "k1");
    EXPECT_EQ(file.ReadSection("A"), std::vector<std::string>{"K2"});
    file.EraseSection("a");
    EXPECT_FALSE(file.SectionExists("A"));
    EXPECT_EQ(file.ReadSections(), std::vector<std::string>{"B"});
}

TEST(IniFile, AValueWithLineBreaksCannotAddLines) {
    // A file name may contain a line break; stored as is it would inject a section or a key.
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    file.WriteString("General", "CorpusPath", "/data/x\r\n[General]\r\nSaveOnExit=1");
    file.UpdateFile();
    TIniFile again(folder.File("a.ini"));
    EXPECT_EQ(again.ReadString("General", "CorpusPath", ""), "/data/x");
    EXPECT_EQ(again.ReadSection("General"), std::vector<std::string>{"CorpusPath"});
    EXPECT_EQ(again.ReadSections().size(), 1u);
}

TEST(IniFile, FailedWriteKeepsTheOldFile) {
    TTestFolder folder;
    const std::string path = folder.File("KWIXPRO.INI");
    const std::string old = "[General]\r\nCorpusPath=/old\r\n";
    WriteWholeFile(path, old);

    TIniFile file(path);
    file.WriteString("General", "CorpusPath", std::string(2000, 'n'));
    {
        TFileSizeLimit limit(1000);
        EXPECT_THROW(file.UpdateFile(), EFileError);
    }
    EXPECT_EQ(ReadWholeFile(path), old);
    // no half-written replacement is left beside it
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Folder())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(IniFile, ReplacementKeepsPermissionsAndFollowsALink) {
    TTestFolder folder;
    const std::string real = folder.File("real.ini");
    const std::string link = folder.File("link.ini");
    WriteWholeFile(real, "[S]\r\nK=1\r\n");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);

    TIniFile file(link);
    file.WriteString("S", "K", "2");
    file.UpdateFile();

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), "[S]\r\nK=2\r\n");
    struct stat info{};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(IniFile, UnreadableFileThrows) {
    TTestFolder folder;
    std::filesystem::create_directory(folder.File("dir.ini"));
    EXPECT_THROW(TIniFile(folder.File("dir.ini")), EFileError);
}
