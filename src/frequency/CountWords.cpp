#include "frequency/CountWords.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/ThreadGroup.h"
#include "corpus/BufStream.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

constexpr std::int64_t ReportEvery = 4096;   // characters between looks at the clock
constexpr std::int64_t ReportAfterMs = 200;  // least time between two progress reports

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the count pass does with a byte met outside any tag.
enum TByteKind : std::uint8_t {
    bkWord,       // part of a word
    bkDelimiter,  // ends a word
    bkReader,     // its class depends on more than the byte (a tag may open): the reader decides
    bkStop,       // a NUL byte: the end of the text, or the mark after the bytes of a piece
};

TByteKind KindOf(const TBufStream& reader, unsigned char c) {
    if (c == 0) return bkStop;
    if (reader.WordTagMode == wtEmbedded && c == reader.WordTagDelimiter) return bkReader;
    if (reader.WordTagMode == wtOutside && reader.WordTagFirstChars.test(c)) return bkReader;
    if (c == reader.TagStartChar) return bkReader;
    if (reader.Delimiters.test(c)) return bkDelimiter;
    return bkWord;
}

// The kind of every byte outside tags under the reader's settings.
void ClassifyOutsideTags(const TBufStream& reader, TByteKind (&kind)[256]) {
    for (int c = 0; c < 256; ++c) kind[c] = KindOf(reader, static_cast<unsigned char>(c));
}

// The words of one reader's range, counted from blocks of the stream's bytes read straight into a
// buffer of its own. A byte whose class outside tags follows from the byte alone is classified
// here from the reader's settings, by the same rules as the reader's own table; at any other byte
// the reader takes over, from that byte on until no tag is open, and the scan goes on after the
// bytes it read. Every byte so gets the class a classified read of the whole range gives it.
class TWordScanner {
public:
    // With plainOnly the scan counts only ranges whose every byte is a word byte or a delimiter:
    // at the first other byte it stops, with StoppedShort set, and what it counted is not the
    // range's count.
    TWordScanner(TBufStream& reader, TFreqList& list, const TCharTables* lowerCase, std::int64_t& characters,
                 const std::function<bool(std::int64_t)>& progress, bool plainOnly = false)
        : reader(reader), list(list), characters(characters), progress(progress), plainOnly(plainOnly) {
        ClassifyOutsideTags(reader, kind);
        for (int c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            lower[c] = static_cast<char>(lowerCase ? lowerCase->LowerChar(byte) : byte);
        }
    }

    bool StoppedShort = false;

    std::int64_t Run() {
        std::int32_t position = reader.Position();  // the stream offset of block[0]
        if (position < 0) return 0;
        const std::int32_t end = reader.RangeEnd;
        // The block's bytes, the 0 after them and eight more that a round of ScanPiece may read.
        auto block = std::make_unique<unsigned char[]>(BlockSize + 1 + 8);
        while (position < end) {
            const auto ask = static_cast<std::int32_t>(std::min<std::int64_t>(BlockSize, std::int64_t(end) - position));
            std::int32_t from = position;
            const std::int32_t got = reader.Stream.ReadAt(block.get(), ask, from);
            if (got <= 0) break;
            block[got] = 0;
            std::int32_t at = 0;
            while (at < got) {
                // A piece ends at the block's end or where the next progress report falls due.
                const auto piece = static_cast<std::int32_t>(
                    std::min<std::int64_t>(got - at, ReportEvery - characters % ReportEvery));
                const unsigned char after = block[at + piece];
                block[at + piece] = 0;
                const std::int32_t done = ScanPiece(block.get() + at);
                block[at + piece] = after;
                characters += done;
                at += done;
                if (done == piece) {
                    if (!Report()) return words;
                    continue;
                }
                if (plainOnly) {
                    StoppedShort = true;
                    return words;
                }
                if (block[at] == 0) return Finish();
                if (!ReadWithReader(position + at)) return words;
                const std::int32_t resumed = reader.Position();
                if (readerEnded || resumed < 0) return Finish();
                at = resumed - position;
            }
            position += at;  // past the block, or where the reader stopped beyond it
        }
        return Finish();
    }

private:
    static constexpr std::int32_t BlockSize = 1 << 16;
    // Finished words wait in a small group and go to the list together; the group is always
    // handed over before a progress report, so a stop drops only the word in hand.
    static constexpr std::size_t Group = 32;

