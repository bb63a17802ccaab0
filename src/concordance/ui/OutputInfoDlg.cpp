/*
 * Fills one set of controls from a TOutputInfoValues and reads them back into a new one.
 * ShowOutputOptions keeps the needed order: construct for a mode, Load, exec, and Result only
 * after acceptance, so cancelling leaves the caller's values untouched. Load also notes whether
 * the line limit is switched off and what it was, and Result goes by that note instead of the
 * disabled field.
 */
#include "concordance/ui/OutputInfoDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "search/ui/DialogSupport.h"

namespace {
constexpr int MaxOutputLines = 32000;
}

TOutputInfoDlg::TOutputInfoDlg(TOutputInfoMode mode, const std::string& verb, QWidget* parent)
    : QDialog(parent), mode(mode)
{
    setWindowTitle("Output Information");
    Prompt = new QLabel(QString::fromStdString("Enter maximum number of &lines to " + verb + ":"));
    LinesEdit = new QLineEdit;
    LinesEdit->setMaxLength(7);
    TDigitKeyFilter::Install(LinesEdit);
    Prompt->setBuddy(LinesEdit);
    LinesSpin = new TSpinButton(LinesEdit, this);
    LinesSpin->SetRange(0, MaxOutputLines);
    LinesSpin->SetIncrement(15);
    LinesSpin->SetPosition(0);
    Note = new QLabel("(0 indicates no limit)");

    FileNamesBox = new QCheckBox(mode == TOutputInfoMode::Frequencies ? "Include &frequencies with words"
                                                                      : "Show &file names on each line");
    ConcealBox = new QCheckBox("&Conceal hits");
    LineNumbersBox = new QCheckBox("Line Numbers");
    PageNumbersBox = new QCheckBox("Page Numbers");
    RelativeLinesBox = new QCheckBox("Relative Lines");
    // Matches the unchecked "Page Numbers" box, since toggled is emitted only when a state
    // changes.
    RelativeLinesBox->setEnabled(false);
    TrackedTagsBox = new QCheckBox("Tracked Tags");
    connect(PageNumbersBox, &QCheckBox::toggled, RelativeLinesBox, &QWidget::setEnabled);

    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(0);
    numberRow->addWidget(LinesEdit);
    numberRow->addWidget(LinesSpin);
    numberRow->addSpacing(8);
    numberRow->addWidget(Note);
    numberRow->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addLayout(numberRow);
    const bool full = mode == TOutputInfoMode::Full;
    // The boxes exist in every mode and are merely hidden, so Load and Result can use them without
    // null checks.
    for (QCheckBox* box : {FileNamesBox, ConcealBox, LineNumbersBox, PageNumbersBox, RelativeLinesBox, TrackedTagsBox}) {
        layout->addWidget(box);
        box->setVisible(full);
    }
    // Has to follow the loop, which has just hidden this box for the Frequencies mode too.
    FileNamesBox->setVisible(mode != TOutputInfoMode::LinesOnly);
    layout->addWidget(buttons);
    if (!full) layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TOutputInfoDlg::Load(const TOutputInfoValues& values)
{
    // In Full mode a negative maximum disables the number controls and shows 0; Result then hands
    // back the kept value, so -1 stays -1.
    maximumOff = mode == TOutputInfoMode::Full && values.MaximumLines < 0;
    keptMaximum = values.MaximumLines;
    for (QWidget* w : std::initializer_list<QWidget*>{Prompt, LinesEdit, LinesSpin, Note}) w->setEnabled(!maximumOff);
    LinesSpin->SetPosition(maximumOff ? 0 : values.MaximumLines);
    FileNamesBox->setChecked(values.ShowFileNames);
    ConcealBox->setChecked(values.ConcealHits);
    LineNumbersBox->setChecked(values.LineNumbers);
    PageNumbersBox->setChecked(values.PageNumbers);
    RelativeLinesBox->setChecked(values.RelativeLines);
    // Set explicitly because setChecked emits no toggled signal when "Page Numbers" already has
    // the loaded state.
    RelativeLinesBox->setEnabled(values.PageNumbers);
    TrackedTagsBox->setChecked(values.TrackedTags);
}

TOutputInfoValues TOutputInfoDlg::Result()
{
    TOutputInfoValues values;
    if (maximumOff) {
        values.MaximumLines = keptMaximum;
    } else {
        bool isNumber = false;
        const long long typed = LinesEdit->text().toLongLong(&isNumber);
        // Typed text takes precedence; an empty field is no number and falls back to the spin
        // button's position. A typed 40000 becomes 32000.
        long long lines = isNumber ? typed : LinesSpin->Position();
        lines = std::clamp<long long>(lines, 0, MaxOutputLines);
        LinesSpin->SetPosition(static_cast<int>(lines));
        values.MaximumLines = static_cast<int>(lines);
    }
    values.ShowFileNames = FileNamesBox->isChecked();
    // In the reduced modes the hidden boxes are not read, so these fields keep the defaults of a
    // new TOutputInfoValues.
    if (mode == TOutputInfoMode::Full) {
        values.ConcealHits = ConcealBox->isChecked();
        values.LineNumbers = LineNumbersBox->isChecked();
        values.PageNumbers = PageNumbersBox->isChecked();
        // A disabled box keeps its check mark, so being checked is not enough.
        values.RelativeLines = RelativeLinesBox->isChecked() && RelativeLinesBox->isEnabled();
        values.TrackedTags = TrackedTagsBox->isChecked();
    }
    return values;
}

bool ShowOutputOptions(TOutputInfoMode mode, const std::string& verb, TOutputInfoValues& values, QWidget* parent)
{
    TOutputInfoDlg dialog(mode, verb, parent);
    dialog.Load(values);
    if (dialog.exec() != QDialog::Accepted) return false;
    values = dialog.Result();
    return true;
}
