/*
 * Runs a search whose hits go to a text file. RunBatchSearchToFile creates a TBatchFileSearch, the
 * search passes each hit to BatchSink, and Finish completes the output and closes it. Whether a
 * sort is requested is settled at construction: without one, hits are written as they arrive; with
 * one, they are held in memory until Finish sorts and writes them. Finish must therefore follow
 * the search in both cases.
 */
#include "search/BatchSearch.h"

#include <filesystem>

#include "app/Program.h"
#include "concordance/LineBuilder.h"
#include "concordance/SortHits.h"
#include "search/Search.h"

namespace {

constexpr std::uint32_t NoHitLimit = 2147483647;

TClassMask BatchMask(const ConcordConfig& config) {
    return VisibleClassMask(config.BatchSuppressTags, config.BatchSuppressPartOfSpeech, config.BatchSuppressWords);
}

// With an error code, exists returns false instead of throwing when the path cannot be examined.
bool FileExists(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::exists(fileName, error);
}

}  // namespace

bool BatchSortRequested(const ConcordConfig& config) {
    // A customised sort counts as well: its levels replace the three keys.
    return config.BatchFirstKey != skNone || config.BatchSecondKey != skNone || config.BatchThirdKey != skNone ||
           config.BatchSortLevels.has_value();
}

// Appending is asked for only when the file is already there. output refers to *ownOutput, and
// members are initialised in the order the class declares them, so ownOutput must be declared
// before output.
TBatchFileSearch::TBatchFileSearch(Program& program, const std::string& fileName, bool append,
                                   const TOutputOptions& saveOptions, TOutputSources sources)
    : program(program),
      ownOutput(std::make_unique<TTextFileOutput>(fileName, append && FileExists(fileName))),
      output(*ownOutput),
      options(saveOptions),
      sources(std::move(sources)),
      sorted(BatchSortRequested(program.Config)) {
    // this-> is needed: the parameter of the same name has been moved from by now.
    if (options.TrackedTags && this->sources.Tracked) tagNameWidth = TagNameWidth(*this->sources.Tracked);
}

// Writes to an output the caller owns, which must outlive this object; Finish closes that output
// as well.
TBatchFileSearch::TBatchFileSearch(Program& program, TTextFileOutput& output, const TOutputOptions& saveOptions,
                                   TOutputSources sources)
    : program(program),
      output(output),
      options(saveOptions),
      sources(std::move(sources)),
      sorted(BatchSortRequested(program.Config)) {
    if (options.TrackedTags && this->sources.Tracked) tagNameWidth = TagNameWidth(*this->sources.Tracked);
}

void TBatchFileSearch::BatchSink(std::unique_ptr<TConcordItem> hit) {
    if (sorted) {
        // hitCount is raised only after its use, so the first hit gets index 0 while the status
        // text already says 1.
        hit->OrderIndex = hitCount;
        collected.Add(std::move(hit));
    } else {
        std::string line = sources.BuildLine(*hit, program.Config.BatchContext, BatchMask(program.Config));
        WriteHitLine(output, sources, *hit, line, hitCount, tagNameWidth, options, hit->HitFormat);
    }
    ++hitCount;
    program.Notify(&IProgramObserver::ShowStatusText, " Batch search matches: " + std::to_string(hitCount));
}

void TBatchFileSearch::Finish() {
    if (sorted) {
        const ConcordConfig& config = program.Config;
        program.Notify(&IProgramObserver::ShowStatusText, " Sorting batch matches... (Press Escape to stop)");
        SortHits(program, collected, config.BatchFirstKey, config.BatchFirstReverse, config.BatchSecondKey,
                 config.BatchSecondReverse, config.BatchThirdKey, config.BatchThirdReverse,
                 config.BatchSortLevels ? &*config.BatchSortLevels : nullptr);
        program.Notify(&IProgramObserver::ShowStatusText, " Saving batch matches...");
        program.Notify(&IProgramObserver::ProcessEvents);
        WriteConcordance(output, sources, collected, options, config.BatchContext, BatchMask(config), false, 0,
                         *program.Ui.Progress);
    }
    output.Close();
}

void RunBatchSearchToFile(Program& program, TSearch& search, const std::string& fileName, bool append,
                          const TOutputOptions& saveOptions, const TOutputSources& sources) {
    // Declared before run and so destroyed after it: the output file and the hits are released
    // before SearchRunning is cleared, also when an exception leaves the function.
    struct TCleanup {
        Program& program;
        ~TCleanup() {
            program.Busy.SearchRunning = false;
            program.Notify(&IProgramObserver::ShowStatusText, "");
        }
    } cleanup{program};
    program.Busy.SearchRunning = true;

    // The run state (the open file and the collected hits) is released on every way out.
    TBatchFileSearch run(program, fileName, append, saveOptions, sources);
    // The sink holds run by reference, so it must not be called after this function ends. If the
    // search throws, Finish is not reached and the hits collected for a sort are not written.
    search.RunSearch(NoHitLimit, [&run](std::unique_ptr<TConcordItem> hit) { run.BatchSink(std::move(hit)); });
    run.Finish();
}

void RunBatchSearchToFile(Program& program, TSearch& search, const std::string& fileName, bool append,
                          const TOutputOptions& saveOptions) {
    RunBatchSearchToFile(program, search, fileName, append, saveOptions, OutputSources(program));
}
