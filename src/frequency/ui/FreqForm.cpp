/*
 * Shows the collocates of one concordance as text lines in a list under a one-line header. The
 * constructor only builds the two lists; ComputeCollocates, called separately, takes four
 * neighbouring words from each hit, has them counted and keeps the resulting lines. Display and
 * writers share these kept lines, so saving or printing needs no new count. Layout places both
 * lists by hand and must run again after a change of size or font.
 */
#include "frequency/ui/FreqForm.h"

#include <QFontMetrics>

#include "app/ChildKind.h"
#include "app/Program.h"
#include "concordance/ConcordanceHits.h"
#include "concordance/ui/ConcordanceForm.h"
#include "frequency/Collocates.h"
#include "search/ConcordItem.h"
#include "search/ui/DialogSupport.h"
#include "text/CharTables.h"
#include "widgets/TListBox.h"

TFreqForm::TFreqForm(Program& program, TConcordanceForm& concordanceForm, QWidget* parent)
    : QWidget(parent), program(program), concordance(&concordanceForm), pattern(concordanceForm.PatternText()) {
    setObjectName("FreqForm");
    setProperty("childKind", static_cast<int>(ChildCollocates));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ToQString(program, pattern.empty() ? std::string("Frequency Statistics")
                                                      : "Frequency Statistics - [" + pattern + "]"));
    HeaderBox = new TTListBox(this);
    HeaderBox->setObjectName("HeaderBox");
    HeaderBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HeaderBox->AddLine(CollocateHeaderLine);
    // Clearing raises the signal once more, but that second call finds nothing selected, so it
    // ends there.
    connect(HeaderBox, &QListWidget::itemSelectionChanged, HeaderBox, [this] { HeaderBox->clearSelection(); });
    FreqBox = new TTListBox(this);
    FreqBox->setObjectName("FreqBox");
    FreqBox->SetTextConverter([&program](const std::string& text) { return ToQString(program, text); });
    setFocusProxy(FreqBox);
    Layout();
}

void TFreqForm::ComputeCollocates() {
    std::vector<TCollocateWords> hits;
    // The guarded pointer is null once the concordance is destroyed; the count then gets no hits.
    if (concordance) {
        TConcordanceHits& source = concordance->Hits();
        hits.reserve(static_cast<std::size_t>(source.Count()));
        for (int i = 0; i < source.Count(); ++i)
            hits.push_back({source.SortWord(i, kwLeft2), source.SortWord(i, kwLeft1), source.SortWord(i, kwRight1),
                            source.SortWord(i, kwRight2)});
    }
    TFreqListing listing{program.FreqOptions, program.StopList, *program.CharTables, program.CorpusWordTotal};
    // The :: is needed: inside the class, the member of the same name hides the free function.
    lines = ::ComputeCollocates(hits, listing);
    FreqBox->clear();
    for (const std::string& line : lines) FreqBox->AddLine(line);
}

void TFreqForm::WriteCollocateText(ITextOutput& output, std::int32_t lineLimit) const {
    ::WriteCollocateText(output, pattern, lines, lineLimit);
}

void TFreqForm::WriteCollocateTsv(ITextOutput& output, std::int32_t lineLimit) const {
    ::WriteCollocateTsv(output, lines, lineLimit);
}

void TFreqForm::ApplyFont(const QFont& font) {
    HeaderBox->setFont(font);
    FreqBox->setFont(font);
    Layout();
}

// Sets the stops from the list's width. At 800 pixels with digits 8 wide, d is 40: the header
// stops are 200, 400 and 600, the list's 40, 200, 240, 400, 440, 600 and 640.
void TFreqForm::Layout() {
    const int itemHeight = QFontMetrics(FreqBox->font()).height() + 5;
    const int headerHeight = itemHeight + 2 + 2 * HeaderBox->frameWidth();
    HeaderBox->setGeometry(0, 0, width(), headerHeight);
    // A window lower than the header would otherwise give a negative height.
    FreqBox->setGeometry(0, headerHeight, width(), std::max(0, height() - headerHeight));
    const int w = FreqBox->width();
    const int half = w / 2, quarter = half / 2, threeQuarters = quarter + half;
    const int d = 5 * fontMetrics().horizontalAdvance('0');
    const int header[] = {quarter, half, threeQuarters};
    for (int i = 0; i < 3; ++i) HeaderBox->SetTabStop(i + 1, header[i]);
    const int list[] = {d, quarter, quarter + d, half, half + d, threeQuarters, threeQuarters + d};
    for (int i = 0; i < 7; ++i) FreqBox->SetTabStop(i + 1, list[i]);
    HeaderBox->viewport()->update();
    FreqBox->viewport()->update();
}

void TFreqForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}
