/*
 * Keeps an INI file in memory as sections of lines, so that comments, blank lines and unreadable
 * lines survive a rewrite. The constructor reads and parses the file once; reads and writes then
 * work on the sections, and nothing reaches the disk until UpdateFile. Names and keys match
 * without regard to ASCII case, and each section has an index from lowered key to line position
 * that must follow changes to its lines. UpdateFile writes a temporary file beside the target and
 * renames it over the target, then clears away temporaries left by earlier runs.
 */
#include "settings/IniFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "base/Errors.h"
#include "platform/InputFile.h"

namespace {

// Changes only A to Z, independent of the locale, so bytes of non-ASCII letters stay as they are
// and compare exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Strips spaces and tabs only; text made of nothing else gives an empty string.
std::string TrimBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The text up to its first CR or LF.
std::string FirstLine(const std::string& text) {
    std::size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

// A section name as a line of the file keeps it: up to its first line break, without surrounding
// blanks. Every name is looked up and added in this form, so that a section written under a name
// is the section that name finds again when the file is read back.
std::string StoredSectionName(const std::string& name) { return TrimBlanks(FirstLine(name)); }

std::string ErrnoText(int error) { return std::strerror(error); }

// Writes all of data to fd; false on any failure (errno tells which).
bool WriteAll(int fd, const std::string& data) {
    // A write may take fewer bytes than asked: of 10000 bytes it may take 4096, and the loop goes
    // on with the remaining 5904. An interrupted call is repeated.
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t written = ::write(fd, p, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The file the settings really live in: a symbolic link is followed, so that replacing the file
// replaces its target and keeps the link.
std::string ResolvedTarget(const std::string& path) {
    // If the link cannot be resolved, the path itself is used. A link whose target does not exist
    // yet still resolves, because weakly_canonical accepts missing parts.
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return target.string();
    }
    return path;
}

// The process id in name when name is prefix + digits + "_" + digits, else 0.
pid_t TemporaryOwner(const std::string& name, const std::string& prefix) {
    // With the prefix "app.ini.new", the name "app.ini.new4321_7" gives 4321. "app.ini.new_7",
    // "app.ini.new4321_" and "app.ini.new43x_7" give 0, so files that merely look similar are left
    // alone.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    std::size_t underscore = name.find('_', prefix.size());
    if (underscore == std::string::npos || underscore == prefix.size() || underscore + 1 == name.size()) return 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (i != underscore && (name[i] < '0' || name[i] > '9')) return 0;
    long long pid = 0;
    // An id too large for long long fails here, and one too large for pid_t fails the range test.
    // Zero and negative ids must not get through, because kill treats them as process groups.
    auto [end, error] = std::from_chars(name.data() + prefix.size(), name.data() + underscore, pid, 10);
    if (error != std::errc() || end != name.data() + underscore || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max())
        return 0;
    return static_cast<pid_t>(pid);
}

// Whether a process with this id exists (one we may not signal exists too).
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Folds the same letters as SameTextAscii, so a lookup through the index and a direct comparison
// agree on which keys are equal.
std::string LowerKey(const std::string& key) {
    std::string lower = key;
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

}  // namespace

// emplace leaves an existing key alone, so positions have to be added in ascending order for the
// first entry to win.
void TIniFile::TSection::AddToIndex(std::size_t position) {
    Index.emplace(LowerKey(Lines[position].Key), position);  // the first entry of a key wins
}

// Needed after lines are removed or inserted before the end, since the index holds positions in
// Lines.
void TIniFile::TSection::RebuildIndex() {
    Index.clear();
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].IsEntry) AddToIndex(i);
}

// Differing lengths settle the answer at once, which also keeps b[i] within range.
bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// A missing file is not an error: the object starts empty and UpdateFile can create the file. Any
// other failure to open or read throws EFileError.
TIniFile::TIniFile(std::string path) : path(std::move(path)) {
    TOpenFailure failure;
    int fd = OpenInputFile(this->path, false, failure);
    if (fd < 0) {
        if (failure == TOpenFailure::Missing) return;
        throw EFileError(OpenFailureText(this->path, failure));
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Kept before close, which may overwrite errno.
            int error = errno;
            ::close(fd);
            throw EFileError("Unable to read file: " + this->path + " (" + ErrnoText(error) + ").");
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    Parse(content);
}

// Splits at CR, LF or CR LF, the pair counting as one break. Lines before the first section header
// go to leadingLines, later ones to the latest section. A repeated header starts another section
// of the same name, which Text writes out again in its place.
void TIniFile::Parse(const std::string& content) {
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find_first_of("\r\n", pos);
        std::string raw = content.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (end == std::string::npos) {
            pos = content.size();
        } else {
            pos = end + 1;
            if (content[end] == '\r' && pos < content.size() && content[pos] == '\n') ++pos;
        }

        std::string line = TrimBlanks(raw);
        if (line.size() >= 2 && line.front() == '[') {
            // Up to the last "]": a name may hold "]" itself.
            std::size_t close = line.rfind(']');
            if (close != std::string::npos) {
                // "[a]b] x" gives the name "a]b"; what follows the last bracket is not kept. A
                // line with no closing bracket falls through and is treated like any other line.
                sections.push_back(TSection{TrimBlanks(line.substr(1, close - 1)), {}, {}});
                continue;
            }
        }
        TLine entry;
        // The first "=" divides the line, so "a = b=c" gives the key "a" and the value "b=c". "=x"
        // and ";a=b" are not entries.
        std::size_t equals = line.find('=');
        if (equals != std::string::npos && equals > 0 && line.front() != ';') {
            entry.Key = TrimBlanks(line.substr(0, equals));
            entry.Value = TrimBlanks(line.substr(equals + 1));
            entry.IsEntry = !entry.Key.empty();
        }
        // Other lines keep their raw text, blanks included, so that Text can write them back
        // unchanged.
        if (!entry.IsEntry) entry = TLine{{}, raw, false};
        if (sections.empty()) {
            leadingLines.push_back(entry);
        } else {
            TSection& section = sections.back();
            section.Lines.push_back(entry);
            if (entry.IsEntry) section.AddToIndex(section.Lines.size() - 1);
        }
    }
}

// Returns the first section of that name, so entries under a repeated header further down are not
// found through it. The pointer holds only until sections is changed.
const TIniFile::TSection* TIniFile::FindSection(const std::string& section) const {
    const std::string name = StoredSectionName(section);
    for (const TSection& s : sections)
        if (SameTextAscii(s.Name, name)) return &s;
    return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(const std::string& section) {
    const std::string name = StoredSectionName(section);
    for (TSection& s : sections)
        if (SameTextAscii(s.Name, name)) return &s;
    return nullptr;
}

// Relies on the index matching Lines; a stale position would return the wrong line or reach past
// the end.
const TIniFile::TLine* TIniFile::FindEntry(const TSection& section, const std::string& key) {
    auto found = section.Index.find(LowerKey(key));
    return found == section.Index.end() ? nullptr : &section.Lines[found->second];
}

TIniFile::TLine* TIniFile::FindEntry(TSection& section, const std::string& key) {
    auto found = section.Index.find(LowerKey(key));
    return found == section.Index.end() ? nullptr : &section.Lines[found->second];
}

// The default stands in for a missing section or key only. A key present with nothing after "="
// gives an empty string.
std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const TSection* s = FindSection(section);
    const TLine* entry = s ? FindEntry(*s, key) : nullptr;
    return entry ? entry->Value : defaultValue;
}

// The whole value must be a decimal number that fits 32 bits. "+12" gives 12, because the plus
// that from_chars refuses is removed first; "12px", "0x10", "3000000000" and an empty value give
// the default.
std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    std::string text = TrimBlanks(ReadString(section, key, {}));
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    if (text.empty()) return defaultValue;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size()) return defaultValue;
    return value;
}

