/*
 * Builds ready-named controls and button layouts for the tag dialogs. The caller passes the parent
 * widget, which owns the controls, and connects the buttons itself, apart from Cancel in
 * LayOutAboveOkCancel.
 */
#include "tags/ui/TagTableControls.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "search/ui/DialogSupport.h"

QLineEdit* OneCharEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(1);
    edit->setFixedWidth(40);
    return edit;
}

// Leaves the edit triggers at Qt's default, so cells can be typed into directly; RowTable builds
// on this and switches that off.
QTableWidget* PlainTable(int rows, int columns, const char* name, QWidget* parent) {
    auto* table = new QTableWidget(rows, columns, parent);
    table->setObjectName(name);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    return table;
}

QTableWidget* RowTable(int rows, int columns, const char* name, QWidget* parent) {
    QTableWidget* table = PlainTable(rows, columns, name, parent);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

std::string CellText(const Program& program, const QTableWidget* table, int row, int column) {
    // A cell that was never given an item yields a null pointer here, hence the check below.
    const QTableWidgetItem* item = table->item(row, column);
    return item ? FromQString(program, item->text()) : std::string();
}

// The returned layout has no parent yet; the caller must add it to a layout of its own, which then
// takes it over.
TRowButtons NewRowButtons(QWidget* parent) {
    TRowButtons buttons{NewButton("Add", "AddBtn", parent), NewButton("Edit", "EditBtn", parent),
                        NewButton("Remove", "RemoveBtn", parent), new QVBoxLayout};
    buttons.Layout->addWidget(buttons.Add);
    buttons.Layout->addWidget(buttons.Edit);
    buttons.Layout->addWidget(buttons.Remove);
    buttons.Layout->addStretch();
    return buttons;
}

// Installs the top-level layout of dialog, so dialog must not have one already. OK is left
// unconnected because the caller has to check the input before it accepts.
QPushButton* LayOutAboveOkCancel(QDialog* dialog, QLayout* fields) {
    QPushButton* ok = NewDefaultButton("OK", "OKBtn", dialog);
    QPushButton* cancel = NewButton("Cancel", "CancelBtn", dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(fields);
    layout->addLayout(NewButtonRow({ok, cancel}));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}