    // Scans the bytes of a piece, which a 0 follows; returns how many it scanned: all unless a NUL
    // byte of the text or a byte for the reader comes first. A word running on to the end stays
    // in hand.
    std::int32_t ScanPiece(const unsigned char* bytes) {
        const unsigned char* p = bytes;
        while (true) {
            const TByteKind k = kind[*p];
            if (k == bkWord) {
                // Eight bytes at a time go into the word, lower-cased, and the word goes on by as
                // many of them as are word bytes: a word of up to seven bytes then takes one round
                // whose end the processor foresees, where a test per byte would be mispredicted
                // at every word's end. The bytes written beyond the word are overwritten or
                // ignored; past the 64th byte the last eight places are written over and over.
                char* word = buffers[pending];
                std::size_t kept = length;
                while (true) {
                    std::uint32_t wordBytes = 0;
#pragma GCC unroll 8
                    for (int j = 0; j < 8; ++j) {
                        word[kept + j] = lower[p[j]];
                        wordBytes |= std::uint32_t(kind[p[j]] == bkWord) << j;
                    }
                    const int run = std::countr_one(wordBytes);
                    p += run;
                    kept = std::min<std::size_t>(kept + run, MaxFreqWordLength);
                    if (run < 8) break;
                }
                length = kept;
                continue;
            }
            if (k != bkDelimiter) break;
            if (length > 0) FinishWord();
            while (kind[*++p] == bkDelimiter) {
            }
        }
        return static_cast<std::int32_t>(p - bytes);
    }

    void FinishWord() {
        finished[pending] = std::string_view(buffers[pending], length);
        ++pending;
        ++words;
        length = 0;
        if (pending == Group) Flush();
    }

    void Flush() {
        list.AddWords(finished, pending);
        pending = 0;
    }

    std::int64_t Finish() {
        if (length > 0) FinishWord();
        Flush();
        return words;
    }

    // At every 4096th character: hands the finished words over and asks progress whether to go on.
    bool Report() {
        if (characters % ReportEvery != 0 || !progress) return true;
        // The word in hand moves to the first buffer, where the emptied group continues.
        const std::size_t inHand = pending;
        Flush();
        if (inHand != 0 && length > 0) std::memcpy(buffers[0], buffers[inHand], length);
        return progress(words);
    }

    // Reads classified bytes through the reader from offset on, at least one, until no tag is
    // open; false when a progress report asked to stop. At the end of the text readerEnded is set.
    bool ReadWithReader(std::int32_t offset) {
        reader.SetPosition(offset);
        do {
            TCharClass charClass;
            const unsigned char c = reader.ReadClassified(charClass);
            if (c == 0) {
                readerEnded = true;
                return true;
            }
            ++characters;
            if (charClass == ccWord) {
                if (length < MaxFreqWordLength) buffers[pending][length++] = lower[c];
            } else if (length > 0) {
                FinishWord();
            }
            if (!Report()) return false;
        } while (reader.InTag || reader.InWordTag);
        return true;
    }

    TBufStream& reader;
    TFreqList& list;
    std::int64_t& characters;
    const std::function<bool(std::int64_t)>& progress;
    char lower[256];
    TByteKind kind[256];
    char buffers[Group][MaxFreqWordLength + 8];  // eight bytes more for ScanPiece's rounds
    std::string_view finished[Group];
    std::size_t pending = 0;  // finished words in the group; the word in hand is in buffers[pending]
    std::size_t length = 0;   // bytes kept of the word in hand (0: none in hand)
    std::int64_t words = 0;
    bool readerEnded = false;
    const bool plainOnly;
};

}  // namespace

std::int64_t ScanWords(TBufStream& reader, TFreqList& list, const TCharTables* lowerCase, std::int64_t& characters,
                       const std::function<bool(std::int64_t wordsSoFar)>& progress) {
    return TWordScanner(reader, list, lowerCase, characters, progress).Run();
}

TCorpusCountProgress::TCorpusCountProgress(IProgressFactory& factory) : form(factory.CreateProgressDialog(false)) {
    form->SetCaption("Counting words in corpus");
    form->Show();
}

TCorpusCountProgress::~TCorpusCountProgress() { form->Hide(); }

void TCorpusCountProgress::ScanningText(const std::string& name) {
    form->SetProgressLabel("Scanning " + (IsUrl(name) ? name : std::filesystem::path(name).filename().string()) + "...");
}

