// "Select language": the modal dialog that chooses the program's language among the installed
// ones and the dialog text font. OK hands the font to the dialogs' text boxes; an accepted choice
// of another language rebuilds the character tables (the caller then unloads the corpus). A double
// click on a language accepts without taking the font. User-interface thread only.
#pragma once

#include <QDialog>
#include <QFont>

#include <functional>

#include "base/FontSetting.h"

class Program;
class QLabel;
class QListWidget;

class TLangConfig : public QDialog {
    Q_OBJECT
public:
    TLangConfig(Program& program, QWidget* parent);

    // Shows the dialog; true when the language changed.
    bool ShowLanguageDialog();
    // What showing does first: fills the list, selects the current language, shows the font.
    void PrepareShow();
    // After an accepted close: takes the selected language; true when it differs from the
    // current one (the tables have then been rebuilt).
    bool TakeSelectedLanguage();

    // The font dialog of "&Font ..."; gives whether a font was chosen. Replaceable so that the
    // dialog can be driven without it.
    std::function<bool(QFont& font)> AskFont;

public slots:
    void OkClicked();

private:
    void ShowFont(const TFontSpec& font);
    void ChooseFont();

    Program& program;
    QListWidget* langsList;
    QLabel* fontLabel;
    TFontSpec labelFont;  // the font the label shows, the dialog text font after OK
};
