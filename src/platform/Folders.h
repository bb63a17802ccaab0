// The folders of the program: the executable's folder, the user's configuration folder and the
// temporary folder, each ending in exactly one "/".
#pragma once

#include <string>

#include "base/ProgramFolders.h"

std::string ExecutableFolder();
std::string UserConfigFolder();  // $XDG_CONFIG_HOME/kwixelpro/, else ~/.config/kwixelpro/
std::string TempFolder();        // $TMPDIR, else /tmp/
TProgramFolders ComputeProgramFolders();
// Appends "/" unless the text already ends in one; collapses a run of final slashes to one.
std::string WithTrailingSlash(std::string folder);
