/*
 * Runs a search whose hits go to a file instead of a window. TBatchFileSearch receives the hits
 * through BatchSink: without a sort each is written at once, with a sort they are collected and
 * Finish builds their words, sorts, writes and frees them. Finish has to follow the search, as it
 * also closes the output. RunBatchSearchToFile drives these steps and restores the shared search
 * state afterwards, while SaveBatchSearchToFile puts the preparation, the choice of a file and the
 * error message around it.
 */
#include "concordance/BatchSearch.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "base/Errors.h"
#include "concordance/LineBuilder.h"
#include "concordance/SortHits.h"
#include "concordance/SortWordsBuilder.h"
#include "search/Search.h"
#include "tagset/ConcordConfig.h"

namespace {

constexpr std::uint32_t NoHitLimit = 2147483647;
// Each thread of a sorted batch keeps a word pool and lines of its own: beyond this many, more of
// them cost more memory than they save time.
constexpr unsigned MostWorkThreads = 16;

TClassMask BatchMask(const ConcordConfig& config) {
    return VisibleClassMask(config.BatchSuppressTags, config.BatchSuppressPartOfSpeech, config.BatchSuppressWords);
}

// The error_code form keeps a failed lookup from throwing; such a file counts as absent.
bool FileExists(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::exists(fileName, error);
}

// A missing file or one whose size cannot be read counts as holding nothing, so it is given a
// header.
bool HoldsBytes(const std::string& fileName) {
    std::error_code error;
    const auto size = std::filesystem::file_size(fileName, error);
    return !error && size > 0;
}

}  // namespace

bool BatchSortRequested(const ConcordConfig& config) {
    // A customised sort counts as well: its levels replace the three keys.
    return config.BatchFirstKey != skNone || config.BatchSecondKey != skNone || config.BatchThirdKey != skNone ||
           config.BatchSortLevels.has_value();
}

// The tab-separated form asks for all words whatever the sort is. Otherwise only the words the
// sort compares are wanted, and customised levels, when present, are taken instead of the three
// keys.
TKeyWordSet BatchSortWords(const ConcordConfig& config, const TOutputOptions& saveOptions) {
    if (saveOptions.Format == TConcordanceFormat::Tsv) return TKeyWordSet::All();
    TKeyWordSet words = TKeyWordSet::None();
    auto add = [&words](TSortKey key) {
        // Keys from KeyWordCount upwards do not stand for a word and must not enter the set.
        if (key < KeyWordCount) words.Add(key);
    };
    if (config.BatchSortLevels) {
        for (const TAdvCollocItem& level : *config.BatchSortLevels) add(level.Key);
    } else {
        for (TSortKey key : {config.BatchFirstKey, config.BatchSecondKey, config.BatchThirdKey}) add(key);
    }
    return words;
}

// Tells which words the search itself must collect. A sorted batch answers none, because Finish
// builds them later from the collected hits.
TKeyWordSet BatchSearchWords(const ConcordConfig& config, const TOutputOptions& saveOptions) {
    return BatchSortRequested(config) ? TKeyWordSet::None() : BatchSortWords(config, saveOptions);
}

// Opens the file itself. Appending to a file that does not exist becomes plain creation.
TBatchFileSearch::TBatchFileSearch(const TConcordanceEnvironment& environment, const std::string& fileName, bool append,
                                   const TOutputOptions& saveOptions, TOutputSources sources)
    : environment(environment),
      ownOutput(std::make_unique<TTextFileOutput>(fileName, append && FileExists(fileName))),
      output(*ownOutput),
      options(saveOptions),
      sources(std::move(sources)),
      sorted(BatchSortRequested(environment.Config)) {
    // Read through this, because the parameter of the same name has already been moved from.
    if (options.TrackedTags && this->sources.Tracked) tagNameWidth = TagNameWidth(*this->sources.Tracked);
    // Rows appended to an existing file go under the header it has.
    if (options.Format == TConcordanceFormat::Tsv && !(append && HoldsBytes(fileName))) WriteConcordanceTsvHeader(output);
}

