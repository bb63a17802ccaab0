// TSearchTemplateDlg: the search dialog, where a user states a search: one pattern (with the
// history of its syntax) or a batch of patterns, the syntax (text, regular expression, tag), the
// options ignore case, skipping and equal characters and sentence mode, and the additional
// controls: headings/contexts, append to the current concordance, batch search and saving the
// batch to a file. In its simple layout ("Text Search") only text patterns and the general options
// are offered; the advanced layout ("Advanced Search") shows everything.
//
// "OK" checks every pattern before the dialog closes (errors shown, questions asked through
// program.Ui.Messages) and only then fills the search request. The five options are stored into
// the program's options when "OK" is pressed, even if a check then refuses. The dialog lives for the
// whole run; its histories and batch lists are the program's (Program::SearchDialog).
//
// The search command ties it to the search: SearchCommand shows it and then runs the search into
// a concordance window or, for a batch saved to a file, into the file. User-interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "base/FontSetting.h"
#include "search/PatternValidation.h"
#include "concordance/SearchDialogControls.h"
#include "search/SearchRec.h"

class Program;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QRadioButton;
class TBatchSearchCfgForm;
class TConcordConfigDlg;
class THdCtxForm;
class TPatternsEditForm;

// A pattern box of some dialog as the checks of "OK" use it.
class IPatternBox {
public:
    virtual ~IPatternBox() = default;
    // Applies the box's history rule and returns the box's text.
    virtual std::string ApplyHistory() = 0;
    // Puts the focus on the box, bringing its dialog to the front.
    virtual void FocusBox() = 0;
};

// The heading and context restrictions as the "Headings/Contexts Search" dialog holds them.
class IHeadingsContexts {
public:
    virtual ~IHeadingsContexts() = default;
    // Opens the dialog ("&Edit...").
    virtual void Edit(QWidget* parent) = 0;
    virtual bool HeadingSearch() = 0;
    virtual bool ContextSearch() = 0;
    virtual IPatternBox& HeadingPatternBox() = 0;
    virtual IPatternBox& LeftContextBox() = 0;
    virtual IPatternBox& RightContextBox() = 0;
    // The chosen heading's delimiters: heading start, heading stop, text start, text stop.
    virtual void ChosenHeading(std::string& headStart, std::string& headStop, std::string& textStart,
                               std::string& textStop) = 0;
};

// The "Headings/Contexts Search" dialog as the search dialog reads it. A refused pattern of it
// opens that dialog again so that the user can mend it.
class THdCtxChoices : public IHeadingsContexts {
public:
    THdCtxChoices(Program& program, THdCtxForm& form);
    ~THdCtxChoices() override;
    void Edit(QWidget* parent) override;
    bool HeadingSearch() override;
    bool ContextSearch() override;
    IPatternBox& HeadingPatternBox() override;
    IPatternBox& LeftContextBox() override;
    IPatternBox& RightContextBox() override;
    void ChosenHeading(std::string& headStart, std::string& headStop, std::string& textStart,
                       std::string& textStop) override;

private:
    class TFormBox;
    Program& program;
    THdCtxForm& form;
    std::unique_ptr<TFormBox> boxes[3];
};

class TSearchTemplateDlg : public QDialog {
    Q_OBJECT
public:
    TSearchTemplateDlg(Program& program, QWidget* parent = nullptr);
    ~TSearchTemplateDlg() override;

    // Shows the dialog modally in the simple or the advanced layout; on "OK" fills request.
    bool ShowSearchDialog(TSearchRec& request, bool advanced);
    // What showing does before the dialog appears (layout, options, examples, batch and append
    // state, focus).
    void PrepareShow(bool advanced);
    // Fills request from the controls; valid after "OK" has passed its checks.
    void FillSearchRequest(TSearchRec& request);

    // The syntax the radio buttons choose (text in the simple layout).
    TSearchSyntax CurrentSyntax() const;
    bool AdvancedShown() const;
    // The patterns of the batch as "OK" split them.
    const std::vector<TBatchPattern>& BatchPatterns() const { return checkedPatterns; }

    // Checks a box as "OK" does: its history rule; an empty box that is not allowed gets the focus
    // without a message; an error is shown and the box gets the focus; a question answered No
    // gives the box the focus. True when the pattern may be used.
    bool ValidatePatternBox(const std::string& word, bool emptyAllowed, IPatternBox& box);

    void accept() override;  // "OK" with its checks
    void ToggleAdvanced();
    void SyntaxClicked();
    void BatchToggled();
    void SaveToFileToggled();
    void HeadingsToggled();
    void OptionsClicked();
    void SaveOptionsClicked();
    void BatchOptionsClicked();
    void EditPatternsClicked();
    void ImportPatternsClicked();

