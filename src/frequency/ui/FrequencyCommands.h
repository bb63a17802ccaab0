// TFrequencyCommands: the Frequency menu of the main window. It keeps the counted corpus word list
// until the corpus or a counting option changes, at most one word list window per order and one
// collocate window per concordance, the stop list editor and the options dialog, and runs the
// menu's commands: the two word lists, the batch frequency file, the collocate window, the advanced
// collocation of a concordance (its dialog and its result windows, which close with their
// concordance), the options, saving, printing and the font of the active frequency window.
//
// The questions the commands ask (file names, the output options, fonts) are replaceable so that
// tests can drive the menu. Busy flags are set for the life of each command, also when it fails.
// User-interface thread only.
#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "base/ProgramObserver.h"
#include "concordance/OutputInfoValues.h"
#include "tagset/SortKey.h"

class Program;
class QMdiArea;
class QWidget;
class TAdvancedSortDlg;
class TConcordanceForm;
class TFreqConfigDlg;
class TFreqForm;
class TFreqList;
class TPrinterSetup;
class TViewStopListDlg;
class TWordListForm;

class TFrequencyCommands : public QObject, public IProgramObserver {
    Q_OBJECT
public:
    TFrequencyCommands(Program& program, QMdiArea& area, TPrinterSetup& printerSetup, QWidget* parent);
    ~TFrequencyCommands() override;

    // The stop list editor and the options dialog, made with the main window's other dialogs (the
    // advanced collocation dialog is made with the commands).
    void CreateDialogs();
    // The two dialogs one at a time, for the main window's order of making its dialogs.
    void CreateStopListDialog();
    void CreateOptionsDialog();
    // Runs id when it is one of the frequency commands; false otherwise.
    bool Run(TCommandId id, TConcordanceForm* concordance);

    void ShowCorpusWordList(bool alphabetical);
    void WriteBatchFrequencyData(bool alphabetical);
    void ShowCollocateFrequencies(TConcordanceForm& concordance);
    // "&Advanced Collocation": the dialog, then the count of the concordance's hits and a new
    // result window. Nothing without levels; Cancel while counting gives no window.
    void ShowAdvancedCollocation(TConcordanceForm& concordance);
    // Counts the collocations of the concordance's hits at levels and opens the result window with
    // its first show rows (all for 0); none when the count is cancelled.
    void ShowCollocationResult(TConcordanceForm& concordance, const TSortLevels& levels, std::int64_t show);
    void ShowOptions();
    void SaveActive();
    void PrintActive();
    void ChangeFont();
    // The corpus changed: word list windows close and the list goes.
    void DiscardCorpusWordList();
    // The program's notice that the corpus changed: the cached list goes.
    void CorpusWordListOutdated() override { DiscardCorpusWordList(); }

    const TFreqList* CorpusWordList() const { return corpusWordList.get(); }
    TWordListForm* WordListWindow(bool alphabetical) const;
    TFreqForm* CollocateWindow(TConcordanceForm& concordance) const;

    TViewStopListDlg* StopListDlg = nullptr;
    TFreqConfigDlg* FreqConfigDlg = nullptr;
    TAdvancedSortDlg* AdvancedCollocDlg = nullptr;  // bound to program.AdvancedColloc

    // A file name for saving (title, start folder, filter text, default extension); empty: Cancel.
    std::function<std::string(const std::string& title, const std::string& folder, const std::string& extension)> AskSaveFile;
    // The output options dialog in the given form; false for Cancel.
    std::function<bool(TOutputInfoMode mode, const std::string& verb, TOutputInfoValues& values)> AskOutputOptions;
    // A font dialog; false for Cancel.
    std::function<bool(QFont& font)> AskFont;
    // The dispersion of words over the corpus texts, offered by the corpus word list windows when
    // set (by the main window, which holds the statistics).
    std::function<std::vector<std::array<std::string, 3>>(const std::vector<std::string>& words)> DispersionOf;

private:
    bool ObtainList();
    bool ConfirmUnfinishedUrls();
    QWidget* ActiveWidget() const;

    Program& program;
    QMdiArea& area;
    TPrinterSetup& printerSetup;
    QWidget* parentWidget;
    std::unique_ptr<TFreqList> corpusWordList;
    QPointer<TWordListForm> frequencyWindow;
    QPointer<TWordListForm> alphabeticalWindow;
    // One font for every collocate window: the system font until the font command chooses one.
    QFont CollocateFont() const;
    QFont collocateFont;
    bool collocateFontChosen = false;
};
