// TAdvancedSortDlg: the "Advanced Sort" dialog. Three keys, each with a Reverse check box, or a
// customised sort text ("1l,0,1r", "2l-1r", ...) that replaces them when "Customised Sort" is
// checked. "OK" refuses a key repeated in a later list ("Duplicated Item.") and a customised text
// that does not parse (the parser's message, caret at the error), leaving the dialog open with the
// offending control focused. The controls' state is a TAdvancedSortSettings record: the instance
// that serves every concordance window is bound to the program's "AdvancedSort" settings, shows
// them each time it opens and puts its state back when it closes (OK or Cancel, as the controls
// keep what was chosen), so the settings file reads and writes exactly what the dialog shows.
// Other instances (the batch options' sorting) load and read their state themselves.
// User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "concordance/SortKey.h"
#include "concordance/SortKeys.h"
#include "concordance/SortSettings.h"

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

    // Nothing to sort by: all three keys Unsorted and no levels.
    bool Empty() const;
};

class TAdvancedSortDlg : public QDialog {
    Q_OBJECT
public:
    // settings: the record the dialog is bound to, or none.
    explicit TAdvancedSortDlg(Program& program, QWidget* parent = nullptr, TAdvancedSortSettings* settings = nullptr);

    // The controls take state; an item index outside the lists shows as Unsorted.
    void Load(const TAdvancedSortSettings& state);
    // The controls' state ("ShowFirst" as last loaded).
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

private:
    void CustomToggled(bool custom);
    void Refuse(QWidget* control, const std::string& message);

    Program& program;
    TAdvancedSortSettings* settings;
    std::string showFirst = "0";
    TAdvancedSortRequest request;
};
