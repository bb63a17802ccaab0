// Reading bytes through the reader's window: range ends, invalid positions, window boundaries in
// both directions, and a stream that is still growing.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "base/Errors.h"
#include "corpus/BufStream.h"
#include "support/MemoryStream.h"
#include "tagset/ConcordConfig.h"

namespace {

TCharSet DefaultDelimiters() {
    ConcordConfig config;
    config.SetDefaults();
    return config.WordDelimiterSet();
}

// Bytes that differ from their neighbours and are never NUL, so that a byte read from the wrong
// offset shows.
std::string NumberedBytes(int size) {
    std::string text(size, ' ');
    for (int i = 0; i < size; ++i) text[i] = static_cast<char>('A' + i % 53);
    return text;
}

std::string ReadAll(TBufStream& reader) {
    std::string result;
    while (unsigned char c = reader.ReadChar()) result.push_back(static_cast<char>(c));
    return result;
}

}  // namespace

TEST(BufStreamRead, ReadsTheWholeStreamForwardAcrossWindows) {
    std::string text = NumberedBytes(20000);
    TMemoryStream stream(text);
    TBufStream reader(stream, DefaultDelimiters());
    EXPECT_EQ(reader.RangeStart, 0);
    EXPECT_EQ(reader.RangeEnd, 20000);
    EXPECT_EQ(ReadAll(reader), text);
    EXPECT_EQ(reader.Position(), 20000);
    EXPECT_EQ(reader.ReadChar(), 0);
    EXPECT_EQ(reader.Position(), 20000);
    // One fill per window going forward, not one per byte.
    EXPECT_LE(stream.ReadCalls.load(), 5);
}

TEST(BufStreamRead, ANewReaderReadsNothingUntilItsFirstRead) {
    // A corpus keeps a reader for every text, and a regex search reads the text with its own scan;
    // building a reader or setting its range must not read the text. Whatever is asked of it
    // first then finds the bytes from the start.
    const std::string text = "ab cd\n" + NumberedBytes(9000);
    struct {
        const char* Name;
        std::int64_t (*First)(TBufStream& reader);
        std::int64_t Expected;
    } firsts[] = {
        {"ReadChar", [](TBufStream& r) -> std::int64_t { return r.ReadChar(); }, 'a'},
        {"ReadClassified", [](TBufStream& r) -> std::int64_t { TCharClass c = ccDelimiter; return r.ReadClassified(c) * 10 + c; }, 'a' * 10 + ccWord},
        {"ByteAt", [](TBufStream& r) -> std::int64_t { return r.ByteAt(0); }, 'a'},
        {"FindText", [](TBufStream& r) -> std::int64_t { return r.FindText("cd", false, nullptr, nullptr, false); }, 3},
        {"NextWord", [](TBufStream& r) -> std::int64_t { return static_cast<std::int64_t>(r.NextWord().size()); }, 2},
        {"EndsAtBreak", [](TBufStream& r) -> std::int64_t { return r.EndsAtBreak(3, 2); }, 1},
        {"SetPosition far", [](TBufStream& r) -> std::int64_t { r.SetPosition(9000); return r.ReadChar(); }, text[9000]},
    };
    for (const auto& first : firsts) {
        TMemoryStream stream(text);
        TBufStream reader(stream, DefaultDelimiters());
        // Setting the whole range, as a search does first, reads nothing yet either.
        reader.SetRange(0, static_cast<std::int32_t>(text.size()));
        EXPECT_EQ(stream.ReadCalls.load(), 0) << first.Name;
        EXPECT_EQ(reader.Position(), 0) << first.Name;
        EXPECT_EQ(first.First(reader), first.Expected) << first.Name;
        EXPECT_GE(stream.ReadCalls.load(), 1) << first.Name;
    }
    TMemoryStream empty("");
    TBufStream reader(empty, DefaultDelimiters());
    EXPECT_EQ(reader.ReadChar(), 0);
    EXPECT_EQ(reader.Position(), 0);
}

