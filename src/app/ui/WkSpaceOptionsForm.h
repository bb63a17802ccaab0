// "Save Workspace Options": which slow-to-rebuild data a saved workspace keeps (line and page
// indexes, tracked-tag indexes, downloaded URL texts). Modal, made for each showing.
// User-interface thread only.
#pragma once

#include <QDialog>

#include "app/Workspace.h"

class QCheckBox;
class QPushButton;

class TWkSpaceOptionsForm : public QDialog {
    Q_OBJECT
public:
    TWkSpaceOptionsForm(const TKeepFlags& flags, QWidget* parent = nullptr);
    TKeepFlags Flags() const;

    QCheckBox* LinePagesBox = nullptr;
    QCheckBox* WatchedTagsBox = nullptr;
    QCheckBox* UrlsBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// Shows the dialog with the boxes as InitialKeepFlags gives them; on "OK" the program's Keep
// flags take the boxes' states and the result is true; "Cancel" changes nothing.
bool WorkspaceOptions(Program& program, bool presetForNew, QWidget* parent);
