// TAdvancedSortDlg: the "Advanced Sort" dialog. Three keys, each with a Reverse check box, or a
// customised sort text ("1l,0,1r", "2l-1r", ...) that replaces them when "Customised Sort" is
// checked. "OK" refuses a key repeated in a later list ("Duplicated Item.") and a customised text
// that does not parse (the parser's message, caret at the error), leaving the dialog open with the
// offending control focused. One instance serves every concordance window and keeps its state
// between uses (and, through TAdvancedSortState, between runs). User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "concordance/SortKey.h"
#include "concordance/SortKeys.h"

class Program;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The dialog's controls as plain values: the dialog list index of each key (not the key code), the
// Reverse boxes, the customised text and its check box.
struct TAdvancedSortState {
    int First = UnsortedDialogIndex;
    int Second = UnsortedDialogIndex;
    int Third = UnsortedDialogIndex;
    bool FirstReverse = false;
    bool SecondReverse = false;
    bool ThirdReverse = false;
    std::string CustomText;
    bool Custom = false;
};

// What "OK" gives: three keys with their flags, and the levels of a customised sort (which then
// replace the keys).
struct TAdvancedSortRequest {
    TSortState Keys{skNone, false, skNone, false, skNone, false};
    std::optional<TSortLevels> Levels;

    // Nothing to sort by: all three keys Unsorted and no levels.
    bool Empty() const;
};

class TAdvancedSortDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAdvancedSortDlg(Program& program, QWidget* parent = nullptr);

    void Load(const TAdvancedSortState& state);
    TAdvancedSortState State() const;
    // The request of the last accepted "OK".
    const TAdvancedSortRequest& Request() const { return request; }

    // Shows the dialog modally; true with the request on "OK".
    bool Execute(TAdvancedSortRequest& result);

    // "OK": checks the input and closes only when it is acceptable.
    void accept() override;

    QGroupBox* Groups[3] = {};
    QComboBox* KeyBoxes[3] = {};
    QCheckBox* ReverseBoxes[3] = {};
    QCheckBox* CustomBox = nullptr;
    QLineEdit* CustomEdit = nullptr;

private:
    void CustomToggled(bool custom);
    void Refuse(QWidget* control, const std::string& message);

    Program& program;
    TAdvancedSortRequest request;
};
