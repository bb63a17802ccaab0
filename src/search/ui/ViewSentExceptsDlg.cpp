/*
 * Shows the program's sentence exception words in a sorted list and edits both together, so each
 * handler that changes words has to keep the widget and program.SentenceExceptions in step.
 * PrepareShow takes the copy that reject puts back, and the modified flag decides whether reject
 * asks and restores at all. The name of the word-list file outlives the dialog object, so a later
 * showing saves to the same file without asking for it. The handlers that change the selection or
 * the number of words end in UpdateButtons.
 */
#include "search/ui/ViewSentExceptsDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>

#include "app/Program.h"
#include "base/Errors.h"
#include "search/SentenceExceptionWords.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/ListWithButtons.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

namespace {

// The word-list file of this run; the dialog is made anew for each showing.
std::string lastFileName;

const char* const FileFilter = "Text Files (*.TXT *.txt);;All Files (*)";

}  // namespace

TViewSentExceptsDlg::TViewSentExceptsDlg(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("ViewSentExceptsDlg");
    setWindowTitle("Sentence Delimiters Exceptions List");
    // The defaults open the Qt file dialogs. They capture this, so a copy of them must not outlive
    // the dialog.
    AskSaveFileName = [this] { return QtSaveFileName(); };
    AskLoadFileName = [this] { return QtLoadFileName(); };

    fileNameLabel = new QLabel(this);
    fileNameLabel->setObjectName("FileNameLabel");
    wordList = new QListWidget(this);
    wordList->setObjectName("WordList");
    // Rows are ordered by the widget, not by the program's list, so a row number says nothing
    // about a word's position in program.SentenceExceptions.
    wordList->setSortingEnabled(true);
    wordList->setFont(FontFromSpec(program.SystemFontValue));
    auto* add = NewButton("&Add...", "AddBtn", this);
    removeBtn = NewButton("&Remove", "RemoveBtn", this);
    clearBtn = NewButton("&Clear", "ClearBtn", this);
    saveBtn = NewButton("&Save...", "SaveBtn", this);
    auto* load = NewButton("&Load...", "LoadBtn", this);
    auto* ok = NewButton("&OK", "OKBtn", this);
    ok->setDefault(true);
    auto* cancel = NewButton("C&ancel", "CancelBtn", this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("Words in file:", this));
    fileRow->addWidget(fileNameLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(NewListWithButtons(wordList, {add, removeBtn, clearBtn, saveBtn, load}, {ok, cancel}));

    connect(add, &QPushButton::clicked, this, &TViewSentExceptsDlg::AddClicked);
    connect(removeBtn, &QPushButton::clicked, this, &TViewSentExceptsDlg::RemoveClicked);
    connect(clearBtn, &QPushButton::clicked, this, &TViewSentExceptsDlg::ClearClicked);
    connect(saveBtn, &QPushButton::clicked, this, &TViewSentExceptsDlg::SaveClicked);
    connect(load, &QPushButton::clicked, this, &TViewSentExceptsDlg::LoadClicked);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TViewSentExceptsDlg::reject);
    connect(wordList, &QListWidget::itemSelectionChanged, this, &TViewSentExceptsDlg::UpdateButtons);
    // Fills the dialog even when Execute is not called, as when its slots are driven directly.
    // Execute runs this again, which takes a fresh copy of the words and resets modified.
    PrepareShow();
}

bool TViewSentExceptsDlg::Execute() {
    PrepareShow();
    return exec() == QDialog::Accepted;
}

void TViewSentExceptsDlg::PrepareShow() {
    savedExceptions = program.SentenceExceptions;
    modified = false;
    FillList();
    ShowFileName();
    UpdateButtons();
}

std::string TViewSentExceptsDlg::FileName() { return lastFileName; }

// The program's list is changed first, and the widget gets the word only if AddSentenceException
// returns true. What is shown is the word that call hands back, not the typed text.
void TViewSentExceptsDlg::AddClicked() {
    std::string typed;
    if (!program.Ui.Messages->InputLine("Add to List", "Enter word to add:", program.SystemFontValue, typed)) return;
    try {
        std::string word;
        if (AddSentenceException(program.SentenceExceptions, *program.CharTables, typed, word)) {
            wordList->addItem(ToQString(program, word));
            // Sorting decides the new row, so the word is found again by its text.
            SelectWord(word);
            modified = true;
        }
    } catch (const std::bad_alloc&) {
        program.Ui.Messages->ShowWarning("List box cannot accept more entries.");
    }
    UpdateButtons();
}

void TViewSentExceptsDlg::RemoveClicked() {
    // An item can be current without being selected; nothing is removed then, which matches the
    // condition that enables the button.
    QListWidgetItem* item = wordList->currentItem();
    if (!item || !item->isSelected()) return;
    // The word is read from the item before the item is deleted. Deleting a QListWidgetItem also
    // takes it out of its list.
    RemoveSentenceException(program.SentenceExceptions, FromQString(program, item->text()));
    delete item;
    modified = true;
    UpdateButtons();
}

