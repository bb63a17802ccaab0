// The count pass: every running word of the corpus into a frequency list.
//
// A word is a maximal run of bytes the reader classifies as ccWord; the tag settings are applied
// exactly when SkipTags is on, so tags then end words and are never part of one. A word counts by
// its first 64 characters (the rest of the run does not start another word) and is folded to
// lower case when IgnoreCase is on. A file's scan ends at its end or at its first NUL byte.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/UserInterface.h"
#include "frequency/FreqList.h"
#include "frequency/FrequencyOptions.h"

class ConcordConfig;
class CorpusRegistry;
class TCharTables;

// What counting the corpus reads and sets of the program state; every member refers into it.
struct TCountEnvironment {
    const ConcordConfig& Config;
    const TCharTables& CharTables;
    CorpusRegistry& Registry;
    TUserInterface& Ui;
    const TFrequencyOptions& FreqOptions;
    std::int64_t& CorpusWordTotal;
};
class TBufStream;
class TCharTables;

// Counts the words of one reader's range into list; returns the number counted. progress is called
// every 4096th character (with the characters read so far across calls, kept in characters) and
// returns false to stop at once, dropping the word in hand. The range's bytes are read from the
// reader's stream in large blocks and classified here as the reader classifies them; the reader
// itself reads only where a tag may open, so its position afterwards is not defined.
std::int64_t ScanWords(TBufStream& reader, TFreqList& list, const TCharTables* lowerCase, std::int64_t& characters,
                       const std::function<bool(std::int64_t wordsSoFar)>& progress);

// The progress dialog of a pass over every text of the corpus, "Counting words in corpus": shown
// while it lives and hidden when it goes, also when the pass ends with an error.
class TCorpusCountProgress {
public:
    explicit TCorpusCountProgress(IProgressFactory& factory);
    ~TCorpusCountProgress();
    TCorpusCountProgress(const TCorpusCountProgress&) = delete;
    TCorpusCountProgress& operator=(const TCorpusCountProgress&) = delete;

    TProgressForm* operator->() const { return form.get(); }
    // "Scanning NAME...": a file by its file name, a URL in full.
    void ScanningText(const std::string& name);

private:
    std::unique_ptr<TProgressForm> form;
};

// Counts the whole corpus with the progress dialog "Counting words in corpus"; the list comes back
// in frequency order, and environment.CorpusWordTotal is set to the number of running words. Null
// when the user cancelled (the total then keeps its value). The texts, and the pieces of a large
// local file, are counted on a few worker threads into lists of their own, merged at the end; the
// calling thread meanwhile keeps the dialog alive and passes on a cancel. The counts are those of
// one pass over the texts in corpus order, and an error is the one such a pass meets first.
std::unique_ptr<TFreqList> CountCorpusWords(const TCountEnvironment& environment);
