// Where the settings file lives: beside the program when a file is there, else in the user's
// configuration folder. Plain functions over the program's folders.
#pragma once

#include <string>

struct TProgramFolders;

constexpr const char* SettingsFileName = "KWIXPRO.INI";

// The program folder's settings file if it exists, else the configuration folder's (whether it
// exists or not).
std::string SettingsPathForReading(const TProgramFolders& folders);

// The program folder's settings file if it exists and can be opened for reading and writing;
// else the configuration folder's if it can be opened or created for reading and writing (the
// folder is created when missing, and an empty file stays there when none was); else empty:
// there is no place to write to. A file without any write permission counts as read-only even for
// a user whom the system would let write it.
std::string SettingsPathForWriting(const TProgramFolders& folders);
