/*
 * Counts a concordance's hits per slice of the corpus and draws them as a bar chart that can be
 * saved or printed. Recompute fills the buckets from the concordance's current hits and passes
 * them to ShowBuckets, which builds a fresh chart and has PlaceMarks position the text beside the
 * bars. The header takes its total from the buckets, so FillHeader has to run after Recompute. A
 * static map from concordance window to distribution window keeps one per concordance, and
 * OpenDistribution, CloseFor and ResetAll all work through it.
 */
#include "concordance/ui/DistributionForm.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "app/Program.h"
#include "base/Errors.h"
#include "concordance/ConcordanceHits.h"
#include "concordance/ConcordanceWriter.h"
#include "concordance/DistributionCorpus.h"
#include "concordance/TsvRows.h"
#include "concordance/ui/ConcordanceForm.h"
#include "corpus/CorpusRegistry.h"
#include "search/Search.h"
#include "search/ui/DialogSupport.h"

namespace {

// Entries are added by the constructor and removed by CloseFor or the destructor. The map does not
// own the windows; they delete themselves on closing.
std::map<const TConcordanceForm*, TDistributionForm*>& OpenWindows() {
    static std::map<const TConcordanceForm*, TDistributionForm*> windows;
    return windows;
}

// Returns an empty name when the user cancels, which Save takes as nothing to do. The default
// suffix applies only to a name typed without one, so it has to follow the selected filter.
std::string QtSaveFile(QWidget* parent, const std::string& folder) {
    QFileDialog dialog(parent, "Select where to save hits distribution", FileNameToQString(folder),
                       "Text files (*.txt);;Tab-separated files (*.tsv);;All files (*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("txt");
    // A name ending in .tsv is saved as tab-separated rows; its filter makes that the suffix.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains("*.tsv") ? "tsv" : "txt");
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FileNameFromQString(dialog.selectedFiles().first());
}

}  // namespace

// While this is empty, Save falls back on QtSaveFile; an empty PreparePrinter makes Print return
// without printing.
std::function<std::string(QWidget* parent)> TDistributionForm::AskSaveFile;
std::function<QPrinter*(QWidget* parent)> TDistributionForm::PreparePrinter;

// Being a child of the concordance window, the form cannot outlive it through normal parent
// deletion, while Qt::Window still gives it a frame of its own.
TDistributionForm::TDistributionForm(Program& program, TConcordanceForm& concordance)
    : QWidget(&concordance, Qt::Window), program(program), concordance(concordance) {
    setObjectName("DistributionForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ToQString(program, DistributionCaption(concordance.PatternText())));

    auto* layout = new QVBoxLayout(this);
    headerBox = new QWidget(this);
    header = new QGridLayout(headerBox);
    header->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headerBox);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel("Scope:", this));
    ScopeBox = new QComboBox(this);
    ScopeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    controls->addWidget(ScopeBox);
    controls->addWidget(new QLabel("Step:", this));
    StepBox = new QComboBox(this);
    for (int i = 0; i < DistribStepCount; ++i) StepBox->addItem(QString::fromStdString(DistribStepText(i)));
    StepBox->setCurrentIndex(step);
    controls->addWidget(StepBox);
    PercentBox = new QCheckBox("Per&cent", this);
    PercentBox->setChecked(true);
    controls->addWidget(PercentBox);
    LabelsBox = new QCheckBox("&Labels", this);
    LabelsBox->setChecked(true);
    controls->addWidget(LabelsBox);
    controls->addStretch();
    PrintButton = new QPushButton("&Print", this);
    SaveButton = new QPushButton("&Save", this);
    for (QPushButton* button : {PrintButton, SaveButton}) button->setAutoDefault(false);
    controls->addWidget(PrintButton);
    controls->addWidget(SaveButton);
    layout->addLayout(controls);

    ChartView = new QChartView(this);
    chart = ChartView->chart();  // the view's first, empty chart, replaced by ShowBuckets
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setMinimumSize(420, 300);
    layout->addWidget(ChartView, 1);

