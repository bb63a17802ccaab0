/*
 * Edits a working copy of a context record. Load copies the record in and selects its type through
 * ChooseType, which fits the spinner and the visible controls to that type. Result builds a new
 * record from the widgets and leaves the copy as it was, so only the size of the type selected at
 * the end is stored. Execute joins these around a modal run.
 */
#include "concordance/ui/ContextOptionsDlg.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "search/ui/DialogSupport.h"

TContextOptionsDlg::TContextOptionsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Context Options");
    auto* grid = new QGridLayout;
    auto* typeLabel = new QLabel("&Type:");
    TypeBox = new QComboBox;
    TypeBox->addItems({"Characters", "Words", "Lines", "Sentence"});
    typeLabel->setBuddy(TypeBox);
    SizeLabel = new QLabel("&Size:");
    SizeEdit = new QLineEdit;
    SizeEdit->setMaxLength(5);
    TDigitKeyFilter::Install(SizeEdit);
    SizeLabel->setBuddy(SizeEdit);
    SizeSpin = new TSpinButton(SizeEdit, this);
    SizeSpin->SetIncrement(10);
    OptionsButton = new QPushButton("&Options..");
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(0);
    sizeRow->addWidget(SizeEdit);
    sizeRow->addWidget(SizeSpin);
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(TypeBox, 0, 1);
    grid->addWidget(SizeLabel, 1, 0);
    grid->addLayout(sizeRow, 1, 1);
    // Shares its grid cell with the size row; ChooseType shows one of the two at a time.
    grid->addWidget(OptionsButton, 1, 1, Qt::AlignLeft);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The activated signal comes from user choices only, so setCurrentIndex inside ChooseType does
    // not call back into it.
    connect(TypeBox, &QComboBox::activated, this, [this](int index) { ChooseType(index); });
    connect(OptionsButton, &QPushButton::clicked, this, [this] {
        if (OnSentenceOptions) OnSentenceOptions(this);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Load(context);
}

void TContextOptionsDlg::Load(const TContextSpec& value) {
    context = value;
    ChooseType(static_cast<int>(ContextTypeIndex(context.Type)));
}

void TContextOptionsDlg::ChooseType(int type) {
    // The type indexes both ContextRanges and Sizes, so a value outside 0 to 3 leaves the dialog
    // unchanged.
    if (type < 0 || type > 3) return;
    TypeBox->setCurrentIndex(type);
    const TContextRange& range = ContextRanges[static_cast<std::size_t>(type)];
    // The range goes in before the position, so that the size is set under this type's limits and
    // not the previous type's.
    SizeSpin->SetRange(range.Least, range.Greatest);
    SizeSpin->SetPosition(context.Sizes[static_cast<std::size_t>(type)]);
    const bool sentence = type == static_cast<int>(ctSentence);
    SizeLabel->setVisible(!sentence);
    SizeEdit->setVisible(!sentence);
    SizeSpin->setVisible(!sentence);
    OptionsButton->setVisible(sentence);
}

TContextSpec TContextOptionsDlg::Result() const {
    TContextSpec result = context;
    const int type = TypeBox->currentIndex();
    result.Type = static_cast<TContextType>(type);
    // The field's number counts as the spinner would read it from its field, kept to the range.
    bool isNumber = false;
    const int typed = SizeEdit->text().toInt(&isNumber);
    int size = SizeSpin->Position();
    // With limits of 1 and 100, a typed 500 gives 100; an empty field is no number and leaves the
    // spinner's position.
    if (isNumber) size = std::clamp(typed, SizeSpin->Min(), SizeSpin->Max());
    result.Sizes[static_cast<std::size_t>(type)] = size;
    return result;
}

bool TContextOptionsDlg::Execute(TContextSpec& value) {
    Load(value);
    if (exec() != QDialog::Accepted) return false;
    value = Result();
    return true;
}
