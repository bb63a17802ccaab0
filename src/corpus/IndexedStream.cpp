/*
 * Writes, searches and reloads a file of fixed-width offset records. AppendRecord checks a record,
 * copies it into Samples when it begins a new block, and encodes it into pending, which Flush
 * writes to the end of the data file. FindRecordInColumn searches Samples in memory, gets the one
 * block that can hold the answer from Block, and searches that. ReadBytes flushes before it reads,
 * so records still in pending can be found too. SaveIndexCopy writes the in-memory part as a
 * header file, and OpenIndex rebuilds the object from it. The searches need values that do not
 * decrease within a column.
 */
#include "corpus/IndexedStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "base/Errors.h"
#include "corpus/CorpusNames.h"
#include "corpus/SynchroStream.h"

namespace {

// PutValue writes the low byte first, so the four bytes on disk read I, D, X, S in that order.
constexpr std::uint32_t HeaderMagic = 0x53584449;  // "IDXS"
constexpr std::uint32_t HeaderVersion = 1;
// Counted in values, not records: CreateIndex divides it by the width, which keeps a block within
// 8192 bytes. Width 3 gives 682 records per block, 2046 values.
constexpr std::int32_t SampleRecords = 2048;  // values per sample block
constexpr std::size_t FlushSize = 65536;
// magic, version, n before the slots; five counts after them.
constexpr std::int64_t HeaderFixedBytes = 8 * 4;

std::string InvalidIndexText(const std::string& path) { return "Invalid index file: " + path; }
std::string WriteErrorText(const std::string& path) { return "Unable to write to file: " + path + "."; }
std::string ReadErrorText(const std::string& path) { return "Unable to read file: " + path + "."; }

// Appends the value low byte first whatever the byte order of the machine; 258 becomes 2, 1, 0, 0.
// The shifts work on the unsigned form, so negative values keep their bit pattern.
void PutValue(std::vector<unsigned char>& bytes, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

// The reverse of PutValue: starts at the highest byte and shifts the others in below it. The
// caller must supply four readable bytes.
std::int32_t GetValue(const unsigned char* bytes) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | bytes[i];
    return static_cast<std::int32_t>(u);
}

// A 32-bit offset, or an error naming the index: offsets of 2 GiB and more cannot be stored.
std::int32_t OffsetValue(std::int64_t value, const std::string& path) {
    // Compared while still 64 bits wide, since the cast would wrap: 2147483647 passes, 2147483648
    // throws.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw EFileError("File too large to index (2 GB or more): " + path);
    return static_cast<std::int32_t>(value);
}

// write may take less than it was given, so the loop goes on from the first byte not yet taken. An
// interrupted call is repeated; a result of 0 counts as an error, or the loop could spin.
void WriteAll(int fd, const unsigned char* data, std::size_t count, const std::string& path) {
    while (count > 0) {
        ssize_t written = ::write(fd, data, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw EFileError(WriteErrorText(path));
        data += written;
        count -= static_cast<std::size_t>(written);
    }
}

// Reads count bytes at offset; false when the file ends first.
bool ReadAllAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    // pread takes its own offset and leaves the file position of the descriptor alone. A read
    // error also gives false, so callers cannot tell it from a file that is too short.
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        ssize_t got = ::pread(fd, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        count -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// Owns one descriptor and closes it when the scope is left, also by an exception. Release hands
// the descriptor over and leaves -1 behind, so that it is not closed twice.
class TFd {
public:
    explicit TFd(int fd) : fd(fd) {}
    ~TFd() {
        if (fd >= 0) ::close(fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd; }
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

// Gives -1 for a failed fstat and for whatever is not a regular file, such as a directory, whose
// size would say nothing about its records.
std::int64_t FileSize(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return info.st_size;
}

// Searches values[0], values[stride], ... (count of them, non-decreasing) for the last one at
// most position: -1 when even the first is greater. Among equal values the last is taken, so that
// the answer is the latest record of a run of repeated values.
std::int32_t SearchColumn(const std::int32_t* values, std::int32_t count, std::int32_t stride, std::int64_t position) {
    // With 10, 20, 20, 30 and position 20: mid 2 holds 20, so lo becomes 3; mid 3 holds 30, so hi
    // becomes 3; the result is 2, the later of the two equal values.
    std::int32_t lo = 0, hi = count;  // the first value greater than position lies in [lo, hi]
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (static_cast<std::int64_t>(values[static_cast<std::size_t>(mid) * stride]) <= position)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

}  // namespace

// The folder and prefix are joined as they stand, so the folder must bring its own "/". mkstemp
// replaces the six X in pattern itself, which is why pattern is what gets returned.
std::string CreateTemporaryFile(const std::string& folder, const std::string& prefix) {
    std::string pattern = folder + prefix + "XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw EFileError("Unable to create file: " + folder + prefix + " (" + std::strerror(errno) + ").");
    ::fchmod(fd, 0600);
    ::close(fd);
    return pattern;
}

// Pending records are written while the descriptor is still open. Flush can throw, and an
// exception that left a destructor would end the program.
TIndexedStream::~TIndexedStream() {
    try {
        Flush();
    } catch (...) {
        // The index is being dropped; what could not be written is lost with it.
    }
    if (fd >= 0) ::close(fd);
}

std::unique_ptr<TIndexedStream> TIndexedStream::CreateIndex(const std::string& path, std::int32_t width) {
    // Checked before the open, because O_TRUNC would already have emptied an existing file of that
    // name.
    if (width < 1 || width > MaxWidth)
        throw EFileError("Too many tracked tags for an index (at most " + std::to_string(MaxWidth) + "): " + path);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw EFileError(OpenFileErrorText(path));
    std::unique_ptr<TIndexedStream> index(new TIndexedStream());
    index->fd = fd;
    index->IndexFileName = path;
    index->Width = width;
    index->SamplesPerChunk = SampleRecords / width;
    index->RecordsPerSample = SampleRecords / width;
    return index;
}

// Both files stay in TFd objects until the end, so a refusal at whatever step closes them. The
// index object is built after the counts have been checked against the two file sizes.
std::unique_ptr<TIndexedStream> TIndexedStream::OpenIndex(const std::string& path) {
    TFd data(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (data.Get() < 0) throw EFileError(OpenFileErrorText(path));
    const std::string headerName = IndexHeaderName(path);
    TFd header(::open(headerName.c_str(), O_RDONLY | O_CLOEXEC));
    if (header.Get() < 0) throw EFileError(OpenFileErrorText(headerName));

    const std::int64_t dataSize = FileSize(data.Get());
    const std::int64_t headerSize = FileSize(header.Get());
    if (dataSize < 0 || headerSize < 0) throw EFileError(InvalidIndexText(path));
    unsigned char start[12];
    if (!ReadAllAt(header.Get(), start, sizeof start, 0)) throw EFileError(InvalidIndexText(path));
    if (static_cast<std::uint32_t>(GetValue(start)) != HeaderMagic ||
        static_cast<std::uint32_t>(GetValue(start + 4)) != HeaderVersion)
        throw EFileError(InvalidIndexText(path));
    // The slot count must be exactly what the header file holds, before anything is allocated.
    const std::int64_t slots = static_cast<std::uint32_t>(GetValue(start + 8));
    // Three numbers before the slots and five after them make 32 bytes: a header with 2048 slots
    // must be exactly 8224 bytes long.
    if (HeaderFixedBytes + 4 * slots != headerSize) throw EFileError(InvalidIndexText(path));

    unsigned char counts[20];
    if (!ReadAllAt(header.Get(), counts, sizeof counts, 12 + 4 * slots)) throw EFileError(InvalidIndexText(path));
    const std::int32_t recordCount = GetValue(counts);
    const std::int32_t width = GetValue(counts + 4);
    const std::int32_t sampleCount = GetValue(counts + 8);
    const std::int32_t samplesPerChunk = GetValue(counts + 12);
    const std::int32_t recordsPerSample = GetValue(counts + 16);
    // The counts must agree with one another and with both files. For 5000 records of one value
    // and 2048 per sample, there must be (5000 + 2047) / 2048 = 3 samples and 20000 data bytes.
    // The products are formed in 64 bits so that they cannot wrap, and recordsPerSample is known
    // to be at least 1 before it divides.
    const bool countsFit =
        width >= 1 && width <= MaxWidth && recordCount >= 0 && recordsPerSample >= 1 &&
        static_cast<std::int64_t>(recordsPerSample) * width <= SampleRecords && samplesPerChunk >= 1 &&
        sampleCount == (static_cast<std::int64_t>(recordCount) + recordsPerSample - 1) / recordsPerSample &&
        static_cast<std::int64_t>(sampleCount) * width <= slots &&
        static_cast<std::int64_t>(recordCount) * width * 4 == dataSize;
    if (!countsFit) throw EFileError(InvalidIndexText(path));

    std::unique_ptr<TIndexedStream> index(new TIndexedStream());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(slots) * 4);
    if (!bytes.empty() && !ReadAllAt(header.Get(), bytes.data(), bytes.size(), 12)) throw EFileError(InvalidIndexText(path));
    index->Samples.resize(static_cast<std::size_t>(slots));
    for (std::size_t i = 0; i < index->Samples.size(); ++i) index->Samples[i] = GetValue(bytes.data() + 4 * i);
    index->RecordCount = recordCount;
    index->Width = width;
    index->SampleCount = sampleCount;
    index->SamplesPerChunk = samplesPerChunk;
    index->RecordsPerSample = recordsPerSample;
    index->IndexFileName = path;
    index->FromSavedCopy = true;
    // Ownership passes here, after the last step that can throw; the header file is closed when
    // this function returns.
    index->fd = data.Release();
    return index;
}

// Grows the slots by a whole chunk when the next sample does not fit, filling the new ones with 0.
// With width 1 a chunk is 2048 slots, so sample 2049 causes the second growth.
void TIndexedStream::StoreSample(const std::int32_t* record) {
    const std::size_t used = static_cast<std::size_t>(SampleCount) * Width;
    if (used + Width > Samples.size()) Samples.resize(Samples.size() + static_cast<std::size_t>(SamplesPerChunk) * Width, 0);
    std::copy(record, record + Width, Samples.begin() + static_cast<std::ptrdiff_t>(used));
    ++SampleCount;
}

void TIndexedStream::AppendOffset(std::int64_t value) { AppendRecord({value}); }

// The values are checked and converted before the object changes, so a record refused for its
// width or for an offset that is too large leaves the index as it was.
void TIndexedStream::AppendRecord(const std::vector<std::int64_t>& values) {
    if (static_cast<std::int32_t>(values.size()) != Width)
        throw EFileError("Index record of the wrong width: " + IndexFileName);
    if (RecordCount == std::numeric_limits<std::int32_t>::max())
        throw EFileError("File too large to index (2 GB or more): " + IndexFileName);
    std::vector<std::int32_t> record(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) record[i] = OffsetValue(values[i], IndexFileName);
    // Must run before RecordCount goes up: with 2048 records per sample, records 0, 2048 and 4096
    // are the ones kept.
    if (RecordCount % RecordsPerSample == 0) StoreSample(record.data());
    DropPartialBlocks();
    for (std::int32_t value : record) PutValue(pending, value);
    ++RecordCount;
    if (pending.size() >= FlushSize) Flush();
}

// Seeks to the end first, because the file is not opened in append mode and the new bytes must
// follow the records already there.
void TIndexedStream::Flush() {
    if (pending.empty() || fd < 0) return;
    if (::lseek(fd, 0, SEEK_END) < 0) throw EFileError(WriteErrorText(IndexFileName));
    WriteAll(fd, pending.data(), pending.size(), IndexFileName);
    pending.clear();
}

void TIndexedStream::ReadBytes(void* buffer, std::size_t count, std::int64_t offset) {
    Flush();
    if (!ReadAllAt(fd, buffer, count, offset)) throw EFileError(ReadErrorText(IndexFileName));
}

// Only the block at the end of the file can be short, and the record being added belongs to it.
// Full blocks cannot change and stay cached.
void TIndexedStream::DropPartialBlocks() {
    for (TCachedBlock& block : cache)
        if (block.First >= 0 && block.Count < RecordsPerSample) block.First = -1;
}

// The reference points into a cache slot, so it holds only until a later call reuses that slot or
// resizes its vector.
const std::vector<std::int32_t>& TIndexedStream::Block(std::int32_t first) {
    for (TCachedBlock& block : cache)
        if (block.First == first) return block.Values;
    // The slots are replaced in turn, without regard to which was used last.
    TCachedBlock& block = cache[nextVictim];
    nextVictim = (nextVictim + 1) % CachedBlocks;
    block.First = -1;  // stays empty if the read fails
    // The last block may be short: with 5000 records and 2048 per block, the one starting at 4096
    // holds 904.
    const std::int32_t count = std::min(RecordsPerSample, RecordCount - first);
    const std::size_t values = static_cast<std::size_t>(count) * Width;
    block.Values.resize(values);
    ReadBytes(block.Values.data(), values * 4, static_cast<std::int64_t>(first) * Width * 4);
    // Decoded in place: each value's own four bytes become the value.
    for (std::int32_t& value : block.Values) {
        unsigned char bytes[4];
        std::memcpy(bytes, &value, 4);
        value = GetValue(bytes);
    }
    block.Count = count;
    block.First = first;
    return block.Values;
}

// Take width 1 and 5000 records worth 0, 10, 20 and so on. For position 30005 the samples are 0,
// 20480 and 40960, so sample 1 is chosen; its block starts at record 2048, the search there gives
// 952, and the result is record 3000.
std::int32_t TIndexedStream::FindRecordInColumn(std::int64_t position, std::int32_t column) {
    if (column < 0 || column >= Width || SampleCount <= 0 || RecordCount <= 0) return -1;
    // Starting at column and stepping by Width visits the one column within the interleaved
    // samples.
    const std::int32_t sample = SearchColumn(Samples.data() + column, SampleCount, Width, position);
    if (sample < 0) return -1;
    const std::int32_t first = sample * RecordsPerSample;
    const std::int32_t count = std::min(RecordsPerSample, RecordCount - first);
    const std::vector<std::int32_t>& block = Block(first);
    // The block's first record is its sample, at most position.
    return first + std::max(SearchColumn(block.data() + column, count, Width, position), 0);
}

// Uses a cached block when there is one, but otherwise reads just the four bytes and leaves the
// cache alone, so single reads do not push out blocks that searches are using.
std::int32_t TIndexedStream::ReadValue(std::int32_t record, std::int32_t column) {
    if (record < 0 || record >= RecordCount || column < 0 || column >= Width)
        throw EFileError(ReadErrorText(IndexFileName));
    const std::int32_t first = record - record % RecordsPerSample;
    for (const TCachedBlock& block : cache)
        if (block.First == first) return block.Values[static_cast<std::size_t>(record - first) * Width + column];
    unsigned char bytes[4];
    // Width 3, record 10, column 2 lies at (30 + 2) * 4 = byte 128.
    ReadBytes(bytes, sizeof bytes, (static_cast<std::int64_t>(record) * Width + column) * 4);
    return GetValue(bytes);
}

void TIndexedStream::SaveIndexCopy(const std::string& path) {
    // The copy below reads the file directly, so records still in pending have to be written
    // first.
    Flush();
    std::vector<unsigned char> header;
    PutValue(header, static_cast<std::int32_t>(HeaderMagic));
    PutValue(header, static_cast<std::int32_t>(HeaderVersion));
    PutValue(header, static_cast<std::int32_t>(Samples.size()));
    for (std::int32_t slot : Samples) PutValue(header, slot);
    for (std::int32_t value : {RecordCount, Width, SampleCount, SamplesPerChunk, RecordsPerSample}) PutValue(header, value);
    const std::string headerName = IndexHeaderName(path);
    {
        TFd out(::open(headerName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (out.Get() < 0) throw EFileError(OpenFileErrorText(headerName));
        WriteAll(out.Get(), header.data(), header.size(), headerName);
        // Closed by hand because close can report a write error that the destructor of TFd would
        // drop; Release keeps that destructor from closing it again.
        if (::close(out.Release()) != 0) throw EFileError(WriteErrorText(headerName));
    }
    // The data is already in place under this name, and opening it with O_TRUNC below would empty
    // the very file being copied.
    if (path == IndexFileName) return;
    TFd out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.Get() < 0) throw EFileError(OpenFileErrorText(path));
    std::vector<unsigned char> buffer(FlushSize);
    std::int64_t offset = 0;
    for (;;) {
        ssize_t got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw EFileError(ReadErrorText(IndexFileName));
        if (got == 0) break;
        WriteAll(out.Get(), buffer.data(), static_cast<std::size_t>(got), path);
        offset += got;
    }
    if (::close(out.Release()) != 0) throw EFileError(WriteErrorText(path));
}
