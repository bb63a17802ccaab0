// The settings file as a whole: reading and writing every owner's sections in their fixed order,
// the keys of the general section, the sentence settings and the URL history. The same two
// routines read and write workspace files, which are complete settings files with more sections.
// User-interface thread only.
#pragma once

class Program;
class TIniFile;
struct TFontSpec;

// The built-in fonts: corpus font and system font, the concordance text and hit fonts.
void ResetFonts(Program& program);

// The system font takes font and is handed to the user interface's dialogs.
void ApplySystemFont(Program& program, const TFontSpec& font);

// Reads every section of file into the program, starting from the built-in fonts, and rebuilds
// the character tables. Throws what the file throws; what was read before stays.
void ReadConfigInfo(Program& program, TIniFile& file);
// Writes every section into file (in memory; the caller puts it on disk).
void WriteConfigInfo(Program& program, TIniFile& file);

// Reads the settings file; a failure is shown as "Could not read from configuration file <path>!".
void ReadSettingsFile(Program& program);
// Writes the settings file anew, with WorkspacePath and SaveOnExit; nothing when there is no
// writable place; a failure is shown as "Could not write to configuration file <path>!" and leaves
// the previous file as it was.
void WriteSettingsFile(Program& program);

// The two keys written the moment they change, and read after the first settings; errors are
// ignored.
void WriteWorkspacePathSetting(Program& program);
void WriteSaveOnExitSetting(Program& program);
void ReadSaveOnExitAndWorkspacePath(Program& program);

// Rewrites the session section of the settings file in place from program.Session, keeping the
// other sections (a run bound to a workspace writes no other settings at its end); errors are
// ignored. ReadSettingsFile reads the section, WriteSettingsFile writes it with the rest.
void WriteSessionSetting(Program& program);
