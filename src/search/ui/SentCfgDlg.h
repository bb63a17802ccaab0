// "Show Full Sentence Options": the modal dialog, made for each showing, that edits the sentence
// delimiters and smart abbreviation detection; its "Exceptions ..." button opens the exception
// word list while detection is off. OK stores both settings; Cancel stores nothing (changes to the
// exception list stand on their own). User-interface thread only.
#pragma once

#include <QDialog>

class Program;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TSentCfgDlg : public QDialog {
    Q_OBJECT
public:
    TSentCfgDlg(Program& program, QWidget* parent);

    // Shows the dialog modally; true when closed with OK.
    bool Execute();

public slots:
    void OkClicked();

private:
    void UpdateButtons();
    void EditExceptions();

    Program& program;
    QLineEdit* delimitersEdit;
    QCheckBox* smartAbbrCB;
    QPushButton* excEditBtn;
};

// Makes and shows the dialog once.
void ShowSentenceOptions(Program& program, QWidget* parent);
