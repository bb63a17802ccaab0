/*
 * Runs a prepared search over a list of corpus files and hands each hit to the caller's callback.
 * PrepareSearch compiles the request's patterns into contexts and must come before a run. A run
 * walks each file through heading sections, context ranges and patterns; the matches come from
 * FindNext or from one pass shared by several patterns. Either way they go through TakeMatch,
 * which drops those that cross a sentence, samples the rest by hit frequency and builds the hit.
 * Cancelled is the one stop flag of all these loops: the progress ticks set it when the user
 * cancels, and TakeMatch sets it when the hit limit is reached.
 */
#include "search/Search.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/Errors.h"
#include "corpus/BufStream.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "search/MultiPatternScan.h"
#include "search/LiteralScan.h"
#include "search/RegExp.h"
#include "search/RegexSearch.h"
#include "search/SentenceMode.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

// The same count also holds back the words/sec figure, through a counter of its own (SpeedTicks).
constexpr std::int32_t ProgressEvery = 1024;   // ReportProgress calls per display update
constexpr std::int32_t EventsEvery = 512;      // ProgressTick calls per event processing
constexpr std::int64_t SpeedIntervalMs = 500;  // least time between words/sec updates
// ProgressTick calls one window of the literal scan counts for: events every eighth window.
constexpr int TicksPerScanWindow = EventsEvery / 8;

// The steady clock does not follow changes of the system time, so differences between two readings
// cannot turn negative.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The dialog takes int values. A corpus of 3,000,000,000 bytes is shown as 2,147,483,647, so the
// bar stands full once that many bytes have been passed.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

const char* SyntaxName(TSearchSyntax syntax) {
    switch (syntax) {
    case sxRegExp: return "Regex";
    case sxTag: return "Tag";
    default: return "Text";
    }
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// What the regular-expression scan needs of the search: progress and the cancel flag.
class TRegexOwner : public IRegexScanOwner {
public:
    explicit TRegexOwner(TSearch& search) : search(search) {}
    void SuppressSpeedDisplay() override { search.NoSpeed = true; }
    void ProgressTick() override { search.ProgressTick(); }
    // Adds the count in one step instead of ticking count times as the base class does; events are
    // still processed for every 512 ticks.
    void ProgressTicks(int count) override { search.ProgressTickMany(count); }
    bool Cancelled() const override { return search.Cancelled; }
    void ReportProgress(std::int32_t offset, bool force) override { search.ReportProgress(offset, force); }

private:
    TSearch& search;
};

// The name of a corpus entry in the progress dialog: the file name alone, a URL whole.
std::string DisplayName(const TSearchFile& file) {
    // filename() would keep only what follows the last slash of a URL.
    if (file.IsUrl) return file.Name;
    return std::filesystem::path(file.Name).filename().string();
}

}  // namespace

TSearch::TSearch(const TSearchEnvironment& environment) : environment(environment) {}
TSearch::~TSearch() = default;

// Reads CaseSensitive, SkipSet and the request's syntax and equal characters, so these must be set
// before the first pattern is compiled. The context keeps a plain pointer to this search and must
// not be used after it is gone.
std::unique_ptr<TSearchContext> TSearch::Compile(const std::string& pattern) {
    auto context = CompileContext(TMatchTables{environment.Config, environment.CharTables}, pattern, CaseSensitive, Request.EqualCharsText, SkipSet, Request.Syntax);
    context->Owner = this;
    return context;
}

