/*
 * Chooses which settings file to use, preferring one beside the program to the one in the user's
 * configuration folder. Reading tests only whether the file beside the program exists, while
 * writing tries to open each candidate, so the two can give different paths. Both append the file
 * name directly to the folder, so each folder must end with a slash.
 */
#include "app/SettingsPaths.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "app/Program.h"

namespace {

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Opens path for reading and writing (creating it when create is set) and closes it again.
bool CanOpenReadWrite(const std::string& path, bool create) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0) return false;
    struct stat info {};
    bool writable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    ::close(fd);
    return writable;
}

}  // namespace

std::string SettingsPathForReading(const TProgramFolders& folders) {
    std::string beside = folders.ProgramFolder + SettingsFileName;
    if (FileExists(beside)) return beside;
    return folders.ConfigFolder + SettingsFileName;
}

std::string SettingsPathForWriting(const TProgramFolders& folders) {
    std::string beside = folders.ProgramFolder + SettingsFileName;
    if (FileExists(beside) && CanOpenReadWrite(beside, false)) return beside;

    // The error is ignored because a folder that could not be made shows up in the next step, when
    // opening the file there fails.
    std::error_code ec;
    std::filesystem::create_directories(folders.ConfigFolder, ec);
    std::string config = folders.ConfigFolder + SettingsFileName;
    if (CanOpenReadWrite(config, true)) return config;
    return {};
}