void TViewSentExceptsDlg::ClearClicked() {
    if (wordList->count() == 0) return;
    if (!program.Ui.Messages->AskOkCancel("Remove all words from list?")) return;
    wordList->clear();
    program.SentenceExceptions.clear();
    // Forgetting the file name makes the next save ask for one, so the file of the removed words
    // is not overwritten unasked.
    lastFileName.clear();
    ShowFileName();
    modified = true;
    UpdateButtons();
}

// Asks for a name only when none is known; otherwise the known file is written at once. Cancelling
// the file dialog leaves everything as it was.
void TViewSentExceptsDlg::SaveClicked() {
    if (wordList->count() == 0) return;
    if (lastFileName.empty()) {
        const std::string chosen = AskSaveFileName();
        if (chosen.empty()) return;
        lastFileName = NormalizeFileName(chosen, "TXT");
    }
    // The words come from the widget, so the file gets them in the sorted order shown.
    std::vector<std::string> words;
    for (int i = 0; i < wordList->count(); ++i) words.push_back(FromQString(program, wordList->item(i)->text()));
    try {
        WriteWordListFile(lastFileName, words);
        program.SentDelimitersPath = FolderOfFile(lastFileName);
        // Reached only when the write did not throw; after a failure the changes still count as
        // unsaved.
        modified = false;
    } catch (const EKwixelError&) {
        program.Ui.Messages->ShowError("Unable to save to file \r\n" + lastFileName);
        // Cleared after the message has used it. The label then goes blank and the next save asks
        // for a name again.
        lastFileName.clear();
    }
    ShowFileName();
}

void TViewSentExceptsDlg::LoadClicked() {
    const std::string chosen = AskLoadFileName();
    if (chosen.empty()) return;
    // The file exists: its name is taken as it stands.
    const std::string name = ExistingFileName(chosen);
    // The folder is remembered before reading, so the next file dialog starts there even if this
    // file cannot be read.
    program.SentDelimitersPath = FolderOfFile(name);
    std::vector<std::string> words;
    try {
        // Reading into a local list first means that a failure leaves the program's words, the
        // shown list and the file name untouched.
        words = ReadWordListFile(name);
    } catch (const EKwixelError&) {
        program.Ui.Messages->ShowError("Unable to load words from \r\n" + name);
        return;
    }
    program.SentenceExceptions = words;
    lastFileName = name;
    FillList();
    // Selects the first row in sorted order, which also lets Remove be enabled.
    if (wordList->count() > 0) wordList->setCurrentRow(0);
    ShowFileName();
    // Loaded words count as unmodified, so reject then closes without a question and leaves them
    // in place.
    modified = false;
    UpdateButtons();
}

// QDialog also sends Escape and the window's close button here, so these ask the same question as
// Cancel. If the user declines, the dialog stays open with the edits intact.
void TViewSentExceptsDlg::reject() {
    if (modified) {
        if (!program.Ui.Messages->AskOkCancel(
                "Setting are modified.\rAre you sure that you want to exit without saving changes ?"))
            return;
        program.SentenceExceptions = savedExceptions;
    }
    QDialog::reject();
}

// Rebuilds the widget from the program's list without selecting a word; callers refresh the
// buttons afterwards.
void TViewSentExceptsDlg::FillList() {
    wordList->clear();
    for (const std::string& word : program.SentenceExceptions) wordList->addItem(ToQString(program, word));
}

void TViewSentExceptsDlg::SelectWord(const std::string& word) {
    const QList<QListWidgetItem*> found = wordList->findItems(ToQString(program, word), Qt::MatchExactly);
    if (!found.isEmpty()) wordList->setCurrentItem(found.first());
}

// Shows the name without its folder, or nothing when no file is known.
void TViewSentExceptsDlg::ShowFileName() {
    fileNameLabel->setText(lastFileName.empty() ? QString() : QFileInfo(FileNameToQString(lastFileName)).fileName());
}

// Remove needs a selected word, while Clear and Save need at least one word in the list. Add and
// Load stay enabled, as they also make sense on an empty list.
void TViewSentExceptsDlg::UpdateButtons() {
    QListWidgetItem* item = wordList->currentItem();
    removeBtn->setEnabled(item && item->isSelected());
    clearBtn->setEnabled(wordList->count() > 0);
    saveBtn->setEnabled(wordList->count() > 0);
}

std::string TViewSentExceptsDlg::QtSaveFileName() {
    QFileDialog dialog(this, "Save Stop List", FileNameToQString(program.SentDelimitersPath), FileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one.
    dialog.setDefaultSuffix("TXT");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FileNameFromQString(dialog.selectedFiles().first());
}

std::string TViewSentExceptsDlg::QtLoadFileName() {
    QFileDialog dialog(this, "Load New Stop List", FileNameToQString(program.SentDelimitersPath), FileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Limits the choice to one file that exists, which LoadClicked relies on when it takes the
    // name as it stands.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("TXT");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FileNameFromQString(dialog.selectedFiles().first());
}
