/*
 * Asks for a URL in a modal dialog and returns it only when ParseUrl accepts it. The box starts
 * with the program's URL history, takes in the typed text when it loses the focus or OK succeeds,
 * and is written back to the history when the form is destroyed.
 */
#include "corpus/ui/OpenURLForm.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Program.h"
#include "corpus/UrlForDisplay.h"
#include "corpus/UrlParts.h"
#include "search/ui/DialogSupport.h"
#include "text/TextFunctions.h"

namespace {

std::string TrimText(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

}  // namespace

TOpenURLForm::TOpenURLForm(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("OpenURLForm");
    setWindowTitle("Open URL");
    setModal(true);
    urlBox = new QComboBox(this);
    urlBox->setObjectName("URLComboBox");
    urlBox->setEditable(true);
    // Stops the box from adding entries by itself on Enter; PushBoxHistory does that.
    urlBox->setInsertPolicy(QComboBox::NoInsert);
    urlBox->setMinimumWidth(360);
    for (const std::string& url : program.UrlHistory) urlBox->addItem(FileNameToQString(url));
    // The first history entry is offered as the starting text.
    if (urlBox->count() > 0) urlBox->setCurrentIndex(0);
    urlBox->installEventFilter(this);
    auto* label = new QLabel("&URL:", this);
    label->setBuddy(urlBox);
    auto* note = new QLabel("URL syntax: (http | https | ftp)://[user[:password]@]server[:port][/path]", this);
    note->setObjectName("URLSyntaxNote");
    auto* ok = NewButton("OK", "OKBtn", this);
    ok->setDefault(true);
    auto* cancel = NewButton("Cancel", "CancelBtn", this);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(urlBox, 1);
    auto* buttons = NewButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TOpenURLForm::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs after Cancel too, so texts entered before cancelling stay in the history. Each entry passes
// through UrlForDisplay here, while the form is open the box holds them as typed.
TOpenURLForm::~TOpenURLForm() {
    std::vector<std::string> history;
    for (int i = 0; i < urlBox->count(); ++i) history.push_back(UrlForDisplay(FileNameFromQString(urlBox->itemText(i))));
    program.UrlHistory = history;
}

bool TOpenURLForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == urlBox && event->type() == QEvent::FocusOut) PushBoxHistory();
    // The event is only observed; passing it on lets the box handle its loss of focus as usual.
    return QDialog::eventFilter(watched, event);
}

void TOpenURLForm::PushBoxHistory() {
    std::vector<std::string> items;
    for (int i = 0; i < urlBox->count(); ++i) items.push_back(FileNameFromQString(urlBox->itemText(i)));
    std::string text = FileNameFromQString(urlBox->currentText());
    PushHistory(items, text);
    const QSignalBlocker block(urlBox);
    urlBox->clear();
    for (const std::string& item : items) urlBox->addItem(FileNameToQString(item));
    // Clearing the box empties its edit line, and the first item added to an empty box becomes the
    // current one, so the typed text has to be put back last.
    urlBox->setEditText(FileNameToQString(text));
}

void TOpenURLForm::OkClicked() {
    const std::string text = TrimText(FileNameFromQString(urlBox->currentText()));
    // Needed only for the check: the caller gets the trimmed text, not the parts.
    TUrlParts parts;
    if (text.empty()) {
        program.Ui.Messages->ShowError("\"URL\" field can not be empty.");
        // After an error the dialog stays open with the text in place, ready to be corrected.
        urlBox->setFocus();
        return;
    }
    if (!ParseUrl(text, parts)) {
        program.Ui.Messages->ShowError("\"" + UrlForDisplay(text) + "\" is incomplete or bad URL.");
        urlBox->setFocus();
        return;
    }
    PushBoxHistory();
    chosen = text;
    accept();
}

std::optional<std::string> ShowOpenUrlDialog(Program& program, QWidget* parent) {
    TOpenURLForm form(program, parent);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    // The result is built before form is destroyed, so it does not depend on the form's lifetime
    // or on what the destructor does to the history.
    return form.ChosenUrl();
}
