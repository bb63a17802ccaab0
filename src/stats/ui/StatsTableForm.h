// TStatsTableForm: a child window showing one statistics table (collocate statistics, a keyword
// list, n-grams or clusters) in a grid with a column per measure. Clicking a column's header sorts
// the rows by it (larger values first, words in byte order; ties by the word), and "Save as
// TSV..." writes the rows in their present order as tab-separated lines under the header row.
// User-interface thread only.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "stats/StatsTable.h"

class Program;
class QPushButton;
class QTableView;
class TStatsTableModel;

class TStatsTableForm : public QWidget {
    Q_OBJECT
public:
    TStatsTableForm(Program& program, QWidget* parent = nullptr);

    void FillTable(TStatsTable shown, const std::string& caption);
    // Sorts the rows by column and shows them again.
    void SortByColumn(int column);
    // Writes the table to fileName; raises EFileError when that fails.
    void SaveAsTsv(const std::string& fileName) const;

    const TStatsTable& Table() const { return table; }
    const std::string& Caption() const { return caption; }

    // The grid reads the rows through a model, so that a list of a million n-grams costs no more
    // than its table.
    QTableView* Grid = nullptr;
    QPushButton* SaveButton = nullptr;
    // The file to save to ("" for Cancel); replaceable so that tests need no file dialog.
    std::function<std::string()> AskSaveFile;

    // The text of a cell as the grid shows it.
    QString CellText(int row, int column) const;

private:
    void ShowRows();
    void SaveClicked();

    Program& program;
    TStatsTableModel* model = nullptr;
    TStatsTable table;
    std::string caption;
};