// Writes into an output opened by the caller, and therefore always puts the header first in the
// tab-separated form. Finish closes this output as well, so the caller cannot write to it
// afterwards.
TBatchFileSearch::TBatchFileSearch(const TConcordanceEnvironment& environment, TTextFileOutput& output, const TOutputOptions& saveOptions,
                                   TOutputSources sources)
    : environment(environment),
      output(output),
      options(saveOptions),
      sources(std::move(sources)),
      sorted(BatchSortRequested(environment.Config)) {
    if (options.TrackedTags && this->sources.Tracked) tagNameWidth = TagNameWidth(*this->sources.Tracked);
    if (options.Format == TConcordanceFormat::Tsv) WriteConcordanceTsvHeader(output);
}

// Takes ownership of one hit. In the unsorted case the hit is written and then destroyed on
// return, so memory does not grow with the number of hits.
void TBatchFileSearch::BatchSink(std::unique_ptr<TConcordItem> hit) {
    if (sorted) {
        // Remembers the place in which the hit was found; the sort moves the records, and
        // FreeCollected needs this number to restore the order.
        hit->OrderIndex = hitCount;
        collected.Add(std::move(hit));
    } else {
        WriteHitBlock(output, sources, *hit, environment.Config.BatchContext, BatchMask(environment.Config), hitCount,
                      tagNameWidth, options);
    }
    ++hitCount;
    // The status text is rebuilt in place: no text is allocated per hit.
    thread_local std::string status;
    // assign keeps the capacity of the string from the hit before. to_chars writes no terminating
    // zero, so the digits are appended as a range up to the end it returns.
    status.assign(" Batch search matches: ");
    char digits[16];
    status.append(digits, std::to_chars(digits, digits + sizeof digits, hitCount).ptr);
    environment.Ui.Observers->Notify(&IProgramObserver::ShowStatusText, status);
}

// Must be called once the search has ended: until then a sorted batch has written none of its
// hits. If the search throws, this step is skipped and the collected hits are simply released.
void TBatchFileSearch::Finish() {
    if (sorted) {
        const ConcordConfig& config = environment.Config;
        environment.Ui.Observers->Notify(&IProgramObserver::ShowStatusText, " Sorting batch matches... (Press Escape to stop)");
        const unsigned threads = std::min(workThreads, MostWorkThreads);
        // The words come before the sort because the search was told not to collect them. The set
        // is worked out from the same options, so it also covers the columns of the tab-separated
        // form.
        BuildSortWords(environment, collected, searchSyntax, BatchSortWords(config, options), threads);
        // The levels are passed as a null pointer when the sort was not customised, leaving the
        // three keys to decide.
        SortHits(TSortEnvironment::From(environment.Config, environment.CharTables), collected, config.BatchFirstKey, config.BatchFirstReverse, config.BatchSecondKey,
                 config.BatchSecondReverse, config.BatchThirdKey, config.BatchThirdReverse,
                 config.BatchSortLevels ? &*config.BatchSortLevels : nullptr);
        environment.Ui.Observers->Notify(&IProgramObserver::ShowStatusText, " Saving batch matches...");
        environment.Ui.Observers->Notify(&IProgramObserver::ProcessEvents);
        // The collected hits are this run's alone, so their lines may be built on several threads.
        WriteConcordance(output, WithLineThreads(sources, environment, threads), collected, options, config.BatchContext, BatchMask(config), false, 0,
                         *environment.Ui.Progress);
        FreeCollected();
    }
    output.Close();
}