// A faulty expression is not thrown to the caller: errorText takes the message and errorStage
// tells which part of the request it came from. Other exceptions pass through.
void TSearch::PrepareSearch(const TSearchRec& request, std::string& errorText, TErrorStage& errorStage) {
    const ConcordConfig& config = environment.Config;
    errorText.clear();
    errorStage = TErrorStage::None;
    Request.Assign(request);
    // The shared scan is built from the pattern contexts, so it is dropped here and built again
    // when the next run first needs it.
    batchScan.reset();
    batchScanBuilt = false;
    // The request keeps the configured figure for display, where 0 is allowed. The member
    // hitFrequency is at least 1 because TakeMatch divides by it; 0 and 1 therefore both turn
    // every counted match into a hit.
    Request.HitFrequency = static_cast<std::uint32_t>(std::max(config.FrequencyOfHits, 0));
    hitFrequency = std::max(config.FrequencyOfHits, 1);

    CaseSensitive = request.HasFlag(sfCaseSensitive);
    SkipSet.reset();
    // The equal characters come from the configuration, and only when skipping is on; whatever the
    // request carried is discarded.
    Request.EqualCharsText.clear();
    if (request.HasFlag(sfSkipEqual)) {
        std::string skipping = CaseSensitive ? request.SkipCharsText : environment.CharTables.LowerCaseText(request.SkipCharsText);
        // The loop variable is unsigned because a plain char above 127 can be negative and would
        // then index outside the set.
        for (unsigned char c : skipping) SkipSet.set(c);
        Request.EqualCharsText = config.EqualChars;
    }

    // Moved on before each compilation, so that the handler below knows which pattern failed.
    TErrorStage stage = TErrorStage::None;
    try {
        HeadingSearch = request.HasFlag(sfHeadingSearch);
        if (HeadingSearch) {
            HeadStartText = HeadingDelimiterText(environment.CharTables, request.HeadStart, CaseSensitive);
            HeadStopText = HeadingDelimiterText(environment.CharTables, request.HeadStop, CaseSensitive);
            TextStartText = HeadingDelimiterText(environment.CharTables, request.TextStart, CaseSensitive);
            TextStopText = HeadingDelimiterText(environment.CharTables, request.TextStop, CaseSensitive);
            stage = TErrorStage::HeadingPattern;
            HeadContext = Compile(request.HeadPattern);
        }
        ContextSearch = request.HasFlag(sfContextSearch);
        if (ContextSearch) {
            stage = TErrorStage::LeftContext;
            LeftContextCtx = Compile(request.LeftContext);
            // An empty right context leaves the length at 0 and compiles nothing; the left context
            // is compiled even when empty.
            RightContextLength = static_cast<std::int32_t>(request.RightContext.size());
            if (!request.RightContext.empty()) {
                stage = TErrorStage::RightContext;
                RightContextCtx = Compile(request.RightContext);
            }
        }
        stage = TErrorStage::SearchPattern;
        for (std::size_t i = 0; i < request.Patterns.size(); ++i) {
            auto context = Compile(request.Patterns[i]);
            // A pattern without a name is shown by its own text: with three patterns and two
            // names, the third uses Patterns[2].
            context->PatternName = i < request.PatternNames.size() ? request.PatternNames[i] : request.Patterns[i];
            PatternContexts.push_back(std::move(context));
        }
    } catch (const ERegExp& error) {
        errorText = error.what();
        errorStage = stage;
    }
}

// Needs the progress dialog to exist already. The skipping, heading and context strips are filled
// only when their option is on and are hidden otherwise.
void TSearch::ShowDetails() {
    TDoubleProgressForm& dialog = *ProgressDialog;
    dialog.SetDetail("Search:", SyntaxName(Request.Syntax));
    dialog.SetDetail("Ignore case:", OnOff(!CaseSensitive));
    dialog.SetDetail("Freq. of hits:", std::to_string(Request.HitFrequency));
    dialog.SetDetail("Sent. mode:", OnOff(Request.HasFlag(sfSentenceMode)));
    dialog.SetStripVisible(TProgressStrip::SearchOptions, true);
    bool skipping = Request.HasFlag(sfSkipEqual);
    dialog.SetStripVisible(TProgressStrip::CharacterOptions, skipping);
    if (skipping) {
        dialog.SetDetail("Skipping characters:", Request.SkipCharsText);
        dialog.SetDetail("Equal characters:", Request.EqualCharsText);
    }
    bool heading = Request.HasFlag(sfHeadingSearch);
    dialog.SetStripVisible(TProgressStrip::Heading, heading);
    if (heading) {
        dialog.SetDetail("Heading start:", Request.HeadStart);
        dialog.SetDetail("Heading stop:", Request.HeadStop);
        dialog.SetDetail("Heading match:", Request.HeadPattern);
        dialog.SetDetail("Text start:", Request.TextStart);
        dialog.SetDetail("Text stop:", Request.TextStop);
    }
    bool contexts = Request.HasFlag(sfContextSearch);
    dialog.SetStripVisible(TProgressStrip::Context, contexts);
    if (contexts) {
        dialog.SetDetail("Left context:", Request.LeftContext);
        dialog.SetDetail("Right context:", Request.RightContext);
    }
    dialog.ShowDetailsButton(true);
}

