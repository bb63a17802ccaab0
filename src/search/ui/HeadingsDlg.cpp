/*
 * Shows program.Headings.Headings as a list whose row numbers serve as indexes into it. Adding and
 * editing open a THeadingEdit, which stores the heading itself; RunEditor only reports whether it
 * did, and FillList then rebuilds the rows. The buttons, the double click and the keys caught by
 * eventFilter all lead to the same three slots. Each change goes straight into the program's list,
 * so Close has nothing left to save.
 */
#include "search/ui/HeadingsDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Program.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/HeadingEdit.h"
#include "search/ui/ListWithButtons.h"

THeadingsDlg::THeadingsDlg(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("HeadingsDlg");
    setWindowTitle("Headings configuration");
    RunEditor = [](THeadingEdit& editor) { return editor.Execute(); };

    headingsList = new QListWidget(this);
    headingsList->setObjectName("HeadingsList");
    headingsList->installEventFilter(this);
    auto* label = new QLabel("&Headings:", this);
    label->setBuddy(headingsList);
    auto* add = NewButton("&Add...", "AddBtn", this);
    editBtn = NewButton("&Edit", "EditBtn", this);
    removeBtn = NewButton("&Remove", "RemoveBtn", this);
    auto* close = NewButton("Close", "CloseBtn", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(NewListWithButtons(headingsList, {add, editBtn, removeBtn}, {close}));
    setFixedSize(340, 240);

    connect(add, &QPushButton::clicked, this, &THeadingsDlg::AddClicked);
    connect(editBtn, &QPushButton::clicked, this, &THeadingsDlg::EditClicked);
    connect(removeBtn, &QPushButton::clicked, this, &THeadingsDlg::RemoveClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(headingsList, &QListWidget::itemDoubleClicked, this, &THeadingsDlg::EditClicked);
    ApplySystemFont(program.SystemFontValue);
    PrepareShow();
}

void THeadingsDlg::Execute() {
    PrepareShow();
    exec();
}

void THeadingsDlg::PrepareShow() { FillList(0); }

void THeadingsDlg::ApplySystemFont(const TFontSpec& font) { headingsList->setFont(FontFromSpec(font)); }

void THeadingsDlg::AddClicked() {
    THeadingEdit editor(program, -1, this);
    // The heading just stored is expected at the end of the list, so the last row is selected. A
    // cancelled editor leaves both list and selection alone.
    if (RunEditor(editor)) FillList(program.Headings.Headings.Count() - 1);
}

void THeadingsDlg::EditClicked() {
    const int index = headingsList->currentRow();
    // currentRow is -1 when nothing is selected. The key and double-click paths do not depend on
    // the Edit button being enabled, so the check belongs here.
    if (index < 0 || index >= program.Headings.Headings.Count()) return;
    THeadingEdit editor(program, index, this);
    // An edited heading moves to the end, so its old row no longer fits: after editing row 0 of
    // three, row 2 is selected.
    if (RunEditor(editor)) FillList(program.Headings.Headings.Count() - 1);
}

void THeadingsDlg::RemoveClicked() {
    const int index = headingsList->currentRow();
    THeadingsList& headings = program.Headings.Headings;
    if (index < 0 || index >= headings.Count()) return;
    if (!program.Ui.Messages->AskYesNo("Remove \"" + headings.Item(index).Name + "\"?")) return;
    headings.Remove(index);
    // The selection goes to the heading that moved into the gap, or to the new last one. Removing
    // row 2 of three gives min(2, 1) = 1; removing the only heading gives min(0, -1) = -1, which
    // selects nothing.
    FillList(std::min(index, headings.Count() - 1));
}

bool THeadingsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == headingsList && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EditClicked();
            // Returning true ends the key's handling, so neither the list nor the dialog acts on
            // it a second time.
            return true;
        case Qt::Key_Delete:
            RemoveClicked();
            return true;
        case Qt::Key_Insert:
            AddClicked();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void THeadingsDlg::FillList(int selected) {
    headingsList->clear();
    // The rows must keep the order of the headings, because the slots use the row as an index;
    // sorting the widget would make them edit or remove the wrong heading.
    for (const std::string& name : program.Headings.Headings.Names()) headingsList->addItem(ToQString(program, name));
    if (selected >= 0 && selected < headingsList->count()) headingsList->setCurrentRow(selected);
    UpdateButtons();
}

void THeadingsDlg::UpdateButtons() {
    const bool any = headingsList->count() > 0;
    editBtn->setEnabled(any);
    removeBtn->setEnabled(any);
}

void ShowHeadingsDialog(Program& program, QWidget* parent) {
    THeadingsDlg dialog(program, parent);
    dialog.Execute();
}
