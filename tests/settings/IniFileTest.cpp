/*
 * Checks the INI settings store against real files in a temporary folder: what it parses, what it
 * hands back as strings, integers and booleans, and how it replaces a file on disk. A TIniFile is
 * loaded by its constructor, edited in memory through the write and delete calls, and saved by
 * UpdateFile. Several tests therefore save through one object and read back through a second,
 * since the first would answer from its own memory. Later tests cover a failing save, links and
 * permissions, and the removal of temporaries, for which child processes supply a running and an
 * ended process id.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Errors.h"
#include "settings/IniFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

TEST(IniFile, MissingFileReadsEmpty) {
    TTestFolder folder;
    // A missing file is no error but counts as an empty one, so the reads below fall back to the
    // caller's default, "dflt" or 7.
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
    // [GENERAL] further down is the same section name in another case. The first one wins, so its
    // Path is returned and the later one is ignored.
    EXPECT_EQ(file.ReadString("general", "PATH", ""), "/home/u/corpus");
    EXPECT_EQ(file.ReadString("General", "spaced", ""), "value with spaces");
    EXPECT_EQ(file.ReadString("General", "Word", ""), "caf\xE9");  // code-page bytes as they are
    EXPECT_EQ(file.ReadString("Other", "Path", ""), "second");
    // A line without an equals sign or without a key gives no entry. "[broken section" lacks its
    // closing bracket, so it opens no section, and Spaced and Word after it still belong to
    // General. Names come back trimmed, in file order.
    EXPECT_EQ(file.ReadSection("General"), (std::vector<std::string>{"Path", "Spaced", "Word"}));
    EXPECT_FALSE(file.SectionExists("broken section"));
    EXPECT_EQ(file.ReadString("General", "stray", "none"), "none");
}

TEST(IniFile, LongValuesReadBackWhole) {
    // What is written must read back: a long list of meta-tag patterns or a deep path is one
    // value of any length.
    TTestFolder folder;
    const std::string path = folder.File("a.ini");
    // The lengths lie just below, at and above 2048 bytes, then at 1048576 (1 << 20), so a fixed
    // line buffer of such a size would show up as a shortened value.
    for (std::size_t length : {std::size_t{2047}, std::size_t{2048}, std::size_t{3000}, std::size_t{1} << 20}) {
        std::string value(length, 'x');
        value.back() = 'z';
        {
            // The inner block ends the writing object before the file is opened again, so the
            // value compared below comes from the disk.
            TIniFile file(path);
            file.WriteString("S", "K", value);
            file.UpdateFile();
        }
        TIniFile file(path);
        EXPECT_EQ(file.ReadString("S", "K", ""), value) << length;
    }
    WriteWholeFile(path, "[S]\r\nK=" + std::string(3000, 'y') + "\r\nN=" + std::string(2500, '1') + "\r\n");
    TIniFile file(path);
    EXPECT_EQ(file.ReadString("S", "K", ""), std::string(3000, 'y'));
    EXPECT_EQ(file.ReadInteger("S", "N", -1), -1);  // 2500 digits are no 32-bit integer
}

TEST(IniFile, IntegersAndBooleans) {
    struct Case {
        const char* stored;
        std::int32_t integer;  // with default -99
        bool boolean;          // with default true
    };
    // Text that is not wholly a number, or is out of range like 99999999999, gives the default:
    // -99, or true for the boolean. With that default "0" is the one row that reads false. The
    // lowest value is spelled as a subtraction because 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        {"12", 12, true},
        {"-5", -5, true},
        {"0", 0, false},
        {"1", 1, true},
        {"+3", 3, true},
        {" 42 ", 42, true},
        {"abc", -99, true},
        {"12abc", -99, true},
        {"", -99, true},
        {"99999999999", -99, true},
        {"2147483647", 2147483647, true},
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
    file.WriteString("s", "a", "2");      // existing key, other case: replaced in place
    file.WriteInteger("S", "B", -7);      // new key: after the section's last entry
    file.WriteBool("New", "Flag", true);  // new section: at the end
    // The input's bare LF ends come out as CR LF. B goes directly below A and above the blank
    // line, so the gap before [T] stays, and the comment line is carried through.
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
    // Erasing and deleting ignore case like the reads do, and take out no more than they name: K2
    // and section B stay. The edits show at once, without a save.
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
    // The value is cut at its first line break, which leaves "/data/x". The [General] and
    // SaveOnExit lines behind it must not reach the file, where they would be read as a header and
    // a key.
    file.WriteString("General", "CorpusPath", "/data/x\r\n[General]\r\nSaveOnExit=1");
    file.UpdateFile();
    TIniFile again(folder.File("a.ini"));
    EXPECT_EQ(again.ReadString("General", "CorpusPath", ""), "/data/x");
    EXPECT_EQ(again.ReadSection("General"), std::vector<std::string>{"CorpusPath"});
    EXPECT_EQ(again.ReadSections().size(), 1u);
}

TEST(IniFile, ASectionIsFoundAgainUnderTheNameItWasWrittenWith) {
    // Section names come from users' names (tracked tags, headings): each must find, after the
    // file is read back, what was written under it, and nothing else.
    TTestFolder folder;
    const std::string path = folder.File("a.ini");
    struct Case {
        const char* name;
        const char* value;
    };
    // A header ends at its last bracket, not its first: otherwise "[Watched.a]b]" would be read as
    // "Watched.a" and the first two cases would share one section. The distinct values 1 to 5 show
    // which section a lookup really hit.
    const Case cases[] = {
        {"Watched.a]b", "1"}, {"Watched.a", "2"}, {"Watched.]", "3"}, {"Watched. c ", "4"}, {"Watched.d\r\n[Watched.a]", "5"},  // up to the line break: "Watched.d"
    };
    {
        TIniFile file(path);
        for (const Case& c : cases) file.WriteString(c.name, "K", c.value);
        file.UpdateFile();
    }
    TIniFile file(path);
    // The lookup uses the raw names, with the trailing space and the line break still in them. It
    // works because reading reduces a name the same way as writing; the two must stay in step.
    for (const Case& c : cases) EXPECT_EQ(file.ReadString(c.name, "K", ""), c.value) << c.name;
    EXPECT_EQ(file.ReadString("Watched. c", "K", ""), "4");
    EXPECT_EQ(file.ReadString("Watched.d", "K", ""), "5");
    EXPECT_EQ(file.ReadSections(),
              (std::vector<std::string>{"Watched.a]b", "Watched.a", "Watched.]", "Watched. c", "Watched.d"}));
}

TEST(IniFile, FailedWriteKeepsTheOldFile) {
    TTestFolder folder;
    const std::string path = folder.File("KWIXPRO.INI");
    const std::string old = "[General]\r\nCorpusPath=/old\r\n";
    WriteWholeFile(path, old);

    TIniFile file(path);
    file.WriteString("General", "CorpusPath", std::string(2000, 'n'));
    {
        // The new text holds a 2000-byte value, so it cannot fit into 1000 bytes and the save
        // fails. The block ends the limit object before the folder is checked.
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
    // The one file left is KWIXPRO.INI itself.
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

    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave real.ini with K=1, so the save has to resolve the link first.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), "[S]\r\nK=2\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(IniFile, UnreadableFileThrows) {
    TTestFolder folder;
    std::filesystem::create_directory(folder.File("dir.ini"));
    // A folder under that name exists but cannot be read as a file. That must throw, since
    // treating it like a missing file would pass for empty settings.
    EXPECT_THROW(TIniFile(folder.File("dir.ini")), EFileError);
}

namespace {

// A child process that waits until it is killed: its process id belongs to a running process.
class TRunningChild {
public:
    TRunningChild() {
        pid = ::fork();
        if (pid == 0) {
            // The child must never return from the constructor, or it would run the rest of the
            // tests as a second process. pause returns after a handled signal, hence the loop.
            for (;;) ::pause();
        }
    }
    ~TRunningChild() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
};

// The id of a process that has ended.
pid_t EndedProcessId() {
    // The child leaves through _exit, so it does not run exit handlers or flush buffers copied
    // from the parent. Waiting for it matters: until it is reaped, an ended child still holds its
    // process id.
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Counts back from the file's present time stamp, so it has to run after the content is written,
// as writing sets the stamp anew.
void MakeOlder(const std::string& path, int seconds) {
    const auto time = std::filesystem::last_write_time(path) - std::chrono::seconds(seconds);
    std::filesystem::last_write_time(path, time);
}

}  // namespace

// A temporary is named after its target: the full file name, ".new", the writer's process id, "_"
// and a number. It is stale when that process no longer runs, or when it is older than
// StaleTemporaryAge whoever holds the id.
TEST(IniFile, AWriteRemovesStaleTemporariesOfItsOwnNamingOnly) {
    TTestFolder folder;
    TRunningChild running;
    const std::string dead = std::to_string(EndedProcessId());
    const std::string live = std::to_string(running.Pid());
    const std::string own = std::to_string(::getpid());
    // A minute past the limit, so the time the test itself takes cannot change the outcome.
    const int tooOld = static_cast<int>(TIniFile::StaleTemporaryAge) + 60;
    const int recent = 60;

    struct Case {
        std::string name;
        int age;       // seconds since the file last changed
        bool removed;  // by the next write of KWIXPRO.INI
    };
    // The first five rows have a well-formed name and vary the process and the age. The others are
    // past the age limit, so nothing but a name that departs from the pattern keeps them: a
    // suffix, a missing number or id, a stray character, another case or another base name.
    const Case cases[] = {
        {"KWIXPRO.INI.new" + dead + "_0", 0, true},  // its writer was killed
        {"KWIXPRO.INI.new" + dead + "_17", recent, true},
        {"KWIXPRO.INI.new" + live + "_0", recent, false},  // a running writer's file
        {"KWIXPRO.INI.new" + own + "_90", 0, false},       // another writer of this process
        {"KWIXPRO.INI.new" + live + "_1", tooOld, true},   // its process id has been reused
        {"KWIXPRO.INI.new" + dead + "_0.bak", tooOld, false},
        {"KWIXPRO.INI.new" + dead + "_", tooOld, false},
        {"KWIXPRO.INI.new_0", tooOld, false},
        {"KWIXPRO.INI.newx" + dead + "_0", tooOld, false},
        {"KWIXPRO.INI.new-" + dead + "_0", tooOld, false},
        {"kwixpro.ini.new" + dead + "_0", tooOld, false},  // another file's name
        {"OTHER.INI.new" + dead + "_0", tooOld, false},
        {"KWIXPRO.INI.old" + dead + "_0", tooOld, false},
    };
    for (const Case& c : cases) {
        WriteWholeFile(folder.File(c.name), "[S]\r\nK=half writ");
        if (c.age > 0) MakeOlder(folder.File(c.name), c.age);
    }
    // Only regular files: a folder or a link of that name stays.
    const std::string folderName = "KWIXPRO.INI.new" + dead + "_5";
    const std::string linkName = "KWIXPRO.INI.new" + dead + "_6";
    // Both names carry the ended process id and fit the pattern, so the file type is what must
    // spare them. The text of kept.txt is checked later to show that the link was not followed.
    std::filesystem::create_directory(folder.File(folderName));
    WriteWholeFile(folder.File("kept.txt"), "kept");
    std::filesystem::create_symlink(folder.File("kept.txt"), folder.File(linkName));

    TIniFile file(folder.File("KWIXPRO.INI"));
    file.WriteString("S", "K", "v");
    // The save does the clean-up. KWIXPRO.INI does not exist before it, so stale files go even
    // when there is no old file to replace.
    file.UpdateFile();

    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(folder.File(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder.File(folderName)));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File(linkName)));
    EXPECT_EQ(ReadWholeFile(folder.File("kept.txt")), "kept");
    EXPECT_EQ(ReadWholeFile(folder.File("KWIXPRO.INI")), "[S]\r\nK=v\r\n");
}