// The files of the corpus registry, in registry order.
static std::vector<TSearchFile> RegistryFiles(CorpusRegistry& registry);

void TSearch::RunSearch(std::uint32_t maximumHits, const TAddHitProc& addHit) {
    RunSearchFiles(RegistryFiles(environment.Registry), environment.Registry.TotalCorpusSize(), maximumHits, addHit);
}

// The files are searched in the order given, and a file's place in the list becomes the FileIndex
// of its hits. totalSize only scales the progress bar. A maximumHits of 0 means no limit.
void TSearch::RunSearchFiles(const std::vector<TSearchFile>& files, std::int64_t totalSize,
                             std::uint32_t maximumHits, const TAddHitProc& addHit) {
    ProgressDialog = environment.Ui.Progress->CreateDoubleProgressDialog();
    // Hides and releases the dialog on every way out, including an exception from the callback.
    // The progress methods test the pointer, so they do nothing once it is empty.
    struct TDialogGuard {
        TSearch& search;
        ~TDialogGuard() {
            if (search.ProgressDialog) search.ProgressDialog->Hide();
            search.ProgressDialog.reset();
        }
    } guard{*this};

    CorpusSize = totalSize;
    ShowDetails();
    ProgressDialog->SetProgressLabel("Progress through entire corpus:");
    ProgressDialog->SetSpecialText("");
    ProgressDialog->SetProgress(0, ClampToInt(CorpusSize));
    ProgressDialog->Show();

    Cancelled = false;
    HitLimitReached = false;
    WordPool.reset();  // a new pool for this run's hits: the last run's may be read elsewhere
    TotalProgress = 0;
    ProgressTicks = SpeedTicks = 0;
    tickCounter = 0;
    // Both counts run on across files and patterns, so the hit frequency samples the whole run and
    // does not start afresh in each file.
    MatchCount = HitCount = 0;
    SentenceRule.reset();
    if (Request.HasFlag(sfSentenceMode)) SentenceRule = std::make_unique<TSentenceRule>(TSentenceSettings{
                                             environment.SentDelimiters, environment.SmartAbbrDetect, environment.SentenceExceptions, environment.CharTables});
    for (std::size_t i = 0; i < files.size() && !Cancelled; ++i)
        SearchFile(files[i], static_cast<std::int32_t>(i), maximumHits, addHit);
}

