// A fresh temporary folder per test, removed with everything in it afterwards (also when a test
// took away its rights), and whole-file reading and writing for the files tests make and check.
// Header only, no test framework: GoogleTest and Qt tests use the same one.
#pragma once

#include <filesystem>
#include <string>

class TTestFolder {
public:
    TTestFolder();
    ~TTestFolder();
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    // The folder without and with its final "/".
    const std::string& Path() const { return path; }
    std::string Folder() const { return path + "/"; }
    // The path of a name inside the folder (the file need not exist).
    std::string File(const std::string& name) const { return Folder() + name; }
    // Writes bytes to a file of the folder (folders on the way are made) and gives its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string path;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& file);
// Replaces a file's content with bytes.
void WriteWholeFile(const std::string& file, const std::string& bytes);
inline bool FileExists(const std::string& file) { return std::filesystem::exists(file); }
