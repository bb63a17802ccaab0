// The line index of a corpus text: where lines break (also at the edge of a read block), the
// lines read while counting still runs, the filters of the line texts, the offset file, and
// stopping the counting thread when the list is destroyed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "corpus/BufStream.h"
#include "corpus/FileStrings.h"
#include "corpus/SynchroStream.h"
#include "tagset/ConcordConfig.h"
#include "support/AngleTags.h"
#include "support/MemoryStream.h"
#include "support/ProcessThreads.h"
#include "support/TestFolder.h"

namespace {

// Waits (without a time limit that a slow machine could miss) until pred holds or 60 s passed.
template <class Pred>
bool WaitFor(Pred pred) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A list over its own stream and reader, with counters for the two events.
struct TIndexedText {
    explicit TIndexedText(std::string bytes, bool growing = false,
                          const ConcordConfig& config = AngleTagConfig())
        : stream(std::move(bytes), growing), reader(stream, config.WordDelimiterSet()) {
        reader.ApplyTagSettings(config);
        list = std::make_unique<TFileStrings>(
            stream, reader, [this](TFileStrings&) { ++linesAdded; },
            [this](TFileStrings&) { ++completions; }, folder.Folder());
    }
    bool WaitComplete() {
        return WaitFor([this] { return list->Completed(); });
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < list->GetCount(); ++i) lines.push_back(list->Get(i));
        return lines;
    }

    TTestFolder folder;
    TMemoryStream stream;
    TBufStream reader;
    std::atomic<int> linesAdded{0};
    std::atomic<int> completions{0};
    std::unique_ptr<TFileStrings> list;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// The case by its name, for the test names and failure messages.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

const std::string block(65536, 'x');

const LineCase lineCases[] = {
    {"Empty", "", {}},
    {"NoBreak", "a", {"a"}},
    {"FinalLf", "a\n", {"a", ""}},
    {"CrLf", "a\r\nb", {"a", "b"}},
    {"LoneCr", "a\rb", {"a", "b"}},
    {"LfThenCr", "a\n\rb", {"a", "", "b"}},
    {"LoneCrBeforeLaterLfIsNoBreak", "a\rb\nc", {"ab", "c"}},
    {"CrAfterLastLfBreaks", "a\nb\rc", {"a", "b", "c"}},
    {"TabReadsAsSpace", "a\tb", {"a b"}},
    {"CrLfSplitAtBlockEdge", Repeat('x', 65535) + "\r\ny", {Repeat('x', 65535), "y"}},
    {"LoneCrEndsBlockBeforeLaterLf", Repeat('x', 65535) + "\ry\nz", {Repeat('x', 65535), "y", "z"}},
    {"LoneCrBeforeLfInNextBlock", "a\r" + Repeat('x', 65534) + "\nz", {"a", Repeat('x', 65534), "z"}},
    {"FullBlockWithoutFinalBreak", Repeat('x', 65536), {Repeat('x', 65536)}},
    {"FullBlockEndingInLf", Repeat('x', 65535) + "\n", {Repeat('x', 65535), ""}},
};

class FileStringsLines : public testing::TestWithParam<LineCase> {};

}  // namespace