// Three nested loops: heading sections, context ranges within a section, patterns within a range.
// Two readers are opened on the same stream: first walks the text and holds the place of the scan,
// while second looks back into a match without moving first.
void TSearch::SearchFile(const TSearchFile& file, std::int32_t fileIndex, std::uint32_t maximumHits,
                         const TAddHitProc& addHit) {
    ProgressDialog->SetSubProgressLabel("Scanning " + DisplayName(file) + "...");
    NoTotal = NoSpeed = false;
    // Offsets count from the start of each file, so the last position returns to 0 while
    // TotalProgress keeps the sum of the files before.
    LastProgressPosition = 0;

    TCharSet delimiters = environment.Config.WordDelimiterSet();
    TBufStream first(*file.Stream, delimiters);
    TBufStream second(*file.Stream, delimiters);
    first.ApplyTagSettings(environment.Config);
    second.ApplyTagSettings(environment.Config);
    FileSize = static_cast<std::uint32_t>(std::max(first.RangeEnd, 0));
    ProgressDialog->SetSubProgress(0, ClampToInt(FileSize));

    TMultiPatternScan* batch = BatchScan();
    TSearchRange section;
    while (!Cancelled && NextSection(first, section)) {
        RestartSpeedCount();
        TSearchRange range;
        while (!Cancelled && NextContext(first, section, range)) {
            // A regular expression or literal scan switches the speed display off, and it stays
            // off for the later patterns of the range; each new range starts with it on again.
            NoTotal = NoSpeed = false;
            ProgressDialog->SetActionLabel("Searching...");
            // Matches held by the shared scan belong to the previous range; forgetting them makes
            // the first served pattern scan the new one.
            if (batch) batch->ForgetRange();
            for (std::size_t p = 0; p < PatternContexts.size(); ++p) {
                auto& context = PatternContexts[p];
                if (Cancelled) break;
                ProgressDialog->SetCaption("Searching for [" + context->PatternName + "]...");
                ProgressDialog->ProcessEvents();
                // The previous pattern's scan has moved the reader on, so each pattern gets the
                // full range again, starting at its beginning.
                first.SetRange(range.Start, range.End);
                if (batch && batch->Serves(p))
                    SearchServed(*context, p, first, second, fileIndex, maximumHits, addHit);
                else
                    SearchRange(*context, first, second, fileIndex, maximumHits, addHit);
            }
            // Without a context search the section is a single range, so one pass is enough; the
            // heading loop ends in the same way below.
            if (!ContextSearch) break;
            // The range was narrowed for the patterns. It is widened again from the resume point
            // to the section's end, so that the next context can be looked for.
            if (!Cancelled) first.SetRange(range.Resume, section.End);
        }
        if (!HeadingSearch) break;
        if (!Cancelled) first.SetRange(section.Resume, static_cast<std::int32_t>(FileSize));
    }
    // Forced, so that the bytes since the last display update are counted: after a report at 900
    // in a file of 1000, the total grows by 100.
    ReportProgress(static_cast<std::int32_t>(FileSize), true);
}

// FindNext starts at the reader's position and leaves it at the end of the match, so the loop
// advances only because TakeMatch does its reading through the second reader.
void TSearch::SearchRange(TSearchContext& context, TBufStream& first, TBufStream& second, std::int32_t fileIndex,
                          std::uint32_t maximumHits, const TAddHitProc& addHit) {
    while (!Cancelled && FindNext(context, first, true)) TakeMatch(context, first, second, fileIndex, maximumHits, addHit);
}

// Returns null when the shared pass is switched off or would serve fewer than two patterns, as it
// would then save nothing. batchScanBuilt remembers that outcome, so the scan is not built again
// for each file.
TMultiPatternScan* TSearch::BatchScan() {
    if (!OnePassBatch) return nullptr;
    if (!batchScanBuilt) {
        batchScanBuilt = true;
        batchScan = std::make_unique<TMultiPatternScan>(PatternContexts);
        if (batchScan->ServedCount() < 2) batchScan.reset();
    }
    return batchScan.get();
}

// The first served pattern of a range triggers the scan for all served patterns; the later ones
// only replay their own lists. Hits thus still arrive pattern by pattern, as they do with separate
// scans.
void TSearch::SearchServed(TSearchContext& context, std::size_t index, TBufStream& first, TBufStream& second,
                           std::int32_t fileIndex, std::uint32_t maximumHits, const TAddHitProc& addHit) {
    if (!batchScan->RangeScanned() && !batchScan->Scan(first)) return;
    for (const TPatternMatch& match : batchScan->Matches(index)) {
        if (Cancelled) break;
        // Sets the context as FindNext would leave it, since TakeMatch takes the match from there.
        context.CurrentReader = &first;
        context.MatchStart = match.Start;
        context.MatchEnd = match.End;
        TakeMatch(context, first, second, fileIndex, maximumHits, addHit);
    }
}

