// TWordListForm: a child window showing a corpus word list, in frequency or alphabetical order, or
// the result of an advanced collocation: one grid of "Count", "Pct" and "Word" with whole rows
// selected. Its caption tells the order, and
// is how the main window knows which of its two windows closed. User-interface thread only.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frequency/FrequencyWriter.h"

class ITextOutput;
class Program;
class QCheckBox;
class QTableWidget;

class TWordListForm : public QWidget {
    Q_OBJECT
public:
    TWordListForm(Program& program, QWidget* parent = nullptr);

    // Fills the grid with the rows of list for the order and sets the caption.
    void FillWordList(const TFreqList& list, bool alphabetical, const TFreqListing& listing, const std::string& caption);
    // Shows rows as they are (an advanced collocation result) under caption.
    void FillRows(std::vector<TWordListRow> rows, const std::string& caption);
    // The saved or printed text: caption, empty line, the rows (at most lineLimit when above 0).
    void WriteGridText(ITextOutput& output, std::int32_t lineLimit, bool withCounts) const;
    // The same rows as tab-separated rows under their header.
    void WriteGridTsv(ITextOutput& output, std::int32_t lineLimit, bool withCounts) const;
    const std::string& Caption() const { return caption; }
    bool Alphabetical() const { return alphabetical; }
    const std::vector<TWordListRow>& Rows() const { return rows; }
    // The Display menu's font command: the window and its grid take font.
    void ApplyFont(const QFont& font);

    // The cells "Range", "D" and "DP" of each of words (the spread of the word over the corpus
    // texts), or none when the computation was cancelled.
    using TDispersionCells = std::vector<std::array<std::string, 3>>;
    using TDispersionOf = std::function<TDispersionCells(const std::vector<std::string>& words)>;
    // Shows the option "Show &dispersion" (off), which adds the three columns computed by compute.
    void OfferDispersion(TDispersionOf compute);
    // Adds or removes the dispersion columns (computed once, when first shown).
    void ShowDispersion(bool shown);

    QTableWidget* FreqGrid = nullptr;
    QCheckBox* DispersionBox = nullptr;  // hidden unless dispersion is offered

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitColumns();

    Program& program;
    std::string caption;
    bool alphabetical = false;
    std::vector<TWordListRow> rows;
    TDispersionOf dispersionOf;
    TDispersionCells dispersion;
};
