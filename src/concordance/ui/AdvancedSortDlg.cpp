#include "concordance/ui/AdvancedSortDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/Program.h"
#include "concordance/SortCustomText.h"
#include "search/CharTables.h"
#include "search/ui/DialogSupport.h"

bool TAdvancedSortRequest::Empty() const
{
    return !Levels && Keys.FirstKey == skNone && Keys.SecondKey == skNone && Keys.ThirdKey == skNone;
}

TAdvancedSortDlg::TAdvancedSortDlg(Program& program, QWidget* parent, TAdvancedSortSettings* settings)
    : QDialog(parent), program(program), settings(settings)
{
    setWindowTitle("Advanced Sort");
    static const char* const titles[3] = {" First Sort ", " Second Sort ", " Third Sort "};
    auto* groupRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Groups[i] = new QGroupBox(titles[i]);
        KeyBoxes[i] = new QComboBox;
        for (int item = 0; item < SortDialogItemCount; ++item)
            KeyBoxes[i]->addItem(QString::fromStdString(SortKeyDialogItem(DialogIndexToKey(item))));
        ReverseBoxes[i] = new QCheckBox("Reverse");
        auto* box = new QVBoxLayout(Groups[i]);
        box->addWidget(KeyBoxes[i]);
        box->addWidget(ReverseBoxes[i]);
        groupRow->addWidget(Groups[i]);
    }
    CustomBox = new QCheckBox("Customised Sort");
    CustomEdit = new QLineEdit;
    auto* customRow = new QHBoxLayout;
    customRow->addWidget(CustomBox);
    customRow->addWidget(CustomEdit, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAdvancedSortDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(CustomBox, &QCheckBox::toggled, this, &TAdvancedSortDlg::CustomToggled);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groupRow);
    layout->addLayout(customRow);
    layout->addWidget(buttons);
    Load(settings ? *settings : TAdvancedSortSettings{});
}

void TAdvancedSortDlg::CustomToggled(bool custom)
{
    CustomEdit->setEnabled(custom);
    for (QGroupBox* group : Groups) group->setEnabled(!custom);
}

void TAdvancedSortDlg::Load(const TAdvancedSortSettings& state)
{
    const int indexes[3] = {state.First, state.Second, state.Third};
    const bool reverses[3] = {state.FirstReverse, state.SecondReverse, state.ThirdReverse};
    for (int i = 0; i < 3; ++i) {
        const int index = indexes[i] >= 0 && indexes[i] < SortDialogItemCount ? indexes[i] : UnsortedDialogIndex;
        KeyBoxes[i]->setCurrentIndex(index);
        ReverseBoxes[i]->setChecked(reverses[i]);
    }
    CustomEdit->setText(ToQString(program, state.CustomText));
    CustomBox->setChecked(state.Custom);
    CustomToggled(state.Custom);
    showFirst = state.ShowFirst;
}

TAdvancedSortSettings TAdvancedSortDlg::State() const
{
    TAdvancedSortSettings state;
    state.First = KeyBoxes[0]->currentIndex();
    state.Second = KeyBoxes[1]->currentIndex();
    state.Third = KeyBoxes[2]->currentIndex();
    state.FirstReverse = ReverseBoxes[0]->isChecked();
    state.SecondReverse = ReverseBoxes[1]->isChecked();
    state.ThirdReverse = ReverseBoxes[2]->isChecked();
    state.CustomText = FromQString(program, CustomEdit->text());
    state.Custom = CustomBox->isChecked();
    state.ShowFirst = showFirst;
    return state;
}

void TAdvancedSortDlg::Refuse(QWidget* control, const std::string& message)
{
    QApplication::beep();
    if (!message.empty()) program.Ui.Messages->ShowError(message);
    control->setFocus();
}

void TAdvancedSortDlg::accept()
{
    TAdvancedSortRequest result;
    if (!CustomBox->isChecked()) {
        const TSortKey first = DialogIndexToKey(KeyBoxes[0]->currentIndex());
        const TSortKey second = DialogIndexToKey(KeyBoxes[1]->currentIndex());
        const TSortKey third = DialogIndexToKey(KeyBoxes[2]->currentIndex());
        if (second != skNone && second == first) {
            Refuse(KeyBoxes[1], "Duplicated Item.");
            return;
        }
        if (third != skNone && (third == first || third == second)) {
            Refuse(KeyBoxes[2], "Duplicated Item.");
            return;
        }
        result.Keys = TSortState{first, ReverseBoxes[0]->isChecked(), second, ReverseBoxes[1]->isChecked(),
                                 third, ReverseBoxes[2]->isChecked()};
    } else {
        // The parser beeps through us and shows its own message.
        const std::string text = FromQString(program, CustomEdit->text());
        const TCustomSortResult parsed = ParseCustomSort(*program.CharTables, text, nullptr, false);
        if (!parsed.Success) {
            Refuse(CustomEdit, parsed.Message);
            CustomEdit->setCursorPosition(parsed.ErrorPosition);
            return;
        }
        result.Levels = parsed.Levels;
    }
    request = result;
    QDialog::accept();
}

bool TAdvancedSortDlg::Execute(TAdvancedSortRequest& result)
{
    if (settings) Load(*settings);
    const bool accepted = exec() == QDialog::Accepted;
    if (settings) *settings = State();
    if (!accepted) return false;
    result = request;
    return true;
}
