/*
 * Checks file streams shared by several readers, and the simpler TFileHandle, against files in a
 * test folder. A TFileSynchroStream has one shared position, used by Seek, Read and Write, while
 * ReadAt works from a position its caller owns; Lock and Unlock frame a seek and the write that
 * depends on it. Streams also share a limited number of descriptors: beyond OpenFileCapacity()
 * some are parked, with Handle -1, and reopen their file at the next use. File contents reveal
 * their offset, so bytes from a wrong place or file fail the comparison.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "corpus/FileHandle.h"
#include "corpus/SynchroStream.h"
#include "support/TestFolder.h"

namespace {

// Bytes that tell their own offset apart: byte i is (i * 7 + i / 251) mod 256.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // The i / 251 term keeps the sequence from repeating every 256 bytes: byte 0 is 0, but byte
    // 256 is (1792 + 1) & 0xFF = 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Trims the buffer to the count ReadAt returned, so the end of the stream comes back as an empty
// string. ReadAt advances position through the reference, and a caller reads on by passing the
// same variable again.
std::string ReadAtText(TSynchroStream& stream, std::int32_t& position, std::int32_t count) {
    std::string buffer(static_cast<std::size_t>(count), '\0');
    std::int32_t n = stream.ReadAt(buffer.data(), count, position);
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

// The descriptors this process holds open now.
int OpenDescriptors() {
    int count = 0;
    // The iterator's own descriptor is listed too. It adds one to each result, so it cancels out
    // when two results are compared.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Text of the i-th of many small files: tells the file and each offset apart.
std::string ManyText(int i) { return "file " + std::to_string(i) + " of many, " + Pattern(static_cast<std::size_t>(i % 50)); }

// Streams over count small files, every second one read-write.
std::vector<std::unique_ptr<TFileSynchroStream>> ManyStreams(const TTestFolder& folder, int count) {
    std::vector<std::unique_ptr<TFileSynchroStream>> streams;
    // Stream i gets the file t<i>.txt with ManyText(i), so a test can work out the expected bytes
    // from the index alone. Odd indexes are the writable ones.
    for (int i = 0; i < count; ++i)
        streams.push_back(std::make_unique<TFileSynchroStream>(folder.Write("t" + std::to_string(i) + ".txt", ManyText(i)),
                                                               i % 2 ? OpenReadWrite : OpenReadOnly));
    return streams;
}

}  // namespace

TEST(FileSynchroStream, InterleavedReadersKeepTheirOwnPositions) {
    TTestFolder folder;
    std::string bytes = Pattern(20000);
    TFileSynchroStream stream(folder.Write("a.txt", bytes), OpenReadOnly);
    EXPECT_EQ(stream.GetSize(), 20000);
    std::int32_t first = 0, second = 10000;
    EXPECT_EQ(ReadAtText(stream, first, 100), bytes.substr(0, 100));
    EXPECT_EQ(ReadAtText(stream, second, 100), bytes.substr(10000, 100));
    // A plain seek by someone else in between does not disturb either reader.
    stream.SeekLocked(5, 0);
    // first goes on at 100 and second at 10100, not at the 5 just sought, because each place lives
    // in the caller's variable.
    EXPECT_EQ(ReadAtText(stream, first, 50), bytes.substr(100, 50));
    EXPECT_EQ(ReadAtText(stream, second, 50), bytes.substr(10100, 50));
    EXPECT_EQ(first, 150);
    EXPECT_EQ(second, 10150);
}

TEST(FileSynchroStream, ThreadsReadingAtOnceEachGetTheirOwnBytes) {
    TTestFolder folder;
    std::string bytes = Pattern(64 * 1024);
    TFileSynchroStream stream(folder.Write("a.txt", bytes), OpenReadOnly);
    // Sized before the threads start and never resized, and each thread assigns only its own
    // element, so no lock is needed.
    std::vector<std::string> results(4);
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the thread runs. The references
        // stay valid because the threads are joined before the test ends.
        readers.emplace_back([&, t] {
            std::int32_t position = t * 997;  // each starts elsewhere and reads in odd block sizes
            std::string text;
            for (;;) {
                std::string block = ReadAtText(stream, position, 61 + t);
                if (block.empty()) break;
                text += block;
            }
            results[static_cast<std::size_t>(t)] = text;
        });
    }
    for (auto& reader : readers) reader.join();
    // Comparing inside EXPECT_TRUE keeps a failure from printing up to 64 KB of binary text.
    for (int t = 0; t < 4; ++t) EXPECT_TRUE(results[static_cast<std::size_t>(t)] == bytes.substr(static_cast<std::size_t>(t * 997))) << t;
}

TEST(FileSynchroStream, ReadAtTheEndOrAnImpossiblePositionReadsNothing) {
    TTestFolder folder;
    TFileSynchroStream stream(folder.Write("a.txt", "abcdef"), OpenReadOnly);
    char buffer[16];
    // 6 is exactly the end of the six bytes, the others lie beyond it. The position must come back
    // unchanged, not pulled back to the end.
    for (std::int32_t start : {6, 7, 1000}) {
        std::int32_t position = start;
        EXPECT_EQ(stream.ReadAt(buffer, 16, position), 0) << start;
        EXPECT_EQ(position, start);
    }
    // A reader with a broken position must not get the bytes where the shared position stands.
    stream.SeekLocked(2, 0);
    std::int32_t negative = -3;
    EXPECT_EQ(stream.ReadAt(buffer, 16, negative), 0);
    EXPECT_EQ(negative, -3);
    std::int32_t position = 4;
    // Only two of the 16 bytes asked for are left after offset 4, and the position moves by those
    // two.
    EXPECT_EQ(ReadAtText(stream, position, 16), "ef");
    EXPECT_EQ(position, 6);
}

TEST(FileSynchroStream, SizeIsTheSizeAtOpening) {
    TTestFolder folder;
    std::string file = folder.Write("a.txt", "0123456789");
    TFileSynchroStream stream(file, OpenReadOnly);
    // The temporary is flushed and closed at the end of this statement, so the file already has 20
    // bytes when GetSize still answers 10.
    std::ofstream(file, std::ios::binary | std::ios::app) << "more bytes";
    EXPECT_EQ(stream.GetSize(), 10);
    EXPECT_TRUE(stream.WaitForData(1000));
}

TEST(FileSynchroStream, OpeningWhatTheSystemRefusesRaisesTheOpenError) {
    TTestFolder folder;
    std::string missing = folder.File("missing.txt");
    // FAIL() returns from the test without throwing, so the handler below runs only for an error
    // the constructor raised.
    try {
        TFileSynchroStream stream(missing, OpenReadOnly);
        FAIL() << "opened a missing file";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file: " + missing + ".");
    }
    EXPECT_THROW(TFileSynchroStream(folder.Folder(), OpenReadOnly), EFileError);
    // Root may read a file whatever its permission bits say, so the check would fail there for no
    // fault of the stream.
    if (::geteuid() != 0) {
        std::string locked = folder.Write("locked.txt", "x");
        ::chmod(locked.c_str(), 0);
        EXPECT_THROW(TFileSynchroStream(locked, OpenReadOnly), EFileError);
    }
}

TEST(FileSynchroStream, FilesTooLargeForA32BitSizeAreRefused) {
    TTestFolder folder;
    std::string file = folder.File("huge.txt");
    { std::ofstream(file, std::ios::binary) << "x"; }
    // A sparse file: no disk space is used.
    ASSERT_EQ(::truncate(file.c_str(), 2147483647LL), 0);
    EXPECT_THROW(TFileSynchroStream(file, OpenReadOnly), EFileError);
    // One byte less is accepted, so the largest size allowed is one below the 32-bit maximum of
    // 2147483647.
    ASSERT_EQ(::truncate(file.c_str(), 2147483646LL), 0);
    TFileSynchroStream stream(file, OpenReadOnly);
    EXPECT_EQ(stream.GetSize(), 2147483646);
}

TEST(FileSynchroStream, CopyToCopiesWholeBlocksAndEndsAtTheEnd) {
    TTestFolder folder;
    // The sizes lie around multiples of 8192: nothing, less than one, exactly one, exactly three,
    // and one byte over. The copy must neither drop a short last piece nor go wrong when there is
    // none.
    for (std::size_t size : {std::size_t(0), std::size_t(100), std::size_t(8192), std::size_t(3 * 8192), std::size_t(8193)}) {
        std::string bytes = Pattern(size);
        TFileSynchroStream stream(folder.Write("src.txt", bytes), OpenReadWrite);
        // The target already exists. With size 0, old bytes left in it would fail the comparison.
        std::string target = folder.Write("copy.tmp", "an older, longer file of the same name ..............");
        stream.CopyTo(target);
        EXPECT_TRUE(ReadWholeFile(target) == bytes) << size;
        // Seek takes the origin as its second argument: 0 is the start, 1 the current place, 2 the
        // end. Seek(0, 1) therefore moves nothing and reports the shared position, which CopyTo
        // leaves at the end.
        EXPECT_EQ(stream.Seek(0, 1), static_cast<std::int32_t>(size));
        EXPECT_EQ(stream.FileName, folder.File("src.txt"));
    }
}

TEST(FileSynchroStream, CopyToItsOwnFileKeepsTheBytes) {
    TTestFolder folder;
    std::string bytes = Pattern(9000);
    std::string file = folder.Write("kept.tmp", bytes);
    TFileSynchroStream stream(file, OpenReadWrite);
    // Emptying the target before reading the source would destroy all 9000 bytes here, since both
    // are one file. The read afterwards shows that the stream is still usable.
    stream.CopyTo(file);
    EXPECT_TRUE(ReadWholeFile(file) == bytes);
    std::int32_t position = 8990;
    EXPECT_EQ(ReadAtText(stream, position, 100), bytes.substr(8990));
}

TEST(FileSynchroStream, CopyToAnUnopenableTargetLeavesTheStreamAlone) {
    TTestFolder folder;
    TFileSynchroStream stream(folder.Write("src.txt", "abcdef"), OpenReadWrite);
    stream.Seek(2, 0);
    std::string target = folder.File("no/such/folder/copy.tmp");
    try {
        stream.CopyTo(target);
        FAIL() << "copied into a missing folder";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file: " + target + ".");
    }
    // The target is refused before the shared position has moved, so a caller can carry on from 2
    // after catching the error.
    EXPECT_EQ(stream.Seek(0, 1), 2);
}

TEST(FileSynchroStream, SwitchToContinuesOnTheOtherFileAtTheEnd) {
    TTestFolder folder;
    std::string original = folder.Write("a.tmp", "same bytes");
    std::string copy = folder.File("b.tmp");
    TFileSynchroStream stream(original, OpenReadWrite);
    stream.CopyTo(copy);
    // SwitchTo opens a file that must already exist, so the copy has to be made first.
    stream.SwitchTo(copy);
    EXPECT_EQ(stream.FileName, copy);
    EXPECT_EQ(stream.Seek(0, 1), 10);
    // Appending now writes into the copy, not into the original.
    stream.Lock();
    // The lock is held from this seek through the write, because another user moving the shared
    // position in between would send the byte to the wrong place.
    stream.Seek(0, 2);
    EXPECT_EQ(stream.Write("!", 1), 1);
    stream.Unlock();
    // The stream is still open at this point, so the written byte must reach the file without
    // waiting for a close.
    EXPECT_EQ(ReadWholeFile(copy), "same bytes!");
    EXPECT_EQ(ReadWholeFile(original), "same bytes");
}

TEST(FileSynchroStream, SwitchToAMissingFileKeepsTheOldFile) {
    TTestFolder folder;
    std::string original = folder.Write("a.tmp", "abcdef");
    TFileSynchroStream stream(original, OpenReadOnly);
    // Kept to show that a failed switch leaves the descriptor as it was, along with the name and
    // the readable bytes.
    int handle = stream.Handle;
    std::string missing = folder.File("missing.tmp");
    try {
        stream.SwitchTo(missing);
        FAIL() << "switched to a missing file";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file: " + missing + ".");
    }
    EXPECT_EQ(stream.FileName, original);
    EXPECT_EQ(stream.Handle, handle);
    std::int32_t position = 0;
    EXPECT_EQ(ReadAtText(stream, position, 10), "abcdef");
}

TEST(FileSynchroStream, MoreStreamsThanOpenFilesTakeTurnsAndKeepTheirPlaces) {
    TTestFolder folder;
    const int capacity = TFileSynchroStream::OpenFileCapacity();
    // Taken before any stream exists, so later differences count only what the streams hold open.
    const int before = OpenDescriptors();
    auto streams = ManyStreams(folder, capacity * 2 + 3);
    EXPECT_LE(OpenDescriptors() - before, capacity);
    const int count = static_cast<int>(streams.size());
    // The places 0 to 6 all lie inside the text, which is at least 16 characters long even for
    // stream 0.
    for (int i = 0; i < count; ++i) EXPECT_EQ(streams[i]->Seek(i % 7, 0), i % 7);
    // Back to front: most streams have been parked by the others since their seek.
    for (int i = count - 1; i >= 0; --i) {
        TFileSynchroStream& stream = *streams[i];
        EXPECT_EQ(stream.Seek(0, 1), i % 7) << i;
        // 200 is more than the longest text, so one read takes everything from the kept place to
        // the end.
        std::string rest(200, '\0');
        rest.resize(static_cast<std::size_t>(stream.Read(rest.data(), 200)));
        EXPECT_EQ(rest, ManyText(i).substr(static_cast<std::size_t>(i % 7))) << i;
        // ReadAt from 0 must give the whole text although the shared position now stands at the
        // end.
        std::int32_t position = 0;
        EXPECT_EQ(ReadAtText(stream, position, 200), ManyText(i)) << i;
        EXPECT_EQ(stream.GetSize(), static_cast<std::int32_t>(ManyText(i).size()));
    }
    // A parked read-write stream appends at the end of its own file.
    TFileSynchroStream& writer = *streams[1];
    // These are 2 * capacity + 1 streams, more than can be open at once, so using each of them
    // pushes streams[1] out of its descriptor. Without that the append below would not exercise
    // reopening.
    for (int i = 2; i < count; ++i) streams[i]->Seek(0, 0);
    ASSERT_EQ(writer.Handle, -1);
    writer.Lock();
    writer.Seek(0, 2);
    EXPECT_EQ(writer.Write("!", 1), 1);
    writer.Unlock();
    EXPECT_EQ(ReadWholeFile(folder.File("t1.txt")), ManyText(1) + "!");
    EXPECT_LE(OpenDescriptors() - before, capacity);
    streams.clear();
    // Destroying the streams must give back every descriptor, whether a stream was open or parked
    // at the time.
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(FileSynchroStream, ThreadsReadingMoreStreamsThanOpenFilesEachGetTheirOwnBytes) {
    TTestFolder folder;
    auto streams = ManyStreams(folder, TFileSynchroStream::OpenFileCapacity() + 40);
    const int count = static_cast<int>(streams.size());
    // One counter per thread, so mismatches are counted without sharing. They are checked once,
    // after the join.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            // Each thread walks all streams in its own order and step, so parking happens while
            // other threads are reading.
            for (int round = 0; round < 3; ++round) {
                for (int k = 0; k < count; ++k) {
                    // The step is 1, 3, 5 or 7 by thread, and each round starts 13 further on.
                    // Thread 1 in round 1 begins with streams 13, 16 and 19, and the remainder
                    // wraps it around at count.
                    int i = (k * (2 * t + 1) + round * 13) % count;
                    std::int32_t position = 0;
                    if (ReadAtText(*streams[i], position, 200) != ManyText(i)) ++wrong[t];
                }
            }
        });
    }
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(FileSynchroStream, AParkedFileThatWasRemovedOrReplacedIsNotRead) {
    TTestFolder folder;
    const std::string replaced = folder.Write("replaced.txt", "old bytes");
    const std::string removed = folder.Write("removed.txt", "gone soon");
    TFileSynchroStream first(replaced, OpenReadOnly);
    TFileSynchroStream second(removed, OpenReadOnly);
    // As many streams as there are descriptors, opened after first and second, so both of those
    // are parked.
    auto others = ManyStreams(folder, TFileSynchroStream::OpenFileCapacity());
    // The test depends on this: a stream still holding its descriptor would not look its file up
    // by name again.
    ASSERT_EQ(first.Handle, -1);
    ASSERT_EQ(second.Handle, -1);
    // An editor saving the way most do: a new file renamed over the old name.
    folder.Write("new.tmp", "new bytes of another text");
    ASSERT_EQ(std::rename(folder.File("new.tmp").c_str(), replaced.c_str()), 0);
    ASSERT_EQ(std::remove(removed.c_str()), 0);
    char buffer[64];
    std::int32_t position = 0;
    try {
        // The read has to reopen by name and finds a different file there. It must raise the
        // changed-file error rather than return bytes of the new text.
        first.ReadAt(buffer, 64, position);
        FAIL() << "read a replaced file";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), ChangedFileText(replaced));
    }
    try {
        second.ReadAt(buffer, 64, position);
        FAIL() << "read a removed file";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), OpenFileErrorText(removed));
    }
    // Neither failed read moved the position, so it can serve the next read from the start.
    EXPECT_EQ(position, 0);
    // A stream that still holds its file reads the bytes it opened, as before.
    const std::string held = folder.Write("held.txt", "held bytes");
    TFileSynchroStream third(held, OpenReadOnly);
    folder.Write("new.tmp", "other");
    // On POSIX systems an open descriptor goes on referring to the old file after another is
    // renamed over its name.
    ASSERT_EQ(std::rename(folder.File("new.tmp").c_str(), held.c_str()), 0);
    EXPECT_EQ(ReadAtText(third, position, 64), "held bytes");
}

TEST(FileSynchroStream, ATwinReadsTheSameFileAsFarAsTheStreamSeesIt) {
    TTestFolder folder;
    const std::string name = folder.Write("text.txt", Pattern(5000));
    TFileSynchroStream stream(name, OpenReadOnly);
    // The file grows after the stream measured it: the twin still ends where the stream ends.
    {
        std::ofstream more(name, std::ios::binary | std::ios::app);
        more << "appended later";
    }
    std::unique_ptr<TSynchroStream> twin = stream.OpenTwin();
    ASSERT_NE(twin, nullptr);
    // The file now has 5014 bytes, but the twin takes over the size the stream measured when it
    // opened.
    EXPECT_EQ(twin->GetSize(), 5000);
    std::int32_t position = 4000;
    EXPECT_EQ(ReadAtText(*twin, position, 64), Pattern(5000).substr(4000, 64));
    // Each reads at its own place, without the other's lock.
    stream.Lock();
    // The main thread holds the stream's lock while this one reads. If the twin shared that lock,
    // the join below would never return.
    std::thread reader([&twin] {
        std::int32_t at = 10;
        EXPECT_EQ(ReadAtText(*twin, at, 5), Pattern(5000).substr(10, 5));
    });
    reader.join();
    stream.Unlock();

    // Another file renamed over the name is not taken for the stream's own.
    folder.Write("new.tmp", "another text");
    ASSERT_EQ(std::rename(folder.File("new.tmp").c_str(), name.c_str()), 0);
    try {
        // The twin is opened by name, so the file found there has to be checked against the one
        // the stream holds.
        stream.OpenTwin();
        FAIL() << "opened a twin of a replaced file";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), ChangedFileText(name));
    }

    // A stream that may be written has none.
    TFileSynchroStream written(folder.Write("kept.txt", "kept"), OpenReadWrite);
    // A null result, not an exception, says that there is no twin, so callers must test for it.
    EXPECT_EQ(written.OpenTwin(), nullptr);
}

TEST(FileSynchroStream, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    TTestFolder folder;
    const std::string fifo = folder.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears. No writer ever comes
    // here, so a stream that opened it that way would hang the test instead of failing it.
    for (const std::string& name : {fifo, folder.Folder(), std::string("/dev/null")}) {
        try {
            TFileSynchroStream stream(name, OpenReadOnly);
            FAIL() << "opened " << name;
        } catch (const EFileError& error) {
            EXPECT_EQ(std::string(error.what()), name + " is not a regular file.");
        }
        EXPECT_THROW(TFileSynchroStream(name, OpenReadWrite), EFileError) << name;
        // TFileHandle reports the same refusal through IsOpen and does not throw.
        auto handle = TFileHandle::OpenForRead(name);
        EXPECT_FALSE(handle->IsOpen()) << name;
    }
}

TEST(FileHandle, ReadsAtOffsetsAndContinuesAtMinusOne) {
    TTestFolder folder;
    auto file = TFileHandle::OpenForRead(folder.Write("a.txt", "0123456789"));
    char buffer[8] = {};
    EXPECT_EQ(file->ReadAt(0, 4, buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file->ReadAt(-1, 3, buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(file->ReadAt(1, 2, buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "12");
    // A read at an explicit offset also moves the place where -1 continues: two bytes from offset
    // 1 leave it at 3, so seven of the eight bytes asked for remain.
    EXPECT_EQ(file->ReadAt(-1, 8, buffer), 7);
    EXPECT_EQ(std::string(buffer, 7), "3456789");
    EXPECT_EQ(file->ReadAt(-1, 8, buffer), 0);
    // Close takes the caller's pointer and resets it to null.
    TFileHandle::Close(file);
    EXPECT_EQ(file, nullptr);
}

TEST(FileHandle, AFileThatCannotBeOpenedReadsNothing) {
    TTestFolder folder;
    auto file = TFileHandle::OpenForRead(folder.File("missing.txt"));
    // A failed open still returns an object, so callers must ask IsOpen and not compare with null.
    ASSERT_NE(file, nullptr);
    char buffer[4];
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(file->ReadAt(0, 4, buffer), 0);
    EXPECT_EQ(file->ReadAt(-1, 4, buffer), 0);
}
