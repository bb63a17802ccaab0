// "Headings configuration": the modal dialog that lists the heading names and adds, edits and
// removes headings through the heading editor. Insert adds, Enter or a double click edits and
// Delete removes the selected heading; removal asks first. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>

#include "base/FontSetting.h"

class Program;
class QListWidget;
class QPushButton;
class THeadingEdit;

class THeadingsDlg : public QDialog {
    Q_OBJECT
public:
    THeadingsDlg(Program& program, QWidget* parent);

    // Shows the dialog modally.
    void Execute();
    // What showing does first: the list shows the headings, the buttons follow it.
    void PrepareShow();

    // The list takes the dialog text font.
    void ApplySystemFont(const TFontSpec& font);

    // Runs the heading editor; true when it stored a heading. Replaceable so that the dialog can
    // be driven without a modal editor.
    std::function<bool(THeadingEdit& editor)> RunEditor;

public slots:
    void AddClicked();
    void EditClicked();
    void RemoveClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList(int selected);
    void UpdateButtons();

    Program& program;
    QListWidget* headingsList;
    QPushButton* editBtn;
    QPushButton* removeBtn;
};

// Makes and shows the dialog once.
void ShowHeadingsDialog(Program& program, QWidget* parent);
