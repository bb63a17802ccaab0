// TStatisticsCommands: the statistics items of the Frequency menu. "Collocate &Statistics..."
// ranks the collocates of the active concordance's hits by an association measure, "&Keyword
// List..." compares the corpus with a reference corpus, "&N-grams and Clusters..." lists the
// recurring word sequences (of the whole corpus, or holding the active concordance's hits). Each
// asks its dialog, counts the corpus by the word-list rules behind the word count's progress
// dialog (Cancel opens nothing) and opens a new table window. The dialogs are replaceable so that
// tests can drive the commands. CountingFrequencies is set while a command counts.
// User-interface thread only.
#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "stats/ui/StatisticsDialogs.h"

class Program;
class QMdiArea;
class QWidget;
class TConcordanceForm;
class TStatsTableForm;

class TStatisticsCommands : public QObject {
    Q_OBJECT
public:
    TStatisticsCommands(Program& program, QMdiArea& area, QWidget* parent);

    // Runs id when it is one of the statistics commands; false otherwise.
    bool Run(TCommandId id, TConcordanceForm* concordance);

    // Each gives the window it opened, or null.
    TStatsTableForm* ShowCollocateStatistics(TConcordanceForm& concordance);
    TStatsTableForm* ShowKeywordList();
    TStatsTableForm* ShowNgrams(TConcordanceForm* concordance);

    // The range, Juilland's D and Gries' DP of each of words over the corpus texts, as the word
    // list window shows them; none when the count is cancelled.
    std::vector<std::array<std::string, 3>> DispersionCells(const std::vector<std::string>& words);

    std::function<bool(TAssociationQuery&)> AskAssociation;
    std::function<bool(TKeywordRequest&)> AskKeywords;
    std::function<bool(bool clustersPossible, TNgramRequest&)> AskNgrams;

private:
    TStatsTableForm* OpenWindow(TStatsTable table, const std::string& caption);

    Program& program;
    QMdiArea& area;
    QWidget* parentWidget;
    // The last answers, offered again the next time.
    TAssociationQuery association;
    TKeywordRequest keywords;
    TNgramRequest ngrams;
};
