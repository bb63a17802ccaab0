/*
 * Runs the frequency menu: Run maps a command id to a method, which obtains its data and then
 * opens a window or writes output. The corpus commands share one counted word list, which
 * ObtainList makes on first need and which is dropped when the corpus or a counting option
 * changes. Collocate and collocation windows are counted from one concordance instead, and a
 * queued connection closes them after it is destroyed. Saving, printing and the font command act
 * on the current sub-window, and its class decides what they do. Windows can close while events
 * run, so pointers to them are kept guarded.
 */
#include "frequency/ui/FrequencyCommands.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "app/ChildKind.h"
#include "app/Program.h"
#include "concordance/TsvRows.h"
#include "app/ui/PrinterSetup.h"
#include "base/Errors.h"
#include "concordance/AdvancedCollocation.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceWriter.h"
#include "concordance/ui/AdvancedSortDlg.h"
#include "concordance/ui/ConcordanceForm.h"
#include "concordance/ui/OutputInfoDlg.h"
#include "concordance/ui/PrinterTextOutput.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/CountWords.h"
#include "frequency/FreqList.h"
#include "frequency/FrequencyWriter.h"
#include "base/BusyFlag.h"
#include "frequency/ui/ListChildWindow.h"
#include "frequency/ui/FreqConfigDlg.h"
#include "frequency/ui/FreqForm.h"
#include "frequency/ui/ViewStopListDlg.h"
#include "frequency/ui/WordListForm.h"
#include "search/ui/DialogSupport.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

namespace {

constexpr const char* UnfinishedUrlsQuestion =
    "There are unfinished URL(s). Frequency results may be incomplete. Continue anyway?";

// Qt stacks override cursors, so each set needs its own restore. Doing this in the destructor
// keeps them paired on early returns and exceptions, and lets these objects nest.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QMdiSubWindow* AddChild(QMdiArea& area, QWidget* form) { return AddListChild(area, form, {360, 240, 1, 2, 3, 4}); }

// A form that is not inside an MDI sub-window is left alone. A minimized window is restored first,
// since activating it would not open it.
void BringForward(QWidget* form) {
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub) return;
    if (sub->isMinimized()) sub->showNormal();
    sub->mdiArea()->setActiveSubWindow(sub);
}

}  // namespace

TFrequencyCommands::TFrequencyCommands(Program& program, QMdiArea& area, TPrinterSetup& printerSetup, QWidget* parent)
    : QObject(parent), program(program), area(area), printerSetup(printerSetup), parentWidget(parent) {
    // The advanced collocation dialog is made with the main window, before its other dialogs.
    AdvancedCollocDlg = new TAdvancedSortDlg(program, parentWidget, &program.AdvancedColloc, true);
    AdvancedCollocDlg->setObjectName("AdvancedCollocDlg");
    AskSaveFile = [this](const std::string& title, const std::string& folder, const std::string& extension) {
        QFileDialog dialog(parentWidget, QString::fromStdString(title), FileNameToQString(folder));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name ending in .tsv is saved as tab-separated rows; its filter makes that the suffix.
        const QString text = "Text files (*." + QString::fromStdString(extension) + ")";
        const QString tsv = "Tab-separated files (*.tsv)";
        dialog.setNameFilters({text, tsv, "All files (*)"});
        dialog.setDefaultSuffix(QString::fromStdString(extension));
        // The suffix follows the filter: with extension "txt", the name "list" becomes "list.tsv"
        // under the tab-separated filter and "list.txt" under the others. The dialog can be
        // captured by reference because it is also the connection's context.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, tsv, extension](const QString& filter) {
            dialog.setDefaultSuffix(filter == tsv ? QString("tsv") : QString::fromStdString(extension));
        });
        // An empty string stands for Cancel, and the callers test for it.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return FileNameFromQString(dialog.selectedFiles().front());
    };
    AskOutputOptions = [this](TOutputInfoMode mode, const std::string& verb, TOutputInfoValues& values) {
        return ShowOutputOptions(mode, verb, values, parentWidget);
    };
    // The caller's font is written only on OK, so after Cancel it still holds what it held before.
    AskFont = [this](QFont& font) {
        bool ok = false;
        QFont chosen = QFontDialog::getFont(&ok, font, parentWidget);
        if (ok) font = chosen;
        return ok;
    };
    // Registration comes last, when the members and the replaceable questions are set, because
    // notices can arrive from here on.
    program.AddObserver(this);
}

// The program holds a pointer to this object as observer, so it must be taken back before the
// members go; the program therefore has to outlive this object.
TFrequencyCommands::~TFrequencyCommands() { program.RemoveObserver(this); }

