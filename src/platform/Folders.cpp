/*
 * Works out the program's folders from the running executable's link and the environment, passing
 * each through WithTrailingSlash so that a file name can be appended directly. No folder is
 * created here.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

std::string WithTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The loop above stops at one character, so "//" becomes "/" and the root stays "/"; an empty
    // text becomes "/" too.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return WithTrailingSlash(std::filesystem::current_path().string());
    return WithTrailingSlash(exe.parent_path().string());
}

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return WithTrailingSlash(std::string(xdg) + "/kwixelpro");
    const char* home = std::getenv("HOME");
    return WithTrailingSlash(std::string(home && *home ? home : "/tmp") + "/.config/kwixelpro");
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return WithTrailingSlash(tmp && *tmp ? tmp : "/tmp");
}

TProgramFolders ComputeProgramFolders() {
    return TProgramFolders{ExecutableFolder(), UserConfigFolder(), TempFolder()};
}