// Any number but zero is true, so "2" and "-1" are too. Words such as "yes" are not numbers and
// give the default.
bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Replaces the value in place if the key exists, keeping its position and spelling; otherwise adds
// the key, and the section too if needed. The value is cut at its first line break, since the rest
// would be read back as separate lines.
void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    TSection* s = FindSection(section);
    if (!s) {
        sections.push_back(TSection{StoredSectionName(section), {}, {}});
        // The pointer is taken after push_back, which may move the sections.
        s = &sections.back();
    }
    std::string line = FirstLine(value);
    if (TLine* entry = FindEntry(*s, key)) {
        entry->Value = line;
        return;
    }
    // A new key goes after the section's last entry, before any trailing blank lines.
    auto at = s->Lines.end();
    while (at != s->Lines.begin() && !(at - 1)->IsEntry && TrimBlanks((at - 1)->Value).empty()) --at;
    // Taken before the insertion, which invalidates the iterator. For the lines "a=1" and one
    // blank, the position is 1 and the blank line moves to 2.
    bool atEnd = at == s->Lines.end();
    std::size_t position = static_cast<std::size_t>(at - s->Lines.begin());
    s->Lines.insert(at, TLine{key, line, true});
    if (atEnd) s->AddToIndex(position);
    else s->RebuildIndex();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    // Stored as digits because ReadBool goes through ReadInteger.
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    const TSection* s = FindSection(section);
    return s && FindEntry(*s, key);
}

