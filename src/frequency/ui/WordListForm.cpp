/*
 * Shows word rows in a three-column grid, with three optional dispersion columns. Rows arrive
 * through FillWordList, which builds them from a frequency list, or directly through FillRows;
 * both replace the stored rows, and the text and tab-separated output is written from those, not
 * from the grid. Dispersion is computed by a function handed in through OfferDispersion, on the
 * first tick of the box, and kept until the rows change. FitColumns shares out the width again
 * after a resize, a font change or a change of columns.
 */
#include "frequency/ui/WordListForm.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ChildKind.h"
#include "app/Program.h"
#include "search/ui/DialogSupport.h"

TWordListForm::TWordListForm(Program& program, QWidget* parent) : QWidget(parent), program(program) {
    setObjectName("WordListForm");
    setProperty("childKind", static_cast<int>(ChildWordList));
    setAttribute(Qt::WA_DeleteOnClose);
    FreqGrid = new QTableWidget(0, 3, this);
    FreqGrid->setObjectName("FreqGrid");
    FreqGrid->setHorizontalHeaderLabels({"Count", "Pct", "Word"});
    FreqGrid->verticalHeader()->hide();
    FreqGrid->verticalHeader()->setDefaultSectionSize(FreqGrid->fontMetrics().height() + 3);
    FreqGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FreqGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FreqGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is present at all times lets FitColumns subtract its width without regard to the
    // number of rows. The horizontal bar can stay off because the word column takes up the
    // remaining width.
    FreqGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FreqGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DispersionBox = new QCheckBox("Show &dispersion (range, Juilland's D, Gries' DP)", this);
    DispersionBox->setObjectName("DispersionBox");
    DispersionBox->hide();
    connect(DispersionBox, &QCheckBox::toggled, this, &TWordListForm::ShowDispersion);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DispersionBox);
    layout->addWidget(FreqGrid);
    setFocusProxy(FreqGrid);
}

void TWordListForm::FillWordList(const TFreqList& list, bool inAlphabeticalOrder, const TFreqListing& listing,
                                 const std::string& text) {
    alphabetical = inAlphabeticalOrder;
    FillRows(WordListRows(list, alphabetical, listing), text);
}

void TWordListForm::FillRows(std::vector<TWordListRow> shown, const std::string& text) {
    // The old cells must go even when the new list has the same number of rows: ShowDispersion
    // takes equal sizes as a sign that its cells are still valid, and would put the old values
    // beside the new words.
    dispersion.clear();
    // Unchecking emits toggled, which runs ShowDispersion(false) and brings the grid back to three
    // columns before it is refilled.
    if (DispersionBox->isChecked()) DispersionBox->setChecked(false);
    caption = text;
    setWindowTitle(ToQString(program, caption));
    rows = std::move(shown);
    FreqGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TWordListRow& row = rows[static_cast<std::size_t>(r)];
        FreqGrid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.Count)));
        FreqGrid->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.Pct)));
        FreqGrid->setItem(r, 2, new QTableWidgetItem(ToQString(program, row.Word)));
    }
}

void TWordListForm::OfferDispersion(TDispersionOf compute) {
    dispersionOf = std::move(compute);
    // An empty function withdraws the offer and hides the box again.
    DispersionBox->setVisible(static_cast<bool>(dispersionOf));
}

void TWordListForm::ShowDispersion(bool shown) {
    // Computes only when the stored cells do not match the rows, so hiding and showing the columns
    // again costs no second computation. The words are passed in row order, and the cells are
    // expected back in that order.
    if (shown && dispersion.size() != rows.size() && dispersionOf) {
        std::vector<std::string> words;
        for (const TWordListRow& row : rows) words.push_back(row.Word);
        dispersion = dispersionOf(words);
    }
    // Also reached when no function has been offered. The result needs one entry per row, as the
    // loop below indexes it by row number.
    if (shown && dispersion.size() != rows.size()) {
        dispersion.clear();  // cancelled
        // Without the blocker, unchecking the box would emit toggled and call this method again
        // from within itself.
        const QSignalBlocker quiet(DispersionBox);
        DispersionBox->setChecked(false);
        shown = false;
    }
    // Going back to three columns discards the items of the other three, which is why they are
    // created anew at each showing.
    FreqGrid->setColumnCount(shown ? 6 : 3);
    FreqGrid->setHorizontalHeaderLabels(shown ? QStringList{"Count", "Pct", "Word", "Range", "D", "DP"}
                                              : QStringList{"Count", "Pct", "Word"});
    if (shown)
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < 3; ++c)
                FreqGrid->setItem(r, 3 + c, new QTableWidgetItem(QString::fromStdString(dispersion[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    FitColumns();
}

// Dispersion cells are not passed on, so the output is the same whether or not their columns are
// shown.
void TWordListForm::WriteGridText(ITextOutput& output, std::int32_t lineLimit, bool withCounts) const {
    ::WriteGridText(output, caption, rows, lineLimit, withCounts);
}

void TWordListForm::WriteGridTsv(ITextOutput& output, std::int32_t lineLimit, bool withCounts) const {
    ::WriteGridTsv(output, rows, lineLimit, withCounts);
}

// Widths are counted in digit widths, and the word column gets the rest. With a digit of 8 pixels,
// a grid of 600, a scroll bar of 16 and a frame of 1, the word column is 600 - 128 - 16 - 2 - 1 =
// 453 wide; with the dispersion columns shown, others grows to 320 and 261 remain.
void TWordListForm::FitColumns() {
    const int zero = FreqGrid->fontMetrics().horizontalAdvance('0');
    FreqGrid->setColumnWidth(0, 6 * zero);
    FreqGrid->setColumnWidth(1, 10 * zero);
    // The dispersion columns, when shown, take their room from the word column.
    int others = 16 * zero;
    for (int c = 3; c < FreqGrid->columnCount(); ++c) {
        FreqGrid->setColumnWidth(c, 8 * zero);
        others += 8 * zero;
    }
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int word = FreqGrid->width() - others - scrollBar - 2 * FreqGrid->frameWidth() - 1;
    // In a very narrow grid the rest can be negative; one digit width is the least the column
    // gets.
    FreqGrid->setColumnWidth(2, std::max(word, zero));
}

void TWordListForm::ApplyFont(const QFont& font) {
    setFont(font);
    FreqGrid->setFont(font);
    FreqGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 3);
    // The digit width comes from the grid's font, so the columns are fitted only after the new
    // font is set.
    FitColumns();
}

void TWordListForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitColumns();
}

void TWordListForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FillRows leaves the widths alone unless it unticks the box, so a form filled before it is
    // shown gets its columns fitted here.
    FitColumns();
    FreqGrid->setFocus();
}
