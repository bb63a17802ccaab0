// "Tag Settings": the modal dialog of the markup tag characters, the page delimiter, the line and
// page options of hit information and the table of tracked tags, with "Add new tag" / "Edit tag"
// for one tracked tag. The dialog lives as long as the program and is filled from the settings
// each time it opens; OK stores them, Cancel stores nothing. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>

#include <string>

#include "tagset/TagSettings.h"

class Program;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// One tracked tag: name, COCOA flag, start and stop text.
class TEditWatchTagsDlg : public QDialog {
    Q_OBJECT
public:
    // table: the rows of the tracked-tag table; editedRow the row being edited (-1 when adding).
    TEditWatchTagsDlg(Program& program, const TWatchedTagTable& table, int editedRow, QWidget* parent);

    void Fill(const std::string& name, const std::string& start, const std::string& stop, bool cocoa);
    // OK: refuses a name already used by another row ("Duplicated tag name."), else accepts.
    void OkClicked();

    std::string Name, Start, Stop;  // the result; Stop is empty for a COCOA tag
    bool Cocoa = false;

private:
    void UpdateControls();

    Program& program;
    const TWatchedTagTable& table;
    int editedRow;
    QLineEdit* TagNameEdit;
    QCheckBox* CocoaCB;
    QLabel* TagStartLabel;
    QLabel* TagStopLabel;
    QLineEdit* TagStartEdit;
    QLineEdit* TagStopEdit;
    QPushButton* OKBtn;
};

class TTagCfgDialog : public QDialog {
    Q_OBJECT
public:
    TTagCfgDialog(Program& program, QWidget* parent);

    // Shows the dialog filled from the settings; on OK stores them and returns whether the
    // tracked tags changed; Cancel returns false.
    bool RunTagSettingsDialog();
    // Fills the controls from the settings and clears the changed mark.
    void Load();
    // OK: stores the settings (rebuilding the tracked tags when they changed) and accepts.
    void OkClicked();
    bool TrackedTagsChanged() const { return trackedChanged; }

    // Opens the single-tag dialog; replaceable by tests. Returns true on OK with the result in
    // dialog's fields.
    std::function<bool(TEditWatchTagsDlg& dialog)> RunTagDialog;

    void AddTag();
    void EditTag();
    void RemoveTag();

private:
    TWatchedTagTable Table() const;
    void SetTable(const TWatchedTagTable& rows);
    void LeaveTagStart();
    void LeaveTagStop();
    void LeavePageDelimiter();
    void Rewrap();
    unsigned char FieldChar(QLineEdit* edit, unsigned char fallback) const;

    Program& program;
    QLineEdit* TagStartEdit;
    QLineEdit* TagStopEdit;
    QLineEdit* PageDelimiterEdit;
    QCheckBox* ShowLinesCB;
    QCheckBox* ShowPagesCB;
    QCheckBox* RelativeLinesCB;
    QTableWidget* TrackedTagsGrid;
    unsigned char oldStart = '<', oldStop = '>';
    bool changed = false;
    bool trackedChanged = false;
};

// "&Normal Tags ...": runs the dialog; when the tracked tags changed, every tracked-tag index is
// discarded and the child windows take the new settings; when the page delimiter changed, every
// page index is discarded.
void NormalTagsCommand(Program& program, TTagCfgDialog& dialog);
