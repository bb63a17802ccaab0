#include "cli/ParallelSearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "app/Program.h"
#include "base/SilentProgress.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/SynchroStream.h"
#include "search/Search.h"

namespace {

enum class TMessageKind : std::uint8_t {
    Error,
    Warning,
    Info
};

// Keeps what one file's search says, to be shown later on the main thread. Questions are
// answered No, as nothing can ask the user from a worker.
class TRecordedMessages : public IMessages {
public:
    std::vector<std::pair<TMessageKind, std::string>> Messages;

    void ShowError(const std::string& text) override { Messages.emplace_back(TMessageKind::Error, text); }
    void ShowWarning(const std::string& text) override { Messages.emplace_back(TMessageKind::Warning, text); }
    void ShowInfo(const std::string& text) override { Messages.emplace_back(TMessageKind::Info, text); }
    bool AskYesNo(const std::string&) override { return false; }
    bool AskOkCancel(const std::string&) override { return false; }
    bool InputLine(const std::string&, const std::string&, const TFontSpec&, std::string&) override { return false; }

    void ShowThrough(IMessages& target) const {
        for (const auto& [kind, text] : Messages) {
            if (kind == TMessageKind::Error)
                target.ShowError(text);
            else if (kind == TMessageKind::Warning)
                target.ShowWarning(text);
            else
                target.ShowInfo(text);
        }
    }
};

// What the search of one file left for the main thread.
struct TFileResult {
    std::vector<std::unique_ptr<TConcordItem>> Hits;
    std::int64_t Matches = 0;  // with CountOnly the hits are not kept, only counted
    TRecordedMessages Messages;
    std::exception_ptr Error;
    std::atomic<bool> Done{false};  // set by the worker once the fields above are final
};

// One worker's own search state.
struct TWorker {
    TSilentProgressFactory Progress;
    TUserInterface Ui;
    std::unique_ptr<TSearchEnvironment> Environment;
    std::unique_ptr<TSearch> Search;
};

class TParallelRun {
public:
    TParallelRun(Program& program, const TParallelSearchRun& run) : program(program), run(run) {
        CorpusRegistry& registry = *program.Registry;
        for (int i = 0; i < registry.Count(); ++i) {
            CorpusEntry& entry = registry.Entry(i);
            files.push_back({entry.Name, false, entry.Stream.get()});
            totalBytes += std::max(entry.Stream->GetSize(), 0);
        }
        results = std::vector<TFileResult>(files.size());
    }

    // Compiles the patterns of the first worker (and, unless the threads start only once the
    // search shows they pay, of all of them), here on the main thread, with every match kept.
    bool Prepare() {
        const unsigned count = run.RampUp ? 1u : WorkerCount();
        while (workers.size() < count)
            if (!AddWorker()) return false;
        return true;
    }

    std::int64_t Run(const std::function<void(std::unique_ptr<TConcordItem>)>& addHit) {
        std::size_t merged = 0;
        if (run.RampUp) {
            // The first worker's search runs here, file after file, each handed over at once, until
            // the rest of the corpus looks long enough to share out.
            const auto start = std::chrono::steady_clock::now();
            std::int64_t bytesDone = 0;
            while (merged < files.size()) {
                SearchFile(*workers.front(), merged);
                bytesDone += std::max(files[merged].Stream->GetSize(), 0);
                if (!MergeFile(merged++, addHit)) return hits;
                if (merged < files.size() && ThreadsPay(std::chrono::steady_clock::now() - start, bytesDone)) break;
            }
            if (merged == files.size()) return hits;
            while (workers.size() < WorkerCount())
                if (!AddWorker()) break;
        }
        next.store(merged);
        std::vector<std::thread> threads;
        for (auto& worker : workers) threads.emplace_back([this, &worker] { Work(*worker); });
        struct TJoin {
            TParallelRun& owner;
            std::vector<std::thread>& threads;
            ~TJoin() {
                {
                    std::lock_guard<std::mutex> lock(owner.mutex);
                    owner.stop.store(true);
                }
                owner.room.notify_all();
                for (auto& thread : threads) thread.join();
            }
        } join{*this, threads};
        for (; merged < files.size(); ++merged)
            if (!MergeFile(merged, addHit)) break;
        return hits;
    }

private:
    unsigned WorkerCount() const {
        return std::max(1u, std::min<unsigned>(run.Jobs, static_cast<unsigned>(files.size())));
    }

