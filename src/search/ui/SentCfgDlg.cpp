/*
 * Edits two sentence settings of the program through a modal dialog. The constructor copies them
 * from the program into the controls, and OkClicked writes them back before it accepts. The
 * abbreviation check box drives the state of the exceptions button, whose own dialog works on the
 * program's word list directly and so does not wait for OK here.
 */
#include "search/ui/SentCfgDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Program.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/ViewSentExceptsDlg.h"

TSentCfgDlg::TSentCfgDlg(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("SentCfgDlg");
    setWindowTitle("Show Full Sentence Options");

    delimitersEdit = new QLineEdit(ToQString(program, program.SentDelimiters), this);
    delimitersEdit->setObjectName("DelimitersEdit");
    delimitersEdit->setFont(FontFromSpec(program.SystemFontValue));
    smartAbbrCB = new QCheckBox("Smart Abbreviations Detect", this);
    smartAbbrCB->setObjectName("SmartAbbrCB");
    smartAbbrCB->setChecked(program.SmartAbbrDetect);
    excEditBtn = NewButton("Exceptions ...", "ExcEditBtn", this);
    auto* ok = NewDefaultButton("OK", "OKBtn", this);
    auto* cancel = NewButton("Cancel", "CancelBtn", this);

    auto* label = new QLabel("Sentence Delimiters:", this);
    label->setBuddy(delimitersEdit);
    auto* abbrRow = new QHBoxLayout;
    abbrRow->addWidget(smartAbbrCB);
    abbrRow->addStretch();
    abbrRow->addWidget(excEditBtn);
    auto* buttons = NewButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(delimitersEdit);
    layout->addLayout(abbrRow);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &TSentCfgDlg::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(smartAbbrCB, &QCheckBox::toggled, this, &TSentCfgDlg::UpdateButtons);
    connect(excEditBtn, &QPushButton::clicked, this, &TSentCfgDlg::EditExceptions);
    // The check box got its state before toggled was connected, so that change never reached
    // UpdateButtons; without this call the button would stay enabled even when detection starts
    // out on.
    UpdateButtons();
}

bool TSentCfgDlg::Execute() { return exec() == QDialog::Accepted; }

void TSentCfgDlg::OkClicked() {
    std::string delimiters = FromQString(program, delimitersEdit->text());
    // Spaces typed between delimiters are dropped, so ". ! ?" is stored as ".!?". Text of spaces
    // alone is stored as empty.
    std::erase(delimiters, ' ');
    program.SentDelimiters = delimiters;
    program.SmartAbbrDetect = smartAbbrCB->isChecked();
    accept();
}

void TSentCfgDlg::UpdateButtons() { excEditBtn->setEnabled(!smartAbbrCB->isChecked()); }

void TSentCfgDlg::EditExceptions() {
    // The result of Execute is not needed, since the exceptions dialog changes or restores
    // program.SentenceExceptions by itself.
    TViewSentExceptsDlg dialog(program, this);
    dialog.Execute();
}

void ShowSentenceOptions(Program& program, QWidget* parent) {
    TSentCfgDlg dialog(program, parent);
    dialog.Execute();
}
