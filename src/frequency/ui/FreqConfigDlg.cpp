/*
 * Fills the dialog's controls from the program, lets the user change them, and copies them back
 * only after OK. Execute runs the whole path: Load, the modal loop, then Store. Since one dialog
 * object can be shown many times, its controls hold leftovers of the last run until Load replaces
 * them. Each number is a line edit paired with a spin button that holds the field's range, and
 * Store clamps the text by that range.
 */
#include "frequency/ui/FreqConfigDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

#include "app/Program.h"
#include "frequency/FrequencyOptions.h"
#include "frequency/ui/ViewStopListDlg.h"
#include "search/EditValues.h"
#include "search/ui/DialogSupport.h"

namespace {

// Seven characters hold at most 9999999, which fits 32 bits, so reading the text as a number
// cannot overflow.
QLineEdit* NumberField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(7);
    TDigitKeyFilter::Install(edit);
    return edit;
}

// The text is put back after the clamp, so the field shows what the call left in it.
std::int32_t StoreField(QLineEdit* edit, TSpinButton* spin) {
    std::string text = edit->text().toStdString();
    std::int32_t value = ClampEditValue(text, spin->Position(), spin->Min(), spin->Max());
    edit->setText(QString::fromStdString(text));
    return value;
}

}  // namespace

