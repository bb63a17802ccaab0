// TViewStopListDlg: the "View Stop List" dialog, the editor of the program's stop list. Edits act
// on the stop list at once; closing with changes asks "Save changes?", and Cancel there puts the
// words back as they were when the dialog opened. Only "&Save..." writes the stop-list file; the
// settings file is written at exit. The file dialogs are replaceable so tests can drive the
// dialog. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class Program;
class QLabel;
class QListWidget;
class QPushButton;

class TViewStopListDlg : public QDialog {
    Q_OBJECT
public:
    TViewStopListDlg(Program& program, QWidget* parent = nullptr);

    // Shows the dialog modally. ignoreCase is what the stop-word test compares by while it is
    // open (the options dialog's check box, not yet confirmed).
    void Execute(bool ignoreCase);
    // Opening: the list shows the words, a snapshot is taken and the changed mark cleared.
    void Open(bool ignoreCase);

    void AddWords();
    void RemoveSelected();
    void ClearWords();
    void SaveWords();
    void LoadWords();
    // The closing question and the restore on Cancel; the dialog then closes.
    void CloseDialog();
    bool Changed() const { return changed; }

    // The file dialogs: a chosen name, or empty for Cancel.
    std::function<std::string()> AskLoadFile;
    std::function<std::string()> AskSaveFile;

    QLabel* FileNameLabel = nullptr;
    QListWidget* WordList = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FillList(const std::vector<std::string>& words);
    void ShowFileName();
    void UpdateButtons();
    std::vector<std::string> ListWords() const;
    std::string AskFile(bool save);

    Program& program;
    bool ignoreCase = true;
    bool changed = false;
    bool closing = false;
    std::vector<std::string> snapshot;
};
