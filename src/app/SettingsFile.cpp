/*
 * Moves the program's settings between Program and the settings file. ReadConfigInfo and
 * WriteConfigInfo carry the settings proper; the whole-file functions wrap them and add the
 * session, and on writing also the workspace path and the save-on-exit flag. Single entries can
 * also be updated in place, without rewriting the rest from memory. File errors are caught here:
 * the whole-file functions report them through the user interface, the small ones stay quiet.
 */
#include "app/SettingsFile.h"

#include <exception>
#include <functional>
#include <string>

#include "app/Program.h"
#include "app/SettingsPaths.h"
#include "concordance/BatchSearchSettings.h"
#include "concordance/SearchDialogSettings.h"
#include "frequency/FrequencyOptions.h"
#include "frequency/StopList.h"
#include "search/Headings.h"
#include "search/SearchConfigSettings.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "tagset/PosTagSettings.h"
#include "tagset/TagSettings.h"
#include "text/CharTables.h"
#include "text/Language.h"

namespace {

constexpr const char* General = "GeneralConfiguration";
constexpr const char* Sentence = "FullSentence";
constexpr const char* Exceptions = "SentDelimitersExcepts";
constexpr const char* Urls = "URLHistory";

// A missing folder entry becomes an empty path, replacing whatever the program held before.
void ReadGeneralFolders(Program& program, const TIniFile& file) {
    program.CorpusPath = file.ReadString(General, "CorpusPath", "");
    program.StopListPath = file.ReadString(General, "StopListPath", "");
    program.ConcordancePath = file.ReadString(General, "ConcordancePath", "");
    program.FreqPath = file.ReadString(General, "FreqPath", "");
    program.CorpusFreqPath = file.ReadString(General, "CorpusFreqPath", "");
    // The address anonymous FTP logins send as password; an empty value keeps the default.
    std::string anonymous = file.ReadString(General, "AnonymousFtpPassword", "");
    program.AnonymousFtpPassword = anonymous.empty() ? std::string("kwixel@localhost") : anonymous;
}

void ReadSentenceSettings(Program& program, const TIniFile& file) {
    ReadNumberedList(file, Exceptions, "Word", program.SentenceExceptions);
    // Program keeps the exception words in lower case, and this is where words from the file are
    // brought to that form, however they were typed there.
    for (std::string& word : program.SentenceExceptions) word = program.CharTables->LowerCaseText(word);
    program.SentDelimiters = file.ReadString(Sentence, "SentDelimiters", ".!?");
    program.SentDelimitersPath = file.ReadString(Sentence, "SentDelimitersPath", "");
    program.SmartAbbrDetect = file.ReadBool(Sentence, "SmartAbbrDetect", false);
}

// A stored language the table does not know gives way to the user's default language.
void ReadLanguage(Program& program, const TIniFile& file) {
    std::uint16_t userDefault = UserDefaultLanguageId();
    // With no stored entry the user's default comes back, and the comparison below then accepts
    // it.
    std::int32_t stored = file.ReadInteger(General, "Language", userDefault);
    // The range is tested before the cast, which would otherwise cut the number to 16 bits:
    // 0x10409 would turn into 0x0409 and pass for a known language.
    bool known = stored >= 0 && stored <= 0xFFFF && !LanguageName(static_cast<std::uint16_t>(stored)).empty();
    // The user's default is accepted even when the table has no name for it; any other stored
    // value needs one.
    program.LanguageId = (stored == userDefault || known) ? static_cast<std::uint16_t>(stored) : userDefault;
    program.LanguageChosen = file.ReadBool(General, "LanguageChosen", false);
}

// Rewrites one entry of the settings file in place, keeping the others. A failure is not reported:
// the entry is only remembered for the next start.
void UpdateGeneralSetting(Program& program, const std::function<void(TIniFile&)>& write) {
    try {
        std::string path = SettingsPathForWriting(program.Folders);
        // An empty path means there is no place to write, so the update is dropped.
        if (path.empty()) return;
        TIniFile file(path);
        // The callback changes only its own entries among those loaded from path, and UpdateFile
        // then stores them all. An exception from the callback is swallowed here as well.
        write(file);
        file.UpdateFile();
    } catch (const std::exception&) {
    }
}

}  // namespace

