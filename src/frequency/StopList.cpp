/*
 * Keeps the stop words and tests counted words against them. The words come either from a file of
 * one word per line or from a numbered list in the settings, and a file name takes precedence.
 * Loading puts the list into use only when it holds words, and a failed load leaves it empty and
 * out of use.
 */
#include "frequency/StopList.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "base/Errors.h"
#include "base/Messages.h"
#include "platform/InputFile.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "text/CharTables.h"

void TStopList::SetFileName(const std::string& name) {
    // Words read under the former name must not pass for the new file's; LoadFromFile fetches
    // those.
    Words.clear();
    FileName = name;
}

bool TStopList::LoadFromFile(IMessages& messages) {
    Words.clear();
    try {
        Words = ReadStopListFile(FileName);
    } catch (const EFileError&) {
        Words.clear();
        InUse = false;
        messages.ShowError("Unable to load stop-list words from file \r\n" + FileName);
        return false;
    }
    // An empty file still counts as loaded: the result is true, but the list stays out of use.
    InUse = !Words.empty();
    return true;
}

bool TStopList::SetInUse(bool wanted) {
    InUse = wanted && !Words.empty();
    // The result tells whether there are words, not whether the list is now in use:
    // SetInUse(false) on a filled list returns true.
    return !Words.empty();
}

bool TStopList::IsStopWord(const std::string& word, const TCharTables& tables, bool ignoreCase) const {
    if (!InUse) return false;
    // A linear walk using the collation, so the cost of each test grows with the number of stop
    // words.
    for (const std::string& stopWord : Words)
        if (tables.CompareTextLocale(stopWord, word, ignoreCase) == 0) return true;
    return false;
}

std::vector<std::string> ReadStopListFile(const std::string& fileName) {
    std::istringstream in(ReadInputFile(fileName));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the LF, so the CR of a CR LF ending would otherwise stay part of
        // the word and spoil the comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

void WriteStopListFile(const std::string& fileName, const std::vector<std::string>& words) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "wb"), std::fclose);
    if (!file) throw EFileError("Cannot create file " + fileName);
    for (const std::string& word : words) {
        std::string line = word + "\r\n";
        if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size())
            throw EFileError("Cannot write file " + fileName);
    }
    // Buffered bytes may reach the disk only on closing, so a failure here is a write error too.
    // Releasing the pointer first keeps its deleter from closing the file a second time.
    if (std::fclose(file.release()) != 0) throw EFileError("Cannot write file " + fileName);
}

std::vector<std::string> SplitStopWords(const std::string& text, const TCharSet& delimiters) {
    // Only the first 255 bytes are split; a word crossing that point is kept in its shortened
    // form.
    std::string cut = text.substr(0, 255);
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : cut) {
        if (InSet(delimiters, static_cast<unsigned char>(c))) {
            // Neighbouring delimiters give no empty pieces: with comma and blank as delimiters,
            // "a, the" yields "a" and "the".
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

void ReadStopListConfig(TStopList& stopList, const TIniFile& file, IMessages& messages) {
    stopList.FileName = file.ReadString(FrequencySection, "StopListFileName", "");
    stopList.Words.clear();
    stopList.InUse = false;
    if (!stopList.FileName.empty()) {
        stopList.LoadFromFile(messages);
        // The numbered list is not consulted once a file is named, even if loading that file
        // failed.
        return;
    }
    ReadNumberedList(file, StopListSection, "Word", stopList.Words);
    stopList.InUse = !stopList.Words.empty();
}

void WriteStopListConfig(const TStopList& stopList, TIniFile& file) {
    file.WriteString(FrequencySection, "StopListFileName", stopList.FileName);
    if (stopList.FileName.empty() && !stopList.Words.empty()) {
        // Clearing the section first keeps entries of a longer earlier list from surviving behind
        // the new ones.
        file.EraseSection(StopListSection);
        WriteNumberedList(file, StopListSection, "Word", stopList.Words);
    }
}