namespace {

// One piece of the parallel count: a whole text, counted into the list of the thread that takes
// it, or a range of a large one, counted into a list of its own (kept only when the range could be
// counted apart). A range starts at a delimiter and ends before one (or at the text's end), so
// that no word spans two pieces.
struct TCountTask {
    int Entry = 0;
    bool Whole = true;
    std::int32_t Start = 0, End = 0;
    TFreqList List;
    std::int64_t Words = 0;
    bool StoppedShort = false;  // a range met a byte that only a pass from the text's start may class
    std::exception_ptr Error;
};

// A text is cut when it is at least two pieces of this size, into at most one piece per thread.
constexpr std::int32_t LeastPiece = 1 << 20;
constexpr unsigned MostThreads = 8;
constexpr std::int32_t CutSearch = 4096;  // bytes looked at for a delimiter after a nominal cut

unsigned CountThreads() { return std::min(MachineThreads(), MostThreads); }

// Where the pieces of a local file of size bytes begin, after the first at 0: each nominal cut
// moves on to the next delimiter; a cut with a tag, a NUL byte or no delimiter in reach is dropped.
std::vector<std::int32_t> PieceStarts(TSynchroStream& stream, std::int32_t size, const TByteKind (&kind)[256],
                                      unsigned threads) {
    std::vector<std::int32_t> starts{0};
    const std::int64_t pieces = std::min<std::int64_t>(threads, size / LeastPiece);
    if (pieces < 2) return starts;
    unsigned char bytes[CutSearch];
    for (std::int64_t i = 1; i < pieces; ++i) {
        std::int32_t from = static_cast<std::int32_t>(size * i / pieces);
        if (from <= starts.back()) continue;
        const std::int32_t nominal = from;
        const std::int32_t got = stream.ReadAt(bytes, CutSearch, from);
        for (std::int32_t at = 0; at < got; ++at) {
            const TByteKind k = kind[bytes[at]];
            if (k == bkWord) continue;
            if (k == bkDelimiter) starts.push_back(nominal + at);
            break;
        }
    }
    return starts;
}

// Runs every task on a few threads, each with a list of its own for whole texts, which comes
// back in lists. The calling thread meanwhile calls poll about every 50 ms with
// the index of the task begun last; when poll returns false, stop is set and the tasks still
// running end at their next progress check.
void RunTasks(std::vector<TCountTask*>& tasks, const std::function<void(TCountTask&, TFreqList&)>& count,
              const std::function<bool(std::size_t)>& poll, std::atomic<bool>& stop,
              std::deque<TFreqList>& lists) {
    if (tasks.empty()) return;
    std::atomic<std::size_t> next{0}, begun{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = std::min<std::size_t>(CountThreads(), tasks.size());
    auto work = [&](TFreqList* own) {
        for (std::size_t i; !stop && (i = next++) < tasks.size();) {
            begun = i;
            try {
                count(*tasks[i], *own);
            } catch (...) {
                tasks[i]->Error = std::current_exception();
            }
        }
        std::lock_guard<std::mutex> guard(mutex);
        if (--running == 0) finished.notify_one();
    };
    std::vector<std::thread> threads;
    const std::size_t threadCount = running;
    for (std::size_t t = 0; t < threadCount; ++t) threads.emplace_back(work, &lists.emplace_back());
    bool polling = true;
    while (true) {
        std::unique_lock<std::mutex> lock(mutex);
        if (finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; })) break;
        lock.unlock();
        if (polling && !poll(begun)) {
            stop = true;
            polling = false;
        }
    }
    for (std::thread& thread : threads) thread.join();
}

}  // namespace

