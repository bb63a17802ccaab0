/*
 * Builds the three-list dialog for sorting and for collocation in one constructor and turns its
 * controls into a request on OK. Load and State carry the controls from and to a settings record,
 * and Execute puts them around the modal run when a record is bound. On OK, accept takes one of
 * three routes (word positions, sort keys or customised text) and stores the request only after
 * the checks have passed, so a refused OK leaves the earlier request as it was.
 */
#include "concordance/ui/AdvancedSortDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/Program.h"
#include "concordance/SortCustomText.h"
#include "search/ui/DialogSupport.h"
#include "text/CharTables.h"

bool TAdvancedSortRequest::Empty() const {
    // Only the presence of Levels is tested: a level list that is there but has no entries does
    // not count as empty.
    return !Levels && Keys.FirstKey == skNone && Keys.SecondKey == skNone && Keys.ThirdKey == skNone;
}

TAdvancedSortDlg::TAdvancedSortDlg(Program& program, QWidget* parent, TAdvancedSortSettings* settings,
                                   bool collocationMode)
    : QDialog(parent), program(program), settings(settings), collocationMode(collocationMode) {
    setWindowTitle(collocationMode ? "Advanced Collocation" : "Advanced Sort");
    static const char* const sortTitles[3] = {" First Sort ", " Second Sort ", " Third Sort "};
    static const char* const wordTitles[3] = {"First Word", "Second Word", "Third Word"};
    auto* groupRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Groups[i] = new QGroupBox(collocationMode ? wordTitles[i] : sortTitles[i]);
        KeyBoxes[i] = new QComboBox;
        for (int item = 0; item < ItemCount(); ++item)
            KeyBoxes[i]->addItem(KeyOfItem(item) == skNone && collocationMode
                                     ? QString("None")
                                     : QString::fromStdString(SortKeyDialogItem(KeyOfItem(item))));
        ReverseBoxes[i] = new QCheckBox("Reverse");
        // The box is hidden but still made, so that Load and State can go through the same three
        // boxes in both modes.
        if (collocationMode) ReverseBoxes[i]->hide();
        auto* box = new QVBoxLayout(Groups[i]);
        box->addWidget(KeyBoxes[i]);
        box->addWidget(ReverseBoxes[i]);
        groupRow->addWidget(Groups[i]);
    }
    CustomBox = new QCheckBox(collocationMode ? "Customised Collocation" : "Customised Sort");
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
    if (collocationMode) {
        ShowFirstEdit = new QLineEdit;
        ShowFirstEdit->setObjectName("ShowFirstEdit");
        ShowFirstEdit->setMaxLength(5);
        ShowFirstEdit->setFixedWidth(ShowFirstEdit->fontMetrics().horizontalAdvance('0') * 8);
        TDigitKeyFilter::Install(ShowFirstEdit);
        auto* showLabel = new QLabel("Show first:");
        showLabel->setBuddy(ShowFirstEdit);
        auto* showRow = new QHBoxLayout;
        showRow->addWidget(showLabel);
        showRow->addWidget(ShowFirstEdit);
        showRow->addWidget(new QLabel("items (0 - Unlimited)"));
        showRow->addStretch(1);
        layout->addLayout(showRow);
    }
    layout->addWidget(buttons);
    // Loading comes last because it fills every control made above, including the "Show first:"
    // field where there is one. Without a bound record the mode's defaults are shown.
    Load(settings ? *settings : AdvancedSortDefaults(collocationMode));
}

// The default item is the last of the list, so the count is one more. In collocation mode the
// seven positions are items 0 to 6 and "None" is item 7, which makes 8.
int TAdvancedSortDlg::ItemCount() const {
    return AdvancedSortDefaultItem(collocationMode) + 1;
}

TSortKey TAdvancedSortDlg::KeyOfItem(int index) const {
    // The collocation lists hold the seven word positions of the sort lists, then "None".
    if (collocationMode && index >= AdvancedSortDefaultItem(true)) return skNone;
    return DialogIndexToKey(index);
}

// The text field and the three lists shut each other out: only the side that OK will read can be
// edited.
void TAdvancedSortDlg::CustomToggled(bool custom) {
    CustomEdit->setEnabled(custom);
    for (QGroupBox* group : Groups) group->setEnabled(!custom);
}