void TFrequencyCommands::CreateStopListDialog() {
    if (!StopListDlg) StopListDlg = new TViewStopListDlg(program, parentWidget);
}

// The options dialog keeps a reference to the stop-list editor, so the editor has to exist first.
// Both methods do nothing on a second call.
void TFrequencyCommands::CreateOptionsDialog() {
    CreateStopListDialog();
    if (!FreqConfigDlg) FreqConfigDlg = new TFreqConfigDlg(program, *StopListDlg, parentWidget);
}

void TFrequencyCommands::CreateDialogs() {
    CreateStopListDialog();
    CreateOptionsDialog();
}

// The result says whether the id belongs to this menu, not whether anything was done: a collocate
// command without a concordance does nothing and still returns true.
bool TFrequencyCommands::Run(TCommandId id, TConcordanceForm* concordance) {
    switch (id) {
    case TCommandId::CorpusFrequencyOrder: ShowCorpusWordList(false); return true;
    case TCommandId::CorpusAlphabeticalOrder: ShowCorpusWordList(true); return true;
    case TCommandId::BatchFrequencyOrder: WriteBatchFrequencyData(false); return true;
    case TCommandId::BatchAlphabeticalOrder: WriteBatchFrequencyData(true); return true;
    case TCommandId::CollocateFrequency:
        if (concordance) ShowCollocateFrequencies(*concordance);
        return true;
    case TCommandId::AdvancedCollocation:
        if (concordance) ShowAdvancedCollocation(*concordance);
        return true;
    case TCommandId::FrequencyOptions: ShowOptions(); return true;
    case TCommandId::SaveFrequency: SaveActive(); return true;
    case TCommandId::PrintFrequency: PrintActive(); return true;
    case TCommandId::ChangeFont: ChangeFont(); return true;
    default: return false;
    }
}

// The guarded pointers turn null when a window is deleted, so null here means that no such window
// exists.
TWordListForm* TFrequencyCommands::WordListWindow(bool alphabetical) const {
    return alphabetical ? alphabeticalWindow.data() : frequencyWindow.data();
}

// Asks the area instead of keeping a list of its own, so closed windows need no bookkeeping. A
// form whose concordance is gone returns null from Concordance and matches none.
TFreqForm* TFrequencyCommands::CollocateWindow(TConcordanceForm& concordance) const {
    for (QMdiSubWindow* sub : area.subWindowList())
        if (auto* form = qobject_cast<TFreqForm*>(sub->widget()))
            if (form->Concordance() == &concordance) return form;
    return nullptr;
}

