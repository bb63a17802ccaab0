/*
 * Holds the hits of one concordance with the search that finds them, and offers the viewing,
 * copying, sorting and writing done on them. RunSearch passes each found hit to Add, which numbers
 * it and puts it into the item list. Display lines come from the string list laid over those same
 * items, so context, concealment and suppress flags set here show in the next line built. Building
 * a line also rewrites the hit's span, which the highlighting and the copied text then use.
 */
#include "concordance/ConcordanceHits.h"

#include <algorithm>
#include <stdexcept>

#include "concordance/ConcordItems.h"
#include "concordance/ConcordStrings.h"
#include "concordance/ConcordanceWriter.h"
#include "concordance/LineBuilder.h"
#include "concordance/SortHits.h"
#include "corpus/CorpusRegistry.h"
#include "search/EditValues.h"
#include "search/Search.h"
#include "tagset/ConcordConfig.h"

TConcordanceHits::TConcordanceHits(const TConcordanceEnvironment& environment, const TContextSpec& context,
                                   bool concealed)
    : environment(environment), items(std::make_unique<TConcordItems>()) {
    items->Context = context;
    items->ConcealHits = concealed;
    // The string list keeps a reference to the items, so they must exist first and must not be
    // replaced by another object later.
    strings = std::make_unique<TConcordStrings>(environment, *items);
}

TConcordanceHits::~TConcordanceHits() {
    search.reset();
    // A hit that fails to go must not keep the others.
    for (int i = items->Count() - 1; i >= 0; --i) {
        try {
            items->Delete(i);
        } catch (...) {
        }
    }
}

int TConcordanceHits::Count() const { return items->Count(); }

// Get must run before HitFormat is read, as it sets the span for exactly this text. When the line
// could not be built there is no span, and formats stays empty.
std::string TConcordanceHits::Line(int index, TSVFormatArray& formats) const {
    std::string text = strings->Get(index);
    formats.clear();
    // The span is drawn in the highlight font the line was built with.
    if (const std::optional<THitSpan>& span = items->Item(index).HitFormat)
        formats.push_back({span->Start, span->Length, span->Center, HighlightFontInfo(environment.Config.ShownHiliteFont())});
    return text;
}

// Puts the hit between double brackets: for "the cat sat" with Start 5 and Length 3, start is 4
// and end is 7, giving "the [[cat]] sat". Without a span, or with an empty one, the line is
// returned unmarked.
std::string TConcordanceHits::CopyText(int index) const {
    TSVFormatArray formats;
    std::string text = Line(index, formats);
    if (!formats.empty() && formats.front().Length > 0) {
        const TSVFormatInfo& span = formats.front();
        const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(span.Start - 1, 0)), text.size());
        const std::size_t end = std::min(start + static_cast<std::size_t>(span.Length), text.size());
        // The closing brackets go in first, since inserting at start would shift end.
        text.insert(end, "]]");
        text.insert(start, "[[");
    }
    return text;
}

std::string TConcordanceHits::CopyText(const std::vector<int>& indexes) const {
    std::string text;
    for (int index : indexes) {
        // Indexes past the end are skipped, so a selection may reach beyond the last hit.
        if (index >= Count()) continue;
        text += CopyText(index);
        text += "\r\n";
    }
    return text;
}

std::string TConcordanceHits::BigContext(int index, TSVFormatArray& spans) const {
    const TConcordItem& hit = items->Item(index);
    spans.clear();
    return ::BuildBigContext(environment, hit.FileIndex, hit.HitStart, hit.HitEnd, spans, items->VisibleMask());
}

std::int32_t TConcordanceHits::FileIndex(int index) const { return items->Item(index).FileIndex; }
std::int32_t TConcordanceHits::HitStart(int index) const { return items->Item(index).HitStart; }
std::int32_t TConcordanceHits::HitEnd(int index) const { return items->Item(index).HitEnd; }
std::int32_t TConcordanceHits::OrderIndex(int index) const { return items->Item(index).OrderIndex; }

std::string TConcordanceHits::SortWord(int index, int keyWord) const {
    if (keyWord < 0 || keyWord >= KeyWordCount) throw std::out_of_range("TConcordanceHits::SortWord: no such sort word");
    return items->Item(index).KeyWords.Text(keyWord);
}

// Concealment is switched off for this one call and put back on both ways out. The hit's span is
// left covering the real text, not the dashes, until its line is built again.
std::string TConcordanceHits::HitText(int index) const {
    const bool concealed = items->ConcealHits;
    items->ConcealHits = false;
    std::string text;
    try {
        text = GetHitText(*strings, index);
    } catch (...) {
        items->ConcealHits = concealed;
        throw;
    }
    items->ConcealHits = concealed;
    return text;
}

// The hit must not be null, as it is numbered before it is handed over. When adding throws, the
// number is taken back so that the next hit leaves no gap in the order.
void TConcordanceHits::Add(std::unique_ptr<TConcordItem> hit) {
    hit->OrderIndex = nextOrder++;
    try {
        items->Add(std::move(hit));
    } catch (...) {
        --nextOrder;
        throw;
    }
}

