/*
 * Builds and runs the modal window about one hit. The constructor does all the work: it creates
 * the labels and the table, looks the hit up once through LookupHitInfo, turns the result into
 * text and only then lays the controls out. Nothing is refreshed later, so another hit needs a new
 * form, which ShowHitInfo makes and discards for each call.
 */
#include "tags/ui/TagInfoForm.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/Program.h"
#include "concordance/ConcordanceWriter.h"
#include "corpus/CorpusRegistry.h"
#include "search/ui/DialogSupport.h"
#include "tags/TagInformation.h"

namespace {

// Makes an empty bold label whose text can be selected with the mouse, so that a value can be
// copied out of the window.
QLabel* BoldLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A negative number stands for an unknown line or page and shows as "N/A"; zero counts as known
// and shows as "0".
QString NumberText(std::int32_t value) { return value >= 0 ? QString::number(value) : QString("N/A"); }

}  // namespace

TTagInfoForm::TTagInfoForm(Program& program, std::int32_t fileIndex, std::int64_t position, const std::string& matchText,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName("TagInfoForm");
    setWindowTitle("Info");
    MatchLabel = BoldLabel("MatchLabel", this);
    QFont hitFont = FontFromSpec(program.Config.ShownHiliteFont());
    // setFont replaces the bold font that BoldLabel gave the label, so bold has to be set again on
    // the hit font.
    hitFont.setBold(true);
    MatchLabel->setFont(hitFont);
    FileLabel = BoldLabel("FileLabel", this);
    LineLabel = BoldLabel("LineLabel", this);
    PageLabel = BoldLabel("PageLabel", this);
    RelativeLineLabel = BoldLabel("RelativeLineLabel", this);
    // The single blank row stays as it is when there are no tracked tags or the lookup returns no
    // tag values.
    TagsGrid = new QTableWidget(1, 2, this);
    TagsGrid->setObjectName("TagsGrid");
    TagsGrid->setFont(FontFromSpec(program.Config.NormalFont));
    TagsGrid->setHorizontalHeaderLabels({"Name", "Value"});
    TagsGrid->verticalHeader()->hide();
    TagsGrid->setColumnWidth(0, 90);
    TagsGrid->setColumnWidth(1, 270);
    TagsGrid->setMinimumWidth(90 + 270 + 24);
    TagsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* close = NewDefaultButton("Close", "CloseBtn", this);

    MatchLabel->setText(ToQString(program, matchText));
    // An index outside the registry leaves the file name blank instead of reaching Entry.
    if (fileIndex >= 0 && fileIndex < program.Registry->Count())
        FileLabel->setText(FileNameToQString(CorpusNameForOutput(program.Registry->Entry(fileIndex).Name)));
    const THitLocation location = LookupHitInfo(program, fileIndex, position);
    LineLabel->setText(NumberText(location.LineNumber));
    PageLabel->setText(NumberText(location.PageNumber));
    RelativeLineLabel->setText(NumberText(location.PageLine));
    // Row i belongs to tracked tag i, and the values are matched to the tags by position alone.
    if (!program.TrackedTags.empty() && !location.TagValues.empty()) {
        TagsGrid->setRowCount(static_cast<int>(program.TrackedTags.size()));
        for (std::size_t i = 0; i < program.TrackedTags.size(); ++i) {
            // The lookup may return fewer values than there are tags: with three tags and two
            // values, the third row shows UnknownTagValue.
            const std::string value = i < location.TagValues.size() ? location.TagValues[i] : UnknownTagValue;
            TagsGrid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(ToQString(program, program.TrackedTags[i].ShownName())));
            TagsGrid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(ToQString(program, value)));
        }
    }

    auto* grid = new QGridLayout;
    // Captions and fields are paired by index, so both arrays must keep the same order and length.
    // "Absolute Line:" belongs to LineLabel, while "Line:" is the line within the page.
    const char* captions[] = {"Match:", "File:", "Absolute Line:", "Page:", "Line:"};
    QLabel* fields[] = {MatchLabel, FileLabel, LineLabel, PageLabel, RelativeLineLabel};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    grid->addWidget(new QLabel("Tracked Tags:", this), 5, 0, Qt::AlignTop);
    grid->addWidget(TagsGrid, 5, 1);
    auto* buttons = NewButtonRow({close});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowHitInfo(Program& program, std::int32_t fileIndex, std::int64_t position, const std::string& matchText,
                 QWidget* parent) {
    // The form lives on the stack; exec blocks until it is closed, after which the form and its
    // child controls are destroyed.
    TTagInfoForm form(program, fileIndex, position, matchText, parent);
    form.exec();
}