void TBatchFileSearch::FreeCollected() {
    // Freed in the order they were found, which is the order they were made in: the allocator
    // then goes through its memory forward instead of hopping about it in the sorted order.
    std::vector<std::unique_ptr<TConcordItem>> records = collected.Release();
    // Each record goes to the slot of its OrderIndex: records sorted as 2, 0, 1 end in slots 0, 1,
    // 2. One with an index out of range or already taken stays in records and is freed by the
    // clear below.
    std::vector<std::unique_ptr<TConcordItem>> found(records.size());
    for (std::unique_ptr<TConcordItem>& record : records) {
        const auto index = static_cast<std::size_t>(record->OrderIndex);
        if (index < found.size() && !found[index]) found[index] = std::move(record);
    }
    records.clear();
    for (std::unique_ptr<TConcordItem>& record : found) record.reset();
}

// The search must already be prepared. Hits are collected or written by run while the search is
// going on, and errors leave through the cleanup to the caller.
void RunBatchSearchToFile(const TConcordanceEnvironment& environment, TSearch& search, const std::string& fileName, bool append,
                          const TOutputOptions& saveOptions, const TOutputSources& sources) {
    // Puts the wanted words, the busy flag and the status line back on return and on exceptions
    // alike. Being declared before run, it is destroyed after it, so the file and the hits are
    // released before the program stops counting as busy.
    struct TCleanup {
        const TConcordanceEnvironment& environment;
        TSearch& search;
        TKeyWordSet keyWordsWanted;
        ~TCleanup() {
            search.KeyWordsWanted = keyWordsWanted;
            environment.Busy.SearchRunning = false;
            environment.Ui.Observers->Notify(&IProgramObserver::ShowStatusText, "");
        }
    } cleanup{environment, search, search.KeyWordsWanted};
    environment.Busy.SearchRunning = true;
    // Hits written as they are found into the text form need no sort words, and a sorted batch
    // builds them after the search.
    search.KeyWordsWanted = cleanup.keyWordsWanted & BatchSearchWords(environment.Config, saveOptions);

    // The run state (the open file and the collected hits) is released on every way out.
    TBatchFileSearch run(environment, fileName, append, saveOptions, sources);
    // Finish hands this syntax to BuildSortWords, so it has to be set before the run ends.
    run.SetSearchSyntax(search.Request.Syntax);
    search.RunSearch(NoHitLimit, [&run](std::unique_ptr<TConcordItem> hit) { run.BatchSink(std::move(hit)); });
    run.Finish();
}

void RunBatchSearchToFile(const TConcordanceEnvironment& environment, TSearch& search, const std::string& fileName, bool append,
                          const TOutputOptions& saveOptions) {
    RunBatchSearchToFile(environment, search, fileName, append, saveOptions, OutputSources(environment));
}

void SaveBatchSearchToFile(const TConcordanceEnvironment& environment, TSearch& search, const TSearchRec& request, bool append, const TOutputOptions& saveOptions,
                           const std::function<std::string(bool confirmOverwrite)>& chooseFile,
                           const std::function<void(const std::function<void()>& write)>& whileWriting) {
    // Marks the program busy from the preparation on, so the flag also covers the time in which
    // the user chooses a file.
    struct TRunning {
        TBusyFlags& busy;
        explicit TRunning(TBusyFlags& busy) : busy(busy) { busy.SearchRunning = true; }
        ~TRunning() { busy.SearchRunning = false; }
    } running(environment.Busy);
    std::string errorText;
    TErrorStage errorStage = TErrorStage::None;
    search.PrepareSearch(request, errorText, errorStage);
    // Overwriting is to be confirmed only when the file would be replaced, not when appending. An
    // empty name, or no chooser at all, ends the call with no file touched.
    const std::string fileName = chooseFile ? chooseFile(!append) : std::string();
    if (fileName.empty()) return;
    try {
        // Captures by reference, so whileWriting has to run it before returning and must not keep
        // it.
        const auto write = [&] { RunBatchSearchToFile(environment, search, fileName, append, saveOptions); };
        if (whileWriting) whileWriting(write);
        else write();
    } catch (const EFileError& error) {
        // Only file errors are shown here; exceptions of other kinds pass on to the caller.
        environment.Ui.Messages->ShowError(error.what());
    }
}
