// "Sentence Delimiters Exceptions List": the modal dialog, made for each showing, that edits the
// program's sentence exception words. Edits act on the program's list at once; "C&ancel" after
// changes asks and then puts back the list as it was when the dialog was shown. The words can be
// saved to and loaded from a plain-text word-list file. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class Program;
class QLabel;
class QListWidget;
class QPushButton;

class TViewSentExceptsDlg : public QDialog {
    Q_OBJECT
public:
    TViewSentExceptsDlg(Program& program, QWidget* parent);

    // Shows the dialog modally; true when closed with "&OK".
    bool Execute();
    // What showing does first: the list shows the words, the copy to restore is taken.
    void PrepareShow();

    bool Modified() const { return modified; }
    // The file the words were last loaded from or saved to in this run; empty when none.
    static std::string FileName();

    // The file dialogs; each gives the chosen name or an empty text for Cancel. Replaceable so
    // that the dialog can be driven without them.
    std::function<std::string()> AskSaveFileName;
    std::function<std::string()> AskLoadFileName;

public slots:
    void AddClicked();
    void RemoveClicked();
    void ClearClicked();
    void SaveClicked();
    void LoadClicked();
    void reject() override;

private:
    void FillList();
    void SelectWord(const std::string& word);
    void ShowFileName();
    void UpdateButtons();
    std::string QtSaveFileName();
    std::string QtLoadFileName();

    Program& program;
    std::vector<std::string> savedExceptions;
    bool modified = false;

    QLabel* fileNameLabel;
    QListWidget* wordList;
    QPushButton* removeBtn;
    QPushButton* clearBtn;
    QPushButton* saveBtn;
};