    // Fills the scope list and draws the first bars before the signals are connected, so that
    // opening the window counts the hits once.
    Reset();
    connect(ScopeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means that the list is empty, and an unchanged index needs no new count.
        if (index < 0 || index == scope) return;
        scope = index;
        Recompute();
        // The header shows the total of the new buckets, so it is rebuilt after they are counted.
        FillHeader();
    });
    connect(StepBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index == step) return;
        step = index;
        Recompute();
    });
    // Percent changes only the labels of the bars and the axis title, so the existing buckets are
    // drawn again without counting the hits anew.
    connect(PercentBox, &QCheckBox::toggled, this, [this] { ShowBuckets(); });
    connect(LabelsBox, &QCheckBox::toggled, this, [this] { PlaceMarks(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { Save(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
    OpenWindows()[&concordance] = this;
}

TDistributionForm::~TDistributionForm() {
    auto found = OpenWindows().find(&concordance);
    // CloseFor may have removed the entry already, and a newer window may since have taken its
    // place; only an entry that still points to this window is erased.
    if (found != OpenWindows().end() && found->second == this) OpenWindows().erase(found);
}

TDistributionForm* TDistributionForm::Find(const TConcordanceForm& concordance) {
    auto found = OpenWindows().find(&concordance);
    return found == OpenWindows().end() ? nullptr : found->second;
}

TDistributionForm* TDistributionForm::OpenDistribution(Program& program, TConcordanceForm& concordance) {
    // An open window is brought forward as it stands, with its scope, step and bars unchanged.
    if (TDistributionForm* open = Find(concordance)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    if (!EnsureLineIndexes(*program.Registry)) return nullptr;
    // Sent before the form is built, once the line indexes are known to exist.
    program.Notify(&IProgramObserver::CorpusSizeChanged);
    TDistributionForm* form = nullptr;
    try {
        form = new TDistributionForm(program, concordance);
    } catch (const std::exception&) {
        delete form;
        throw std::bad_alloc();
    }
    form->resize(640, 480);
    form->show();
    return form;
}

void TDistributionForm::CloseFor(const TConcordanceForm& concordance) {
    if (TDistributionForm* form = Find(concordance)) {
        // The entry goes before the window closes. Deletion after close is deferred to the event
        // loop, and until then Find would still return the closing window.
        OpenWindows().erase(&concordance);
        form->close();
    }
}

void TDistributionForm::ResetAll() {
    // Collecting a missing line index runs events, in which a window may close.
    std::vector<QPointer<TDistributionForm>> forms;
    // The windows are copied out first because the map can change during a Reset. A QPointer turns
    // null when its window is deleted, so such a window is skipped.
    for (auto& [owner, form] : OpenWindows()) forms.emplace_back(form);
    for (const QPointer<TDistributionForm>& form : forms)
        if (form) form->Reset();
}

void TDistributionForm::Reset() {
    // Clearing and refilling the list would emit index changes, each of which could start a count
    // against a half-filled list. The block lasts until the method returns, and the recount below
    // is explicit.
    const QSignalBlocker block(ScopeBox);
    ScopeBox->clear();
    for (const std::string& name : DistributionScopeList(*program.Registry)) ScopeBox->addItem(ToQString(program, name));
    scope = 0;
    ScopeBox->setCurrentIndex(0);
    Recompute();
    FillHeader();
}

void TDistributionForm::Recompute() {
    CorpusRegistry& registry = *program.Registry;
    // Without line indexes the hits cannot be placed in lines, so the chart is shown empty instead
    // of keeping outdated bars.
    if (!EnsureLineIndexes(registry)) {
        buckets.clear();
    } else {
        std::vector<TDistribHit> hits;
        TConcordanceHits& shown = concordance.Hits();
        for (int i = 0; i < shown.Count(); ++i) hits.push_back({shown.FileIndex(i), shown.HitStart(i)});
        // Entry 0 of the scope list is the whole corpus and is passed as -1; entry 1 is passed as
        // file 0, entry 2 as file 1, and so on.
        buckets = ComputeDistribution(DistributionFiles(registry), scope - 1, hits, step);
    }
    ShowBuckets();
}

QStringList TDistributionForm::BarLabels() const {
    QStringList labels;
    for (std::size_t i = 0; i < buckets.size(); ++i)
        labels << QString::fromStdString(DistribBarLabel(buckets, i, PercentBox->isChecked()));
    return labels;
}

QStringList TDistributionForm::MarkTexts() const {
    QStringList texts;
    // The total covers all buckets, so each mark describes its bar relative to the hits in the
    // current scope.
    const std::int64_t total = DistribTotal(buckets);
    for (const TDistribItem& item : buckets) texts << QString::fromStdString(DistribMarkText(item.Hits, total));
    return texts;
}

void TDistributionForm::ShowBuckets() {
    // A new chart each time: the old one goes with its series, axes and marks.
    QChart* old = chart;
    // The marks are children of the old chart and are deleted with it, so the pointers are dropped
    // first.
    marks.clear();
    chart = new QChart;
    chart->legend()->hide();
    ChartView->setChart(chart);
    // setChart gives ownership of the previous chart back to the caller. It can be deleted only
    // after the view has received the new one.
    delete old;
    // The plot area is laid out after the chart is shown and again on resizing. Marks are placed
    // in chart coordinates and have to follow each such change.
    connect(chart, &QChart::plotAreaChanged, this, [this] { PlaceMarks(); });
    if (buckets.empty()) return;

    auto* set = new QBarSet("Hits");
    std::int32_t most = 0;
    for (const TDistribItem& item : buckets) {
        *set << item.Hits;
        most = std::max(most, item.Hits);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* lines = new QBarCategoryAxis;
    lines->append(BarLabels());
    lines->setTitleText(QString::fromStdString(DistribAxisTitle(PercentBox->isChecked())));
    chart->addAxis(lines, Qt::AlignLeft);
    series->attachAxis(lines);
    auto* hits = new QValueAxis;
    hits->setTitleText("Hits");
    hits->setLabelFormat("%d");
    // Room to the right of the longest bar for its mark; ticks at whole numbers.
    const double range = most > 0 ? most * 1.25 : 1.0;
    hits->setRange(0, range);
    hits->setTickType(QValueAxis::TicksDynamic);
    hits->setTickAnchor(0);
    hits->setTickInterval(std::max(1.0, std::ceil(range / 5)));
    chart->addAxis(hits, Qt::AlignBottom);
    series->attachAxis(hits);
    // The chart is the parent and owns the marks. They are in bucket order, which PlaceMarks needs
    // in order to pair marks[i] with buckets[i].
    for (const QString& text : MarkTexts()) marks.push_back(new QGraphicsSimpleTextItem(text, chart));
    PlaceMarks();
}

void TDistributionForm::PlaceMarks() {
    const QList<QAbstractSeries*> series = chart->series();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        marks[i]->setVisible(LabelsBox->isChecked() && !series.isEmpty());
        if (series.isEmpty()) continue;
        // A category axis centres category i on the value i, so this point is the middle of the
        // bar's right end. The mark starts 4 units to its right, centred vertically.
        const QPointF end = chart->mapToPosition(QPointF(buckets[i].Hits, static_cast<qreal>(i)), series.first());
        const QRectF box = marks[i]->boundingRect();
        marks[i]->setPos(end.x() + 4, end.y() - box.height() / 2);
    }
}

std::vector<TDistribHeaderRow> TDistributionForm::HeaderRows(bool withScope) const {
    static const TSearchRec none;
    // A concordance without a search is described by an empty request record, so the rows can
    // still be built.
    const TSearch* search = concordance.Hits().Search();
    std::vector<TDistribHeaderRow> rows =
        DistributionHeaderRows(search ? search->Request : none, concordance.PatternText(), DistribTotal(buckets));
    // On screen the scope box already shows the scope; a printed page needs it as a row.
    if (withScope) rows.insert(rows.begin(), {{"Scope:", FromQString(program, ScopeBox->currentText())}});
    return rows;
}

void TDistributionForm::FillHeader() {
    while (QLayoutItem* item = header->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so the old label is deleted
        // separately.
        delete item->widget();
        delete item;
    }
    const std::vector<TDistribHeaderRow> rows = HeaderRows(false);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t p = 0; p < rows[r].size(); ++p) {
            auto* name = new QLabel(ToQString(program, rows[r][p].first), headerBox);
            auto* value = new QLabel(ToQString(program, rows[r][p].second), headerBox);
            QFont bold = value->font();
            bold.setBold(true);
            value->setFont(bold);
            // Each name and value pair takes two columns: pair 0 uses columns 0 and 1, pair 1 uses
            // 2 and 3.
            header->addWidget(name, static_cast<int>(r), static_cast<int>(2 * p));
            header->addWidget(value, static_cast<int>(r), static_cast<int>(2 * p + 1));
        }
    header->setColumnStretch(header->columnCount(), 1);
    headerBox->adjustSize();
}

void TDistributionForm::SaveTo(const std::string& fileName) {
    try {
        TTextFileOutput output(fileName, false);
        output.WriteUtf8From(OutputUtf8FromCodePage(program));
        if (IsTsvFileName(fileName))
            SaveDistributionTsv(output, buckets);
        else
            SaveDistribution(output, buckets);
        // Closed inside the try, so that an exception raised while finishing the file also reaches
        // the message box.
        output.Close();
    } catch (const std::exception& error) {
        program.Ui.Messages->ShowError(error.what());
    }
}

void TDistributionForm::Save() {
    const std::string fileName = AskSaveFile ? AskSaveFile(this) : QtSaveFile(this, program.ConcordancePath);
    if (!fileName.empty()) SaveTo(fileName);
}

void TDistributionForm::Print() {
    QPrinter* printer = PreparePrinter ? PreparePrinter(this) : nullptr;
    if (!printer) return;
    const QPageLayout::Orientation kept = printer->pageLayout().orientation();
    // A step whose table value is 2 prints upright; the other steps print across the page.
    printer->setPageOrientation(DistribSteps[step] == 2 ? QPageLayout::Portrait : QPageLayout::Landscape);
    struct TRestore {
        QPrinter& printer;
        QPageLayout::Orientation orientation;
        // The printer is shared with other windows, so its orientation is put back on leaving
        // Print, also when PaintPage returns early or throws.
        ~TRestore() { printer.setPageOrientation(orientation); }
    } restore{*printer, kept};
    PaintPage(*printer);
}

void TDistributionForm::PaintPage(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        program.Ui.Messages->ShowError("The printer could not be started.");
        return;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int marginX = qRound(page.width() * 0.05), marginY = qRound(page.height() * 0.05);
    // The painter's origin is the corner of the printable area, so the rectangle is moved to 0,0
    // before the margins come off. A page 4000 pixels wide loses 200 on each side and keeps 3600.
    const QRect area = page.translated(-page.topLeft()).adjusted(marginX, marginY, -marginX, -marginY);

    QFont titleFont("Arial", 12, QFont::Bold);
    painter.setFont(titleFont);
    // Metrics are taken for the printer, whose resolution differs from the screen's; screen
    // metrics would misplace the text.
    const QFontMetrics titleMetrics(titleFont, &printer);
    painter.drawText(QRect(area.left(), area.top(), area.width(), titleMetrics.height()), Qt::AlignHCenter,
                     "Hits Distribution");
    int y = area.top() + titleMetrics.height() * 3 / 2;

    QFont nameFont = font();
    QFont valueFont = font();
    valueFont.setBold(true);
    const QFontMetrics nameMetrics(nameFont, &printer), valueMetrics(valueFont, &printer);
    const int gap = nameMetrics.horizontalAdvance('W');
    for (const TDistribHeaderRow& row : HeaderRows(true)) {
        int x = area.left();
        const int height = std::max(nameMetrics.height(), valueMetrics.height());
        for (const auto& [name, value] : row) {
            const QString nameText = ToQString(program, name), valueText = ToQString(program, value);
            painter.setFont(nameFont);
            // drawText at a point takes the baseline, so the ascent is added to the top of the
            // row.
            painter.drawText(x, y + nameMetrics.ascent(), nameText);
            x += nameMetrics.horizontalAdvance(nameText) + gap / 2;
            painter.setFont(valueFont);
            painter.drawText(x, y + valueMetrics.ascent(), valueText);
            x += valueMetrics.horizontalAdvance(valueText) + gap;
        }
        y += height;
    }

    QFont footerFont = font();
    footerFont.setItalic(true);
    const QFontMetrics footerMetrics(footerFont, &printer);
    const QDateTime now = QDateTime::currentDateTime();
    const QString footer = "Printed by Kwixel Pro on " + now.date().toString(Qt::TextDate) + " at " +
                           now.time().toString("HH:mm:ss");
    painter.setFont(footerFont);
    // The footer is measured up from the bottom margin, which fixes the lower limit for the chart.
    const int footerTop = area.bottom() - footerMetrics.height();
    painter.drawText(area.left(), footerTop + footerMetrics.ascent(), footer);

    // The chart gets the space between header and footer, with half a gap above and below. The
    // height stays at least 1 even if the header leaves no room.
    const QRect chartArea(area.left(), y + gap / 2, area.width(), std::max(1, footerTop - y - gap));
    ChartView->render(&painter, chartArea);
    painter.end();
}
