// TAdvancedSortDlg: the "Advanced Sort" dialog. Three keys, each with a Reverse check box, or a
// customised sort text ("1l,0,1r", "2l-1r", ...) that replaces them when "Customised Sort" is
// checked. "OK" refuses a key repeated in a later list ("Duplicated Item.") and a customised text
// that does not parse (the parser's message, caret at the error), leaving the dialog open with the
// offending control focused. The controls' state is a TAdvancedSortSettings record: the instance
// that serves every concordance window is bound to the program's "AdvancedSort" settings, shows
// them each time it opens and puts its state back when it closes (OK or Cancel, as the controls
// keep what was chosen), so the settings file reads and writes exactly what the dialog shows.
// Other instances (the batch options' sorting) load and read their state themselves.
//
// In collocation mode ("Advanced Collocation") the lists choose word positions ("3L" ... "3R",
// or "None") for the first, second and third word, without Reverse; they must stand from left to
// right ("Invalid Order." otherwise), as the items of a "Customised Collocation" text must. A field
// "Show first:" (digits only) tells how many results to show. OK gives the chosen positions as
// levels, and the field's text.
// User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "concordance/SortKeys.h"
#include "concordance/SortSettings.h"
#include "tagset/SortKey.h"

class Program;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// What "OK" gives: three keys with their flags, and the levels of a customised sort (which then
// replace the keys).
struct TAdvancedSortRequest {
    TSortState Keys{skNone, false, skNone, false, skNone, false};
    std::optional<TSortLevels> Levels;
    std::string ShowFirst;  // collocation mode: the text of "Show first:"

    // Nothing to sort by: all three keys Unsorted and no levels.
    bool Empty() const;
};

class TAdvancedSortDlg : public QDialog {
    Q_OBJECT
public:
    // settings: the record the dialog is bound to, or none.
    explicit TAdvancedSortDlg(Program& program, QWidget* parent = nullptr, TAdvancedSortSettings* settings = nullptr,
                              bool collocationMode = false);

    bool CollocationMode() const { return collocationMode; }

    // The controls take state; an item index outside the lists shows as Unsorted.
    void Load(const TAdvancedSortSettings& state);
    // The controls' state ("ShowFirst" as last loaded, in sort mode).
    TAdvancedSortSettings State() const;
    TAdvancedSortSettings* BoundSettings() const { return settings; }
    // The request of the last accepted "OK".
    const TAdvancedSortRequest& Request() const { return request; }

    // Shows the dialog modally (with the bound settings, when it has them); true with the request
    // on "OK".
    bool Execute(TAdvancedSortRequest& result);

    // "OK": checks the input and closes only when it is acceptable.
    void accept() override;

    QGroupBox* Groups[3] = {};
    QComboBox* KeyBoxes[3] = {};
    QCheckBox* ReverseBoxes[3] = {};
    QCheckBox* CustomBox = nullptr;
    QLineEdit* CustomEdit = nullptr;
    QLineEdit* ShowFirstEdit = nullptr;  // collocation mode only

private:
    void CustomToggled(bool custom);
    void Refuse(QWidget* control, const std::string& message);
    int ItemCount() const;
    TSortKey KeyOfItem(int index) const;
    // The levels of the three lists in collocation mode; none (after refusing) when they repeat or
    // go from right to left.
    std::optional<TSortLevels> CollocationLevels();

    Program& program;
    TAdvancedSortSettings* settings;
    bool collocationMode;
    std::string showFirst = "0";
    TAdvancedSortRequest request;
};