// The sentence test comes before the count, so a dropped match does not affect the sampling. The
// context is handed back to the first reader on both ways out.
void TSearch::TakeMatch(TSearchContext& context, TBufStream& first, TBufStream& second, std::int32_t fileIndex,
                        std::uint32_t maximumHits, const TAddHitProc& addHit) {
    context.CurrentReader = &second;
    if (SentenceRule && CrossesSentence(context, second)) {
        context.CurrentReader = &first;
        return;
    }
    ++MatchCount;
    // With a frequency of 3, matches 3, 6 and 9 become hits.
    if (MatchCount % hitFrequency == 0) {
        try {
            CreateHit(context, fileIndex, addHit);
            ++HitCount;
        } catch (const EAbort&) {
            // An abort while the hit is built takes the match back. With a frequency of 3, a
            // refused third match returns the count to 2, and the next match is tried in its
            // place.
            --MatchCount;
        }
    }
    context.CurrentReader = &first;
    // HitLimitReached tells this stop from one asked for by the user, as both set Cancelled.
    if (maximumHits != 0 && HitCount == static_cast<std::int64_t>(maximumHits)) Cancelled = HitLimitReached = true;
}

// Finds the next match from the reader's position by one of three ways: the regular expression
// scan, the literal scan for the first word, or an attempt at one start after another. On success
// MatchStart and MatchEnd are set and the reader stands at MatchEnd. False means that the range is
// used up or the search was cancelled.
bool TSearch::FindNext(TSearchContext& context, TBufStream& reader, bool reportProgress) {
    context.CurrentReader = &reader;
    context.MatchStart = reader.Position();
    ProgressTick();
    if (context.Syntax == sxRegExp) {
        TRegexOwner owner(*this);
        TRegexScan scan;
        scan.RegExp = context.Terms.empty() ? nullptr : context.Terms[0]->TermRegExp.get();
        scan.SkipSet = context.SkipSet;
        scan.DelimiterSet = context.DelimiterSet;
        scan.Owner = &owner;
        // The buffers live in the pattern's context, not in this call, so the next call can take
        // over characters already read into the window.
        scan.Window = &context.RegexWindow;
        scan.Offsets = &context.RegexOffsets;
        if (!scan.RegExp) return false;
        return RegexFindNext(scan, reader, reportProgress, context.MatchStart, context.MatchEnd);
    }

    if (LiteralScan && context.Syntax == sxText && context.FirstWordScan.Positions > 0)
        return FindLiteralNext(context, reader, reportProgress);

    BeginMatching(context);
    // MatchTerms moves this to the place where the next attempt should begin; the loop below
    // relies on it to get on through the text.
    std::int32_t restartPosition = context.MatchStart;
    bool firstToken = true;
    context.WordBuffer.clear();
    ++WordsScanned;
    while (!MatchTerms(context, 0, restartPosition, firstToken)) {
        ProgressTick();
        if (Cancelled) return false;
        if (context.AtRangeEnd) return false;
        reader.SetPosition(restartPosition);
        // The reader has jumped, so tag state gathered at the old place no longer applies.
        reader.ResetTagState();
        context.MatchStart = restartPosition;
        firstToken = true;
        ++WordsScanned;
        if (reportProgress) ReportProgress(context.MatchStart, false);
    }
    if (Cancelled) return false;
    if (reportProgress) ReportProgress(context.MatchStart, false);
    context.MatchEnd = reader.Position();
    return true;
}

// Tries the terms only where the bytes of the first word occur, instead of at every word. Each
// occurrence is traced back to its word's start and from there to the start of the attempt, which
// becomes MatchStart. The position where the call began goes along to both steps, since the reader
// moves meanwhile.
bool TSearch::FindLiteralNext(TSearchContext& context, TBufStream& reader, bool reportProgress) {
    const std::int32_t from = context.MatchStart;
    BeginMatching(context);
    // The callback receives only the search pointer, so the flag has to travel in a member.
    literalReport = reportProgress;
    // The words passed over are not counted: no words/sec figure for this scan.
    if (reportProgress) NoSpeed = true;
    while (!Cancelled) {
        const std::int32_t found = reader.FindBytes(context.FirstWordScan, LiteralScanProgress, this);
        if (found < 0 || Cancelled) break;
        const std::int32_t wordStart = WordStartAt(context, reader, found, from);
        if (wordStart < 0) {
            // One byte on, not past the whole occurrence, so that an overlapping one is still
            // found: after a find at 100 the search resumes at 101.
            reader.SetPosition(found + 1);
            continue;
        }
        const std::int32_t attempt = AttemptStartFor(context, reader, wordStart, from);
        reader.SetPosition(attempt);
        reader.ResetTagState();
        context.MatchStart = attempt;
        std::int32_t restartPosition = attempt;
        bool firstToken = true;
        if (MatchTerms(context, 0, restartPosition, firstToken)) {
            if (Cancelled) return false;
            if (reportProgress) ReportProgress(context.MatchStart, false);
            context.MatchEnd = reader.Position();
            return true;
        }
        if (Cancelled || context.AtRangeEnd) return false;
        // A failed attempt may ask to restart at or before the occurrence just tried. With found
        // at 120 and a restart at 115, the scan resumes at 121; at 115 it would find the same
        // place again without end.
        reader.SetPosition(std::max(restartPosition, found + 1));
        reader.ResetTagState();
    }
    context.AtRangeEnd = true;
    return false;
}

