// "Part of Speech Tags Settings": the modal dialog of the part-of-speech tag form (joined to the
// word by a delimiter, or outside the word with its start strings, stop character and side) and
// the meta-tag table, with "Add new meta-tag" / "Edit meta-tag" for one row. Filled from the
// settings each time it opens; OK stores them, Cancel leaves no trace. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "tagset/PosTagSettings.h"

class Program;
class QCheckBox;
class QLineEdit;
class QTableWidget;
class QWidget;

class TEditMetaTagsDlg : public QDialog {
    Q_OBJECT
public:
    TEditMetaTagsDlg(Program& program, const TMetaTagTable& table, int editedRow, QWidget* parent);
    void Fill(const std::string& name, const std::string& contents);
    // OK: a blank name or contents keeps the dialog open (beep, focus); a name already used by
    // another row shows "Duplicated meta-tag name.".
    void OkClicked();

    std::string Name, Contents;  // trimmed

private:
    Program& program;
    const TMetaTagTable& table;
    int editedRow;
    QLineEdit* MetaTagNameEdit;
    QLineEdit* ContentsEdit;
};

class TWordTagsCfgDialog : public QDialog {
    Q_OBJECT
public:
    TWordTagsCfgDialog(Program& program, QWidget* parent);

    // Shows the dialog filled from the settings; true when OK changed the tag form.
    bool RunPosTagDialog();
    void Load();
    // OK: "Outside Word" needs a start string (else beep, focus, stay open); stores the settings.
    void OkClicked();
    bool FormChanged() const { return formChanged; }

    std::function<bool(TEditMetaTagsDlg& dialog)> RunMetaTagDialog;
    void AddMetaTag();
    void EditMetaTag();
    void RemoveMetaTag();

private:
    void UpdatePanels();
    TMetaTagTable Table() const;
    void SetTable(const TMetaTagTable& rows);

    Program& program;
    QCheckBox* EmbeddedCB;
    QCheckBox* OutsideCB;
    QWidget* EmbeddedPanel;
    QWidget* OutsidePanel;
    QLineEdit* DelimiterEdit;
    QTableWidget* TagStartGrid;
    QLineEdit* TagStopEdit;
    QCheckBox* BeforeWordCB;
    QTableWidget* MetaTagsGrid;
    bool formChanged = false;
};

// "Part of &Speech Tags ...": runs the dialog; when the tag form changed and tags are skipped in
// word counts, the word counts are reset and the word-list and collocate windows closed; then the
// child windows take the new settings.
void PosTagsCommand(Program& program, TWordTagsCfgDialog& dialog);
