/*
 * Carries one heading between the program's list and five text fields. The constructor fills the
 * fields when an existing heading is edited, and every text change then runs UpdateOk, which
 * passes Fields to HeadingFieldsComplete. OkClicked applies the same test, asks HeadingNameRefusal
 * about the name, and only then stores the heading and closes. Cancel leaves the list untouched,
 * because nothing is written before OK.
 */
#include "search/ui/HeadingEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Program.h"
#include "search/ui/DialogSupport.h"

namespace {

QLineEdit* NewTextEdit(const char* name, const QFont& font, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(255);
    edit->setFont(font);
    edit->setMinimumWidth(240);
    return edit;
}

}  // namespace

THeadingEdit::THeadingEdit(Program& program, int editedIndex, QWidget* parent)
    : QDialog(parent), program(program), editedIndex(editedIndex) {
    const bool editing = editedIndex >= 0 && editedIndex < program.Headings.Headings.Count();
    // An index outside the list is treated as a new heading: with three headings, 0 to 2 edit and
    // 3 becomes -1. The parameter hides the member of the same name, so this-> is needed to change
    // the member that OkClicked uses later.
    if (!editing) this->editedIndex = -1;
    setObjectName("HeadingEdit");
    setWindowTitle(editing ? "Edit heading" : "New heading");

    const QFont font = FontFromSpec(program.SystemFontValue);
    nameEdit = NewTextEdit("HeadingNameEdit", font, this);
    auto* header = new QGroupBox("Header", this);
    headStartEdit = NewTextEdit("HeadStartEdit", font, header);
    headStopEdit = NewTextEdit("HeadStopEdit", font, header);
    auto* text = new QGroupBox("Text", this);
    textStartEdit = NewTextEdit("TextStartEdit", font, text);
    textStopEdit = NewTextEdit("TextStopEdit", font, text);
    okBtn = NewDefaultButton("OK", "OKBtn", this);
    auto* cancel = NewButton("Cancel", "CancelBtn", this);

    auto* nameRow = new QFormLayout;
    nameRow->addRow("Heading &name:", nameEdit);
    auto* headerLayout = new QFormLayout(header);
    headerLayout->addRow("&Start:", headStartEdit);
    headerLayout->addRow("S&top:", headStopEdit);
    auto* textLayout = new QFormLayout(text);
    textLayout->addRow("St&art:", textStartEdit);
    textLayout->addRow("Sto&p:", textStopEdit);
    auto* buttons = NewButtonRow({okBtn, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(header);
    layout->addWidget(text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (editing) {
        const THeading& heading = program.Headings.Headings.Item(this->editedIndex);
        nameEdit->setText(ToQString(program, heading.Name));
        headStartEdit->setText(ToQString(program, heading.Record.HeadStart));
        headStopEdit->setText(ToQString(program, heading.Record.HeadStop));
        textStartEdit->setText(ToQString(program, heading.Record.TextStart));
        textStopEdit->setText(ToQString(program, heading.Record.TextStop));
    }
    // The signals are connected after the fields are filled, so UpdateOk does not run on
    // half-filled fields; the call at the end of the constructor sets the first state.
    for (QLineEdit* edit : {nameEdit, headStartEdit, headStopEdit, textStartEdit, textStopEdit})
        connect(edit, &QLineEdit::textChanged, this, &THeadingEdit::UpdateOk);
    connect(okBtn, &QPushButton::clicked, this, &THeadingEdit::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateOk();
}

THeadingFields THeadingEdit::Fields() const {
    THeadingFields fields;
    fields.Name = FromQString(program, nameEdit->text());
    fields.Record.HeadStart = FromQString(program, headStartEdit->text());
    fields.Record.HeadStop = FromQString(program, headStopEdit->text());
    fields.Record.TextStart = FromQString(program, textStartEdit->text());
    fields.Record.TextStop = FromQString(program, textStopEdit->text());
    return fields;
}

void THeadingEdit::OkClicked() {
    const THeadingFields fields = Fields();
    // OkClicked is a public slot and can be called without the button, so it checks for itself
    // what the greyed button normally ensures.
    if (!HeadingFieldsComplete(fields)) return;
    // The index is passed along so that the rule can tell the edited heading from the others; -1
    // stands for a new one. An empty refusal means that the name is accepted.
    const std::string refusal = HeadingNameRefusal(program.Headings.Headings, *program.CharTables, fields, editedIndex);
    if (!refusal.empty()) {
        program.Ui.Messages->ShowWarning(refusal);
        nameEdit->setFocus();
        return;
    }
    // The list is changed before the dialog closes, so a caller that gets true from Execute
    // already finds the heading stored.
    StoreHeading(program.Headings.Headings, fields, editedIndex);
    accept();
}

void THeadingEdit::UpdateOk() { okBtn->setEnabled(HeadingFieldsComplete(Fields())); }
