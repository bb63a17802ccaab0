// TFreqConfigDlg: the "Frequency and Collocation Options" dialog. It shows the frequency options
// and the stop list's use, leads to the stop-list editor, and on OK stores the clamped numbers,
// the two check boxes and whether the stop list is in use. What follows from a confirmed change
// (discarding the counted list, closing the frequency windows) is the caller's: Execute reports
// which counting options changed. User-interface thread only.
#pragma once

#include <QDialog>

class Program;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSpinButton;
class TViewStopListDlg;

struct TFreqConfigResult {
    bool Accepted = false;
    bool CountingChanged = false;   // IgnoreCase or SkipTags changed
    bool SkipTagsChanged = false;
};

class TFreqConfigDlg : public QDialog {
    Q_OBJECT
public:
    TFreqConfigDlg(Program& program, TViewStopListDlg& stopListDlg, QWidget* parent = nullptr);

    TFreqConfigResult Execute();
    // Shows the program's values (what opening the dialog does).
    void Load();
    // OK's work: clamps and stores the values; returns what changed.
    TFreqConfigResult Store();
    void EditStopList();

    QLabel* MaximumFrequencyLabel = nullptr;
    QLineEdit* MinimumFrequencyEdit = nullptr;
    QLineEdit* MaximumFrequencyEdit = nullptr;
    QLineEdit* MaximumLinesEdit = nullptr;
    TSpinButton* MinimumFrequencySpin = nullptr;
    TSpinButton* MaximumFrequencySpin = nullptr;
    TSpinButton* MaximumLinesSpin = nullptr;
    QCheckBox* IgnoreCaseBox = nullptr;
    QCheckBox* SkipTagsBox = nullptr;
    QRadioButton* CountAllButton = nullptr;
    QRadioButton* ContentWordsButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void UpdateMaximumLabel();

    Program& program;
    TViewStopListDlg& stopListDlg;
};
