// A batch search saved to a file: the hits of all patterns go straight into one text file in the
// concordance save format, either as they are found (numbered in the order of finding, pattern by
// pattern within each file) or, when a batch sort is set, collected, sorted and written at the
// end (numbered in sorted order). The context, the suppress flags and the sort are the batch
// options of ConcordConfig; the header and tag options are the search dialog's saved output
// options. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/ThreadGroup.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceEnvironment.h"
#include "concordance/ConcordanceWriter.h"
#include "search/ConcordItem.h"

class TSearch;
struct TSearchRec;

// The run state of one search saved to a file, and its hit sink.
class TBatchFileSearch {
public:
    // Opens fileName, for appending when append is set and the file exists, else created anew
    // (replacing an existing file). Raises EFileError when it cannot be opened.
    TBatchFileSearch(const TConcordanceEnvironment& environment, const std::string& fileName, bool append, const TOutputOptions& saveOptions,
                     TOutputSources sources);
    // Writes to output, which the caller has opened and keeps (it must outlive the run).
    TBatchFileSearch(const TConcordanceEnvironment& environment, TTextFileOutput& output, const TOutputOptions& saveOptions,
                     TOutputSources sources);
    TBatchFileSearch(const TBatchFileSearch&) = delete;
    TBatchFileSearch& operator=(const TBatchFileSearch&) = delete;

    // The hit callback: collects the hit when sorting, else writes its block at once and frees
    // it; counts it and shows the count in the main window's status text.
    void BatchSink(std::unique_ptr<TConcordItem> hit);
    // After the search: when sorting, sorts the collected hits and writes them all. Then closes
    // the file (raising EFileError when the last of it cannot be written).
    void Finish();

    // How many threads may build the sort words and lines of a sorted batch side by side (by
    // default as many as the machine has cores; at most 16 are used). The writing itself stays
    // on the calling thread.
    void SetWorkThreads(unsigned threads) { workThreads = threads; }
    // The syntax of the search whose hits come in (text by default): a sorted batch builds their
    // sort words after the search (see BatchSearchWords) as that search would have built them.
    void SetSearchSyntax(TSearchSyntax syntax) { searchSyntax = syntax; }

    bool BatchSorted() const { return sorted; }
    std::int32_t BatchHitCount() const { return hitCount; }

private:
    void FreeCollected();

    TConcordanceEnvironment environment;
    std::unique_ptr<TTextFileOutput> ownOutput;  // only when the run opened the file itself
    TTextFileOutput& output;
    TOutputOptions options;
    TOutputSources sources;
    bool sorted = false;
    TConcordItems collected;  // only when sorted
    int tagNameWidth = 0;
    std::int32_t hitCount = 0;
    unsigned workThreads = MachineThreads();
    TSearchSyntax searchSyntax = sxText;
};

// True when the batch options ask for a sort: a sort key other than none, or a customised sort.
bool BatchSortRequested(const ConcordConfig& config);
// The sort words a batch saved with these options reads: those its sort compares (the levels of a
// customised sort, else the three keys), or all of them for the rows of the tab-separated form,
// which show them. The search need not build the others.
TKeyWordSet BatchSortWords(const ConcordConfig& config, const TOutputOptions& saveOptions);
// The sort words the search itself builds for such a batch: none when it is sorted, as Finish
// builds the words the sort needs once all hits are in, several hits at a time; else the words
// the rows show as the hits are written.
TKeyWordSet BatchSearchWords(const ConcordConfig& config, const TOutputOptions& saveOptions);

// The file path of the search command, after the search was prepared: opens the file, runs the
// search over the corpus with no hit limit into the file, sorts and writes when asked, and
// closes the file. In every case, also when it fails, the search-running flag is cleared, the
// file closed and the status text restored; a failure then goes on to the caller.
void RunBatchSearchToFile(const TConcordanceEnvironment& environment, TSearch& search, const std::string& fileName, bool append,
                          const TOutputOptions& saveOptions, const TOutputSources& sources);
void RunBatchSearchToFile(const TConcordanceEnvironment& environment, TSearch& search, const std::string& fileName, bool append,
                          const TOutputOptions& saveOptions);

// The search command for a batch saved to a file, once the dialog has accepted request: while the
// program counts as running a search, prepares search (made over the same program state), asks chooseFile where the hits go
// (confirmOverwrite false when they are appended to an existing file) and runs the batch into
// that file inside whileWriting (the caller's busy state around the writing). No file chosen:
// nothing is written. A file that cannot be written, or is cut short, is shown with its error
// text, so that it is not taken for a complete result; other failures go on to the caller.
void SaveBatchSearchToFile(const TConcordanceEnvironment& environment, TSearch& search, const TSearchRec& request, bool append, const TOutputOptions& saveOptions,
                           const std::function<std::string(bool confirmOverwrite)>& chooseFile,
                           const std::function<void(const std::function<void()>& write)>& whileWriting);
