// TIniFile: an INI file held in memory. The file is read when the object is made (a missing file
// reads as empty); reads and writes then work on the copy in memory, and UpdateFile() puts the
// copy back on disk in one step: the new content goes to a fresh file in the same folder, which
// then replaces the old one, so a failed write never leaves a damaged or missing file behind.
//
// Syntax: sections are lines "[name]" (the name runs to the line's last "]", without surrounding
// blanks, so it may hold "]"), entries are lines "key=value"; section and key names are matched
// ignoring letter case. A section name is looked up and written as a line of the file keeps it: up
// to its first line break and without surrounding blanks. Any other line is ignored when reading
// (and written back as it was). Values are single lines of code-page bytes of any length, kept as
// they are: what is written reads back whole. Lines are read ending in CR LF, LF or CR and
// written ending in CR LF.
//
// The fresh file of UpdateFile() is named after the target: target + ".new" + process id + "_" +
// a number. A writer killed before its rename leaves such a file behind; every later successful
// UpdateFile() removes the ones of its own target that are stale (see RemoveStaleTemporaries).
// Not thread-safe: one thread per object.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TIniFile {
public:
    // Reads the file at path; a file that does not exist gives an empty object. Throws EFileError
    // when an existing file cannot be read.
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return path; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // A value that is not a decimal integer in the 32-bit range gives defaultValue.
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;
    // "1" / "0"; any integer other than 0 is true; a non-integer gives defaultValue.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Writing a key to a section that does not exist adds the section at the end. A value is one
    // line: it is cut at its first line break, so that it cannot turn into further lines.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // The keys of a section in file order (empty when there is no such section).
    std::vector<std::string> ReadSection(const std::string& section) const;
    // The names of all sections in file order.
    std::vector<std::string> ReadSections() const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);
    // Forget every section (the file on disk is untouched until UpdateFile).
    void Clear();

    // The whole content as it would be written.
    std::string Text() const;
    // Writes the content to the file (see above). Throws EFileError on any failure; the file on
    // disk is then the one that was there before.
    void UpdateFile() const;

    // Removes the temporary files that earlier writers of target left in target's folder. Only
    // regular files named exactly as UpdateFile() names its own (target's name + ".new" + digits
    // + "_" + digits) are considered, and of those only the stale ones: the process whose id the
    // name carries no longer runs, or the file has not changed for StaleTemporaryAge seconds. A
    // writer needs a moment, not minutes, between creating its file and renaming it, so a running
    // writer's file is never removed; the age also clears a file whose process id has since been
    // taken by another process. (A writer stopped for longer than that finds its file gone, fails
    // its rename and reports the write as failed; the settings file itself stays as it was.)
    // Failures are ignored: the files are only litter.
    static void RemoveStaleTemporaries(const std::string& target);
    static constexpr long StaleTemporaryAge = 10 * 60;

private:
    struct TLine {
        std::string Key;    // empty for a line that is not an entry
        std::string Value;  // the entry's value, or the whole line when not an entry
        bool IsEntry = false;
    };
    struct TSection {
        std::string Name;
        std::vector<TLine> Lines;
        // Lower-cased key -> position in Lines of its first entry, so long lists stay fast.
        std::unordered_map<std::string, std::size_t> Index;
        void AddToIndex(std::size_t position);
        void RebuildIndex();
    };

    void Parse(const std::string& content);
    const TSection* FindSection(const std::string& section) const;
    TSection* FindSection(const std::string& section);
    static const TLine* FindEntry(const TSection& section, const std::string& key);
    static TLine* FindEntry(TSection& section, const std::string& key);

    std::string path;
    std::vector<TLine> leadingLines;  // lines before the first section, kept as they are
    std::vector<TSection> sections;
};

// Compares two names ignoring the case of ASCII letters.
bool SameTextAscii(const std::string& a, const std::string& b);
