#include "cli/ParallelSearch.h"

#include <algorithm>
#include <atomic>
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
        }
        results = std::vector<TFileResult>(files.size());
    }

    // Compiles the patterns once per worker, here on the main thread, with every match kept.
    bool Prepare() {
        ConcordConfig& config = program.Config;
        const std::int32_t every = config.FrequencyOfHits;
        hitFrequency = std::max(every, 1);
        config.FrequencyOfHits = 1;
        struct TRestore {
            ConcordConfig& config;
            std::int32_t every;
            ~TRestore() { config.FrequencyOfHits = every; }
        } restore{config, every};
        const unsigned count = std::max(1u, std::min<unsigned>(run.Jobs, static_cast<unsigned>(files.size())));
        TSearchEnvironment shared = program;
        for (unsigned i = 0; i < count; ++i) {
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
        }
        return true;
    }

    std::int64_t Run(const std::function<void(std::unique_ptr<TConcordItem>)>& addHit) {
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
        return Merge(addHit);
    }

private:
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
    }

    // A counting run keeps no hits, so its workers need no bound.
    bool HasRoom(std::size_t i) const {
        return run.CountOnly || i < handedOver.load() + FilesAhead * workers.size();
    }

    // Goes through the files in order as one sequential search goes through them.
    std::int64_t Merge(const std::function<void(std::unique_ptr<TConcordItem>)>& addHit) {
        std::int64_t matches = 0;
        std::int64_t hits = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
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
                if (run.MaxHits != 0 && hits + kept >= run.MaxHits) return run.MaxHits;
                hits += kept;
                continue;
            }
            for (auto& hit : result.Hits) {
                if (++matches % hitFrequency != 0) continue;
                hit->FileIndex = static_cast<std::int32_t>(i);
                addHit(std::move(hit));
                if (++hits == run.MaxHits) return hits;
            }
            result.Hits.clear();
            result.Hits.shrink_to_fit();
        }
        return hits;
    }

    Program& program;
    const TParallelSearchRun& run;
    std::vector<TSearchFile> files;
    std::vector<TFileResult> results;
    std::vector<std::unique_ptr<TWorker>> workers;
    std::int64_t hitFrequency = 1;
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
