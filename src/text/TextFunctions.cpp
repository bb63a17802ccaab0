/*
 * Tidies typed text and file names and keeps the latest entry at the front of a history list. File
 * names are split at their last "/". NormalizeFileName and ExistingFileName pass the folder part
 * through AbsoluteFolder, so both spell a folder the same way. The functions share no state.
 */
#include "text/TextFunctions.h"

#include <algorithm>
#include <filesystem>
#include <utility>

std::string TrimSpaces(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    // Empty or all spaces: without this return, substr would get npos as its start and throw.
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

namespace {

std::string AbsoluteFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // A folder given from the root needs no look at the working folder (a system call per name
    // when a corpus of many files is loaded).
    fs::path absolute(folder);
    std::error_code ec;
    if (!absolute.is_absolute()) absolute = fs::absolute(absolute, ec);
    // If the working folder cannot be found, the folder is used as given instead of raising an
    // error.
    if (ec) absolute = fs::path(folder);
    // Works on the text alone, without following links: "/a/./b/../" becomes "/a/". The root stays
    // a single "/".
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

bool IsForbiddenNameChar(char c) {
    return c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' || c == '\\' || c == '|';
}

}  // namespace

std::string NormalizeFileName(const std::string& name, const std::string& defaultExtension) {
    std::size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : AbsoluteFolder(name.substr(0, slash + 1));
    std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);

    // Splitting at the first dot means "a:b.tar.gz" becomes "ab.tar.gz": the base is cleaned,
    // "tar.gz" is kept as typed.
    std::size_t dot = fileName.find('.');
    std::string base = fileName.substr(0, dot);
    std::erase_if(base, IsForbiddenNameChar);

    std::string extension;
    if (dot != std::string::npos) {
        extension = fileName.substr(dot + 1);
    } else {
        extension = defaultExtension;
        if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    }
    return folder + base + (extension.empty() ? "" : "." + extension);
}

std::string ExistingFileName(const std::string& name) {
    std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return name;
    return AbsoluteFolder(name.substr(0, slash + 1)) + name.substr(slash + 1);
}

std::string FolderOfFile(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

void PushHistory(std::vector<std::string>& items, std::string& text) {
    text = TrimSpaces(text);
    if (text.empty()) return;
    // With items a, b, c, the text "c" gives c, b, a: the two swap and those between stay put.
    auto found = std::find(items.begin(), items.end(), text);
    if (found == items.end()) items.insert(items.begin(), text);
    else if (found != items.begin()) std::iter_swap(items.begin(), found);
}