    // One more worker with its own compiled search; false (the message shown) when the patterns
    // do not compile.
    bool AddWorker() {
        ConcordConfig& config = program.Config;
        const std::int32_t every = config.FrequencyOfHits;
        hitFrequency = std::max(every, 1);
        config.FrequencyOfHits = 1;
        struct TRestore {
            ConcordConfig& config;
            std::int32_t every;
            ~TRestore() { config.FrequencyOfHits = every; }
        } restore{config, every};
        TSearchEnvironment shared = program;
        auto worker = std::make_unique<TWorker>();
        worker->Ui = program.Ui;
        worker->Ui.Progress = &worker->Progress;
        worker->Environment = std::make_unique<TSearchEnvironment>(
            TSearchEnvironment{shared.Config, shared.CharTables, shared.Registry, worker->Ui, shared.LanguageId,
                               shared.SentDelimiters, shared.SmartAbbrDetect, shared.SentenceExceptions});
        worker->Search = std::make_unique<TSearch>(*worker->Environment);
        worker->Search->KeyWordsWanted = run.CountOnly ? TKeyWordSet::None() : run.KeyWords;
        std::string errorText;
        TErrorStage stage = TErrorStage::None;
        worker->Search->PrepareSearch(*run.Request, errorText, stage);
        if (stage != TErrorStage::None) {
            program.Ui.Messages->ShowError(errorText);
            return false;
        }
        workers.push_back(std::move(worker));
        return true;
    }

    // Starting the threads costs about a millisecond each (a thread, its memory, its search's own
    // start); they pay once the rest of the corpus would keep one thread busy for many times that
    // (run.ThreadsFrom). The rate is taken only after a little while, past the first texts' cold
    // start.
    bool ThreadsPay(std::chrono::steady_clock::duration elapsed, std::int64_t bytesDone) const {
        constexpr auto MeasureFor = std::chrono::milliseconds(2);
        if (WorkerCount() < 2) return false;
        if (run.ThreadsFrom.count() <= 0) return true;
        if (elapsed < MeasureFor || bytesDone <= 0) return false;
        const double rest = static_cast<double>(totalBytes - bytesDone) / static_cast<double>(bytesDone);
        return std::chrono::duration<double>(elapsed) * rest > run.ThreadsFrom;
    }

    void Work(TWorker& worker) {
        while (!stop.load()) {
            const std::size_t i = next++;
            if (i >= files.size()) return;
            // The hits of files far ahead of the writer would only pile up in memory. The bound is
            // read without the lock; only a worker that has to wait takes it.
            if (!HasRoom(i)) {
                std::unique_lock<std::mutex> lock(mutex);
                ++roomWaiters;
                room.wait(lock, [this, i] { return stop.load() || HasRoom(i); });
                --roomWaiters;
            }
            if (stop.load()) return;
            SearchFile(worker, i);
        }
    }

    // Searches file i with worker's search and leaves what it gives in results[i].
    void SearchFile(TWorker& worker, std::size_t i) {
        TFileResult& result = results[i];
        worker.Ui.Messages = &result.Messages;
        try {
            worker.Search->RunSearchFiles({files[i]}, files[i].Stream->GetSize(), 0,
                                          [this, &result](std::unique_ptr<TConcordItem> hit) {
                                              ++result.Matches;
                                              if (!run.CountOnly) result.Hits.push_back(std::move(hit));
                                          });
        } catch (...) {
            result.Error = std::current_exception();
        }
        result.Done.store(true);
        // Only the file the writer waits for wakes it; the others it finds done when it gets there.
        if (waitingFor.load() == i) {
            { std::lock_guard<std::mutex> lock(mutex); }
            done.notify_one();
        }
    }

