#include "frequency/ui/WordListForm.h"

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
    FreqGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FreqGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FreqGrid);
    setFocusProxy(FreqGrid);
}

void TWordListForm::FillWordList(const TFreqList& list, bool inAlphabeticalOrder, const TFreqListing& listing,
                                 const std::string& text) {
    alphabetical = inAlphabeticalOrder;
    FillRows(WordListRows(list, alphabetical, listing), text);
}

void TWordListForm::FillRows(std::vector<TWordListRow> shown, const std::string& text) {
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

void TWordListForm::WriteGridText(ITextOutput& output, std::int32_t lineLimit, bool withCounts) const {
    ::WriteGridText(output, caption, rows, lineLimit, withCounts);
}

void TWordListForm::FitColumns() {
    const int zero = FreqGrid->fontMetrics().horizontalAdvance('0');
    FreqGrid->setColumnWidth(0, 6 * zero);
    FreqGrid->setColumnWidth(1, 10 * zero);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int word = FreqGrid->width() - 16 * zero - scrollBar - 2 * FreqGrid->frameWidth() - 1;
    FreqGrid->setColumnWidth(2, std::max(word, zero));
}

void TWordListForm::ApplyFont(const QFont& font) {
    setFont(font);
    FreqGrid->setFont(font);
    FreqGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 3);
    FitColumns();
}

void TWordListForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitColumns();
}

void TWordListForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitColumns();
    FreqGrid->setFocus();
}