TEST(BufStreamRead, GoingToTheRangeEndReadsNothingUntilAReadBackwards) {
    // A search leaves each text at its end: nothing is read there, yet reading back gives the
    // bytes before it, and a position past the data still fails what needs bytes there.
    const std::string text = NumberedBytes(20000);
    TMemoryStream stream(text);
    TBufStream reader(stream, DefaultDelimiters());
    EXPECT_EQ(reader.ReadChar(), text[0]);
    const int reads = stream.ReadCalls.load();
    reader.SetPosition(20000);
    EXPECT_EQ(stream.ReadCalls.load(), reads);
    EXPECT_EQ(reader.Position(), 20000);
    EXPECT_EQ(reader.ReadChar(), 0);
    EXPECT_EQ(reader.ReadCharBack(), static_cast<unsigned char>(text[19999]));
    EXPECT_EQ(reader.Position(), 19999);
    reader.SetRange(15000, 15000);
    EXPECT_EQ(reader.ReadChar(), 0);
    EXPECT_EQ(reader.ReadCharBack(), 0);
    EXPECT_THROW(reader.ClassifyRange(30000, 30010), EKwixelError);
}

TEST(BufStreamRead, RangeEndsGiveNoByteEvenWhenTheStreamHasMore) {
    TMemoryStream stream("0123456789");
    TBufStream reader(stream, DefaultDelimiters());
    reader.SetRange(2, 5);
    EXPECT_EQ(reader.Position(), 2);
    EXPECT_EQ(ReadAll(reader), "234");
    TCharClass charClass = ccWord;
    EXPECT_EQ(reader.ReadClassified(charClass), 0);
    EXPECT_EQ(charClass, ccDelimiter);

    EXPECT_EQ(reader.ReadCharBack(), '4');
    EXPECT_EQ(reader.ReadCharBack(), '3');
    EXPECT_EQ(reader.ReadCharBack(), '2');
    EXPECT_EQ(reader.Position(), 2);
    EXPECT_EQ(reader.ReadCharBack(), 0);
    EXPECT_EQ(reader.Position(), 2);

    // A new range reads its own bytes, also ones the window already held.
    reader.SetRange(8, 10);
    EXPECT_EQ(ReadAll(reader), "89");
}

// A memory stream that counts the reads asked of it.
class TCountingMemoryStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    std::int32_t Read(void* buffer, std::int32_t count) override {
        ++Reads;
        const std::int32_t got = TMemoryStream::Read(buffer, count);
        Bytes += got;
        return got;
    }
    int Reads = 0;
    std::int64_t Bytes = 0;
};

TEST(BufStreamRead, FarJumpsReadLessAndTheSameBytes) {
    // A reader that hops about the text, as the lines of a sorted list do, reads little at each
    // far jump; whatever it then reads further on, backwards, or as a range longer than the jump
    // read, is what a reader that fills whole windows reads.
    const std::string text = NumberedBytes(300000);
    TCountingMemoryStream hoppingStream(text), fillingStream(text);
    TBufStream hopping(hoppingStream, DefaultDelimiters());
    TBufStream filling(fillingStream, DefaultDelimiters());
    hopping.FarJumpRead = 1000;
    struct {
        std::int32_t Start, Length;
    } places[] = {{150000, 20}, {10, 3000}, {299990, 10}, {200000, 8192}, {100, 5}, {200500, 700}, {60000, 1}, {299000, 1000}, {0, 9000}, {180000, 2500}, {90000, 40}, {90100, 40}};
    for (int round = 0; round < 50; ++round) {
        for (const auto& place : places) {
            const std::int32_t start = (place.Start + round * 997) % 300000;
            const std::int32_t end = std::min<std::int32_t>(start + place.Length, 300000);
            for (TBufStream* reader : {&hopping, &filling}) reader->SetRange(start, end);
            const std::string got = ReadAll(hopping);
            ASSERT_EQ(got, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))) << start;
            ASSERT_EQ(got, ReadAll(filling)) << start;
            // One step back from the end, and the byte before the start.
            hopping.SetPosition(end - 1);
            filling.SetPosition(end - 1);
            ASSERT_EQ(hopping.ReadCharBack(), filling.ReadCharBack()) << start;
        }
    }
    EXPECT_LT(hoppingStream.Bytes * 4, fillingStream.Bytes * 3);
}

TEST(BufStreamRead, ShortRangesOneAfterAnotherReadTheStreamAWindowAtATime) {
    // As hit after hit is built: a short range at each place, a little further on each time. Each
    // range reads exactly its own bytes, and the bytes after it that the window already holds
    // serve the next ranges instead of a read of the stream for each.
    std::string text = NumberedBytes(100000);
    TCountingMemoryStream stream(text);
    TBufStream reader(stream, DefaultDelimiters());
    std::string wrong;
    for (std::int32_t start = 0; start + 3 <= static_cast<std::int32_t>(text.size()); start += 40) {
        reader.SetRange(start, start + 3);
        std::string got = ReadAll(reader);
        if (got != text.substr(static_cast<std::size_t>(start), 3) && wrong.empty()) wrong = std::to_string(start);
    }
    EXPECT_EQ(wrong, "") << "first range read wrongly";
    EXPECT_LT(stream.Reads, 100) << "2500 ranges";
}