// ReadConfigInfo calls this first, so each read starts from these fonts and not from those left by
// an earlier read.
void ResetFonts(Program& program) {
    program.CorpusFontValue = SystemFont();
    program.SystemFontValue = TFontSpec{"MS Sans Serif", 8, 0, clWindowText, 1};
    program.Config.NormalFont = SystemFont();
    program.Config.HiliteFont = SystemFont();
    // The highlight font starts as the normal font and differs only in its colour.
    program.Config.HiliteFont.Color = clBlue;
    // the collocate window's font comes here
}

void ApplySystemFont(Program& program, const TFontSpec& font) {
    // The value is stored before the observers are told, so one that looks at the program during
    // the call already finds the new font.
    program.SystemFontValue = font;
    program.Notify(&IProgramObserver::SystemFontChanged, program.SystemFontValue);
}

// Fills the program from file, group by group. The order matters at both ends: the font defaults
// come first, and the character tables are rebuilt last. WriteConfigInfo is the counterpart, so a
// key added or renamed in one has to change in the other.
void ReadConfigInfo(Program& program, TIniFile& file) {
    ResetFonts(program);

    ReadGeneralFolders(program, file);
    ReadFontSetting(file, General, "CorpusFont", program.CorpusFontValue);
    ReadFontSetting(file, General, "SystemFont", program.SystemFontValue);
    // Runs whether or not the file held a system font, so the observers also hear of the default.
    ApplySystemFont(program, program.SystemFontValue);

    ReadSearchConfig(program, file);
    ReadSearchHistories(program.SearchDialog, file);
    ReadBatchSearchConfig(program.Config, *program.CharTables, file);
    ReadHeadingsSettings(program.Headings, file);
    ReadAdvancedSortSettings(file, AdvancedSortSection, false, program.AdvancedSort);
    ReadAdvancedSortSettings(file, AdvancedCollocSection, true, program.AdvancedColloc);
    ReadTagSettings(program.Config, program.TrackedTags, file);
    ReadPosTagSettings(program.Config, file);
    ReadHeadingsContextsSettings(program.Headings, file);
    // The stop list is read ahead of the frequency settings, which are handed the same StopList
    // object.
    ReadStopListConfig(program.StopList, file, *program.Ui.Messages);
    ReadFrequencyConfig(program.FreqOptions, program.StopList, file);

    ReadSentenceSettings(program, file);
    ReadNumberedList(file, Urls, "URLs", program.UrlHistory);
    ReadLanguage(program, file);

    // The rebuild draws on LanguageId and Config, so it has to follow everything above that sets
    // them.
    RebuildCharTables(program);
}

// Leaves out the session, the workspace path and the save-on-exit flag, which WriteSettingsFile
// adds itself. Code that calls only this function does not store them.
void WriteConfigInfo(Program& program, TIniFile& file) {
    file.WriteString(General, "CorpusPath", program.CorpusPath);
    file.WriteString(General, "StopListPath", program.StopListPath);
    file.WriteString(General, "ConcordancePath", program.ConcordancePath);
    file.WriteString(General, "FreqPath", program.FreqPath);
    file.WriteString(General, "CorpusFreqPath", program.CorpusFreqPath);
    file.WriteString(General, "AnonymousFtpPassword", program.AnonymousFtpPassword);
    WriteFontSetting(file, General, "CorpusFont", program.CorpusFontValue);
    WriteFontSetting(file, General, "SystemFont", program.SystemFontValue);

    WriteSearchConfig(program, file);
    WriteSearchHistories(program.SearchDialog, file);
    WriteBatchSearchConfig(program.Config, file);
    WriteHeadingsSettings(program.Headings, file);
    WriteAdvancedSortSettings(file, AdvancedSortSection, false, program.AdvancedSort);
    WriteAdvancedSortSettings(file, AdvancedCollocSection, true, program.AdvancedColloc);
    WriteTagSettings(program.Config, program.TrackedTags, file);
    WritePosTagSettings(program.Config, file);
    WriteHeadingsContextsSettings(program.Headings, file);
    WriteFrequencyConfig(program.FreqOptions, program.StopList, file);
    WriteStopListConfig(program.StopList, file);

    WriteNumberedList(file, Exceptions, "Word", program.SentenceExceptions);
    file.WriteString(Sentence, "SentDelimiters", program.SentDelimiters);
    file.WriteString(Sentence, "SentDelimitersPath", program.SentDelimitersPath);
    file.WriteBool(Sentence, "SmartAbbrDetect", program.SmartAbbrDetect);
    WriteNumberedList(file, Urls, "URLs", program.UrlHistory);
    // The language id is written even when the user did not pick it; the separate flag below tells
    // the two cases apart on the next read.
    file.WriteInteger(General, "Language", program.LanguageId);
    // Kept only once the user has picked a language, so that settings files stay as they were.
    if (program.LanguageChosen) file.WriteBool(General, "LanguageChosen", true);
}