TFreqConfigDlg::TFreqConfigDlg(Program& program, TViewStopListDlg& stopListDlg, QWidget* parent)
    : QDialog(parent), program(program), stopListDlg(stopListDlg) {
    setObjectName("FreqConfigDlg");
    setWindowTitle("Frequency and Collocation Options");
    setModal(true);
    MinimumFrequencyEdit = NumberField(this, "MinimumFrequencyEdit");
    MaximumFrequencyEdit = NumberField(this, "MaximumFrequencyEdit");
    MaximumLinesEdit = NumberField(this, "MaximumLinesEdit");
    MinimumFrequencySpin = new TSpinButton(MinimumFrequencyEdit, this);
    MinimumFrequencySpin->SetRange(MinimumFrequencyLeast, FrequencyGreatest);
    MaximumFrequencySpin = new TSpinButton(MaximumFrequencyEdit, this);
    MaximumFrequencySpin->SetRange(0, FrequencyGreatest);
    MaximumLinesSpin = new TSpinButton(MaximumLinesEdit, this);
    MaximumLinesSpin->SetRange(0, FrequencyGreatest);
    MaximumLinesSpin->SetIncrement(10);
    auto* minimumLabel = new QLabel("Mi&nimum Frequency:", this);
    minimumLabel->setBuddy(MinimumFrequencyEdit);
    MaximumFrequencyLabel = new QLabel("Ma&ximum Frequency:", this);
    MaximumFrequencyLabel->setObjectName("MaximumFrequencyLabel");
    MaximumFrequencyLabel->setBuddy(MaximumFrequencyEdit);
    auto* linesLabel = new QLabel("Maximum &Lines:", this);
    linesLabel->setBuddy(MaximumLinesEdit);
    IgnoreCaseBox = new QCheckBox("&Ignore case of letters", this);
    IgnoreCaseBox->setObjectName("IgnoreCaseBox");
    SkipTagsBox = new QCheckBox("Skip tags", this);
    SkipTagsBox->setObjectName("SkipTagsBox");
    auto* group = new QGroupBox(" Stop List Options ", this);
    // Both radio buttons have the group box as parent, and Qt keeps sibling radio buttons
    // exclusive, so checking one clears the other without a QButtonGroup.
    CountAllButton = new QRadioButton("Count &all words", group);
    CountAllButton->setObjectName("CountAllButton");
    ContentWordsButton = new QRadioButton("&Content words only", group);
    ContentWordsButton->setObjectName("ContentWordsButton");
    EditButton = NewButton("&Edit...", "EditButton", group);
    OkButton = NewDefaultButton("OK", "OkButton", this);
    CancelButton = NewButton("Cancel", "CancelButton", this);

    auto* grid = new QGridLayout;
    int row = 0;
    // The braced list compiles only because the three tuples have one and the same type: QLabel*,
    // QLineEdit*, TSpinButton*.
    for (auto [label, edit, spin] : {std::tuple{minimumLabel, MinimumFrequencyEdit, MinimumFrequencySpin},
                                     std::tuple{MaximumFrequencyLabel, MaximumFrequencyEdit, MaximumFrequencySpin},
                                     std::tuple{linesLabel, MaximumLinesEdit, MaximumLinesSpin}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(spin, row, 2);
        ++row;
    }
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CountAllButton);
    auto* contentRow = new QHBoxLayout;
    contentRow->addWidget(ContentWordsButton);
    contentRow->addWidget(EditButton);
    groupLayout->addLayout(contentRow);
    auto* buttons = NewButtonRow({OkButton, CancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(IgnoreCaseBox);
    layout->addWidget(SkipTagsBox);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(MaximumFrequencyEdit, &QLineEdit::textChanged, this, &TFreqConfigDlg::UpdateMaximumLabel);
    connect(MaximumLinesEdit, &QLineEdit::textChanged, this, &TFreqConfigDlg::UpdateMaximumLabel);
    // clicked is not raised by setChecked, so Load and EditStopList can check the button without
    // moving the focus. With no words the list cannot be put in use, so the user is led to Edit.
    connect(ContentWordsButton, &QRadioButton::clicked, this, [this] {
        if (this->program.StopList.Words.empty()) EditButton->setFocus();
    });
    connect(EditButton, &QPushButton::clicked, this, &TFreqConfigDlg::EditStopList);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Greys the label only when the text reads as zero: "0" and "000" do, while "12" and an empty
// field, which fails to convert, leave it enabled.
void TFreqConfigDlg::UpdateMaximumLabel() {
    bool ok = false;
    int value = MaximumFrequencyEdit->text().toInt(&ok);
    MaximumFrequencyLabel->setEnabled(!(ok && value == 0));
}

void TFreqConfigDlg::Load() {
    const TFrequencyOptions& options = program.FreqOptions;
    MinimumFrequencySpin->SetPosition(options.MinimumFrequency);
    MaximumFrequencySpin->SetPosition(options.MaximumFrequency);
    MaximumLinesSpin->SetPosition(options.MaximumLines);
    IgnoreCaseBox->setChecked(options.IgnoreCase);
    SkipTagsBox->setChecked(options.SkipTags);
    const bool content = program.StopList.InUse && !program.StopList.Words.empty();
    (content ? ContentWordsButton : CountAllButton)->setChecked(true);
    // Called directly because textChanged is not raised when the new position leaves the text as
    // it was.
    UpdateMaximumLabel();
    MinimumFrequencyEdit->setFocus();
}

void TFreqConfigDlg::EditStopList() {
    ContentWordsButton->setChecked(true);
    // While the editor is open its stop-word test compares by the box, not yet by the option.
    stopListDlg.Execute(IgnoreCaseBox->isChecked());
}

TFreqConfigResult TFreqConfigDlg::Store() {
    TFrequencyOptions& options = program.FreqOptions;
    TFreqConfigResult result;
    result.Accepted = true;
    options.MinimumFrequency = StoreField(MinimumFrequencyEdit, MinimumFrequencySpin);
    options.MaximumFrequency = StoreField(MaximumFrequencyEdit, MaximumFrequencySpin);
    options.MaximumLines = StoreField(MaximumLinesEdit, MaximumLinesSpin);
    // Both comparisons must come before the options are overwritten below, or they would find no
    // difference. If only the case box was changed, CountingChanged is true and SkipTagsChanged
    // false; if the tags box was changed, both are true. Changed numbers set neither flag.
    result.SkipTagsChanged = options.SkipTags != SkipTagsBox->isChecked();
    result.CountingChanged = result.SkipTagsChanged || options.IgnoreCase != IgnoreCaseBox->isChecked();
    options.IgnoreCase = IgnoreCaseBox->isChecked();
    options.SkipTags = SkipTagsBox->isChecked();
    // With "Content words only" checked but no words, the list stays out of use, and the next Load
    // shows "Count all words".
    program.StopList.SetInUse(ContentWordsButton->isChecked());
    return result;
}

TFreqConfigResult TFreqConfigDlg::Execute() {
    Load();
    // Anything but OK returns a default result, with Accepted false, and Store does not run.
    if (exec() != QDialog::Accepted) return {};
    return Store();
}
