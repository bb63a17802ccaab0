// TConcordanceHits: the hits of one concordance window as the window works with them: the list
// and its string view over the corpus, the search that fills it, the order numbers of new hits,
// letters, deleting, dropping a corpus file's hits, sorting, the large context and the text forms
// (copied lines, saved and printed output).
//
// It speaks to the window in plain values only (spans as the view's format records, output options
// as TOutputInfoValues), so the window's own code needs none of the hit records' types. The window
// owns exactly one; user-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "concordance/ConcordanceEnvironment.h"
#include "concordance/OutputInfoValues.h"
#include "concordance/SortKeys.h"
#include "search/ViewFormat.h"
#include "tagset/ContextRecord.h"
#include "tagset/SortKey.h"

class CorpusRegistry;
class TConcordItems;
class TConcordStrings;
class TSearch;
class ITextOutput;
struct TConcordItem;

class TConcordanceHits {
public:
    TConcordanceHits(const TConcordanceEnvironment& environment, const TContextSpec& context, bool concealed);
    ~TConcordanceHits();
    TConcordanceHits(const TConcordanceHits&) = delete;
    TConcordanceHits& operator=(const TConcordanceHits&) = delete;

    int Count() const;
    // The display line of hit index as the view shows it (dashes for a concealed hit), and a copy
    // of its formats (the highlight span of the hit, when it has one).
    std::string Line(int index, TSVFormatArray& formats) const;
    // The line as it is copied: "[[" before the span and "]]" after it, when there is a span.
    std::string CopyText(int index) const;
    // What copying hits puts on the clipboard: the CopyText of each of indexes in the order given,
    // each followed by CR LF; an index past the list is skipped.
    std::string CopyText(const std::vector<int>& indexes) const;
    // The large context of hit index with the current suppressions and context-window size; the
    // spans mark the hit in it (none when it has no span). Raises an error when it cannot be built.
    std::string BigContext(int index, TSVFormatArray& spans) const;

    std::int32_t FileIndex(int index) const;
    std::int32_t HitStart(int index) const;
    std::int32_t HitEnd(int index) const;
    std::int32_t OrderIndex(int index) const;
    std::string SortWord(int index, int keyWord) const;  // "" when absent
    // The hit as shown, with concealing switched off for the call.
    std::string HitText(int index) const;

    // Takes a finished hit: it gets the next order number and goes to the end of the list. When
    // it cannot be stored the number is taken back, the hit is freed and the failure passed on.
    void Add(std::unique_ptr<TConcordItem> hit);
    void Delete(int index);
    // Deletes the hits of corpus file fileIndex and moves later files' hits down by one; true when
    // some hit was deleted.
    bool RemoveFile(std::int32_t fileIndex);

    unsigned char Letter(int index) const;
    void SetLetter(int index, unsigned char letter);  // 255: none
    bool AnyLetter() const;
    void ClearLetters();

    // Sorts by keys, or by levels when given; stores the request in the list.
    void Sort(const TSortState& keys, const TSortLevels* levels);

    const TContextSpec& Context() const;
    void SetContext(const TContextSpec& context);
    bool Concealed() const;
    void SetConcealed(bool concealed);
    bool SuppressTags() const;
    bool SuppressPartOfSpeech() const;
    bool SuppressWords() const;
    void SetSuppress(bool tags, bool partOfSpeech, bool words);
    // Flips suppress flag which (0 tags, 1 part of speech, 2 words) by the output rule that never
    // lets all three be on: turning the third one on is refused and changes nothing, as does a which
    // outside 0..2. True when the flag was flipped.
    bool ToggleSuppress(int which);

    // The search that fills the window; replacing it frees the old one.
    void SetSearch(std::unique_ptr<TSearch> search);
    TSearch* Search() const { return search.get(); }
    // Runs the search into this list; added is called after each hit has been added.
    void RunSearch(std::uint32_t maximumHits, const std::function<void()>& added);

    // Writes the hits in list order as saved or printed output with the list's context and
    // suppressions, behind a progress dialog.
    void Write(ITextOutput& out, const TOutputInfoValues& values, bool printing);
    // Writes every hit in list order as a tab-separated row under the header row (a concealed
    // list conceals its hits there too), behind a progress dialog.
    void WriteTsv(ITextOutput& out);

    TConcordItems& Items() { return *items; }

private:
    TConcordanceEnvironment environment;
    std::unique_ptr<TConcordItems> items;
    std::unique_ptr<TConcordStrings> strings;
    std::unique_ptr<TSearch> search;
    std::int32_t nextOrder = 0;
};

// The corpus name of file fileIndex as it may be shown (a URL without its password).
std::string CorpusDisplayName(const CorpusRegistry* registry, std::int32_t fileIndex);
