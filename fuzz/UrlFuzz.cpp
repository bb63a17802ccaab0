// Fuzzes the URL parser and the download's reply handling: HTTP status lines, header fields,
// chunked bodies, FTP reply lines and the receive buffer, fed in pieces as the network would.
//
// Input: one option byte, then a URL up to the first NUL byte, then the server's bytes.
//   bit 0     FTP (else HTTP) for the reply handling
//   bits 1-3  the piece size: 1, 2, 3, 7, 64, 512, 1024 or 4096 bytes
// The URL goes to the parser and its display form; the replies are handled as if they came from
// a server at a fixed URL of the chosen scheme.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Program.h"
#include "corpus/InetStream.h"
#include "corpus/UrlForDisplay.h"
#include "corpus/UrlParts.h"

namespace {

struct TFuzzState {
    std::string folder;
    std::unique_ptr<Program> program;

    TFuzzState() {
        char pattern[] = "/tmp/kwxurlfuzzXXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        folder = pattern;
        program = std::make_unique<Program>(TProgramFolders{folder + "/", folder + "/", folder + "/"});
    }
    ~TFuzzState() {
        program.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

TFuzzState& State() {
    static TFuzzState state;
    return state;
}

void CheckParse(const std::string& text) {
    TUrlParts parts;
    (void)UrlForDisplay(text);
    if (!ParseUrl(text, parts)) return;
    if (parts.Host.empty() || parts.Path.empty() || parts.Path[0] != '/') std::abort();
    if (parts.Port.empty() || parts.Port.size() > 5 || std::stol(parts.Port) > 65535) std::abort();
    for (char c : parts.Path + parts.Host + parts.User + parts.Password)
        if (static_cast<unsigned char>(c) < ' ') std::abort();
    if (RequestPath(parts.Path).find(' ') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const std::size_t pieces[] = {1, 2, 3, 7, 64, 512, 1024, 4096};
    const std::uint8_t options = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string url = rest.substr(0, nul);
    const std::string reply = nul == std::string::npos ? std::string() : rest.substr(nul + 1);
    if (reply.size() > 65536) return 0;
    CheckParse(url);
    std::string error;
    const std::string document = TInetSynchroStream::FeedOffline(
        *State().program, (options & 1) ? "ftp://h/a" : "http://h/a", reply, pieces[(options >> 1) & 7], error);
    if (document.size() > reply.size()) std::abort();
    return 0;
}
