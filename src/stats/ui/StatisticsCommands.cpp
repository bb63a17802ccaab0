/*
 * Runs the statistics commands from question to window. Each Show method asks on a copy of its
 * last answers, stores them on OK, reads the corpus under the word-list rules, and hands a
 * finished table to OpenWindow. A cancelled dialog or count gives null and opens nothing.
 * DispersionCells takes the same reading path but asks nothing and returns cell texts instead of a
 * window.
 */
#include "stats/ui/StatisticsCommands.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "base/Errors.h"
#include "app/Program.h"
#include "concordance/ConcordanceHits.h"
#include "concordance/ui/ConcordanceForm.h"
#include "corpus/CorpusRegistry.h"
#include "base/BusyFlag.h"
#include "frequency/ui/ListChildWindow.h"
#include "text/CharTables.h"
#include "search/SentenceRule.h"
#include "stats/CorpusWords.h"
#include "stats/WordListDispersion.h"
#include "stats/ui/StatsTableForm.h"

namespace {

// Copies the hits out in the concordance's present order, each as file index, start and end.
std::vector<THitPlace> HitPlaces(TConcordanceForm& concordance) {
    TConcordanceHits& hits = concordance.Hits();
    std::vector<THitPlace> places;
    for (int i = 0; i < hits.Count(); ++i) places.push_back({hits.FileIndex(i), hits.HitStart(i), hits.HitEnd(i)});
    return places;
}

// "Clusters" with the pattern "run" gives "Clusters - [run]"; without a pattern the caption stays
// bare.
std::string WithPattern(const std::string& caption, const std::string& pattern) {
    return pattern.empty() ? caption : caption + " - [" + pattern + "]";
}

}  // namespace

// Installs the real dialogs as defaults; a caller may assign other functions afterwards, since the
// commands ask only through these members.
TStatisticsCommands::TStatisticsCommands(Program& program, QMdiArea& area, QWidget* parent)
    : QObject(parent), program(program), area(area), parentWidget(parent) {
    AskAssociation = [this](TAssociationQuery& query) { return AskAssociationQuery(parentWidget, query); };
    AskKeywords = [this](TKeywordRequest& request) { return AskKeywordRequest(parentWidget, request); };
    AskNgrams = [this](bool clustersPossible, TNgramRequest& request) {
        return AskNgramRequest(parentWidget, clustersPossible, request);
    };
}

// True means that id belongs here, not that a window opened: collocate statistics without a
// concordance does nothing and still gives true. An n-gram list needs no concordance and accepts
// null.
bool TStatisticsCommands::Run(TCommandId id, TConcordanceForm* concordance) {
    switch (id) {
    case TCommandId::CollocateStatistics:
        if (concordance) ShowCollocateStatistics(*concordance);
        return true;
    case TCommandId::KeywordList: ShowKeywordList(); return true;
    case TCommandId::NgramList: ShowNgrams(concordance); return true;
    default: return false;
    }
}

TStatsTableForm* TStatisticsCommands::OpenWindow(TStatsTable table, const std::string& caption) {
    auto* form = new TStatsTableForm(program);
    form->FillTable(std::move(table), caption);
    QMdiSubWindow* sub = AddListChild(area, form, {480, 240, 2, 3, 3, 4});
    area.setActiveSubWindow(sub);
    return form;
}

TStatsTableForm* TStatisticsCommands::ShowCollocateStatistics(TConcordanceForm& concordance) {
    TAssociationQuery query = association;
    if (!AskAssociation(query)) return nullptr;
    // Stored before the count, so the answers survive a cancelled count. The stop-word test set
    // further down goes into query alone and is built afresh from the current stop list on each
    // run.
    association = query;
    TBusy busy(program.Busy.CountingFrequencies);
    const std::vector<THitPlace> hits = HitPlaces(concordance);
    TCorpusWords corpus;
    const TWordRules rules = WordListRules(program.Config, program.FreqOptions, *program.CharTables, nullptr);
    if (!ReadCorpusWords(*program.Registry, rules, true, *program.Ui.Progress, corpus)) return nullptr;
    query.IsStopWord = StopWordTest(program.StopList, *program.CharTables, program.FreqOptions.IgnoreCase);
    return OpenWindow(AssociationTable(corpus.Texts, corpus.Ids, corpus.Counts, hits, query),
                      WithPattern("Collocate Statistics", concordance.PatternText()));
}

