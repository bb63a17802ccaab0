// The controls the two tag settings dialogs and their one-row dialogs build alike: a
// one-character field, a table without headers, the "Add" / "Edit" / "Remove" column beside a
// table of rows, and the fields above "OK" / "Cancel". User-interface thread only.
#pragma once

#include <string>

class Program;
class QDialog;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// A field for one character, named name.
QLineEdit* OneCharEdit(const char* name, QWidget* parent);

// A table of rows by columns without row or column headers, named name.
QTableWidget* PlainTable(int rows, int columns, const char* name, QWidget* parent);
// The same for a table of whole rows that the buttons beside it add, edit and remove: one row is
// selected at a time and no cell is edited in place.
QTableWidget* RowTable(int rows, int columns, const char* name, QWidget* parent);

// The text of a cell; empty when the cell has no item.
std::string CellText(const Program& program, const QTableWidget* table, int row, int column);

// "Add", "Edit" and "Remove" one below the other, above a stretch.
struct TRowButtons {
    QPushButton* Add;
    QPushButton* Edit;
    QPushButton* Remove;
    QVBoxLayout* Layout;
};
TRowButtons NewRowButtons(QWidget* parent);

// Lays dialog out as fields above a row of "OK", the default button, and "Cancel", which rejects
// the dialog; returns OK for the caller to connect.
QPushButton* LayOutAboveOkCancel(QDialog* dialog, QLayout* fields);