// Gives the keys in file order and as spelled there; a key that occurs twice is listed twice.
std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    if (const TSection* s = FindSection(section))
        for (const TLine& line : s->Lines)
            if (line.IsEntry) keys.push_back(line.Key);
    return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const TSection& s : sections) names.push_back(s.Name);
    return names;
}

// Removes every section of that name, so a repeated one does not come into view once the first is
// gone.
void TIniFile::EraseSection(const std::string& section) {
    const std::string name = StoredSectionName(section);
    std::erase_if(sections, [&](const TSection& s) { return SameTextAscii(s.Name, name); });
}

// Removes all entries of the key within the section; taking out just the indexed one would let a
// later duplicate supply the value. Comment lines are kept.
void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (TSection* s = FindSection(section)) {
        std::erase_if(s->Lines, [&](const TLine& line) { return line.IsEntry && SameTextAscii(line.Key, key); });
        s->RebuildIndex();
    }
}

// Empties the memory only; the file keeps its contents until UpdateFile.
void TIniFile::Clear() {
    leadingLines.clear();
    sections.clear();
}

// Every line ends in CR LF, whatever the file used before, and entries lose the blanks around "=":
// "a = 1" becomes "a=1".
std::string TIniFile::Text() const {
    std::string text;
    auto put = [&text](const TLine& line) {
        text += line.IsEntry ? line.Key + "=" + line.Value : line.Value;
        text += "\r\n";
    };
    for (const TLine& line : leadingLines) put(line);
    for (const TSection& s : sections) {
        text += "[" + s.Name + "]\r\n";
        for (const TLine& line : s.Lines) put(line);
    }
    return text;
}

void TIniFile::UpdateFile() const {
    // Shared by all objects of the process, so two of them saving the same file try different
    // names.
    static std::atomic<unsigned> counter{0};
    const std::string target = ResolvedTarget(path);
    const std::string content = Text();

    // A fresh file beside the target, with a name no one else uses.
    std::string tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = target + ".new" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        // O_EXCL refuses a name that already exists, so another writer's file is never opened.
        // Only that refusal leads to another attempt; other errors would just repeat.
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw EFileError("Unable to create file: " + tempName + " (" + ErrnoText(errno) + ").");

    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    // Set explicitly because the mode given to open is reduced by the umask. Without an old file,
    // the mode from open stands.
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    // The data is flushed to disk before the rename, so that a crash should not leave the target's
    // name on an incomplete file.
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    int error = errno;
    // A failed close can report a late write error, so it counts as well, but it does not replace
    // the code of an earlier failure.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Both names are in one folder, so the rename replaces the target in a single step: readers
    // see either the old contents or the new.
    if (ok && ::rename(tempName.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // The temporary file is removed and the target keeps its old contents. The saved error is used
    // because unlink may change errno.
    if (!ok) {
        ::unlink(tempName.c_str());
        throw EFileError("Unable to write file: " + target + " (" + ErrnoText(error) + ").");
    }
    RemoveStaleTemporaries(target);
}

// Deletes temporaries of this target whose process is gone or which are older than
// StaleTemporaryAge. Files of other targets do not match the prefix.
void TIniFile::RemoveStaleTemporaries(const std::string& target) {
    const std::filesystem::path targetPath(target);
    const std::string prefix = targetPath.filename().string() + ".new";
    std::filesystem::path folder = targetPath.parent_path();
    // A bare file name has no parent folder, so the current one is searched.
    if (folder.empty()) folder = ".";

    // The error-code forms throughout: the write itself has succeeded, and nothing here may say
    // otherwise.
    std::error_code ec;
    const std::time_t now = std::time(nullptr);
    for (std::filesystem::directory_iterator entries(folder, ec), end; !ec && entries != end; entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        pid_t owner = TemporaryOwner(name, prefix);
        if (owner == 0) continue;
        const std::string file = entries->path().string();
        struct stat info {};
        // lstat does not follow links, so a link with a matching name is skipped, as are folders
        // and files that have vanished meanwhile.
        if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Age is tested as well because process ids are reused: an unrelated process may now have
        // the writer's id and would otherwise keep the file for as long as it runs.
        bool old = now - info.st_mtime > StaleTemporaryAge;
        if (old || !ProcessRuns(owner)) ::unlink(file.c_str());
    }
}
