// The workspace file type on a Linux desktop: a shared-mime-info package for *.kws (any letter
// case) and a desktop entry that opens such files with this program, written for the user under
// $XDG_DATA_HOME (else ~/.local/share) as mime/packages/kwixel-workspace.xml and
// applications/kwixel.desktop. Called once at every start of the desktop program. Any failure is
// ignored: a data folder that cannot be made or written is simply left as it is.
// No state; user-interface thread.
#pragma once

#include <string>

// The MIME type of workspace files and the shared-mime-info package that defines it.
constexpr const char* WorkspaceMimeType = "application/x-kwixelpro-workspace";
std::string WorkspaceMimePackage();
// The desktop entry that opens workspaces with programPath (quoted, so any path works).
// Empty when programPath holds a control character, which no desktop entry can carry.
std::string WorkspaceDesktopEntry(const std::string& programPath);
// $XDG_DATA_HOME when set (and absolute), else $HOME/.local/share; empty when neither is known.
std::string UserDataHome();

// Writes the two files under dataHome when their content differs from what is there (each
// replaced in one step), and refreshes the user's MIME database with update-mime-database when
// the package changed and that program is installed. dataHome empty: UserDataHome().
void RegisterWorkspaceType(const std::string& programPath, const std::string& dataHome = "");