// Called as the byte scan moves along. The report is forced because these calls are far fewer than
// one per word and would seldom reach the display threshold. Setting stop ends the scan.
void TSearch::LiteralScanProgress(void* search, TBufStream&, std::int32_t offset, bool& stop) {
    auto& self = *static_cast<TSearch*>(search);
    if (self.literalReport) self.ReportProgress(offset, true);
    self.ProgressTickMany(TicksPerScanWindow);
    stop = self.Cancelled;
}

bool TSearch::CrossesSentence(TSearchContext& context, TBufStream& second) {
    // MatchWordEnd reads the byte before MatchEnd, which must lie in the reader's range.
    second.SetRange(context.MatchStart, second.StreamSize());
    // Without the delimiter that closed the last word, a full stop right after the match does not
    // fall within the text tested.
    std::int32_t end = MatchWordEnd(context, second);
    return CrossesSentenceEnd(*SentenceRule, context, context.MatchStart, end);
}

// Takes at most one delimiter off the end of a text match: "dog." at 10 to 14 ends at 13 if the
// full stop is a delimiter. Other syntaxes and empty matches keep their end. The reader is moved
// when a byte has to be read.
std::int32_t TSearch::MatchWordEnd(const TSearchContext& context, TBufStream& reader) const {
    if (context.Syntax != sxText || context.MatchEnd <= context.MatchStart) return context.MatchEnd;
    reader.SetPosition(context.MatchEnd - 1);
    unsigned char c = reader.ReadChar();
    return InSet(context.DelimiterSet, c) ? context.MatchEnd - 1 : context.MatchEnd;
}

// Trims the match to its words and stores the trimmed bounds in the context as well. A text match
// " dog " at 20 to 25 becomes 21 to 24; a tag match has only its start moved; a regular expression
// match stays as found. The reader is the second one, set by TakeMatch.
void TSearch::CreateHit(TSearchContext& context, std::int32_t fileIndex, const TAddHitProc& addHit) {
    TBufStream& reader = *context.CurrentReader;
    reader.SetRange(context.MatchStart, reader.StreamSize());
    if (context.Syntax == sxText) {
        std::int32_t start = context.MatchStart;
        unsigned char c = reader.ReadChar();
        while (c != 0 && InSet(context.DelimiterSet, c)) {
            // Taken before the next read, so it is the offset of the character about to be tested.
            // A zero character ends the loop.
            start = reader.Position();
            c = reader.ReadChar();
        }
        context.MatchStart = start;
        // MatchStart must be stored first because MatchWordEnd compares against it. If the leading
        // delimiters run past the end of the match, say to 34 with an end of 32, the maximum gives
        // an empty hit at 34 instead of a negative length.
        context.MatchEnd = std::max(MatchWordEnd(context, reader), context.MatchStart);
    } else if (context.Syntax == sxTag) {
        reader.ResetTagState();
        TCharClass cls = ccDelimiter;
        unsigned char c = reader.ReadClassified(cls);
        while (c != 0 && cls != ccWord && cls != ccWordTag) c = reader.ReadClassified(cls);
        // The reader has already passed the character, hence the step back. If no word character
        // turns up, the start stays where it was.
        if (c != 0) context.MatchStart = reader.Position() - 1;
    }

    auto item = std::make_unique<TConcordItem>();
    item->FileIndex = fileIndex;
    item->HitStart = context.MatchStart;
    item->HitEnd = context.MatchEnd;
    if (KeyWordsWanted.Any()) {
        // Created by the first hit of the run that needs it, then shared by the following ones.
        if (!WordPool) WordPool = std::make_shared<TWordPool>();
        item->KeyWords = TKeyWords(WordPool);
        BuildKeyWords(reader, item->HitStart, item->HitEnd, *item, context.Syntax, KeyWordsWanted);
    }
    // Ownership passes to the callback. An EAbort thrown there reaches TakeMatch, which then does
    // not count the hit.
    addHit(std::move(item));
}