TStatsTableForm* TStatisticsCommands::ShowKeywordList() {
    TKeywordRequest request = keywords;
    if (!AskKeywords(request)) return nullptr;
    keywords = request;
    // Checked after the answers are stored, so the other settings are kept, and before the corpus
    // is read, so no long count runs in vain.
    if (request.References.empty()) {
        program.Ui.Messages->ShowError("Choose the reference texts or word list first.");
        return nullptr;
    }
    TBusy busy(program.Busy.CountingFrequencies);
    const TWordRules rules = WordListRules(program.Config, program.FreqOptions, *program.CharTables, nullptr);
    TCorpusWords corpus;
    if (!ReadCorpusWords(*program.Registry, rules, false, *program.Ui.Progress, corpus)) return nullptr;
    request.Query.IsStopWord = StopWordTest(program.StopList, *program.CharTables, program.FreqOptions.IgnoreCase);
    try {
        // The reference is counted under the same rules as the corpus, so that both sides tell
        // words alike. An EKwixelError raised here or while the table is built becomes a message,
        // and no window opens.
        const TCorpusCounts reference = ReferenceCounts(request.References, rules);
        return OpenWindow(KeywordTable(CorpusCountsOf(corpus), reference, request.Query), "Keyword List");
    } catch (const EKwixelError& error) {
        program.Ui.Messages->ShowError(error.what());
        return nullptr;
    }
}

TStatsTableForm* TStatisticsCommands::ShowNgrams(TConcordanceForm* concordance) {
    TNgramRequest request = ngrams;
    if (!AskNgrams(concordance != nullptr, request)) return nullptr;
    ngrams = request;
    // A request for clusters without a concordance falls back to plain n-grams; the uses of
    // concordance below rely on this test.
    const bool clusters = request.Clusters && concordance;
    TBusy busy(program.Busy.CountingFrequencies);
    // Built even when sentences are not asked for, because rules may point to it and it has to
    // live until the corpus is read.
    const TSentenceRule rule(program);
    const TWordRules rules =
        WordListRules(program.Config, program.FreqOptions, *program.CharTables, request.Sentences ? &rule : nullptr);
    TCorpusWords corpus;
    // The flag is true only for clusters, just as ShowCollocateStatistics passes true: these are
    // the commands that work with hits.
    if (!ReadCorpusWords(*program.Registry, rules, clusters, *program.Ui.Progress, corpus)) return nullptr;
    std::vector<std::vector<THitPlace>> hitsByText(corpus.Texts.size());
    // Sorts the hits by text index. With three texts, a hit of text 2 goes into the last list,
    // while index -1 or 3 is dropped. The sign is tested before the cast, which would turn -1 into
    // a huge number.
    if (clusters)
        for (const THitPlace& hit : HitPlaces(*concordance))
            if (hit.Text >= 0 && static_cast<std::size_t>(hit.Text) < hitsByText.size())
                hitsByText[static_cast<std::size_t>(hit.Text)].push_back(hit);
    TNgramCounter counter(request.N);
    CountNgrams(counter, corpus.Texts, clusters ? &hitsByText : nullptr, request.Position, request.Sentences);
    request.Query.IsStopWord = StopWordTest(program.StopList, *program.CharTables, program.FreqOptions.IgnoreCase);
    const std::string caption = clusters ? WithPattern("Clusters", concordance->PatternText())
                                         : std::to_string(request.N) + "-grams";
    return OpenWindow(NgramTable(counter, corpus.Ids, request.Query), caption);
}

// Gives one entry for each word, in the order of words. A word the corpus lacks gets "0", "N/A",
// "N/A".
std::vector<std::array<std::string, 3>> TStatisticsCommands::DispersionCells(const std::vector<std::string>& words) {
    TBusy busy(program.Busy.CountingFrequencies);
    const TWordRules rules = WordListRules(program.Config, program.FreqOptions, *program.CharTables, nullptr);
    TCorpusWords corpus;
    if (!ReadCorpusWords(*program.Registry, rules, false, *program.Ui.Progress, corpus)) return {};
    // Holds a reference to corpus.Ids, so corpus must outlive it.
    const TWordDispersions dispersions{corpus.Ids, DispersionOfIds(corpus.Texts, corpus.Ids.Size())};
    std::vector<std::array<std::string, 3>> cells;
    for (const std::string& word : words) {
        const TDispersion d = dispersions.Of(word);
        cells.push_back({CountCell(d.Range).Text, MeasureCell(d.D).Text, MeasureCell(d.DP).Text});
    }
    return cells;
}