    // A counting run keeps no hits, so its workers need no bound.
    bool HasRoom(std::size_t i) const {
        return run.CountOnly || i < handedOver.load() + FilesAhead * workers.size();
    }

    // Hands over file i, the files before it handed over already, as one sequential search goes
    // through the files: waits for its search, shows its messages, numbers its matches and keeps
    // every Nth up to the hit limit. False once the limit is reached.
    bool MergeFile(std::size_t i, const std::function<void(std::unique_ptr<TConcordItem>)>& addHit) {
        TFileResult& result = results[i];
        handedOver.store(i);
        // Workers that ran ahead are woken together once a worker's share of room has come
        // free, not for every file, and always before the writer itself goes to sleep.
        const bool writerWaits = !result.Done.load();
        if ((writerWaits || i % workers.size() == 0) && roomWaiters.load() > 0) {
            { std::lock_guard<std::mutex> lock(mutex); }
            room.notify_all();
        }
        if (writerWaits) {
            std::unique_lock<std::mutex> lock(mutex);
            waitingFor.store(i);
            done.wait(lock, [&result] { return result.Done.load(); });
            waitingFor.store(NoFile);
        }
        result.Messages.ShowThrough(*program.Ui.Messages);
        if (result.Error) std::rethrow_exception(result.Error);
        if (run.CountOnly) {
            // Of matches m+1 .. m+k, those with a number divisible by the frequency are kept.
            std::int64_t kept = (matches + result.Matches) / hitFrequency - matches / hitFrequency;
            matches += result.Matches;
            if (run.MaxHits != 0 && hits + kept >= run.MaxHits) {
                hits = run.MaxHits;
                return false;
            }
            hits += kept;
            return true;
        }
        for (auto& hit : result.Hits) {
            if (++matches % hitFrequency != 0) continue;
            hit->FileIndex = static_cast<std::int32_t>(i);
            addHit(std::move(hit));
            if (++hits == run.MaxHits) return false;
        }
        result.Hits.clear();
        result.Hits.shrink_to_fit();
        return true;
    }

    Program& program;
    const TParallelSearchRun& run;
    std::vector<TSearchFile> files;
    std::vector<TFileResult> results;
    std::vector<std::unique_ptr<TWorker>> workers;
    std::int64_t totalBytes = 0;
    std::int64_t hitFrequency = 1;
    std::int64_t matches = 0;  // of the files handed over
    std::int64_t hits = 0;
    std::atomic<std::size_t> next{0};
    // How many files each worker may search ahead of the file being handed over.
    static constexpr std::size_t FilesAhead = 4;
    std::atomic<bool> stop{false};
    // Waking a thread costs more than searching a small file, so the threads sleep only when they
    // must and are woken only when what they wait for has come: a worker that has run too far
    // ahead waits on room, the writer waits on done for the one file it needs next. Each side
    // publishes its state in an atomic and then reads the other's (sequentially consistent), and
    // notifies after passing through the mutex, so a wake-up cannot fall between a waiter's test
    // and its sleep.
    static constexpr std::size_t NoFile = static_cast<std::size_t>(-1);
    std::mutex mutex;
    std::condition_variable done;  // the file the writer waits for has been searched
    std::condition_variable room;  // the handing over has moved on (or the run stops)
    std::atomic<std::size_t> handedOver{0};     // the files before it are handed over
    std::atomic<std::size_t> waitingFor{NoFile};  // the file the writer sleeps on, if any
    std::atomic<unsigned> roomWaiters{0};       // workers asleep on room; changed under mutex
};

}  // namespace

bool ParallelSearchPossible(Program& program) {
    CorpusRegistry& registry = *program.Registry;
    for (int i = 0; i < registry.Count(); ++i)
        if (IsUrl(registry.Entry(i).Name) || !registry.Entry(i).Stream) return false;
    return registry.Count() > 1;
}

std::int64_t RunParallelSearch(Program& program, const TParallelSearchRun& run,
                               const std::function<void(std::unique_ptr<TConcordItem>)>& addHit, bool& ok) {
    TParallelRun parallel(program, run);
    ok = parallel.Prepare();
    if (!ok) return 0;
    return parallel.Run(addHit);
}
