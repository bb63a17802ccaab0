/*
 * Converts a UTF-8 text block by block into a temporary file and builds a file stream over the
 * result. Open creates the target, feeds one decoder, writes what it emits, closes both files and
 * only then constructs the stream. Deleting the temporary file is first the job of a local guard
 * and, once construction has succeeded, of the stream's destructor.
 */
#include "corpus/DecodedStream.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "base/Errors.h"
#include "corpus/TextEncoding.h"

namespace {

// Removes a file unless released.
class TRemoveGuard {
public:
    explicit TRemoveGuard(std::string name) : name(std::move(name)) {}
    ~TRemoveGuard() {
        if (!name.empty()) ::unlink(name.c_str());
    }
    void Release() { name.clear(); }

private:
    std::string name;
};

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than offered, so done advances by what was taken and the
        // rest is offered again.
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

struct TDecodeResult {
    std::int64_t Replaced = 0;
    std::int64_t Invalid = 0;
};

}  // namespace

std::unique_ptr<TDecodedFileStream> TDecodedFileStream::Open(const std::string& sourceName, const TCodePage& codePage,
                                                             const std::string& tempFolder) {
    int source = ::open(sourceName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0) throw EFileError(OpenFileErrorText(sourceName));
    std::string decodedName = tempFolder + "KWUXXXXXX";
    // mkstemp replaces the X's in place, so from here decodedName is the real file name.
    int target = ::mkstemp(decodedName.data());
    if (target < 0) {
        ::close(source);
        throw EFileError("Unable to write to file: " + decodedName + ".");
    }
    TRemoveGuard remove(decodedName);
    TUtf8Decoder decoder(codePage);
    char buffer[65536];
    std::string out;
    bool failed = false;
    while (!failed) {
        ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        out.clear();
        decoder.Decode(std::string_view(buffer, static_cast<std::size_t>(got)), out);
        failed = !WriteAll(target, out);
    }
    out.clear();
    // The decoder may still hold output after the last block, so this must come before its
    // counters are read.
    decoder.Finish(out);
    if (!failed) failed = !WriteAll(target, out);
    ::close(source);
    // A delayed write error can surface only at close, so its result counts too.
    if (::close(target) != 0) failed = true;
    if (failed) throw EFileError("Unable to write to file: " + decodedName + ".");
    std::unique_ptr<TDecodedFileStream> stream(
        new TDecodedFileStream(decodedName, sourceName, decoder.Replaced(), decoder.Invalid()));
    // Disarmed only now: if the constructor throws, the stream's destructor never runs and the
    // guard must delete the file.
    remove.Release();
    return stream;
}

TDecodedFileStream::TDecodedFileStream(const std::string& decodedName, const std::string& sourceName,
                                       std::int64_t replaced, std::int64_t invalid)
    : TFileSynchroStream(decodedName, OpenReadOnly), SourceName(sourceName), Replaced(replaced), Invalid(invalid) {
    TempCopy = true;
}

TDecodedFileStream::~TDecodedFileStream() { ::unlink(FileName.c_str()); }
