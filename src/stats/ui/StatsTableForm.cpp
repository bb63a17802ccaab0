/*
 * Shows a statistics table in a grid, sorts it by a clicked header and saves it. The form owns the
 * table, and the model is a thin view that reads it through the form on every call. FillTable and
 * SortByColumn change the table first and then reset the model, so grid and saved file follow the
 * same row order. Saving converts the text from the program's code page to UTF-8.
 */
#include "stats/ui/StatsTableForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QAbstractTableModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ChildKind.h"
#include "base/Errors.h"
#include "app/Program.h"
#include "concordance/ConcordanceWriter.h"
#include "search/ui/DialogSupport.h"

// The rows of a form's table for its grid.
class TStatsTableModel : public QAbstractTableModel {
public:
    // Keeps only a reference, so the form has to outlive the model; the form's constructor makes
    // itself the parent.
    explicit TStatsTableModel(const TStatsTableForm& form) : QAbstractTableModel(nullptr), form(form) {}

    // A valid parent is a cell, and cells have no children in a flat table, hence 0 here and in
    // columnCount.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(form.Table().Rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(form.Table().Columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return form.CellText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole && form.Table().Columns[static_cast<std::size_t>(index.column())].Numeric)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return QString::fromStdString(form.Table().Columns.at(static_cast<std::size_t>(section)).Name);
    }
    // Makes the grid ask again for its size, headers and cells; the selection is lost.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const TStatsTableForm& form;
};

TStatsTableForm::TStatsTableForm(Program& program, QWidget* parent) : QWidget(parent), program(program) {
    setObjectName("StatsTableForm");
    setProperty("childKind", static_cast<int>(ChildOther));
    // Closing the window destroys the form, so a pointer from OpenWindow is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    model = new TStatsTableModel(*this);
    model->setParent(this);
    Grid = new QTableView(this);
    Grid->setObjectName("StatsGrid");
    Grid->setModel(model);
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionsClickable(true);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setStretchLastSection(true);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TStatsTableForm::SortByColumn);
    SaveButton = new QPushButton("Save as &TSV...", this);
    SaveButton->setObjectName("SaveTsvButton");
    connect(SaveButton, &QPushButton::clicked, this, &TStatsTableForm::SaveClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(Grid);
    layout->addLayout(buttons);
    setFocusProxy(Grid);
    // The default asks with a file dialog; an empty name stands for Cancel. It can be replaced, as
    // SaveClicked asks only through this member.
    AskSaveFile = [this]() {
        const QString name = QFileDialog::getSaveFileName(this, "Select filename to save to", QString(),
                                                          "Tab-separated files (*.tsv);;All files (*)");
        return name.isEmpty() ? std::string() : FileNameFromQString(name);
    };
}

void TStatsTableForm::FillTable(TStatsTable shown, const std::string& text) {
    table = std::move(shown);
    caption = text;
    setWindowTitle(ToQString(program, caption));
    ShowRows();
}

// Numeric cells are converted directly, while words go through the program's code page. A row must
// not have more cells than there are columns, since only the row and cell lookups are
// range-checked.
QString TStatsTableForm::CellText(int row, int column) const {
    const std::string& text = table.Rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)).Text;
    return table.Columns[static_cast<std::size_t>(column)].Numeric ? QString::fromStdString(text) : ToQString(program, text);
}

void TStatsTableForm::ShowRows() { model->Reset(); }

void TStatsTableForm::SortByColumn(int column) {
    if (column < 0 || column >= static_cast<int>(table.Columns.size())) return;
    // Reorders the stored rows themselves. Ranks travel with their rows and are not renumbered, so
    // in a table with a rank column a click on it brings the numbered order back. A second click
    // on the same header does not reverse the order.
    SortStatsRows(table, static_cast<std::size_t>(column));
    ShowRows();
}

// File errors are not caught here but go to the caller; SaveClicked turns an EFileError into a
// message.
void TStatsTableForm::SaveAsTsv(const std::string& fileName) const {
    TTextFileOutput output(fileName, false);
    output.WriteUtf8From(OutputUtf8FromCodePage(program));
    WriteStatsTable(output, table);
    output.Close();
}

void TStatsTableForm::SaveClicked() {
    // An unset AskSaveFile counts as Cancel, since calling an empty std::function would throw.
    const std::string fileName = AskSaveFile ? AskSaveFile() : std::string();
    if (fileName.empty()) return;
    try {
        SaveAsTsv(fileName);
    } catch (const EFileError& error) {
        program.Ui.Messages->ShowError(error.what());
    }
}
