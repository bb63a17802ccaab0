// TIndexedStream: an index file of 32-bit file offsets. The data file holds the records one after
// another, each Width little-endian signed 32-bit values, no header. Every RecordsPerSample-th
// record is also kept in memory (Samples), so that finding the last record at or before a
// position costs one binary search in memory and one read of at most 8192 bytes.
//
// A saved copy (SaveIndexCopy) adds a header file beside the data file ("IDXS", version, the
// sample slots and the five counts); OpenIndex reads such a copy back. A header comes from disk
// and may have been copied from anywhere: it is checked against the sizes of both files before
// anything is allocated or read, and a file that does not fit is refused.
//
// The blocks last read are kept decoded (a few of them, each at most 8192 bytes), so that the
// lookups for hits that lie close together read the file once. Records appended later reach
// the lookups: a cached block that was not full when read is dropped on the next append.
//
// Offsets are 32-bit in the file format: a value that does not fit (a corpus file of 2 GiB or
// more) is refused instead of being written wrapped. Errors raise EFileError with the program's
// message text. One object per index; user-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TIndexedStream {
public:
    // The most values one record may hold (the number of tracked tags an index can take).
    static constexpr std::int32_t MaxWidth = 2048;

    ~TIndexedStream();
    TIndexedStream(const TIndexedStream&) = delete;
    TIndexedStream& operator=(const TIndexedStream&) = delete;

    // Creates (or empties) the data file path for records of width values (1..MaxWidth).
    static std::unique_ptr<TIndexedStream> CreateIndex(const std::string& path, std::int32_t width);
    // Opens a saved copy: the data file path and its header file (IndexHeaderName of path).
    // "Invalid index file: " + path for a header that is not one or does not fit the files.
    static std::unique_ptr<TIndexedStream> OpenIndex(const std::string& path);

    // Width 1: appends one value.
    void AppendOffset(std::int64_t value);
    // Appends one record of Width values.
    void AppendRecord(const std::vector<std::int64_t>& values);

    // The index of the last record whose value (in column) is at most position, or -1 when none
    // is. The records of a column never decrease.
    std::int32_t FindRecord(std::int64_t position) { return FindRecordInColumn(position, 0); }
    std::int32_t FindRecordInColumn(std::int64_t position, std::int32_t column);
    // The value in column of record.
    std::int32_t ReadValue(std::int32_t record, std::int32_t column = 0);

    // Writes the header file for path and copies the data file to path.
    void SaveIndexCopy(const std::string& path);

    std::int32_t RecordCount = 0;
    std::int32_t SampleCount = 0;
    std::int32_t Width = 1;
    std::int32_t SamplesPerChunk = 0;
    std::int32_t RecordsPerSample = 0;
    std::string IndexFileName;
    bool FromSavedCopy = false;
    bool Temporary = false;
    // The sample slots: SampleCount records of Width values in use, the rest 0.
    std::vector<std::int32_t> Samples;

private:
    TIndexedStream() = default;
    void Flush();
    void StoreSample(const std::int32_t* record);
    void ReadBytes(void* buffer, std::size_t count, std::int64_t offset);
    // The block that starts at record first (a multiple of RecordsPerSample), decoded; read from
    // the file unless it is cached.
    const std::vector<std::int32_t>& Block(std::int32_t first);
    void DropPartialBlocks();

    struct TCachedBlock {
        std::int32_t First = -1;  // -1: empty slot
        std::int32_t Count = 0;   // records held
        std::vector<std::int32_t> Values;
    };
    static constexpr std::size_t CachedBlocks = 2;

    int fd = -1;
    TCachedBlock cache[CachedBlocks];
    std::size_t nextVictim = 0;  // the slot the next block read replaces
    std::vector<unsigned char> pending;  // appended bytes not yet written
};

// Creates an empty temporary file in folder (ending in "/") named prefix + a unique part, mode
// 0600, and returns its path.
std::string CreateTemporaryFile(const std::string& folder, const std::string& prefix);
