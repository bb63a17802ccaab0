// TOutputInfoDlg: the "Output Information" dialog that asks how a concordance or a frequency list
// is printed or saved: the maximum number of lines (0..32000, 0 for no limit) and, for
// concordances, the six check boxes of the hit blocks. Three modes: full (concordances), lines only
// (collocate tables) and lines with a frequencies check box (word lists); the reduced modes show
// only what they ask and shrink to fit. "Relative Lines" is enabled exactly while "Page Numbers" is
// checked and counts only then. User-interface thread only.
#pragma once

#include <QDialog>

#include "concordance/OutputInfoValues.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TSpinButton;

class TOutputInfoDlg : public QDialog {
    Q_OBJECT
public:
    // verb: "save" or "print", completing the prompt.
    TOutputInfoDlg(TOutputInfoMode mode, const std::string& verb, QWidget* parent = nullptr);

    void Load(const TOutputInfoValues& values);
    // The values as "OK" gives them; the field's number is limited to 0..32000 and written back.
    TOutputInfoValues Result();

    QLabel* Prompt = nullptr;
    QLineEdit* LinesEdit = nullptr;
    TSpinButton* LinesSpin = nullptr;
    QLabel* Note = nullptr;
    QCheckBox* FileNamesBox = nullptr;
    QCheckBox* ConcealBox = nullptr;
    QCheckBox* LineNumbersBox = nullptr;
    QCheckBox* PageNumbersBox = nullptr;
    QCheckBox* RelativeLinesBox = nullptr;
    QCheckBox* TrackedTagsBox = nullptr;

private:
    TOutputInfoMode mode;
    bool maximumOff = false;
    int keptMaximum = 0;
};

// Shows the dialog modally; true and values replaced on "OK".
bool ShowOutputOptions(TOutputInfoMode mode, const std::string& verb, TOutputInfoValues& values,
                       QWidget* parent = nullptr);