void TAdvancedSortDlg::Load(const TAdvancedSortSettings& state) {
    const int indexes[3] = {state.First, state.Second, state.Third};
    const bool reverses[3] = {state.FirstReverse, state.SecondReverse, state.ThirdReverse};
    for (int i = 0; i < 3; ++i) {
        // An index outside the list falls on the last item. In collocation mode with its 8 items,
        // both -1 and 8 select item 7, "None".
        const int index = indexes[i] >= 0 && indexes[i] < ItemCount() ? indexes[i] : ItemCount() - 1;
        KeyBoxes[i]->setCurrentIndex(index);
        ReverseBoxes[i]->setChecked(reverses[i]);
    }
    CustomEdit->setText(ToQString(program, state.CustomText));
    CustomBox->setChecked(state.Custom);
    // setChecked sends toggled only when the state changes, so the enabling is also done here for
    // a box that already had the wanted state.
    CustomToggled(state.Custom);
    // Kept for State, which has no field to read in sort mode; without it Execute would lose the
    // record's value when it stores the state.
    showFirst = state.ShowFirst;
    if (ShowFirstEdit) ShowFirstEdit->setText(ToQString(program, state.ShowFirst));
}

TAdvancedSortSettings TAdvancedSortDlg::State() const {
    TAdvancedSortSettings state;
    state.First = KeyBoxes[0]->currentIndex();
    state.Second = KeyBoxes[1]->currentIndex();
    state.Third = KeyBoxes[2]->currentIndex();
    state.FirstReverse = ReverseBoxes[0]->isChecked();
    state.SecondReverse = ReverseBoxes[1]->isChecked();
    state.ThirdReverse = ReverseBoxes[2]->isChecked();
    state.CustomText = FromQString(program, CustomEdit->text());
    state.Custom = CustomBox->isChecked();
    state.ShowFirst = ShowFirstEdit ? FromQString(program, ShowFirstEdit->text()) : showFirst;
    return state;
}

// The callers return right after this without closing the dialog. An empty message gives the beep
// and the focus alone.
void TAdvancedSortDlg::Refuse(QWidget* control, const std::string& message) {
    QApplication::beep();
    if (!message.empty()) program.Ui.Messages->ShowError(message);
    control->setFocus();
}

std::optional<TSortLevels> TAdvancedSortDlg::CollocationLevels() {
    const TSortKey keys[3] = {KeyOfItem(KeyBoxes[0]->currentIndex()), KeyOfItem(KeyBoxes[1]->currentIndex()),
                              KeyOfItem(KeyBoxes[2]->currentIndex())};
    // "None" may stand in several lists, so it is left out of the comparison.
    if (keys[1] != skNone && keys[1] == keys[0]) {
        Refuse(KeyBoxes[1], "Duplicated Item.");
        return std::nullopt;
    }
    if (keys[2] != skNone && (keys[2] == keys[0] || keys[2] == keys[1])) {
        Refuse(KeyBoxes[2], "Duplicated Item.");
        return std::nullopt;
    }
    TSortLevels levels;
    for (int i = 0; i < 3; ++i) {
        if (keys[i] == skNone) continue;
        // The comparison is with the last position taken, not with the list next to it. With "2L",
        // "None", "1R" the third word is held against "2L".
        if (!levels.empty() && SortKeyPosition(keys[i]) <= SortKeyPosition(levels.back().Key)) {
            Refuse(KeyBoxes[i], "Invalid Order.");
            return std::nullopt;
        }
        levels.push_back({keys[i], false});
    }
    // Three times "None" gives an empty list, which differs from nullopt: nullopt means that the
    // choice was refused and the dialog stays open.
    return levels;
}

void TAdvancedSortDlg::accept() {
    TAdvancedSortRequest result;
    if (!CustomBox->isChecked() && collocationMode) {
        result.Levels = CollocationLevels();
        // The user has already been told by Refuse, so leaving is enough.
        if (!result.Levels) return;
    } else if (!CustomBox->isChecked()) {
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
        const TCustomSortResult parsed = ParseCustomSort(*program.CharTables, text, nullptr, collocationMode);
        if (!parsed.Success) {
            Refuse(CustomEdit, parsed.Message);
            CustomEdit->setCursorPosition(parsed.ErrorPosition);
            return;
        }
        // The keys keep their initial skNone here, as the levels stand in their place.
        result.Levels = parsed.Levels;
    }
    if (ShowFirstEdit) result.ShowFirst = FromQString(program, ShowFirstEdit->text());
    // Reached only by an accepted input; Execute reads this copy after the modal loop has ended.
    request = result;
    QDialog::accept();
}

bool TAdvancedSortDlg::Execute(TAdvancedSortRequest& result) {
    if (settings) Load(*settings);
    const bool accepted = exec() == QDialog::Accepted;
    // Stored before the result is looked at, so that Cancel keeps the controls' state too. The
    // caller's result is left untouched in that case.
    if (settings) *settings = State();
    if (!accepted) return false;
    result = request;
    return true;
}
