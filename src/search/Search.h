// TSearch: one search over the whole corpus. PrepareSearch compiles the request's patterns;
// RunSearch walks the corpus files in registry order, finds every match of every pattern with
// FindNext, keeps every Nth match, turns each kept match into a TConcordItem and hands it to the
// add-hit callback, until the end, the user's Cancel or the hit limit. The single-word patterns of a
// batch (literal words and literal prefixes) are found together in one pass over each range by
// TMultiPatternScan, and their matches handed over in the same order as the other patterns'. Progress, the words/sec
// figure and Cancel go through the double progress dialog of environment.Ui.Progress.
//
// Each file is read through two readers: the first finds the matches and keeps its position,
// range and tag state from match to match; the second builds the hits (and tests sentence ends).
//
// Single-threaded: everything runs on the user-interface thread, which the search lets process
// its events regularly so that Cancel works while the search runs. Hits are delivered from the
// search loop itself, never from inside that event processing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ProgressForms.h"
#include "search/ConcordItem.h"
#include "search/Headings.h"
#include "search/PatternCompiler.h"
#include "search/SearchEnvironment.h"
#include "search/SearchRec.h"
#include "search/SentenceRule.h"
#include "text/CharSet.h"

class TBufStream;
class TMultiPatternScan;
class TSynchroStream;

// Receives each finished hit; ownership passes to it.
using TAddHitProc = std::function<void(std::unique_ptr<TConcordItem>)>;

// One corpus file as the search walks it.
struct TSearchFile {
    std::string Name;  // the entry's name (a path, or a URL)
    bool IsUrl = false;
    TSynchroStream* Stream = nullptr;  // not owned
};

// A byte range of a file with the position where the walk resumes after it.
struct TSearchRange {
    std::int32_t Start = 0;
    std::int32_t End = 0;
    std::int32_t Resume = 0;
};

// The pattern of a request whose regular expression did not compile in PrepareSearch.
enum class TErrorStage : std::uint8_t {
    None = 0,
    LeftContext = 1,
    RightContext = 2,
    HeadingPattern = 3,
    SearchPattern = 4,
};

class TSearch {
public:
    explicit TSearch(const TSearchEnvironment& environment);
    ~TSearch();
    TSearch(const TSearch&) = delete;
    TSearch& operator=(const TSearch&) = delete;

    // Copies the request and compiles its patterns. A regular expression that does not compile
    // stops the preparation: errorText receives the engine's message and errorStage tells which
    // pattern failed; on success errorStage is TErrorStage::None.
    void PrepareSearch(const TSearchRec& request, std::string& errorText, TErrorStage& errorStage);

    // Searches the corpus entries of environment.Registry in order (the file index of a hit is the
    // entry's position). maximumHits 0 means no limit.
    void RunSearch(std::uint32_t maximumHits, const TAddHitProc& addHit);
    // The same over a given list of files; totalSize is the corpus bar's maximum.
    void RunSearchFiles(const std::vector<TSearchFile>& files, std::int64_t totalSize,
                        std::uint32_t maximumHits, const TAddHitProc& addHit);

    // The next match of context from the reader's position within the reader's range; sets the
    // context's MatchStart and MatchEnd. False at the end of the range or on Cancel.
    bool FindNext(TSearchContext& context, TBufStream& reader, bool reportProgress);

    // Turns the current match of context into a hit of file fileIndex and hands it to addHit,
    // working on the context's CurrentReader.
    void CreateHit(TSearchContext& context, std::int32_t fileIndex, const TAddHitProc& addHit);

    // Progress of the current file at a text offset; the display changes at most once per 1024
    // calls unless forced, the words/sec text at most every 500 milliseconds.
    void ReportProgress(std::int32_t offset, bool force);
    // Lets the user interface process its events every 512th call and takes up a Cancel.
    void ProgressTick();
    // count calls of ProgressTick at once, for a scan that ends many words in one step: the
    // events are processed as often, a Cancel is taken up at the end of the step.
    void ProgressTickMany(int count);
    // Starts the words/sec figure afresh: no words counted, the clock from now.
    void RestartSpeedCount();
    // The callback of the reader's scans: reports progress at offset (unless negative) and tells
    // the scan to stop once the search is cancelled.
    bool ScanCallback(std::int32_t offset);
    // The same in the form FindText and FindMarkers take; search is this TSearch.
    static void ScanCallbackProc(void* search, TBufStream& reader, std::int32_t offset, bool& stop);

    // The sections of the file to search and, within a section, the ranges to search. Without
    // heading (context) search the section (range) is the whole file (section), yielded once.
    // With heading search a section is the text range of a heading whose heading text matches
    // HeadContext; with context search a range runs from the end of a LeftContextCtx match to
    // the start of the next RightContextCtx match (or to the section end without one). Each
    // sets reader's range to what it yields; the driver then continues from the resume position.
    bool NextSection(TBufStream& reader, TSearchRange& section);
    bool NextContext(TBufStream& reader, const TSearchRange& section, TSearchRange& range);