TEST_P(FileStringsLines, BreaksAndTexts) {
    TIndexedText text(GetParam().text);
    ASSERT_TRUE(text.WaitComplete());
    EXPECT_EQ(text.Lines(), GetParam().lines);
    EXPECT_EQ(text.linesAdded.load(), static_cast<int>(GetParam().lines.size()));
    EXPECT_EQ(text.completions.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, FileStringsLines, testing::ValuesIn(lineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(FileStrings, LinesAroundTheFirstFullChunkReadWhileCountingAndAfter) {
    // 4098 breaks: lines 4095 and 4096 straddle the first chunk written to the offset file and the
    // offsets still pending; the stream keeps growing, so counting cannot end.
    std::string bytes;
    for (int i = 0; i < 4098; ++i) bytes += "line" + std::to_string(i) + "\n";
    TIndexedText text(bytes, true);
    ASSERT_TRUE(WaitFor([&] { return text.list->GetCount() == 4098; }));
    EXPECT_FALSE(text.list->Completed());
    EXPECT_EQ(text.list->Get(0), "line0");
    EXPECT_EQ(text.list->Get(4095), "line4095");
    EXPECT_EQ(text.list->Get(4096), "line4096");
    EXPECT_EQ(text.list->Get(4097), "") << "the last line found reads as empty while counting";
    EXPECT_EQ(text.completions.load(), 0);

    text.stream.Append("tail");
    text.stream.Finish();
    ASSERT_TRUE(text.WaitComplete());
    ASSERT_EQ(text.list->GetCount(), 4099);
    EXPECT_EQ(text.list->Get(4095), "line4095");
    EXPECT_EQ(text.list->Get(4096), "line4096");
    EXPECT_EQ(text.list->Get(4097), "line4097");
    EXPECT_EQ(text.list->Get(4098), "tail");
    EXPECT_EQ(text.completions.load(), 1);
    // The download's size was unknown when the list was made: the text ends where its data did.
    const auto end = static_cast<std::int32_t>(bytes.size() + 4);
    EXPECT_EQ(text.list->LineOfOffset(end - 1), 4098);
    EXPECT_EQ(text.list->LineOfOffset(end), -1);
}

TEST(FileStrings, OffsetFileHoldsLittleEndianLineStartsAndGoesWithTheList) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += "ab\r\n";
    TIndexedText text(bytes);
    ASSERT_TRUE(text.WaitComplete());
    std::string file = text.list->OffsetFileName();
    EXPECT_EQ(std::filesystem::path(file).parent_path().string() + "/", text.folder.Folder());
    EXPECT_EQ(std::filesystem::path(file).filename().string().rfind("FST", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::string offsets = ReadWholeFile(file);
    ASSERT_EQ(offsets.size(), 5001u * 4);
    for (int line : {0, 1, 256, 4095, 4096, 5000}) {
        auto b = [&](int k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(offsets[4 * line + k])); };
        EXPECT_EQ(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24, static_cast<std::uint32_t>(4 * line));
    }
    text.list.reset();
    EXPECT_FALSE(FileExists(file));
}

TEST(FileStrings, ReadOnlyOperationsAndBadIndexesAreRefused) {
    TIndexedText text("a\nb");
    ASSERT_TRUE(text.WaitComplete());
    auto message = [](auto operation) {
        try {
            operation();
        } catch (const EKwixelError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    TFileStrings& list = *text.list;
    EXPECT_EQ(message([&] { list.Clear(); }), "\"Clear\" method is invalid for TFileStrings.");
    EXPECT_EQ(message([&] { list.Delete(0); }), "\"Delete\" method is invalid for TFileStrings.");
    EXPECT_EQ(message([&] { list.Insert(0, "x"); }), "\"Insert\" method is invalid for TFileStrings.");
    EXPECT_EQ(message([&] { list.Get(2); }), "List index out of bounds (2)");
    EXPECT_EQ(message([&] { list.Get(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"a", "b"})) << "the list is unchanged";
}

TEST(FileStrings, AnOffsetFileThatCannotBeCreatedEndsTheCreation) {
    TMemoryStream stream("a\nb");
    ConcordConfig config = AngleTagConfig();
    TBufStream reader(stream, config.WordDelimiterSet());
    EXPECT_THROW(TFileStrings(stream, reader, nullptr, nullptr, "/nonexistent-folder-kwx/"), EFileError);
}

namespace {

struct SuppressCase {
    const char* name;
    bool tags, partOfSpeech, words;
    std::string text;
    std::string expected;  // the text of the last line
};

// The case by its name, for the test names and failure messages.
void PrintTo(const SuppressCase& c, std::ostream* out) { *out << c.name; }

const SuppressCase suppressCases[] = {
    {"WordsLeaveTagsAndSingleSpaces", false, false, true, "<s> The cat </s>", "<s> </s>"},
    {"TagsLeaveWords", true, false, false, "<s> The cat </s>", " The cat "},
    {"PartOfSpeech", false, true, false, "the_AT cat_NN", "the cat"},
    {"WordsKeepPartOfSpeech", false, false, true, "the_AT  cat_NN.", "_AT _NN"},
    {"NoFilterKeepsEverything", false, false, false, "<s> The_AT cat </s>", "<s> The_AT cat </s>"},
    // The line begins inside a tag opened on the line before: the tag's remainder is hidden.
    {"TagOpenedOnTheLineBefore", true, false, false, "x <note\nstill inside> out", " out"},
    // A tag opened more than 512 bytes before the line is not seen: its remainder shows.
    {"TagOpenedTooFarBack", true, false, false,
     "<note " + std::string(600, 'y') + "\ninside> out", "inside> out"},
};

class FileStringsSuppress : public testing::TestWithParam<SuppressCase> {};

}  // namespace

TEST_P(FileStringsSuppress, LineTexts) {
    const SuppressCase& c = GetParam();
    ConcordConfig config = AngleTagConfig();
    config.WordTag = wtEmbedded;
    config.wTagDelimiter = '_';
    TIndexedText text(c.text, false, config);
    ASSERT_TRUE(text.WaitComplete());
    text.list->SuppressTags = c.tags;
    text.list->SuppressPartOfSpeech = c.partOfSpeech;
    text.list->SuppressWords = c.words;
    ASSERT_GT(text.list->GetCount(), 0);
    EXPECT_EQ(text.list->Get(text.list->GetCount() - 1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Filters, FileStringsSuppress, testing::ValuesIn(suppressCases),
                         [](const testing::TestParamInfo<SuppressCase>& info) { return info.param.name; });

namespace {

int FilesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

}  // namespace

TEST(FileStrings, DestroyedWhileCountingLeavesNoOffsetFileAndNoThread) {
    // A text of many short lines on disk (counting takes a while) and a download that never
    // ends (counting waits for data): destroyed at once or while lines are being found.
    TTestFolder folder;
    std::string bytes;
    for (int i = 0; i < 400000; ++i) bytes += "w\n";
    std::string name = folder.Write("big.txt", bytes);
    TFileSynchroStream fileStream(name, OpenReadOnly);
    TMemoryStream download("a\nb\n", true);
    ConcordConfig config = AngleTagConfig();
    TBufStream fileReader(fileStream, config.WordDelimiterSet());
    TBufStream downloadReader(download, config.WordDelimiterSet());
    TTestFolder temp;
    std::atomic<int> completions{0};
    for (int round = 0; round < 100; ++round) {
        bool onFile = round % 2 == 0;
        auto list = std::make_unique<TFileStrings>(
            onFile ? static_cast<TSynchroStream&>(fileStream) : download,
            onFile ? fileReader : downloadReader, nullptr,
            [&, onFile](TFileStrings&) { completions += onFile ? 0 : 1; }, temp.Folder());
        if (round % 4 < 2) WaitFor([&] { return list->GetCount() > 1; });
        if (!onFile && round % 4 < 2) {
            EXPECT_EQ(ThreadsNamed(TCountThread::ThreadName), 1) << "a download's counting waits for data";
        }
        list.reset();
        // The system lists a joined thread a moment longer; one left running would stay.
        EXPECT_TRUE(WaitFor([] { return ThreadsNamed(TCountThread::ThreadName) == 0; })) << "round " << round;
        EXPECT_EQ(FilesIn(temp.Folder()), 0) << "round " << round;
    }
    EXPECT_EQ(completions.load(), 0) << "a download that never ends never completes";
}

TEST(FileStrings, LineOfOffsetFindsTheLineHoldingAByte) {
    TIndexedText text("ab\ncd\r\n\nef");
    ASSERT_TRUE(text.WaitComplete());
    struct {
        std::int32_t offset, line;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {8, 3}, {9, 3}, {10, -1}, {-1, -1}};
    for (auto c : cases) EXPECT_EQ(text.list->LineOfOffset(c.offset), c.line) << "offset " << c.offset;

    TIndexedText growing("ab\ncd\n", true);
    ASSERT_TRUE(WaitFor([&] { return growing.list->GetCount() == 2; }));
    EXPECT_EQ(growing.list->LineOfOffset(1), 0);
    EXPECT_EQ(growing.list->LineOfOffset(4), -1) << "the last line's end is not known yet";
}
