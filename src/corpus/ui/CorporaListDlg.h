// "List of Open Corpora": the modeless, resizable dialog that lists the loaded corpus texts in
// registry order and removes, shows or reloads the selected ones. The list is refilled each time
// the dialog is shown and after a removal; the buttons follow the selection. The commands are the
// registry's; the dialog passes the selected positions. Each line shows the text's encoding; the
// encoding box reads the selected local texts anew as detected, as UTF-8 or in the code page, and
// the notices below the list say what reading the texts cost. User-interface thread only.
#pragma once

#include <QDialog>

#include <vector>

class Program;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TCorporaListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* DefaultCaption = "List of Open Corpora";

    TCorporaListDlg(Program& program, QWidget* parent);

    // Refills the list and shows the dialog in front, without waiting.
    void ShowCorporaList();
    // Refills the list from the registry and sets the buttons.
    void Refresh();
    // The selected positions, first to last.
    std::vector<int> Selection() const;

public slots:
    void RemoveClicked();
    void ShowClicked();
    void ReloadClicked();
    // Reads the selected texts in the encoding of the box's row (0 detect, 1 UTF-8, 2 code page).
    void EncodingChosen(int row);

private:
    void UpdateButtons();
    void LineDoubleClicked(QListWidgetItem* item);
    void BringToFront();

    Program& program;
    QListWidget* corporaList;
    QPushButton* removeBtn;
    QPushButton* showBtn;
    QPushButton* reloadBtn;
    QComboBox* encodingBox;
    QCheckBox* outputCodePageBox;
    QLabel* noticeText;
};