// The bars and the speed figure are held back separately. Force applies to the bars alone; the
// speed needs both enough calls and enough time since its last update.
void TSearch::ReportProgress(std::int32_t offset, bool force) {
    if (!ProgressDialog) return;
    if (++ProgressTicks >= ProgressEvery || force) {
        ProgressTicks = 0;
        ProgressDialog->SetSubProgress(ClampToInt(offset), ClampToInt(FileSize));
        if (!NoTotal) {
            // The difference may be negative: when one pattern ended at 900 and the next reports
            // 100, the total falls by 800. The steps still add up to the last offset reported, so
            // several patterns do not count a file more than once.
            TotalProgress += offset - LastProgressPosition;
            LastProgressPosition = offset;
            ProgressDialog->SetProgress(ClampToInt(TotalProgress), ClampToInt(CorpusSize));
        }
    }
    if (NoSpeed) return;
    if (++SpeedTicks < ProgressEvery) return;
    SpeedTicks = 0;
    std::int64_t now = NowMs();
    if (now - LastSpeedUpdate <= SpeedIntervalMs) return;
    LastSpeedUpdate = now;
    // An average since the last restart, not since the last update: 3000 words in 1500 ms give
    // 2000 words/sec.
    double seconds = static_cast<double>(now - SpeedStart) / 1000.0;
    if (seconds <= 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "%d words/sec", static_cast<int>(std::lround(WordsScanned / seconds)));
    ProgressDialog->SetSpecialText(text);
}

// Called for each heading section, so the figure describes the current section and leaves out the
// time spent finding it.
void TSearch::RestartSpeedCount() {
    WordsScanned = 0;
    SpeedStart = LastSpeedUpdate = NowMs();
}

// Cheap enough to call for every word: the dialog is touched only on every 512th tick. Without a
// dialog nothing is counted and Cancelled stays as it is.
void TSearch::ProgressTick() {
    if (!ProgressDialog) return;
    if (++tickCounter < EventsEvery) return;
    // The Cancel button can only be pressed while the events are processed.
    tickCounter = 0;
    ProgressDialog->ProcessEvents();
    if (ProgressDialog->CancelRequest() == 1) Cancelled = true;
}

void TSearch::ProgressTickMany(int count) {
    if (!ProgressDialog || count <= 0) return;
    tickCounter += count;
    while (tickCounter >= EventsEvery) {
        // The remainder is kept: 500 ticks plus 600 process the events twice and leave 76.
        tickCounter -= EventsEvery;
        ProgressDialog->ProcessEvents();
    }
    if (ProgressDialog->CancelRequest() == 1) Cancelled = true;
}

void TSearch::ScanCallbackProc(void* search, TBufStream&, std::int32_t offset, bool& stop) {
    stop = static_cast<TSearch*>(search)->ScanCallback(offset);
}

// A negative offset means a tick without a position to report. The returned flag tells the calling
// scan to stop.
bool TSearch::ScanCallback(std::int32_t offset) {
    if (offset >= 0) ReportProgress(offset, false);
    ProgressTick();
    return Cancelled;
}

// No entry is left out, so a hit's FileIndex is also its index in the registry. The streams stay
// owned by the entries, which must outlive the run.
static std::vector<TSearchFile> RegistryFiles(CorpusRegistry& registry) {
    std::vector<TSearchFile> files;
    for (int i = 0; i < registry.Count(); ++i) {
        CorpusEntry& entry = registry.Entry(i);
        files.push_back({entry.Name, IsUrl(entry.Name), entry.Stream.get()});
    }
    return files;
}
