/*
 * Makes a temporary folder under a unique name and removes it again with its contents; the
 * constructor sets the path that the other methods build on. Write makes the folders on the way,
 * then leaves the bytes to WriteWholeFile.
 */
#include "support/TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

TTestFolder::TTestFolder() {
    std::string pattern = (fs::temp_directory_path() / "kwxtestXXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer with a closing zero; the
    // final name is read back from there.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
    path = name.data();
}

TTestFolder::~TTestFolder() {
    // A test may have taken the rights away from the folder or one below it to provoke an error.
    std::error_code error;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    // A folder gets its rights back before the iterator steps on, because that step is what opens
    // it.
    for (auto it = fs::recursive_directory_iterator(path, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_directory(error)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    error.clear();
    fs::remove_all(path, error);
}

std::string TTestFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::string file = File(name);
    std::error_code error;
    fs::create_directories(fs::path(file).parent_path(), error);
    WriteWholeFile(file, bytes);
    return file;
}

std::string ReadWholeFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}