std::unique_ptr<TFreqList> CountCorpusWords(const TCountEnvironment& environment) {
    auto list = std::make_unique<TFreqList>();
    std::atomic<std::int64_t> characters{0}, counted{0};
    std::int64_t wordsAtReport = 0;
    std::int64_t lastReport = NowMs();
    CorpusRegistry& registry = environment.Registry;
    const std::int64_t totalSize = registry.TotalCorpusSize();
    const TFrequencyOptions& options = environment.FreqOptions;

    TCorpusCountProgress dialog(*environment.Ui.Progress);

    bool cancelled = false;
    int labelled = -1;
    auto progress = [&](int entry) {
        if (entry != labelled) {
            dialog.ScanningText(registry.Entry(entry).Name);
            labelled = entry;
        }
        std::int64_t now = NowMs();
        if (now - lastReport <= ReportAfterMs) return true;
        dialog->ProcessEvents();
        if (dialog->CancelRequest() != 0) {
            cancelled = true;
            return false;
        }
        if (totalSize > 0 && totalSize != UnknownSize)
            dialog->SetPosition(static_cast<int>(std::lround(static_cast<double>(characters) / static_cast<double>(totalSize) * 100.0)));
        const std::int64_t words = counted;
        char speed[48];
        std::snprintf(speed, sizeof speed, "%lld words/sec",
                      static_cast<long long>(std::llround(static_cast<double>(words - wordsAtReport) /
                                                          (static_cast<double>(now - lastReport) / 1000.0))));
        dialog->SetSpecialText(speed);
        lastReport = now;
        wordsAtReport = words;
        dialog->ProcessEvents();
        return true;
    };

    const TCharTables* lowerCase = options.IgnoreCase ? &environment.CharTables : nullptr;
    const TCharSet delimiters = environment.Config.WordDelimiterSet();
    std::vector<TSynchroStream*> streams;
    for (int i = 0; i < registry.Count(); ++i) streams.push_back(registry.Entry(i).Stream.get());
    if (!streams.empty()) progress(0);

    // Each text is counted on its own, from its start, as a pass over the texts one after another
    // counts it; a large local file is cut into pieces at delimiters, and its pieces count what a
    // pass over the whole file counts as long as none holds a byte whose class may depend on the
    // bytes before it (a tag may open there, or a NUL byte ends the text): when one does, the
    // file is counted again in one piece.
    std::deque<TCountTask> store;
    std::vector<TCountTask*> tasks;
    for (int i = 0; i < registry.Count(); ++i) {
        const CorpusEntry& entry = registry.Entry(i);
        const auto* file = dynamic_cast<const TFileSynchroStream*>(entry.Stream.get());
        const std::int32_t size = entry.Stream->GetSize();
        std::vector<std::int32_t> starts{0};
        if (file && !IsUrl(entry.Name) && size != UnknownSize && size >= 2 * LeastPiece) {
            TBufStream reader(*entry.Stream, delimiters);
            if (options.SkipTags) reader.ApplyTagSettings(environment.Config);
            TByteKind kind[256];
            ClassifyOutsideTags(reader, kind);
            try {
                starts = PieceStarts(*entry.Stream, size, kind, CountThreads());
            } catch (...) {
                // The file's own count meets the error again, in its turn among the texts.
                starts = {0};
            }
        }
        for (std::size_t p = 0; p < starts.size(); ++p) {
            TCountTask& task = store.emplace_back();
            task.Entry = i;
            task.Whole = starts.size() == 1;
            task.Start = starts[p];
            task.End = p + 1 < starts.size() ? starts[p + 1] : size;
            tasks.push_back(&task);
        }
    }

    std::atomic<bool> stop{false};
    auto count = [&](TCountTask& task, TFreqList& threadList) {
        TBufStream reader(*streams[static_cast<std::size_t>(task.Entry)], delimiters);
        if (options.SkipTags) reader.ApplyTagSettings(environment.Config);
        if (!task.Whole) reader.SetRange(task.Start, task.End);
        std::int64_t read = 0, readReported = 0, wordsReported = 0;
        const std::function<bool(std::int64_t)> report = [&](std::int64_t wordsSoFar) {
            characters += read - readReported;
            counted += wordsSoFar - wordsReported;
            readReported = read;
            wordsReported = wordsSoFar;
            return !stop;
        };
        TWordScanner scanner(reader, task.Whole ? threadList : task.List, lowerCase, read, report, !task.Whole);
        task.Words = scanner.Run();
        task.StoppedShort = scanner.StoppedShort;
        report(task.Words);
    };
    auto poll = [&](std::size_t begun) { return progress(tasks[begun]->Entry); };

    std::deque<TFreqList> threadLists;
    RunTasks(tasks, count, poll, stop, threadLists);
    if (cancelled) return nullptr;
    // The files whose pieces could not be counted apart, each again in one piece.
    std::vector<TCountTask*> again;
    for (TCountTask* task : tasks)
        if (task->StoppedShort && !task->Error && (again.empty() || again.back()->Entry != task->Entry)) {
            TCountTask& whole = store.emplace_back();
            whole.Entry = task->Entry;
            whole.End = streams[static_cast<std::size_t>(task->Entry)]->GetSize();
            again.push_back(&whole);
        }
    RunTasks(again, count, [&](std::size_t begun) { return progress(again[begun]->Entry); }, stop, threadLists);
    if (cancelled) return nullptr;

    // The first error of the texts in corpus order is the one a pass in that order meets first.
    std::vector<bool> recounted(streams.size(), false);
    for (const TCountTask* task : again) recounted[static_cast<std::size_t>(task->Entry)] = true;
    std::exception_ptr error;
    int errorEntry = INT_MAX;
    for (const TCountTask& task : store)
        if (task.Error && task.Entry < errorEntry) {
            error = task.Error;
            errorEntry = task.Entry;
        }
    if (error) std::rethrow_exception(error);

    std::int64_t words = 0;
    for (const TCountTask& task : store) {
        if (recounted[static_cast<std::size_t>(task.Entry)] && !task.Whole) continue;
        if (!task.Whole) list->MergeFrom(task.List);
        words += task.Words;
    }
    for (const TFreqList& threadList : threadLists) list->MergeFrom(threadList);
    environment.CorpusWordTotal = words;
    list->FinishCounting();
    list->SortByFrequency(environment.CharTables);
    return list;
}
