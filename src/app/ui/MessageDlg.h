// The program's message boxes and its one-line input dialog on screen.
//
// TMessageDlg renders a TMessageDialogModel: the model's buttons in their order and captions,
// Enter on the default button, Esc on the cancel button, the focus where the model puts it, the
// type's icon and caption. It is laid out in dialog units of its own font (a quarter of the
// average character width across, an eighth of the character height down) and wraps its text to
// at most half the screen's width. RunMessageDialog shows one modally, centred on the screen, with
// the arrow cursor while it is open, and gives the result of the button pressed.
//
// TQtMessages is the desktop program's IMessages: the five message boxes and InputLine as real
// dialogs, with the program's 8-bit text converted through the current code page.
// User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "app/MessageDialogModel.h"
#include "base/Messages.h"

class Program;
class QLabel;
class QLineEdit;
class QPushButton;

class TMessageDlg : public QDialog {
    Q_OBJECT
public:
    // program converts the texts from its code page; without one they are taken as Latin-1.
    TMessageDlg(const TMessageDialogModel& model, const Program* program, QWidget* parent = nullptr);

    // The button for a model button, or null when the dialog does not show it.
    QPushButton* Button(TMsgDlgBtn button) const;
    const std::vector<QPushButton*>& Buttons() const { return buttons; }
    QLabel* TextLabel() const { return textLabel; }
    QLabel* IconLabel() const { return iconLabel; }
    TModalResult Result() const { return result; }

    // A dialog unit in pixels, across and down, for this dialog's font.
    int HorzUnits(int units) const;
    int VertUnits(int units) const;

    // What "&Help" does; opens the program's help file unless replaced.
    std::function<void()> ShowHelp;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Press(const TDialogButton& button);
    void LayOut(const QString& text, bool hasIcon);

    TMessageDialogModel model;
    std::vector<QPushButton*> buttons;
    QPushButton* focusButton = nullptr;
    QLabel* iconLabel = nullptr;
    QLabel* textLabel = nullptr;
    TModalResult result = TModalResult::None;
    int averageCharWidth = 6;
    int charHeight = 13;
};

// Shows the dialog modally and gives the result of the button pressed (Cancel when it was closed
// another way and has no cancel button).
TModalResult RunMessageDialog(const TMessageDialogModel& model, const Program* program, QWidget* parent = nullptr);

// InputLine's dialog: caption, prompt label, one empty edit box in the given font, "Ok" (default)
// and "Cancel".
class TInputLineDlg : public QDialog {
    Q_OBJECT
public:
    TInputLineDlg(const QString& title, const QString& prompt, const QFont& font, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return edit; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* CancelButton() const { return cancelButton; }

private:
    QLineEdit* edit;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

class TQtMessages : public IMessages {
public:
    explicit TQtMessages(Program& program) : program(program) {}

    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool InputLine(const std::string& title, const std::string& prompt, const TFontSpec& font,
                   std::string& text) override;

private:
    TModalResult Run(const TMessageDialogModel& model);

    Program& program;
};

// Shows the program's help file in the help window (made once, then raised). Shows an error when
// there is no help file.
void OpenHelpFile(Program& program);
