// Fuzzes what comes from disk into the tag information: a saved index (header file + data file)
// opened, searched, read and copied again; and a settings file's tag sections read and then used
// to collect the tag information of a small text and look hits up in it.
//
// Input: one mode byte, then
//   mode even: two bytes (little-endian) giving the header's length h, h header bytes, and the
//              rest as the data file;
//   mode odd:  the settings file's text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Program.h"
#include "base/Errors.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/IndexedStream.h"
#include "settings/IniFile.h"
#include "tags/TagInformation.h"
#include "tagset/PosTagSettings.h"
#include "tagset/TagSettings.h"

namespace {

std::string Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kwxidxfuzzXXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return folder;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void FuzzIndex(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    std::size_t headerSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string path = Folder() + "index.tmp";
    WriteFile(IndexHeaderName(path), data + 2, headerSize);
    WriteFile(path, data + 2 + headerSize, size - 2 - headerSize);
    try {
        std::unique_ptr<TIndexedStream> index = TIndexedStream::OpenIndex(path);
        for (std::int64_t position : {-1LL, 0LL, 1LL, 1000LL, 65536LL, 2147483647LL}) {
            for (std::int32_t column = 0; column < std::min(index->Width, 3); ++column) {
                std::int32_t record = index->FindRecordInColumn(position, column);
                if (record >= 0) index->ReadValue(record, column);
            }
        }
        index->SaveIndexCopy(Folder() + "copy.tmp");
        TIndexedStream::OpenIndex(Folder() + "copy.tmp")->FindRecord(100);
    } catch (const EKwixelError&) {
    }
}

void FuzzSettings(const std::uint8_t* data, std::size_t size) {
    const std::string settings = Folder() + "KWIXPRO.INI";
    WriteFile(settings, data, size);
    static const std::string text = [] {
        std::string path = Folder() + "text.txt";
        std::ofstream(path, std::ios::binary)
            << "<A 1> <speaker>Kent</speaker> words_NN here\r\n<pb> more <NN>text\n[page] #tag# end\r";
        return path;
    }();
    Program program({Folder(), Folder(), Folder()});
    program.Config.SetDefaults();
    try {
        TIniFile file(settings);
        ReadTagSettings(program.Config, program.TrackedTags, file);
        ReadPosTagSettings(program.Config, file);
        TIniFile copy(Folder() + "copy.ini");
        WriteTagSettings(program.Config, program.TrackedTags, copy);
    } catch (const EKwixelError&) {
        return;
    }
    InstallTagInformation(program);
    program.Registry->Hooks.HandleException = [](std::exception_ptr) {};
    program.Registry->LoadCorpusFiles({text});
    for (std::int64_t position : {0LL, 10LL, 40LL, 60LL, 79LL}) HitInfoText(program, 0, position);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    if (data[0] % 2 == 0)
        FuzzIndex(data + 1, size - 1);
    else
        FuzzSettings(data + 1, size - 1);
    return 0;
}
