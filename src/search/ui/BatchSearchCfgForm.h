// TBatchSearchCfgForm: "Batch search options", how a batch search saved to a file writes its
// hits: the context of the lines, what they leave out (tags, part of speech, words; never all
// three) and the sort of the collected hits (three keys with Reverse flags, or a customised sort).
// The form edits a working copy; "OK" copies it into the program's options, "Cancel" stores
// nothing and the copy keeps the edits for the next showing. When the options change behind the
// form's back (the settings were read), the copy follows them. User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "concordance/SortKeys.h"
#include "concordance/ui/AdvancedSortDlg.h"
#include "tagset/ContextRecord.h"
#include "tagset/SortKey.h"

class Program;
class QCheckBox;
class QGroupBox;
class QPushButton;

// The batch options as the form edits them.
struct TBatchOptionsCopy {
    TContextSpec Context;
    bool SuppressTags = false;
    bool SuppressPartOfSpeech = false;
    bool SuppressWords = false;
    TSortState Sort{skNone, false, skNone, false, skNone, false};
    std::string CustomText;             // AdvCollocationText
    std::optional<TSortLevels> Levels;  // a customised sort in use
    bool operator==(const TBatchOptionsCopy&) const = default;
};

class TBatchSearchCfgForm : public QDialog {
    Q_OBJECT
public:
    TBatchSearchCfgForm(Program& program, QWidget* parent = nullptr);

    // Shows the form modally; true after "OK".
    bool Execute();
    // What showing does first: takes up options that changed since the form last saw them.
    void PrepareShow();

    const TBatchOptionsCopy& Working() const { return working; }
    void accept() override;  // "OK"

    // "&Context type..." and "&Sorting...".
    void ContextTypeClicked();
    void SortingClicked();
    // After a click on a suppress box: a box is disabled while the other two are ticked.
    void UpdateSuppressBoxes();

    QGroupBox* OutputFormatGroup = nullptr;
    QPushButton* ContextTypeButton = nullptr;
    QPushButton* SortingButton = nullptr;
    QGroupBox* SuppressGroup = nullptr;
    QCheckBox* TagsBox = nullptr;
    QCheckBox* PartOfSpeechBox = nullptr;
    QCheckBox* WordsBox = nullptr;

private:
    static TBatchOptionsCopy FromConfig(const Program& program);
    void ShowWorking();

    Program& program;
    TBatchOptionsCopy working;
    TBatchOptionsCopy seen;  // the options as last copied from or into the program
};