    // Where the match's last word ends: MatchEnd less the delimiter that ended that word in text
    // syntax, MatchEnd itself in the other syntaxes. Reads with reader.
    std::int32_t MatchWordEnd(const TSearchContext& context, TBufStream& reader) const;

    TSearchEnvironment environment;
    TSearchRec Request;
    // Which sort words a hit gets (all of them by default). A caller that only counts the hits
    // wants none: the hits then carry their place but no KeyWords, and the text around each hit
    // is not read again; one that sorts by a chosen request wants only the words it compares.
    TKeyWordSet KeyWordsWanted = TKeyWordSet::All();
    // Whether the single-word patterns of a batch are all searched in one pass over each range
    // (the default) instead of one pass per pattern. Either way the hits come pattern by pattern
    // within each range, each pattern's in text order.
    bool OnePassBatch = true;
    // Whether text search looks for the literal start of a pattern's first word with a byte scan
    // (the default) instead of trying the pattern at every word. Both find the same matches; the
    // word-by-word way is the reference the scan is held to.
    bool LiteralScan = true;
    // The sort words of this run's hits, shared by them; made with the run's first hit.
    std::shared_ptr<TWordPool> WordPool;
    bool Cancelled = false;
    // The last run stopped because it had created the maximum number of hits (Cancelled is set
    // as well); a run that the user cancelled leaves it false.
    bool HitLimitReached = false;
    std::unique_ptr<TDoubleProgressForm> ProgressDialog;  // while running
    std::int32_t ProgressTicks = 0;
    std::int32_t SpeedTicks = 0;
    bool NoTotal = false;
    bool NoSpeed = false;
    bool CaseSensitive = false;
    TCharSet SkipSet;
    bool HeadingSearch = false;
    THeadDelimiter HeadStartText, HeadStopText, TextStartText, TextStopText;
    std::unique_ptr<TSearchContext> HeadContext;
    bool ContextSearch = false;
    std::unique_ptr<TSearchContext> LeftContextCtx;
    std::unique_ptr<TSearchContext> RightContextCtx;  // none when RightContext is empty
    std::int32_t RightContextLength = 0;
    std::vector<std::unique_ptr<TSearchContext>> PatternContexts;
    // The sentence-end rule as it stood when the run began; only in sentence mode.
    std::unique_ptr<TSentenceRule> SentenceRule;
    std::uint32_t FileSize = 0;
    std::int32_t WordsScanned = 0;
    std::int64_t SpeedStart = 0;  // milliseconds of a steady clock
    std::int64_t LastSpeedUpdate = 0;
    std::int64_t TotalProgress = 0;
    std::int64_t LastProgressPosition = 0;
    std::int64_t CorpusSize = 0;  // the corpus bar's maximum

    // Counts of the run: matches found (after sentence mode) and hits handed over.
    std::int64_t MatchCount = 0;
    std::int64_t HitCount = 0;

private:
    void ShowDetails();
    void SearchFile(const TSearchFile& file, std::int32_t fileIndex, std::uint32_t maximumHits,
                    const TAddHitProc& addHit);
    void SearchRange(TSearchContext& context, TBufStream& first, TBufStream& second, std::int32_t fileIndex,
                     std::uint32_t maximumHits, const TAddHitProc& addHit);
    // The one-pass scan of the batch's single-word patterns; none when it serves fewer than two.
    TMultiPatternScan* BatchScan();
    // Hands over the matches of the served pattern at index found by the one-pass scan of the
    // range first is set to, scanning the range on first use.
    void SearchServed(TSearchContext& context, std::size_t index, TBufStream& first, TBufStream& second,
                      std::int32_t fileIndex, std::uint32_t maximumHits, const TAddHitProc& addHit);
    // The current match of context: the sentence test, every Nth and the hit limit.
    void TakeMatch(TSearchContext& context, TBufStream& first, TBufStream& second, std::int32_t fileIndex,
                   std::uint32_t maximumHits, const TAddHitProc& addHit);
    std::unique_ptr<TSearchContext> Compile(const std::string& pattern);
    // FindNext by the byte scan of the context's first word: the usual matcher is tried only
    // where that word can begin. Progress and events are taken care of once per scanned window.
    bool FindLiteralNext(TSearchContext& context, TBufStream& reader, bool reportProgress);
    static void LiteralScanProgress(void* search, TBufStream& reader, std::int32_t offset, bool& stop);
    bool literalReport = false;  // the running FindLiteralNext reports progress
    // Sentence mode: the current match spans a sentence end (tested on the second reader).
    bool CrossesSentence(TSearchContext& context, TBufStream& second);

    std::int32_t hitFrequency = 1;  // every Nth match becomes a hit (at least 1)
    std::int32_t tickCounter = 0;   // ProgressTick calls since events were last processed

    // Built on first use after PrepareSearch.
    std::unique_ptr<TMultiPatternScan> batchScan;
    bool batchScanBuilt = false;
};