    // Where the dialog gets the restrictions from; none: "&Headings/Contexts" restricts nothing.
    IHeadingsContexts* HeadingsContexts = nullptr;
    // Shows the search options with the context controls enabled or not; true on "OK". Empty: a
    // search options dialog is made for the occasion.
    std::function<bool(bool contextEnabled)> ShowSearchOptions;
    // Opens the pattern editor on a batch list with a part selected; true on "OK". The dialog's
    // own editor unless replaced.
    std::function<bool(std::vector<std::string>& lines, int selStart, int selLength)> EditPatterns;

    TPatternsEditForm& PatternsEditor() { return *patternsEditor; }
    // The batch options form of "Ba&tch Options...": the one given to UseBatchOptions, else a form
    // of the dialog's own, made on first use.
    TBatchSearchCfgForm& BatchOptions();
    void UseBatchOptions(TBatchSearchCfgForm& form) { batchOptions = &form; }
    // The pattern boxes take the dialog text font.
    void ApplySystemFont(const TFontSpec& font);

    QLabel* PatternLabel = nullptr;
    QComboBox* PatternBox = nullptr;
    QLabel* ExamplesLabel = nullptr;
    QPushButton* EditPatternsButton = nullptr;
    QPushButton* ImportPatternsButton = nullptr;
    QPushButton* BatchOptionsButton = nullptr;
    QGroupBox* SyntaxGroup = nullptr;
    QRadioButton* TextSyntaxButton = nullptr;
    QRadioButton* RegExpSyntaxButton = nullptr;
    QRadioButton* TagSyntaxButton = nullptr;
    QGroupBox* GeneralGroup = nullptr;
    QCheckBox* IgnoreCaseBox = nullptr;
    QCheckBox* SkipEqualBox = nullptr;
    QCheckBox* SentenceModeBox = nullptr;
    QGroupBox* AdditionalGroup = nullptr;
    QCheckBox* HeadingsBox = nullptr;
    QPushButton* HeadingsEditButton = nullptr;
    QCheckBox* AppendBox = nullptr;
    QCheckBox* BatchBox = nullptr;
    QCheckBox* SaveToFileBox = nullptr;
    QPushButton* SaveOptionsButton = nullptr;
    QPushButton* OptionsButton = nullptr;
    QPushButton* AdvancedButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QWidget* AdvancedPanel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TOwnPatternBox;

    TSearchControls Controls() const;
    void ApplyBatchState();
    void ApplySaveToFileState();
    void SetExamples();
    void ReloadBox();
    void SetAdvanced(bool shown);
    void FitAndCenter();
    void FocusFirst();
    bool CheckBatch();
    bool CheckSinglePattern();
    bool CheckHeadingsContexts();
    std::vector<std::string>& CurrentBatchList();

    Program& program;
    std::unique_ptr<TOwnPatternBox> ownBox;
    std::unique_ptr<TPatternsEditForm> patternsEditor;
    std::unique_ptr<TBatchSearchCfgForm> ownBatchOptions;
    TBatchSearchCfgForm* batchOptions = nullptr;
    TSearchSyntax boxSyntax = sxText;  // whose history the box shows
    std::vector<TBatchPattern> checkedPatterns;
    std::string checkedPattern;
};

// What the search command needs from the main window.
struct TSearchCommandHooks {
    // The active child window is a concordance window (a search may be appended to it).
    std::function<bool()> ActiveIsConcordance;
    // Runs the filled request into a concordance window: a new one, or, with append, the active
    // one; batch: the window names no single pattern.
    std::function<void(const TSearchRec& request, bool batch, bool append)> RunInWindow;
    // Asks where a batch saved to a file goes; empty when cancelled. confirmOverwrite is false
    // when the hits are appended to an existing file.
    std::function<std::string(QWidget* parent, bool confirmOverwrite)> ChooseBatchFile;
};

// The commands "&Search..." (simple) and "&Advanced search..." (advanced): asks about unfinished
// downloads, shows the dialog, then runs the search into a window or saves the batch to a file.
// A file that cannot be written is reported with its error text.
void SearchCommand(Program& program, TSearchTemplateDlg& dialog, bool advanced, const TSearchCommandHooks& hooks,
                   QWidget* parent);

// The same for the main window's child area: hits go into a new concordance window there or
// are appended to its active one.
void SearchCommand(Program& program, TSearchTemplateDlg& dialog, bool advanced, QMdiArea* area);

// Ties the search dialog to the long-lived dialogs it works with: "&Options..." opens options,
// "&Headings/Contexts" reads headings, "Ba&tch Options..." opens batchOptions.
void ConnectSearchDialog(Program& program, TSearchTemplateDlg& dialog, TConcordConfigDlg& options,
                         THdCtxForm& headings, TBatchSearchCfgForm& batchOptions);

// The one search dialog of owner (the main window): the one owner holds, else one made on first
// use with the search options, headings/contexts and batch options dialogs owner holds (made too
// when owner has none).
TSearchTemplateDlg& SearchDialogFor(Program& program, QWidget* owner);

// The save dialog of batch results: "Select where to save batch search results".
std::string ChooseBatchResultsFile(QWidget* parent, bool confirmOverwrite);
