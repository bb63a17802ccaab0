// The heading editor: a modal dialog for the name and the four delimiter texts of one heading,
// new or edited. OK works only while all five fields hold more than spaces; a name another
// heading already bears is refused with a warning and the editor stays open. An accepted heading
// is stored in the program's headings list (an edited one moves to the end). User-interface
// thread only.
#pragma once

#include <QDialog>

#include "search/HeadingEditRules.h"

class Program;
class QLineEdit;
class QPushButton;

class THeadingEdit : public QDialog {
    Q_OBJECT
public:
    // editedIndex: the heading to edit, or -1 for a new one.
    THeadingEdit(Program& program, int editedIndex, QWidget* parent);

    bool Execute() { return exec() == QDialog::Accepted; }
    THeadingFields Fields() const;

public slots:
    void OkClicked();

private:
    void UpdateOk();

    Program& program;
    int editedIndex;
    QLineEdit* nameEdit;
    QLineEdit* headStartEdit;
    QLineEdit* headStopEdit;
    QLineEdit* textStartEdit;
    QLineEdit* textStopEdit;
    QPushButton* okBtn;
};
