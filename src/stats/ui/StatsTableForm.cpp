#include "stats/ui/StatsTableForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ChildKind.h"
#include "app/Errors.h"
#include "app/Program.h"
#include "concordance/ConcordanceWriter.h"
#include "search/ui/DialogSupport.h"

TStatsTableForm::TStatsTableForm(Program& program, QWidget* parent) : QWidget(parent), program(program) {
    setObjectName("StatsTableForm");
    setProperty("childKind", static_cast<int>(ChildOther));
    setAttribute(Qt::WA_DeleteOnClose);
    Grid = new QTableWidget(0, 0, this);
    Grid->setObjectName("StatsGrid");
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
    QStringList headers;
    for (const TStatsColumn& column : table.Columns) headers << QString::fromStdString(column.Name);
    Grid->setColumnCount(headers.size());
    Grid->setHorizontalHeaderLabels(headers);
    ShowRows();
}

void TStatsTableForm::ShowRows() {
    Grid->setRowCount(static_cast<int>(table.Rows.size()));
    for (int r = 0; r < static_cast<int>(table.Rows.size()); ++r) {
        const TStatsRow& row = table.Rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            const bool numeric = table.Columns[static_cast<std::size_t>(c)].Numeric;
            auto* item = new QTableWidgetItem(numeric ? QString::fromStdString(row[static_cast<std::size_t>(c)].Text)
                                                      : ToQString(program, row[static_cast<std::size_t>(c)].Text));
            if (numeric) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r, c, item);
        }
    }
}

void TStatsTableForm::SortByColumn(int column) {
    if (column < 0 || column >= static_cast<int>(table.Columns.size())) return;
    SortStatsRows(table, static_cast<std::size_t>(column));
    ShowRows();
}

void TStatsTableForm::SaveAsTsv(const std::string& fileName) const {
    TTextFileOutput output(fileName, false);
    WriteStatsTable(output, table);
    output.Close();
}

void TStatsTableForm::SaveClicked() {
    const std::string fileName = AskSaveFile ? AskSaveFile() : std::string();
    if (fileName.empty()) return;
    try {
        SaveAsTsv(fileName);
    } catch (const EFileError& error) {
        program.Ui.Messages->ShowError(error.what());
    }
}