// currentSubWindow, unlike activeSubWindow, still answers while the application is not the active
// one.
QWidget* TFrequencyCommands::ActiveWidget() const {
    QMdiSubWindow* sub = area.currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

// Until a font is chosen, collocateFont is only a default QFont, hence the separate flag.
QFont TFrequencyCommands::CollocateFont() const {
    return collocateFontChosen ? collocateFont : FontFromSpec(program.SystemFontValue);
}

// The question is asked only when the count is above 0; otherwise the command goes on at once.
bool TFrequencyCommands::ConfirmUnfinishedUrls() {
    return program.UnfinishedUrlCount <= 0 || program.Ui.Messages->AskYesNo(UnfinishedUrlsQuestion);
}

// A null result leaves the cache empty, so the next command counts again. The list is stored
// before the notice, so an observer that asks for CorpusWordList already finds it; a cached list
// sends no notice.
bool TFrequencyCommands::ObtainList() {
    if (corpusWordList) return true;
    std::unique_ptr<TFreqList> list = CountCorpusWords(program);
    if (!list) return false;
    corpusWordList = std::move(list);
    program.Notify(&IProgramObserver::CorpusSizeChanged);
    return true;
}

// This also works when nothing has been counted, and the next corpus command then makes a new
// list.
void TFrequencyCommands::DiscardCorpusWordList() {
    program.Notify(&IProgramObserver::CloseChildWindows, ChildWordList);
    corpusWordList.reset();
}

// An open window for the same order is only brought forward, without the question or a count. The
// two orders have separate windows but share the counted list, so opening the second one needs no
// new count.
void TFrequencyCommands::ShowCorpusWordList(bool alphabetical) {
    if (TWordListForm* open = WordListWindow(alphabetical)) {
        BringForward(open);
        return;
    }
    if (!ConfirmUnfinishedUrls()) return;
    // Set after the question, so a refusal never marks the program busy, and before the notice, so
    // that observers who look at the flag find it set.
    TBusy busy(program.Busy.CountingFrequencies);
    program.Notify(&IProgramObserver::UpdateChildCommands);
    if (!ObtainList()) return;
    auto* form = new TWordListForm(program);
    // Built after ObtainList, so that the word total is read after a fresh count and not before
    // it.
    TFreqListing listing{program.FreqOptions, program.StopList, *program.CharTables, program.CorpusWordTotal};
    form->FillWordList(*corpusWordList, alphabetical, listing,
                       alphabetical ? AlphabeticalListCaption : FrequencyListCaption);
    if (DispersionOf) form->OfferDispersion(DispersionOf);
    (alphabetical ? alphabeticalWindow : frequencyWindow) = form;
    AddChild(area, form);
}

void TFrequencyCommands::WriteBatchFrequencyData(bool alphabetical) {
    if (!ConfirmUnfinishedUrls()) return;
    // Both questions come before the file is made, so refusing either one leaves the disk
    // untouched.
    const std::string fileName = AskSaveFile("Select where to save batch frequency data", program.CorpusFreqPath, "txt");
    if (fileName.empty()) return;
    TTextFileOutput output(fileName, false);
    output.WriteUtf8From(OutputUtf8FromCodePage(program));
    TBusy busy(program.Busy.CountingFrequencies);
    program.Notify(&IProgramObserver::UpdateChildCommands);
    if (ObtainList()) {
        TFreqListing listing{program.FreqOptions, program.StopList, *program.CharTables, program.CorpusWordTotal};
        WriteBatchFrequencyText(output, *corpusWordList, alphabetical, listing);
    }
    output.Close();
}

void TFrequencyCommands::ShowCollocateFrequencies(TConcordanceForm& concordance) {
    if (TFreqForm* open = CollocateWindow(concordance)) {
        BringForward(open);
        return;
    }
    TBusy busy(program.Busy.CountingFrequencies);
    auto* form = new TFreqForm(program, concordance);
    // The font is set before the form is added and filled, so the first layout already uses the
    // right row height.
    form->ApplyFont(CollocateFont());
    QMdiSubWindow* sub = AddChild(area, form);
    QPointer<QMdiSubWindow> guard(sub);
    // Closed once the concordance has gone, not while it is being destroyed: the area's change
    // of active window must not reach the half-destroyed concordance window.
    connect(&concordance, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    // Clears the status text when the method is left, by an exception too. Locals are destroyed in
    // reverse order, so the cursor is restored first, then the text cleared, and the busy flag
    // ends last.
    struct THint {
        Program& program;
        ~THint() { program.Notify(&IProgramObserver::ShowStatusText, std::string()); }
    } hint{program};
    TWaitCursor cursor;
    program.Notify(&IProgramObserver::ShowStatusText, " Generating frequency statistics... ");
    program.Notify(&IProgramObserver::ProcessEvents);
    try {
        form->ComputeCollocates();
    } catch (...) {
        // No half-filled window stays behind after a failure. Deleting the sub-window deletes the
        // form inside it; guard is null if the window has already gone. The exception then goes on
        // to the caller.
        if (guard) delete guard.data();
        throw;
    }
}

void TFrequencyCommands::ShowAdvancedCollocation(TConcordanceForm& concordance) {
    TAdvancedSortRequest request;
    // Cancel, missing levels and an empty list of levels all end here, before anything is counted.
    if (!AdvancedCollocDlg->Execute(request) || !request.Levels || request.Levels->empty()) return;
    const std::int64_t show = ShowFirstNumber(request.ShowFirst);
    ShowCollocationResult(concordance, *request.Levels, show);
}

void TFrequencyCommands::ShowCollocationResult(TConcordanceForm& concordance, const TSortLevels& levels,
                                               std::int64_t show) {
    TBusy busy(program.Busy.CountingFrequencies);
    program.Notify(&IProgramObserver::UpdateChildCommands);
    QPointer<TConcordanceForm> owner(&concordance);
    // Case is compared by the program's general IgnoreCase setting here, not by the one in the
    // frequency options.
    const TCollocationCompare compare{*program.CharTables, program.Config.IgnoreCase};
    // The lambda, called on the spot, limits the wait cursor to the count, so it is gone before
    // the result window opens.
    TCollocationCount count = [&] {
        TWaitCursor cursor;
        return CountCollocations(concordance.Hits().Items(), levels, compare, *program.Ui.Progress);
    }();
    // The count lets window events run: the concordance may have closed meanwhile.
    if (!owner) return;

    // A new window is made for each call, with no search for an earlier one, so results for
    // different levels can stand side by side.
    auto* form = new TWordListForm(program);
    form->setWindowTitle(ToQString(program, CollocationCaption(levels)));
    QMdiSubWindow* sub = AddChild(area, form);
    // Closed once the concordance has gone, as its collocate window is.
    connect(&concordance, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    std::vector<TWordListRow> rows;
    // The rows are used once, so their strings are moved out instead of copied.
    for (TCollocationRow& row : CollocationRows(count, show, compare))
        rows.push_back({std::move(row.Count), std::move(row.Pct), std::move(row.Text)});
    form->FillRows(std::move(rows), CollocationCaption(levels));
}

void TFrequencyCommands::ShowOptions() {
    CreateDialogs();
    TFreqConfigResult result = FreqConfigDlg->Execute();
    if (!result.Accepted) return;
    // Minimum, maximum, line limit and stop list are applied when a list is shown, not when it is
    // counted. Raising the minimum from 1 to 5 therefore keeps the counted list, while a change of
    // case or tags drops it.
    if (result.CountingChanged) corpusWordList.reset();
    if (result.SkipTagsChanged) program.Registry->ResetWordCounts();
    // The windows are closed after every OK, even with nothing changed, as they were filled under
    // the earlier options; reopening them applies the new ones.
    program.Notify(&IProgramObserver::CloseChildWindows, ChildCollocates);
    program.Notify(&IProgramObserver::CloseChildWindows, ChildWordList);
}

void TFrequencyCommands::SaveActive() {
    QWidget* active = ActiveWidget();
    // qobject_cast gives null for a null pointer too, so having no current window ends at the same
    // test as having one of another class.
    auto* words = qobject_cast<TWordListForm*>(active);
    auto* collocates = qobject_cast<TFreqForm*>(active);
    if (!words && !collocates) return;
    TOutputInfoValues values;
    values.ShowFileNames = true;  // "Include frequencies with words"
    if (!AskOutputOptions(words ? TOutputInfoMode::Frequencies : TOutputInfoMode::LinesOnly, "save", values)) return;
    // A reference, so that the assignment below updates the program's own folder and the next save
    // starts there. Word lists and collocates remember separate folders.
    std::string& folder = words ? program.CorpusFreqPath : program.FreqPath;
    const std::string fileName = AskSaveFile("Select filename to save to", folder, "TXT");
    if (fileName.empty()) return;
    folder = FolderOfFile(fileName);
    TBusy busy(program.Busy.SavingOutput);
    try {
        TTextFileOutput output(fileName, false);
        output.WriteUtf8From(OutputUtf8FromCodePage(program));
        // The name decides the format, not the filter picked: a typed .tsv name gives
        // tab-separated rows under any filter.
        const bool tsv = IsTsvFileName(fileName);
        if (words && tsv) words->WriteGridTsv(output, values.MaximumLines, values.ShowFileNames);
        else if (words) words->WriteGridText(output, values.MaximumLines, values.ShowFileNames);
        else if (tsv) collocates->WriteCollocateTsv(output, values.MaximumLines);
        else collocates->WriteCollocateText(output, values.MaximumLines);
        // Inside the try block, so that an EFileError raised on closing is shown as well.
        output.Close();
    } catch (const EFileError& error) {
        // A file that could not be made or was cut short must not pass for the saved list.
        program.Ui.Messages->ShowError(error.what());
    }
}

void TFrequencyCommands::PrintActive() {
    QWidget* active = ActiveWidget();
    auto* words = qobject_cast<TWordListForm*>(active);
    auto* collocates = qobject_cast<TFreqForm*>(active);
    if (!words && !collocates) return;
    TOutputInfoValues values;
    values.ShowFileNames = true;
    if (!AskOutputOptions(words ? TOutputInfoMode::Frequencies : TOutputInfoMode::LinesOnly, "print", values)) return;
    // False ends the command before the busy flag and the wait cursor are set.
    if (!printerSetup.Prepare(parentWidget, words ? program.CorpusFreqPath : program.FreqPath)) return;
    TBusy busy(program.Busy.PrintingOutput);
    TWaitCursor cursor;
    TPrinterTextOutput output(program, printerSetup.Printer(), words ? words->font() : CollocateFont());
    // The same writers as for saving as text are used; only the output object differs, so a change
    // to them alters both the file and the printout.
    if (words) words->WriteGridText(output, values.MaximumLines, values.ShowFileNames);
    else collocates->WriteCollocateText(output, values.MaximumLines);
    output.Close();
}

// A word list's font belongs to that window alone. A collocate font is also remembered, so windows
// opened later and printouts use it; Cancel changes neither.
void TFrequencyCommands::ChangeFont() {
    QWidget* active = ActiveWidget();
    if (auto* words = qobject_cast<TWordListForm*>(active)) {
        QFont font = words->font();
        if (AskFont(font)) words->ApplyFont(font);
    } else if (auto* collocates = qobject_cast<TFreqForm*>(active)) {
        QFont font = CollocateFont();
        if (!AskFont(font)) return;
        collocateFont = font;
        collocateFontChosen = true;
        collocates->ApplyFont(font);
    }
}
