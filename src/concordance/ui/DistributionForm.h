// TDistributionForm: where the hits of a concordance window fall, as horizontal bars, one per
// slice of the scope's lines (the whole corpus or one file) at the chosen step; it prints itself
// with a header describing the search and saves its numbers as a text table. Each concordance
// window has at most one, which closes with it. User-interface thread only.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "concordance/Distribution.h"

class Program;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGraphicsSimpleTextItem;
class QPrinter;
class QPushButton;
class TConcordanceForm;

class QChart;
class QChartView;

class TDistributionForm : public QWidget {
    Q_OBJECT

public:
    TDistributionForm(Program& program, TConcordanceForm& concordance);
    ~TDistributionForm() override;

    // Brings the distribution window of concordance forward, or opens one once every corpus file
    // has its line index (collected first where missing). Returns the window, or null when a
    // line index could not be made.
    static TDistributionForm* OpenDistribution(Program& program, TConcordanceForm& concordance);
    // The window of concordance, or null.
    static TDistributionForm* Find(const TConcordanceForm& concordance);
    // Closes the window of concordance, if any.
    static void CloseFor(const TConcordanceForm& concordance);
    // Every open window: scope back to the whole corpus, the list refilled, the bars recomputed.
    static void ResetAll();

    void Reset();
    void Recompute();
    void ShowBuckets();
    void Save();
    void Print();
    // Writes the table to fileName (as tab-separated rows when it ends in .tsv); an error is shown.
    void SaveTo(const std::string& fileName);

    const TDistribItems& Buckets() const { return buckets; }
    // The header rows as shown (with the scope row for printing first when withScope).
    std::vector<TDistribHeaderRow> HeaderRows(bool withScope) const;
    // The texts of the bars' vertical-axis labels and marks, in bucket order.
    QStringList BarLabels() const;
    QStringList MarkTexts() const;

    QComboBox* ScopeBox = nullptr;
    QComboBox* StepBox = nullptr;
    QCheckBox* PercentBox = nullptr;
    QCheckBox* LabelsBox = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QChartView* ChartView = nullptr;

    // Asks where to save; empty for Cancel. Replaceable for tests.
    static std::function<std::string(QWidget* parent)> AskSaveFile;
    // The printer for one print, or null to stop (the program's shared printer set-up).
    static std::function<QPrinter*(QWidget* parent)> PreparePrinter;

private:
    void FillHeader();
    void PlaceMarks();
    void PaintPage(QPrinter& printer);

    Program& program;
    TConcordanceForm& concordance;
    TDistribItems buckets;
    int scope = 0;
    int step = DefaultDistribStep;
    QChart* chart = nullptr;
    QGridLayout* header = nullptr;
    QWidget* headerBox = nullptr;
    std::vector<QGraphicsSimpleTextItem*> marks;
};