TEST(BufStreamRead, InvalidPositionsAndEmptyRangesReadNothing) {
    TMemoryStream stream("abcdef");
    TBufStream reader(stream, DefaultDelimiters());
    TCharClass charClass = ccWord;

    reader.SetPosition(-1);
    EXPECT_EQ(reader.Position(), -1);
    EXPECT_EQ(reader.ReadChar(), 0);
    EXPECT_EQ(reader.ReadCharBack(), 0);
    EXPECT_EQ(reader.ReadClassified(charClass), 0);
    EXPECT_EQ(charClass, ccDelimiter);
    reader.SetPosition(3);
    EXPECT_EQ(reader.ReadChar(), 'd');

    reader.SetRange(4, 2);  // end before start
    EXPECT_EQ(reader.ReadChar(), 0);
    reader.SetRange(0, 6);
    reader.SetPosition(50);  // beyond the range and the data
    EXPECT_EQ(reader.ReadChar(), 0);
    EXPECT_EQ(reader.Position(), 50);

    // Without the classes of ClassifyRange a backward classified read has no class to give.
    reader.SetPosition(3);
    EXPECT_EQ(reader.ReadClassifiedBack(charClass), 0);
    EXPECT_EQ(charClass, TCharClass(0));
    EXPECT_EQ(reader.Position(), 3);
}

TEST(BufStreamRead, ReadsBackwardAcrossAWindowBoundary) {
    std::string text = NumberedBytes(20000);
    TMemoryStream stream(text);
    TBufStream reader(stream, DefaultDelimiters());
    reader.SetPosition(10000);  // outside the first window: re-based 256 bytes before
    int readsAfterRebase = stream.ReadCalls.load();
    for (int offset = 9999; offset >= 9744; --offset) ASSERT_EQ(reader.ReadCharBack(), text[offset]);
    EXPECT_EQ(stream.ReadCalls.load(), readsAfterRebase) << "256 steps back need no new read";
    for (int offset = 9743; offset >= 9000; --offset) ASSERT_EQ(reader.ReadCharBack(), text[offset]);
    EXPECT_EQ(reader.Position(), 9000);
    // And forward again from there, across the old window's start.
    EXPECT_EQ(reader.ReadChar(), text[9000]);
    reader.SetPosition(8190);
    EXPECT_EQ(ReadAll(reader).substr(0, 5), text.substr(8190, 5));
}

TEST(BufStreamRead, GrowingStreamIsReadToItsEndThenFurtherAfterGrowth) {
    TMemoryStream stream("hello ", true);
    TBufStream reader(stream, DefaultDelimiters());
    EXPECT_EQ(reader.RangeEnd, UnknownSize);
    EXPECT_EQ(ReadAll(reader), "hello ");
    EXPECT_EQ(reader.ReadChar(), 0);

    stream.Append("world");
    EXPECT_EQ(ReadAll(reader), "world");
    EXPECT_EQ(reader.Position(), 11);

    // Growth past a window: the reader keeps up across the boundary.
    std::string more = NumberedBytes(9000);
    stream.Append(more);
    EXPECT_EQ(ReadAll(reader), more);
    TCharClass charClass = ccWord;
    EXPECT_EQ(reader.ReadClassified(charClass), 0);
    EXPECT_EQ(charClass, ccDelimiter);
}

TEST(BufStreamRead, ReaderKeepsUpWithAnotherThreadAppending) {
    const int blocks = 200;
    const std::string block = NumberedBytes(997);
    TMemoryStream stream("", true);
    std::thread writer([&] {
        for (int i = 0; i < blocks; ++i) {
            stream.Append(block);
            std::this_thread::yield();
        }
    });
    TBufStream reader(stream, DefaultDelimiters());
    std::string received;
    const std::size_t total = block.size() * blocks;
    while (received.size() < total) {
        unsigned char c = reader.ReadChar();
        if (c == 0)
            std::this_thread::yield();
        else
            received.push_back(static_cast<char>(c));
    }
    writer.join();
    std::string expected;
    for (int i = 0; i < blocks; ++i) expected += block;
    EXPECT_EQ(received, expected);
}
