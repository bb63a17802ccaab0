// TProgramFolders: the folders of one run, computed once at start (platform/Folders.h) and read
// by whatever writes beside the program, in the configuration folder or in temporary files.
#pragma once

#include <string>

// Folders computed once at start, each ending in exactly one "/".
struct TProgramFolders {
    std::string ProgramFolder;  // the folder of the executable
    std::string ConfigFolder;   // where the settings file lives when not beside the program
    std::string TempFolder;     // temporary files
};