// Does not read SaveOnExit or WorkspacePath; ReadSaveOnExitAndWorkspacePath does that in a call of
// its own.
void ReadSettingsFile(Program& program) {
    // Worked out before the try block so that the error message can name the file.
    std::string path = SettingsPathForReading(program.Folders);
    try {
        TIniFile file(path);
        ReadConfigInfo(program, file);
        // Comes after the settings, so a failure in ReadConfigInfo leaves Session untouched.
        // Settings already read by then are kept, not rolled back.
        program.Session = ReadSessionSettings(file);
    } catch (const std::exception&) {
        program.Ui.Messages->ShowError("Could not read from configuration file " + path + "!");
    }
}

void WriteSettingsFile(Program& program) {
    std::string path = SettingsPathForWriting(program.Folders);
    if (path.empty()) return;
    try {
        // The new file holds exactly what is written now; the old one is replaced only once the
        // new one is complete on disk.
        TIniFile file(path);
        // Clearing drops entries that are written only under a condition, such as LanguageChosen,
        // so an old value cannot survive. It also means that everything to be kept must be written
        // again before UpdateFile.
        file.Clear();
        WriteConfigInfo(program, file);
        // These two are not part of WriteConfigInfo and would be lost after the Clear above if
        // they were not added here.
        file.WriteString(General, "WorkspacePath", program.WorkspacePath);
        file.WriteBool(General, "SaveOnExit", program.SaveOnExit);
        WriteSessionSettings(program.Session, file);
        file.UpdateFile();
    } catch (const std::exception&) {
        program.Ui.Messages->ShowError("Could not write to configuration file " + path + "!");
    }
}

// Stores just this path, leaving the other settings on disk as they are even if the program's
// values have changed since.
void WriteWorkspacePathSetting(Program& program) {
    UpdateGeneralSetting(program, [&](TIniFile& file) {
        file.WriteString(General, "WorkspacePath", program.WorkspacePath);
    });
}

void WriteSaveOnExitSetting(Program& program) {
    UpdateGeneralSetting(program, [&](TIniFile& file) { file.WriteBool(General, "SaveOnExit", program.SaveOnExit); });
}

// Missing entries give false and an empty path. When the file cannot be read, no message appears
// and whatever was not yet assigned keeps its value.
void ReadSaveOnExitAndWorkspacePath(Program& program) {
    try {
        TIniFile file(SettingsPathForReading(program.Folders));
        program.SaveOnExit = file.ReadBool(General, "SaveOnExit", false);
        program.WorkspacePath = file.ReadString(General, "WorkspacePath", "");
    } catch (const std::exception&) {
    }
}

void WriteSessionSetting(Program& program) {
    // WriteSessionSettings erases and refills only its own section, so the rest of the file passes
    // through unchanged.
    UpdateGeneralSetting(program, [&](TIniFile& file) { WriteSessionSettings(program.Session, file); });
}
