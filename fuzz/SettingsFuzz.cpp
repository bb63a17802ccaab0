// Fuzz target of the settings reader: arbitrary bytes are read as a settings file into a fresh
// program, the program's settings are written to a file and read again into another fresh
// program. Reading a file that can be read must never fail, whatever it holds, and the two
// programs must hold the same settings: what the writer puts into the file is what the
// reader takes from it. The settings each program holds are compared as the text the writer
// makes of them, which covers every stored value (the values derived from them, such as the
// parsed equal characters and the batch sort, follow from those).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Program.h"
#include "app/SettingsFile.h"
#include "settings/IniFile.h"

namespace {

// A folder of this process for the files of every run, removed at exit.
class TFuzzFolder {
public:
    TFuzzFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kwxfuzzXXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern + "/";
    }
    ~TFuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const char* name) const { return path + name; }
    TProgramFolders Folders() const { return {path, path + "config/", path}; }

private:
    std::string path;
};

const TFuzzFolder& Folder() {
    static TFuzzFolder folder;
    return folder;
}

std::unique_ptr<Program> NewProgram() { return std::make_unique<Program>(Folder().Folders()); }

// The settings file the writer makes of program, as text.
std::string SettingsText(Program& program) {
    TIniFile file(Folder().File("never-written.ini"));
    WriteConfigInfo(program, file);
    return file.Text();
}

void ShowMismatch(const std::string& first, const std::string& second) {
    std::size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    std::size_t from = at < 200 ? 0 : at - 200;
    std::fprintf(stderr, "settings differ after a write and a read, at byte %zu\n--- first read:\n%s\n--- second read:\n%s\n",
                 at, first.substr(from, 400).c_str(), second.substr(from, 400).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = Folder().File("input.ini");
    const std::string output = Folder().File("KWIXPRO.INI");
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // Whatever the bytes are, reading them must succeed: an exception here ends the run as a
    // finding.
    std::unique_ptr<Program> first = NewProgram();
    TIniFile file(input);
    ReadConfigInfo(*first, file);

    TIniFile written(output);
    written.Clear();
    WriteConfigInfo(*first, written);
    written.UpdateFile();

    std::unique_ptr<Program> second = NewProgram();
    TIniFile reread(output);
    ReadConfigInfo(*second, reread);

    const std::string firstText = SettingsText(*first);
    const std::string secondText = SettingsText(*second);
    if (firstText != secondText) {
        ShowMismatch(firstText, secondText);
        std::abort();
    }
    return 0;
}
