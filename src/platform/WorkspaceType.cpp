/*
 * Registers the workspace file type for the current user by writing a desktop entry and a MIME
 * package. RegisterWorkspaceType finds the data folder, builds both texts and hands them to
 * Replace, which leaves a file alone when its content already matches. Only a package that was
 * really replaced leads to a run of update-mime-database, so an ordinary start costs two file
 * comparisons.
 */
#include "platform/WorkspaceType.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so callers that must tell the two apart have to
// test for existence first.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes bytes to file through a fresh file renamed over it; false when unchanged or failed.
bool Replace(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    if (fs::exists(file, error) && Contents(file) == bytes) return false;
    // The result is false for a folder that already exists, so error is what tells of a failure.
    fs::create_directories(file.parent_path(), error);
    if (error) return false;
    // The fresh file lies in the same folder because a rename replaces in one step only within one
    // file system. The process id keeps two running instances from writing to the same fresh file.
    const fs::path fresh = file.string() + ".new" + std::to_string(::getpid());
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Closing flushes the last buffered bytes, so a full disk shows up in the test below and
        // not after the rename.
        out.close();
        if (!out) {
            fs::remove(fresh, error);
            return false;
        }
    }
    fs::rename(fresh, file, error);
    if (error) fs::remove(fresh, error);
    return !error;
}

// Runs update-mime-database on folder without a shell and waits for it.
void UpdateMimeDatabase(const std::string& folder) {
    const char* program = "update-mime-database";
    // The argument array wants char*, but posix_spawnp does not change the strings, so the casts
    // do no harm.
    char* arguments[] = {const_cast<char*>(program), const_cast<char*>(folder.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, &actions, nullptr, arguments, environ) == 0) {
        int status = 0;
        // Waiting also reaps the child, which would otherwise stay as a zombie; a wait interrupted
        // by a signal is started again.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

std::string WorkspaceMimePackage() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(WorkspaceMimeType) + "\">\n"
                                            "    <comment>Kwixel Pro Workspace</comment>\n"
                                            "    <sub-class-of type=\"text/plain\"/>\n"
                                            "    <icon name=\"kwixel\"/>\n"
                                            "    <glob pattern=\"*.kws\"/>\n"
                                            "  </mime-type>\n"
                                            "</mime-info>\n";
}

std::string WorkspaceDesktopEntry(const std::string& programPath) {
    // Inside the quotes of Exec, '"', '`', '$' and '\' take a backslash; the value itself then
    // doubles every backslash, and '%' is doubled so that it is not a field code.
    std::string quoted;
    for (char c : programPath) {
        // The empty result makes RegisterWorkspaceType skip the desktop entry, while the MIME
        // package is still written.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "";
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    // The second pass also doubles the backslashes added by the first: a$b% becomes a\$b% and then
    // a\\$b%%, and a single backslash in the path ends up as four.
    std::string exec;
    for (char c : quoted) {
        if (c == '\\')
            exec += "\\\\";
        else if (c == '%')
            exec += "%%";  // a literal percent sign, not a field code
        else
            exec += c;
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kwixel Pro\n"
           "GenericName=Concordancer\n"
           "Comment=Search a corpus and read the hits in context\n"
           "Exec=\"" +
           exec + "\" %f\n"
                  "Icon=kwixel\n"
                  "Terminal=false\n"
                  "Categories=Education;Languages;\n"
                  "MimeType=" +
           std::string(WorkspaceMimeType) + ";\n";
}

std::string UserDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative path is passed over as if the variable were not set.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share";
    return "";
}

void RegisterWorkspaceType(const std::string& programPath, const std::string& dataHome) {
    try {
        const std::string home = dataHome.empty() ? UserDataHome() : dataHome;
        if (home.empty()) return;
        const std::string entry = WorkspaceDesktopEntry(programPath);
        if (!entry.empty()) Replace(fs::path(home) / "applications" / "kwixel.desktop", entry);
        if (Replace(fs::path(home) / "mime" / "packages" / "kwixel-workspace.xml", WorkspaceMimePackage()))
            UpdateMimeDatabase(home + "/mime");
    } catch (...) {
        // Registering is a convenience; the program runs without it.
    }
}
