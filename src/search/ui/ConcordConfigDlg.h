// "Set Search Parameters": the modal dialog that edits the search part of the program's options
// record: hits and context, the wildcards, the word-range wildcard and its bounds, the tag-search
// separator and the three character boxes with their histories. It is created once at start and
// shown on request; the skipping and equal boxes keep their text between showings. What OK does
// with the fields is the options logic's; the dialog moves texts. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>

#include "base/FontSetting.h"
#include "search/SearchOptionsForm.h"

class Program;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinButton;

class TConcordConfigDlg : public QDialog {
    Q_OBJECT
public:
    TConcordConfigDlg(Program& program, QWidget* parent);

    // Shows the dialog modally; with contextEnabled false the context type and size cannot be
    // changed. True when closed with OK.
    bool ShowSearchOptions(bool contextEnabled);
    // What showing does before the dialog appears: the controls take the record's values.
    void PrepareShow(bool contextEnabled);

    // The text boxes take the dialog text font.
    void ApplySystemFont(const TFontSpec& font);

    // Opens the headings configuration ("&Headings..."); when empty a headings dialog is made for
    // the occasion.
    std::function<void()> ShowHeadings;

public slots:
    void OkClicked();
    void RevertClicked();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ContextTypeChanged(int type);
    void WordCountChanged();
    void OpenHeadings();
    void OpenSentenceOptions();
    TSearchOptionsFields GatherFields() const;
    void PutFields(const TSearchOptionsFields& fields);
    void PushAllHistories();

    Program& program;
    bool charBoxesFilled = false;
    bool applyingWordRule = false;

    QLineEdit* maxSearchHitsEdit;
    QLineEdit* frequencyEdit;
    TSpinButton* frequencySpin;
    QLabel* contextTypeLabel;
    QComboBox* contextTypeCombo;
    QLabel* contextSizeLabel;
    QLineEdit* contextSizeEdit;
    TSpinButton* contextSizeSpin;
    QPushButton* fullSentOpts;
    QLineEdit* char0orMore;
    QLineEdit* char0or1;
    QLineEdit* charExactly1;
    QLineEdit* charWordMatch;
    QLineEdit* wordMatchLoEdit;
    TSpinButton* wordMatchLoSpin;
    QLineEdit* wordMatchHiEdit;
    TSpinButton* wordMatchHiSpin;
    QLineEdit* tagSearchEdit;
    QComboBox* wordCharBox;
    QComboBox* skippingBox;
    QComboBox* equalBox;
};
