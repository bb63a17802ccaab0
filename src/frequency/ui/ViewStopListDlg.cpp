/*
 * Edits program.StopList through a sorted list widget that mirrors its words. Open fills the
 * widget, keeps a copy of the words in snapshot and clears the changed mark; it has to run before
 * each showing. Adding and removing update the widget and the stop list together and set changed,
 * while a successful save or load clears it. The ways of closing meet in CloseDialog, which uses
 * changed to decide whether to ask and snapshot to undo.
 */
#include "frequency/ui/ViewStopListDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "app/Program.h"
#include "base/Errors.h"
#include "frequency/StopList.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/ListWithButtons.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

TViewStopListDlg::TViewStopListDlg(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("ViewStopListDlg");
    setWindowTitle("View Stop List");
    setModal(true);
    auto* caption = new QLabel("Words in stop list:", this);
    FileNameLabel = new QLabel(this);
    FileNameLabel->setObjectName("FileNameLabel");
    WordList = new QListWidget(this);
    WordList->setObjectName("WordList");
    // Sorting means that a row number is not an index into StopList.Words, so words are matched
    // between the two by their text.
    WordList->setSortingEnabled(true);
    WordList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    WordList->setFont(FontFromSpec(program.SystemFontValue));
    AddButton = NewButton("&Add...", "AddButton", this);
    RemoveButton = NewButton("&Remove", "RemoveButton", this);
    ClearButton = NewButton("&Clear", "ClearButton", this);
    SaveButton = NewButton("&Save...", "SaveButton", this);
    LoadButton = NewButton("&Load...", "LoadButton", this);
    CloseButton = NewDefaultButton("C&lose", "CloseButton", this);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(FileNameLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(
        NewListWithButtons(WordList, {AddButton, RemoveButton, ClearButton, SaveButton, LoadButton, CloseButton}, {}));
    resize(330, 280);

    connect(AddButton, &QPushButton::clicked, this, &TViewStopListDlg::AddWords);
    connect(RemoveButton, &QPushButton::clicked, this, &TViewStopListDlg::RemoveSelected);
    connect(ClearButton, &QPushButton::clicked, this, &TViewStopListDlg::ClearWords);
    connect(SaveButton, &QPushButton::clicked, this, &TViewStopListDlg::SaveWords);
    connect(LoadButton, &QPushButton::clicked, this, &TViewStopListDlg::LoadWords);
    connect(CloseButton, &QPushButton::clicked, this, &TViewStopListDlg::CloseDialog);
    // SaveWords and LoadWords ask for names only through these two members. An empty name, or a
    // member holding no function, counts as Cancel.
    AskLoadFile = [this] { return AskFile(false); };
    AskSaveFile = [this] { return AskFile(true); };
}

std::string TViewStopListDlg::AskFile(bool save) {
    QFileDialog dialog(this, save ? "Save Stop List" : "Load New Stop List", FileNameToQString(program.StopListPath));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters({"Text Files (*.TXT *.txt)", "All Files (*)"});
    dialog.setDefaultSuffix("TXT");
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FileNameFromQString(dialog.selectedFiles().front());
}

void TViewStopListDlg::Execute(bool ignoreCaseOfBox) {
    Open(ignoreCaseOfBox);
    exec();
}

// May be called again on the same object: it resets closing, which CloseDialog leaves set and
// which would otherwise make the next close do nothing.
void TViewStopListDlg::Open(bool ignoreCaseOfBox) {
    ignoreCase = ignoreCaseOfBox;
    closing = false;
    FillList(program.StopList.Words);
    // The copy comes from the stop list itself, not from the widget, so an undo also brings back
    // the original order of the words.
    snapshot = program.StopList.Words;
    changed = false;
    ShowFileName();
}

void TViewStopListDlg::FillList(const std::vector<std::string>& words) {
    WordList->clear();
    for (const std::string& word : words) WordList->addItem(ToQString(program, word));
    UpdateButtons();
}

// Returns the words in the widget's sorted order, converted back from display text. Saving and
// loading both use this order.
std::vector<std::string> TViewStopListDlg::ListWords() const {
    std::vector<std::string> words;
    for (int i = 0; i < WordList->count(); ++i) words.push_back(FromQString(program, WordList->item(i)->text()));
    return words;
}

void TViewStopListDlg::ShowFileName() {
    const std::string& name = program.StopList.FileName;
    FileNameLabel->setText(name.empty() ? QString() : FileNameToQString(std::filesystem::path(name).filename().string()));
}

// Has to follow each change in the number of rows. Clear stays enabled on an empty list, as
// ClearWords returns by itself in that case.
void TViewStopListDlg::UpdateButtons() {
    const bool any = WordList->count() > 0;
    RemoveButton->setEnabled(any);
    SaveButton->setEnabled(any);
}

void TViewStopListDlg::AddWords() {
    std::string text;
    if (!program.Ui.Messages->InputLine("Add to Stop List", "Enter word(s) to add to stop list:", program.SystemFontValue, text))
        return;
    TStopList& stopList = program.StopList;
    for (const std::string& word : SplitStopWords(text, program.Config.WordDelimiterSet())) {
        // Skips words the stop list already reports, by the case rule given to Open. An accepted
        // word joins stopList.Words before the next one is tested. If the whole input is skipped,
        // changed keeps its value.
        if (stopList.IsStopWord(word, *program.CharTables, ignoreCase)) continue;
        stopList.Words.push_back(word);
        WordList->addItem(ToQString(program, word));
        changed = true;
    }
    UpdateButtons();
}

void TViewStopListDlg::RemoveSelected() {
    TStopList& stopList = program.StopList;
    // Runs from the last row up because takeItem moves the later rows down by one. Going upwards,
    // removing row 1 would turn row 2 into row 1, and the loop would step over it.
    for (int i = WordList->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = WordList->item(i);
        if (!item->isSelected()) continue;
        std::string word = FromQString(program, item->text());
        for (auto at = stopList.Words.begin(); at != stopList.Words.end(); ++at)
            if (program.CharTables->CompareTextLocale(*at, word, true) == 0) {
                // Only the first matching entry goes. The loop must end here, since erase
                // invalidates the iterator.
                stopList.Words.erase(at);
                break;
            }
        // takeItem hands ownership of the item to the caller, so it has to be deleted here. The
        // item's text was read before this.
        delete WordList->takeItem(i);
        changed = true;
    }
    UpdateButtons();
}

void TViewStopListDlg::ClearWords() {
    if (WordList->count() == 0) return;
    if (!program.Ui.Messages->AskOkCancel("Remove all words from stop list?")) return;
    WordList->clear();
    program.StopList.SetFileName("");
    FileNameLabel->clear();
    changed = true;
    UpdateButtons();
}

void TViewStopListDlg::SaveWords() {
    TStopList& stopList = program.StopList;
    // A name is asked for only while the stop list has none; later saves go to the same file
    // without a question.
    if (stopList.FileName.empty()) {
        std::string chosen = AskSaveFile ? AskSaveFile() : std::string();
        if (chosen.empty()) return;
        stopList.FileName = NormalizeFileName(chosen, "TXT");
    }
    try {
        WriteStopListFile(stopList.FileName, ListWords());
    } catch (const EFileError&) {
        program.Ui.Messages->ShowError("Unable to save to file \r\n" + stopList.FileName);
        // Forgetting the name makes the next save ask for another one. The changed mark is left as
        // it was, so closing still asks about unsaved edits.
        stopList.FileName.clear();
        FileNameLabel->clear();
        return;
    }
    program.StopListPath = FolderOfFile(stopList.FileName);
    ShowFileName();
    // With the mark cleared, closing neither asks nor restores the snapshot, so the saved words
    // stay in use.
    changed = false;
}

void TViewStopListDlg::LoadWords() {
    std::string chosen = AskLoadFile ? AskLoadFile() : std::string();
    if (chosen.empty()) return;
    TStopList& stopList = program.StopList;
    stopList.SetFileName(NormalizeFileName(chosen, "TXT"));
    program.StopListPath = FolderOfFile(stopList.FileName);
    try {
        FillList(ReadStopListFile(stopList.FileName));
    } catch (const EFileError&) {
        WordList->clear();
        UpdateButtons();
        program.Ui.Messages->ShowError("Unable to load words from \r\n" + stopList.FileName);
        return;
    }
    // Reads the words back from the widget, so the stop list takes on its sorted order rather than
    // that of the file.
    stopList.Words = ListWords();
    ShowFileName();
    // A loaded list counts as unchanged: closing right afterwards keeps it without asking.
    changed = false;
}

// Reached from the Close button, closeEvent and reject. The closing flag lets the first call
// through and makes a further one return at once, so the question is not asked twice. It stays set
// until the next Open.
void TViewStopListDlg::CloseDialog() {
    if (closing) return;
    closing = true;
    if (changed && !program.Ui.Messages->AskOkCancel("Save changes?")) {
        program.StopList.Words = snapshot;
        // The in-use state is worked out from the restored words: an empty snapshot switches the
        // stop list off.
        program.StopList.SetInUse(!snapshot.empty());
    }
    snapshot.clear();
    changed = false;
    // The qualified call is needed: a plain reject() would run the override below, which leads
    // back here.
    QDialog::reject();
}

void TViewStopListDlg::closeEvent(QCloseEvent* event) {
    CloseDialog();
    event->accept();
}

// QDialog calls reject when Escape is pressed, so that key leads to the same question as the Close
// button.
void TViewStopListDlg::reject() { CloseDialog(); }