void TConcordanceHits::Delete(int index) { strings->Delete(index); }

// Follows the removal of a file from the corpus: its hits go, and hits of later files move down
// one index. Removing file 2 deletes the hits with FileIndex 2 and turns 3 into 2. Call it once
// for each removed file. The result tells only whether hits were deleted, not whether others were
// renumbered.
bool TConcordanceHits::RemoveFile(std::int32_t fileIndex) {
    bool deleted = false;
    // Running backwards, a deletion shifts only hits that were already handled.
    for (int i = items->Count() - 1; i >= 0; --i) {
        TConcordItem& hit = items->Item(i);
        if (hit.FileIndex == fileIndex) {
            strings->Delete(i);
            deleted = true;
        } else if (hit.FileIndex > fileIndex) {
            --hit.FileIndex;
        }
    }
    return deleted;
}

unsigned char TConcordanceHits::Letter(int index) const { return items->Item(index).Letter; }
void TConcordanceHits::SetLetter(int index, unsigned char letter) { items->Item(index).Letter = letter; }

bool TConcordanceHits::AnyLetter() const {
    for (int i = 0; i < items->Count(); ++i)
        if (items->Item(i).Letter != NoLetter) return true;
    return false;
}

void TConcordanceHits::ClearLetters() {
    for (int i = 0; i < items->Count(); ++i) items->Item(i).Letter = NoLetter;
}

// The levels, when given, take the place of the three keys. The records themselves are reordered,
// so an index held from before may then mean another hit; OrderIndex still tells the order of
// finding.
void TConcordanceHits::Sort(const TSortState& keys, const TSortLevels* levels) {
    SortHits(TSortEnvironment::From(environment.Config, environment.CharTables), *items, keys.FirstKey, keys.FirstReverse, keys.SecondKey, keys.SecondReverse, keys.ThirdKey,
             keys.ThirdReverse, levels);
}

const TContextSpec& TConcordanceHits::Context() const { return items->Context; }
void TConcordanceHits::SetContext(const TContextSpec& context) { items->Context = context; }
bool TConcordanceHits::Concealed() const { return items->ConcealHits; }
void TConcordanceHits::SetConcealed(bool concealed) { items->ConcealHits = concealed; }
bool TConcordanceHits::SuppressTags() const { return items->SuppressTags; }
bool TConcordanceHits::SuppressPartOfSpeech() const { return items->SuppressPartOfSpeech; }
bool TConcordanceHits::SuppressWords() const { return items->SuppressWords; }

void TConcordanceHits::SetSuppress(bool tags, bool partOfSpeech, bool words) {
    items->SuppressTags = tags;
    items->SuppressPartOfSpeech = partOfSpeech;
    items->SuppressWords = words;
}

// Works on a copy of the flags, so a refused toggle returns false and leaves the list as it was.
bool TConcordanceHits::ToggleSuppress(int which) {
    TSuppressFlags flags = {items->SuppressTags, items->SuppressPartOfSpeech, items->SuppressWords};
    if (!ToggleSuppressFlag(flags, which, sfTags, sfPartOfSpeech, sfWords)) return false;
    SetSuppress(flags[sfTags], flags[sfPartOfSpeech], flags[sfWords]);
    return true;
}

void TConcordanceHits::SetSearch(std::unique_ptr<TSearch> value) { search = std::move(value); }

// Does nothing until SetSearch has supplied a search. The added callback may be empty; it runs
// after the hit is in the list, so it can already count and read it.
void TConcordanceHits::RunSearch(std::uint32_t maximumHits, const std::function<void()>& added) {
    if (!search) return;
    search->RunSearch(maximumHits, [this, &added](std::unique_ptr<TConcordItem> hit) {
        Add(std::move(hit));
        if (added) added();
    });
}

void TConcordanceHits::Write(ITextOutput& out, const TOutputInfoValues& values, bool printing) {
    WriteConcordance(out, OutputSources(environment), *items, OutputOptionsOf(values), items->Context, items->VisibleMask(), printing,
                     values.MaximumLines, *environment.Ui.Progress);
}

// The header row goes out before the hits. Concealment is copied into the options by hand because
// these start from defaults, not from the list.
void TConcordanceHits::WriteTsv(ITextOutput& out) {
    TOutputOptions options;
    options.Format = TConcordanceFormat::Tsv;
    options.ConcealHits = Concealed();
    WriteConcordanceTsvHeader(out);
    WriteConcordance(out, OutputSources(environment), *items, options, items->Context, items->VisibleMask(), false, 0,
                     *environment.Ui.Progress);
}

// Gives an empty name for a null registry or an index outside it.
std::string CorpusDisplayName(const CorpusRegistry* registry, std::int32_t fileIndex) {
    if (!registry || fileIndex < 0 || fileIndex >= registry->Count()) return std::string();
    return CorpusNameForOutput(registry->Entry(fileIndex).Name);
}
