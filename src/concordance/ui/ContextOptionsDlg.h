// TContextOptionsDlg: the "Context Options" dialog. It edits a copy of a context record (a
// type and one size per type): choosing a type moves the size spinner to that type's limits and
// size; "OK" stores the spinner's position as the chosen type's size and hands back the whole
// record, "Cancel" changes nothing. Sentence contexts have no size: their controls give way
// to an "&Options.." button that opens the sentence-mode options. Serves the concordance window and
// the batch options. User-interface thread only.
#pragma once

#include <functional>

#include <QDialog>

#include "tagset/ContextRecord.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinButton;

class TContextOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TContextOptionsDlg(QWidget* parent = nullptr);

    // Shows the dialog modally on context; true and context replaced on "OK".
    bool Execute(TContextSpec& context);

    // The dialog's state without showing it: load a context, choose a type, read the result
    // as "OK" would give it.
    void Load(const TContextSpec& context);
    void ChooseType(int type);
    TContextSpec Result() const;

    // Opens the sentence-mode options; empty: the button does nothing.
    std::function<void(QWidget* parent)> OnSentenceOptions;

    QComboBox* TypeBox = nullptr;
    QLabel* SizeLabel = nullptr;
    QLineEdit* SizeEdit = nullptr;
    TSpinButton* SizeSpin = nullptr;
    QPushButton* OptionsButton = nullptr;

private:
    TContextSpec context;
};
