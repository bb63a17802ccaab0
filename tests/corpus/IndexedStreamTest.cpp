/*
 * Tests an index of fixed-width records, stored as a data file with a separate header file, by
 * comparing its lookups with a plain scan over the same records in memory. Records are appended to
 * a created index, written out with SaveIndexCopy and read back with OpenIndex, and both objects
 * must give the scan's answers. Other tests hand OpenIndex damaged or missing headers, append
 * values past the 32-bit range, and check the names and modes of temporary files. The last test
 * appends between lookups on one index object, so the order of its steps is part of what it
 * checks.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "corpus/CorpusNames.h"
#include "support/TestFolder.h"
#include "corpus/IndexedStream.h"

namespace {

// The answer a search of the records must give: the last record whose value is at most position.
std::int32_t LastAtMost(const std::vector<std::vector<std::int64_t>>& records, std::int64_t position, std::size_t column) {
    // The scan does not stop early, so among repeated values the last record wins. With 0, 10, 20
    // and position 15 the answer is 1; below 0 it stays -1, which the index must also return when
    // nothing matches.
    std::int32_t found = -1;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i][column] <= position) found = static_cast<std::int32_t>(i);
    return found;
}

// Records of width columns, each column non-decreasing with repeats and -1 before its first value,
// long enough for several sample blocks.
std::vector<std::vector<std::int64_t>> ColumnRecords(std::size_t count, std::size_t width) {
    std::vector<std::vector<std::int64_t>> records;
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::int64_t> record;
        for (std::size_t c = 0; c < width; ++c) {
            std::int64_t step = static_cast<std::int64_t>(c) + 2;
            // Column c repeats a value c + 1 times and then rises by 3 * (c + 2). Record 10 at
            // width 3 is {60, 5, 36}: 10 * 6, 5 * 9 - 40 and 3 * 12. Taking 40 off column 1 makes
            // its first ten values negative, and these are stored as -1.
            std::int64_t value = static_cast<std::int64_t>(i / (c + 1)) * step * 3 - (c == 1 ? 40 : 0);
            record.push_back(value < 0 ? -1 : value);
        }
        records.push_back(record);
    }
    return records;
}

// Writes the low byte first whatever the machine's own byte order, so 2048 becomes the bytes 00 08
// 00 00.
void WriteU32s(const std::string& path, const std::vector<std::uint32_t>& values) {
    std::string bytes;
    for (std::uint32_t v : values)
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    WriteWholeFile(path, bytes);
}

// Another exception type is not caught here and fails the test by escaping. The message must name
// the path given to OpenIndex, not the header's name.
void ExpectInvalid(const std::string& path) {
    try {
        TIndexedStream::OpenIndex(path);
        ADD_FAILURE() << "opened " << path;
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid index file: " + path);
    }
}

}  // namespace

TEST(IndexedStream, FindsTheLastRecordAtOrBeforeAPositionAndSurvivesASavedCopy) {
    TTestFolder folder;
    for (std::size_t width : {1u, 3u}) {
        SCOPED_TRACE(width);
        const auto records = ColumnRecords(width == 1 ? 5000 : 2100, width);
        auto index = TIndexedStream::CreateIndex(folder.File("LNT" + std::to_string(width)), static_cast<std::int32_t>(width));
        for (const auto& record : records) {
            if (width == 1) index->AppendOffset(record[0]);
            else index->AppendRecord(record);
        }
        const std::string copy = folder.File("copy" + std::to_string(width) + ".tmp");
        // The created index is searched again after this, so saving must leave it usable.
        index->SaveIndexCopy(copy);
        auto reopened = TIndexedStream::OpenIndex(copy);
        EXPECT_TRUE(reopened->FromSavedCopy);
        EXPECT_EQ(reopened->RecordCount, static_cast<std::int32_t>(records.size()));

        // Column 0 ends highest, at 12594 against 9401 and 8388 for width 3, so this bound runs
        // past the last value of every column.
        const std::int64_t last = records.back()[0] + 5;
        for (std::size_t column = 0; column < width; ++column) {
            // In column 1, position -2 must find nothing, while -1 must find record 9, the last of
            // the ten that hold -1. From 200 on, the step of 7 shares no factor with the rises of
            // 6, 9 and 12, so probes fall both on stored values and between them.
            for (std::int64_t position = -2; position <= last; position += (position < 200 ? 1 : 7)) {
                const std::int32_t expected = LastAtMost(records, position, column);
                ASSERT_EQ(index->FindRecordInColumn(position, static_cast<std::int32_t>(column)), expected)
                    << "column " << column << " position " << position;
                ASSERT_EQ(reopened->FindRecordInColumn(position, static_cast<std::int32_t>(column)), expected);
                if (expected >= 0) {
                    EXPECT_LE(reopened->ReadValue(expected, static_cast<std::int32_t>(column)), position);
                    EXPECT_EQ(reopened->ReadValue(expected, static_cast<std::int32_t>(column)),
                              records[static_cast<std::size_t>(expected)][column]);
                }
            }
        }
    }
}

TEST(IndexedStream, AnEmptyIndexFindsNothing) {
    TTestFolder folder;
    auto index = TIndexedStream::CreateIndex(folder.File("WTT"), 2);
    EXPECT_EQ(index->FindRecordInColumn(100, 1), -1);
    index->SaveIndexCopy(folder.File("e.tmp"));
    EXPECT_EQ(TIndexedStream::OpenIndex(folder.File("e.tmp"))->FindRecord(100), -1);
}

TEST(IndexedStream, RefusesHeadersThatDoNotFitTheirFiles) {
    TTestFolder folder;
    // A good copy of three records (0, 10, 20) of width 1: one sample slot.
    const std::string good = folder.File("good.tmp");
    {
        auto index = TIndexedStream::CreateIndex(good, 1);
        for (int v : {0, 10, 20}) index->AppendOffset(v);
        // The copy is saved under the index's own file name, and the braces destroy the index
        // before the copy is opened, so the files must outlive it.
        index->SaveIndexCopy(good);
    }
    ASSERT_EQ(TIndexedStream::OpenIndex(good)->FindRecord(15), 1);

    const std::uint32_t magic = 0x53584449;
    // In the sample count row, 3000 records at 2048 per sample need two samples but there is one
    // slot. In the 8 KB row, 4096 records of one 4-byte value would make a block of 16 KB.
    struct {
        const char* What;
        std::vector<std::uint32_t> Header;
        // The number of 4-byte values in the data file. The short data row has 8 bytes where its
        // header's 3 records need 12.
        std::size_t DataRecords;
    } cases[] = {
        {"wrong magic", {0x12345678, 1, 1, 0, 3, 1, 1, 2048, 2048}, 3},
        {"wrong version", {magic, 2, 1, 0, 3, 1, 1, 2048, 2048}, 3},
        {"huge slot count", {magic, 1, 0xFFFFFFF0u, 0, 3, 1, 1, 2048, 2048}, 3},
        {"slot count larger than the file", {magic, 1, 2, 0, 3, 1, 1, 2048, 2048}, 3},
        {"short data file", {magic, 1, 1, 0, 3, 1, 1, 2048, 2048}, 2},
        {"record count beyond the data", {magic, 1, 1, 0, 0x7FFFFFFF, 1, 1, 2048, 2048}, 3},
        {"width zero", {magic, 1, 1, 0, 3, 0, 1, 2048, 2048}, 3},
        {"width too large", {magic, 1, 1, 0, 3, 5000, 1, 2048, 2048}, 3},
        {"sample count beyond the slots", {magic, 1, 1, 0, 3000, 1, 2, 2048, 2048}, 3000},
        {"sample block beyond 8 KB", {magic, 1, 1, 0, 3, 1, 1, 4096, 4096}, 3},
        {"header cut short", {magic, 1, 1, 0, 3}, 3},
        {"header of four bytes", {magic}, 3},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string path = folder.File("bad" + std::to_string(n++) + ".tmp");
        WriteWholeFile(path, std::string(c.DataRecords * 4, '\0'));
        WriteU32s(IndexHeaderName(path), c.Header);
        ExpectInvalid(path);
    }
}

TEST(IndexedStream, AMissingHeaderIsAFileError) {
    TTestFolder folder;
    const std::string path = folder.File("lonely.tmp");
    // With the data file present, the failure comes from the header, and the message must name
    // that file instead of the path passed in.
    WriteWholeFile(path, std::string(4, '\0'));
    try {
        TIndexedStream::OpenIndex(path);
        FAIL();
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file: " + IndexHeaderName(path) + ".");
    }
}

TEST(IndexedStream, RefusesOffsetsOfTwoGigabytesAndWidthsItCannotSample) {
    TTestFolder folder;
    auto index = TIndexedStream::CreateIndex(folder.File("LNTbig"), 1);
    index->AppendOffset(2147483647);
    EXPECT_THROW(index->AppendOffset(2147483648LL), EFileError);
    auto tags = TIndexedStream::CreateIndex(folder.File("WTTbig"), 2);
    // Cut to 32 bits the second value would be 5 and look valid. The first value is in range, yet
    // the count must stay 0: a record is refused whole.
    EXPECT_THROW(tags->AppendRecord({5, 4294967296LL + 5}), EFileError);
    EXPECT_EQ(index->RecordCount, 1);
    EXPECT_EQ(tags->RecordCount, 0);
    // The position itself exceeds 32 bits; narrowed, it would become -1294967296 and find nothing.
    EXPECT_EQ(index->FindRecord(3000000000LL), 0);  // the wrapped value was never written

    EXPECT_THROW(TIndexedStream::CreateIndex(folder.File("w0"), 0), EFileError);
    EXPECT_THROW(TIndexedStream::CreateIndex(folder.File("w2049"), 2049), EFileError);
    // 2048 values of 4 bytes fill an 8 KB sample block with a single record, so 2049 is the first
    // width that cannot fit.
    EXPECT_EQ(TIndexedStream::CreateIndex(folder.File("w2048"), 2048)->RecordsPerSample, 1);
}

TEST(IndexedStream, TemporaryFilesArePrivateAndNamedByTheirPrefix) {
    TTestFolder folder;
    const std::string a = CreateTemporaryFile(folder.Folder(), "PGT");
    const std::string b = CreateTemporaryFile(folder.Folder(), "PGT");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind(folder.Folder() + "PGT", 0), 0u) << a;
    struct stat info {};
    ASSERT_EQ(::stat(a.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The blocks kept from earlier lookups must give the answers a fresh read gives: for lookups that
// jump between blocks (as for a sorted concordance), on every block border, before the first and
// after the last record, and after records were appended to a block that had been read while it
// was the last, still partial one.
TEST(IndexedStream, LookupsFromKeptBlocksMatchTheRecordsInAnyOrderAndAfterAppends) {
    TTestFolder folder;
    const std::int32_t perBlock = 2048;  // records per block at width 1
    // Record r holds first + 3r: the gaps between values leave room to probe both sides of each.
    std::int64_t first = 10;
    std::vector<std::vector<std::int64_t>> records;
    auto index = TIndexedStream::CreateIndex(folder.File("LNT"), 1);
    ASSERT_EQ(index->RecordsPerSample, perBlock);
    // Continues from the current record count, keeping the list and the index in step: record 0 is
    // 10, record 2048 is 6154.
    auto append = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t value = static_cast<std::int64_t>(records.size()) * 3 + first;
            records.push_back({value});
            index->AppendOffset(value);
        }
    };
    auto probes = [&] {
        // Needs at least one record, because back() is undefined on an empty list.
        std::vector<std::int64_t> positions = {-5, 0, 9, 10, 11, records.back()[0], records.back()[0] + 1000};
        // Takes the first and last record of each block. With 2148 records these are 0, 2047 and
        // 2048; 4095 does not exist and is skipped, and the true last record is already probed
        // above.
        for (std::size_t block = 0; block * perBlock < records.size(); ++block)
            for (std::size_t record : {block * perBlock, block * perBlock + perBlock - 1})
                if (record < records.size())
                    for (std::int64_t delta : {-1, 0, 1}) positions.push_back(records[record][0] + delta);
        // Back and forth between the first, the last and the middle blocks.
        for (std::size_t k = 0; k < 64; ++k)
            positions.push_back(records[(k * 7919) % records.size()][0] + static_cast<std::int64_t>(k % 3) - 1);
        return positions;
    };
    // A failed ASSERT leaves this lambda but not the test, so later stages still run.
    auto expectAll = [&](TIndexedStream& lookups, const char* stage) {
        SCOPED_TRACE(stage);
        for (std::int64_t position : probes()) {
            const std::int32_t expected = LastAtMost(records, position, 0);
            ASSERT_EQ(lookups.FindRecord(position), expected) << "position " << position;
            if (expected >= 0) {
                ASSERT_EQ(lookups.ReadValue(expected), records[static_cast<std::size_t>(expected)][0]);
            }
        }
    };

    append(perBlock + 100);  // one full block and a partial one
    expectAll(*index, "partial last block");
    // Brings the count from 2148 to 4096. The lookups just before this read block 1 with 100
    // records, so an answer from that shorter block would now be wrong.
    append(perBlock - 100);  // fills the block read while partial
    expectAll(*index, "filled last block");
    append(1);  // a new block of one record
    expectAll(*index, "one-record last block");

    // A saved copy read back, then replaced by a different index under the same name.
    const std::string copy = folder.File("copy.tmp");
    index->SaveIndexCopy(copy);
    expectAll(*TIndexedStream::OpenIndex(copy), "saved copy");
    records.clear();
    // The new values start 4, 7, 10, so position 10 must now give record 2 where the earlier copy
    // gave 0.
    first = 4;
    index = TIndexedStream::CreateIndex(folder.File("LNT2"), 1);
    append(perBlock / 2);
    index->SaveIndexCopy(copy);
    expectAll(*TIndexedStream::OpenIndex(copy), "replaced copy");
}
