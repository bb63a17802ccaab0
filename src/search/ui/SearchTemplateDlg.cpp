/*
 * Collects a search from the user, checks it and starts it. SearchCommand resets the append and
 * file switches in program.SearchDialog, ShowSearchDialog sets the controls from the config and
 * runs the dialog, accept stores the settings and checks the patterns, and FillSearchRequest turns
 * the checked values into the request, which then goes to a window or to a file.
 * program.SearchDialog holds the switches, batch lists and histories these steps share, so its
 * reset has to come before the dialog is shown. SearchDialogFor makes one dialog per owner and
 * wires it to the option forms beside it.
 */
#include "search/ui/SearchTemplateDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Program.h"
#include "base/Errors.h"
#include "concordance/BatchSearch.h"
#include "concordance/ui/ConcordanceCommands.h"
#include "concordance/ui/ConcordanceForm.h"
#include "concordance/ui/OutputInfoDlg.h"
#include "search/Search.h"
#include "concordance/SearchDialogControls.h"
#include "search/SentenceExceptionWords.h"
#include "search/ui/BatchSearchCfgForm.h"
#include "search/ui/ConcordConfigDlg.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/HdCtxForm.h"
#include "search/ui/PatternsEditForm.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

namespace {

constexpr const char* SimpleCaption = "Text Search";
constexpr const char* AdvancedCaption = "Advanced Search";
constexpr const char* ShowAdvancedText = "Advance&d >>";
constexpr const char* HideAdvancedText = "<< Simp&le";
constexpr const char* PatternPrompt = "Enter &pattern to search for:";
constexpr const char* BatchPrompt = "Press \"Edit\" to edit or \"Import\" to load search patterns";
// Applies to typing in the single pattern box; the lines of the batch editor do not pass through
// this limit.
constexpr int MaxPatternLength = 255;

// Also true for a list without lines, because all_of over an empty range is true. Lines of nothing
// but spaces count as empty.
bool AllLinesEmpty(const std::vector<std::string>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return TrimSpaces(line).empty(); });
}

}  // namespace

// The dialog's own pattern box with the history of the syntax it shows.
class TSearchTemplateDlg::TOwnPatternBox : public IPatternBox {
public:
    explicit TOwnPatternBox(TSearchTemplateDlg& dialog) : dialog(dialog) {}
    std::string ApplyHistory() override {
        // The history is that of boxSyntax, the syntax the box was last filled for, which can
        // differ for a moment from the radio buttons. The text is read after the push, so the
        // caller gets what the box shows then.
        PushComboHistory(dialog.PatternBox, dialog.program, dialog.program.SearchDialog.History(dialog.boxSyntax));
        return FromQString(dialog.program, dialog.PatternBox->currentText());
    }
    void FocusBox() override {
        // A message box or another form may have been in front, so the window is brought forward
        // before the box takes the focus.
        dialog.raise();
        dialog.activateWindow();
        dialog.PatternBox->setFocus();
    }

private:
    TSearchTemplateDlg& dialog;
};

// The pattern editor has two owners, this dialog as Qt parent and the unique_ptr. That works
// because members are destroyed before the QDialog base deletes its children, and a deleted child
// takes itself off its parent's list.
TSearchTemplateDlg::TSearchTemplateDlg(Program& program, QWidget* parent)
    : QDialog(parent),
      program(program),
      ownBox(std::make_unique<TOwnPatternBox>(*this)),
      patternsEditor(std::make_unique<TPatternsEditForm>(program, this)) {
    setWindowTitle(SimpleCaption);

    PatternLabel = new QLabel(PatternPrompt, this);
    PatternBox = NewHistoryCombo(this, "PatternBox");
    PatternBox->lineEdit()->setMaxLength(MaxPatternLength);
    PatternBox->setMinimumWidth(320);
    PatternBox->setFont(FontFromSpec(program.SystemFontValue));
    // Losing the focus can be reported to the combo box or to its inner line edit, so eventFilter
    // watches both.
    PatternBox->installEventFilter(this);
    PatternBox->lineEdit()->installEventFilter(this);
    PatternLabel->setBuddy(PatternBox);
    EditPatternsButton = new QPushButton("Edit &Patterns...", this);
    ImportPatternsButton = new QPushButton("I&mport Patterns...", this);
    BatchOptionsButton = new QPushButton("Ba&tch Options...", this);
    ExamplesLabel = new QLabel(this);
    ExamplesLabel->setObjectName("ExamplesLabel");

    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(PatternBox, 1);
    patternRow->addWidget(EditPatternsButton);
    patternRow->addWidget(ImportPatternsButton);
    patternRow->addWidget(BatchOptionsButton);

    GeneralGroup = new QGroupBox("General Search Control", this);
    IgnoreCaseBox = new QCheckBox("&Ignore case of letters", GeneralGroup);
    IgnoreCaseBox->setChecked(true);
    SkipEqualBox = new QCheckBox("&Use skipping and equal characters", GeneralGroup);
    SentenceModeBox = new QCheckBox("Sente&nce mode", GeneralGroup);
    auto* generalLayout = new QVBoxLayout(GeneralGroup);
    generalLayout->addWidget(IgnoreCaseBox);
    generalLayout->addWidget(SkipEqualBox);
    generalLayout->addWidget(SentenceModeBox);

    AdvancedPanel = new QWidget(this);
    SyntaxGroup = new QGroupBox("Search Syntax", AdvancedPanel);
    TextSyntaxButton = new QRadioButton("Te&xt Search", SyntaxGroup);
    RegExpSyntaxButton = new QRadioButton("&Regular Expression", SyntaxGroup);
    TagSyntaxButton = new QRadioButton("Ta&g Search", SyntaxGroup);
    TextSyntaxButton->setChecked(true);
    auto* syntaxLayout = new QVBoxLayout(SyntaxGroup);
    syntaxLayout->addWidget(TextSyntaxButton);
    syntaxLayout->addWidget(RegExpSyntaxButton);
    syntaxLayout->addWidget(TagSyntaxButton);

    AdditionalGroup = new QGroupBox("Additional Search Control", AdvancedPanel);
    HeadingsBox = new QCheckBox("&Headings/Contexts", AdditionalGroup);
    HeadingsEditButton = new QPushButton("&Edit...", AdditionalGroup);
    AppendBox = new QCheckBox("&Append search", AdditionalGroup);
    BatchBox = new QCheckBox("&Batch search", AdditionalGroup);
    SaveToFileBox = new QCheckBox("&Save to file", AdditionalGroup);
    SaveOptionsButton = new QPushButton("Sa&ve Options...", AdditionalGroup);
    auto* additionalLayout = new QGridLayout(AdditionalGroup);
    additionalLayout->addWidget(HeadingsBox, 0, 0);
    additionalLayout->addWidget(HeadingsEditButton, 0, 1);
    additionalLayout->addWidget(AppendBox, 1, 0);
    additionalLayout->addWidget(BatchBox, 2, 0);
    additionalLayout->addWidget(SaveToFileBox, 3, 0);
    additionalLayout->addWidget(SaveOptionsButton, 3, 1);

    auto* panelLayout = new QHBoxLayout(AdvancedPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(SyntaxGroup);
    panelLayout->addWidget(AdditionalGroup);

    OptionsButton = new QPushButton("&Options...", this);
    AdvancedButton = new QPushButton(ShowAdvancedText, this);
    OkButton = new QPushButton("OK", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OptionsButton);
    buttons->addWidget(AdvancedButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PatternLabel);
    layout->addLayout(patternRow);
    layout->addWidget(ExamplesLabel);
    layout->addWidget(GeneralGroup);
    layout->addWidget(AdvancedPanel);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint, so it grows and shrinks when the advanced panel
    // or the batch buttons are shown or hidden; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The clicked signal comes from the user and not from setChecked. Code that sets these buttons
    // itself, such as PrepareShow and ToggleAdvanced, therefore has to refresh the examples and
    // the pattern box on its own.
    connect(TextSyntaxButton, &QRadioButton::clicked, this, &TSearchTemplateDlg::SyntaxClicked);
    connect(RegExpSyntaxButton, &QRadioButton::clicked, this, &TSearchTemplateDlg::SyntaxClicked);
    connect(TagSyntaxButton, &QRadioButton::clicked, this, &TSearchTemplateDlg::SyntaxClicked);
    connect(SentenceModeBox, &QCheckBox::clicked, this, &TSearchTemplateDlg::SyntaxClicked);
    connect(HeadingsBox, &QCheckBox::clicked, this, &TSearchTemplateDlg::HeadingsToggled);
    connect(HeadingsEditButton, &QPushButton::clicked, this, [this] {
        // HeadingsContexts is a plain pointer set from outside, by ConnectSearchDialog for
        // example, and may still be null.
        if (HeadingsContexts) HeadingsContexts->Edit(this);
    });
    connect(BatchBox, &QCheckBox::clicked, this, &TSearchTemplateDlg::BatchToggled);
    connect(SaveToFileBox, &QCheckBox::clicked, this, &TSearchTemplateDlg::SaveToFileToggled);
    connect(SaveOptionsButton, &QPushButton::clicked, this, &TSearchTemplateDlg::SaveOptionsClicked);
    connect(BatchOptionsButton, &QPushButton::clicked, this, &TSearchTemplateDlg::BatchOptionsClicked);
    connect(EditPatternsButton, &QPushButton::clicked, this, &TSearchTemplateDlg::EditPatternsClicked);
    connect(ImportPatternsButton, &QPushButton::clicked, this, &TSearchTemplateDlg::ImportPatternsClicked);
    connect(OptionsButton, &QPushButton::clicked, this, &TSearchTemplateDlg::OptionsClicked);
    connect(AdvancedButton, &QPushButton::clicked, this, &TSearchTemplateDlg::ToggleAdvanced);
    connect(OkButton, &QPushButton::clicked, this, &TSearchTemplateDlg::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TSearchTemplateDlg::reject);

    // The editor is called through this function object, so a caller can put another one in its
    // place without touching CheckBatch or EditPatternsClicked.
    EditPatterns = [this](std::vector<std::string>& lines, int selStart, int selLength) {
        return patternsEditor->EditPatterns(lines, selStart, selLength);
    };
    // Brings labels, visible buttons and enabled states in line with the unticked boxes. The
    // examples come last, once the text syntax button has been checked.
    ApplyBatchState();
    HeadingsToggled();
    SetExamples();
}

TSearchTemplateDlg::~TSearchTemplateDlg() = default;

// The radio buttons are the source of the syntax while the dialog is open; the config flags follow
// when accept runs. Text is the answer when neither of the other two is checked.
TSearchSyntax TSearchTemplateDlg::CurrentSyntax() const {
    if (RegExpSyntaxButton->isChecked()) return sxRegExp;
    if (TagSyntaxButton->isChecked()) return sxTag;
    return sxText;
}

// Asks isHidden and not isVisible, since a child is not visible while its dialog is closed, and
// PrepareShow and SetAdvanced work before exec.
bool TSearchTemplateDlg::AdvancedShown() const { return !AdvancedPanel->isHidden(); }

// Returns the stored list itself, one per syntax, and not a copy. Edits and imports therefore
// change program.SearchDialog at once and remain when the search dialog is cancelled afterwards.
std::vector<std::string>& TSearchTemplateDlg::CurrentBatchList() {
    return program.SearchDialog.BatchPatterns(CurrentSyntax());
}

// The request is filled after accept has stored the checked patterns; on cancel it is left as the
// caller passed it.
bool TSearchTemplateDlg::ShowSearchDialog(TSearchRec& request, bool advanced) {
    PrepareShow(advanced);
    if (exec() != QDialog::Accepted) return false;
    FillSearchRequest(request);
    return true;
}

// Puts the dialog into its starting state for each showing, as the same object is used again. The
// syntax button must be set before ReloadBox and SetExamples, because both read CurrentSyntax, and
// the window is fitted after the last change to what is visible.
void TSearchTemplateDlg::PrepareShow(bool advanced) {
    const ConcordConfig& config = program.Config;
    SetAdvanced(advanced);
    // A dialog opened in advanced form offers no way back to the simple one; the switch button is
    // there for the simple opening.
    AdvancedButton->setVisible(!advanced);

    BatchBox->setChecked(false);
    program.SearchDialog.BatchSearch = false;
    ApplyBatchState();

    IgnoreCaseBox->setChecked(config.IgnoreCase);
    SkipEqualBox->setChecked(config.UseSkipEqualChars);
    // Tag search wins if both config flags are set. The simple form starts with text search
    // whatever the flags say, and accept then writes that back: with TagSearch true, a simple
    // search confirmed with OK leaves TagSearch false.
    if (advanced && config.TagSearch)
        TagSyntaxButton->setChecked(true);
    else if (advanced && config.RegularExpressions)
        RegExpSyntaxButton->setChecked(true);
    else
        TextSyntaxButton->setChecked(true);
    SentenceModeBox->setChecked(config.SentenceMode);
    PatternBox->setFont(FontFromSpec(program.SystemFontValue));
    ReloadBox();
    SetExamples();

    // Append is cleared before ApplySaveToFileState, which can disable and untick the box but does
    // not tick it.
    AppendBox->setChecked(false);
    HeadingsBox->setChecked(false);
    ApplySaveToFileState();
    HeadingsToggled();
    FitAndCenter();
    FocusFirst();
}

void TSearchTemplateDlg::SetAdvanced(bool shown) {
    AdvancedPanel->setVisible(shown);
    setWindowTitle(shown ? AdvancedCaption : SimpleCaption);
    AdvancedButton->setText(shown ? HideAdvancedText : ShowAdvancedText);
}

// Centres the dialog in the free area of its screen. With an area from 0 of height 1040 and a
// dialog of height 300, top is 0 + 740 / 2 = 370. A dialog of height 1100 would give -30, and the
// maximum with 0 keeps its title bar within reach.
void TSearchTemplateDlg::FitAndCenter() {
    // Must come first, since width and height below have to be those of the new contents.
    adjustSize();
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const int top = std::max(0, area.top() + (area.height() - height()) / 2);
    move(area.left() + (area.width() - width()) / 2, top);
}

// In batch mode the pattern box is hidden and could not take the focus, so the edit button gets
// it.
void TSearchTemplateDlg::FocusFirst() {
    if (program.SearchDialog.BatchSearch)
        EditPatternsButton->setFocus();
    else
        PatternBox->setFocus();
}

void TSearchTemplateDlg::ToggleAdvanced() {
    const bool show = !AdvancedShown();
    SetAdvanced(show);
    // Without the panel the user can no longer see or change the syntax, so it goes back to text
    // search. setChecked sends no clicked signal, hence the direct calls for the examples and the
    // box.
    if (!show) {
        TextSyntaxButton->setChecked(true);
        SetExamples();
        ReloadBox();
    }
    FitAndCenter();
    FocusFirst();
}

void TSearchTemplateDlg::SetExamples() {
    ExamplesLabel->setText(ToQString(program, SyntaxExamplesText(program.Config, CurrentSyntax())));
}

// Fills the box for the chosen syntax and records that syntax in boxSyntax. The record matters
// when a radio button is clicked: the box loses the focus first, and its text must go to the
// history of the syntax it was typed for, not to that of the new one.
void TSearchTemplateDlg::ReloadBox() {
    // The histories are kept up to date whenever the box applies its history rule, so the box's
    // list needs no copying back; it only takes the list of the syntax now chosen.
    boxSyntax = CurrentSyntax();
    const std::vector<std::string>& history = program.SearchDialog.History(boxSyntax);
    FillHistoryCombo(PatternBox, program, history);
    // An empty history clears the edit text, so that no pattern of the previous syntax is left
    // standing. Otherwise the front entry is offered.
    if (history.empty()) {
        PatternBox->setEditText(QString());
    } else {
        PatternBox->setCurrentIndex(0);
        PatternBox->setEditText(ToQString(program, history.front()));
    }
}

void TSearchTemplateDlg::SyntaxClicked() {
    SetExamples();
    ReloadBox();
}

// The state and the visibility have to be updated before FocusFirst, which reads BatchSearch and
// needs the chosen widget to be visible already.
void TSearchTemplateDlg::BatchToggled() {
    program.SearchDialog.BatchSearch = BatchBox->isChecked();
    ApplyBatchState();
    FocusFirst();
}

// The single source of what is shown and enabled. It reads the boxes as they are now, so a result
// taken before a box changes is out of date and must be fetched again. The four values are given
// by position: batch, save to file, can append, headings.
TSearchControls TSearchTemplateDlg::Controls() const {
    return SearchControlsFor({BatchBox->isChecked(), SaveToFileBox->isChecked(), program.SearchDialog.CanAppend,
                              HeadingsBox->isChecked()});
}

// Copies the batch box into the shared state and adjusts the controls that depend on it. Safe to
// repeat, as everything is worked out from the present state of the boxes.
void TSearchTemplateDlg::ApplyBatchState() {
    TSearchDialogState& state = program.SearchDialog;
    state.BatchSearch = BatchBox->isChecked();
    const TSearchControls controls = Controls();
    PatternLabel->setText(controls.BatchShown ? BatchPrompt : PatternPrompt);
    PatternBox->setVisible(!controls.BatchShown);
    EditPatternsButton->setVisible(controls.BatchShown);
    ImportPatternsButton->setVisible(controls.BatchShown);
    BatchOptionsButton->setVisible(controls.BatchShown);
    SaveToFileBox->setEnabled(controls.SaveToFileEnabled);
    // A disabled box must not keep its tick, or the search would still go by it. Both the box and
    // the shared switch are cleared, because Controls reads the box and SearchCommand reads the
    // switch.
    if (!controls.SaveToFileEnabled) {
        SaveToFileBox->setChecked(false);
        state.SaveToFile = false;
    }
    // Works out the controls a second time, as unticking the box above may have changed them.
    ApplySaveToFileState();
}

void TSearchTemplateDlg::SaveToFileToggled() {
    program.SearchDialog.SaveToFile = SaveToFileBox->isChecked();
    ApplySaveToFileState();
}

void TSearchTemplateDlg::ApplySaveToFileState() {
    const TSearchControls controls = Controls();
    BatchOptionsButton->setEnabled(controls.BatchOptionsEnabled);
    SaveOptionsButton->setEnabled(controls.SaveOptionsEnabled);
    AppendBox->setEnabled(controls.AppendEnabled);
    // Removes the tick along with the permission, since accept copies the box into AppendSearch
    // without asking whether it is enabled.
    if (!controls.AppendEnabled) AppendBox->setChecked(false);
}

void TSearchTemplateDlg::HeadingsToggled() { HeadingsEditButton->setEnabled(Controls().HeadingsEditEnabled); }

// Uses the options dialog that was wired in, or else a temporary one that lives for this click.
void TSearchTemplateDlg::OptionsClicked() {
    const bool contextEnabled = Controls().ContextOptionsEnabled;
    if (ShowSearchOptions) {
        ShowSearchOptions(contextEnabled);
    } else {
        TConcordConfigDlg dialog(program, this);
        dialog.ShowSearchOptions(contextEnabled);
    }
    // The wildcards may have changed.
    SetExamples();
}

void TSearchTemplateDlg::SaveOptionsClicked() {
    TOutputOptions& options = program.SearchDialog.SaveOutputOptions;
    // The form works on a copy of the options; they are written back after it is confirmed, so
    // cancelling changes nothing.
    TOutputInfoValues values;
    values.MaximumLines = -1;
    SetOutputOptions(values, options);
    if (!ShowOutputOptions(TOutputInfoMode::Full, "save", values, this)) return;
    options = OutputOptionsOf(values);
}

void TSearchTemplateDlg::BatchOptionsClicked() { BatchOptions().Execute(); }

// Makes a form on the first call if none has been set, and returns the same one from then on.
// batchOptions is the pointer in use, ownBatchOptions merely keeps a form made here alive.
TBatchSearchCfgForm& TSearchTemplateDlg::BatchOptions() {
    if (!batchOptions) {
        ownBatchOptions = std::make_unique<TBatchSearchCfgForm>(program, this);
        batchOptions = ownBatchOptions.get();
    }
    return *batchOptions;
}

// Patterns are typed in two places, the box and the batch editor, and both have to show them in
// the same font.
void TSearchTemplateDlg::ApplySystemFont(const TFontSpec& font) {
    const QFont qfont = FontFromSpec(font);
    PatternBox->setFont(qfont);
    patternsEditor->PatternsMemo->setFont(qfont);
}

// Edits the list of the current syntax with the selection at the very start. The result is not
// needed, because the list itself is changed on OK.
void TSearchTemplateDlg::EditPatternsClicked() { EditPatterns(CurrentBatchList(), 0, 0); }

void TSearchTemplateDlg::ImportPatternsClicked() {
    const std::string fileName = TPatternsEditForm::FileChooser(this, {"Select patterns file to load", false, false});
    // An empty name means that the user cancelled, and the list stays as it is.
    if (fileName.empty()) return;
    try {
        // The list is replaced only by a file read completely.
        CurrentBatchList() = ReadWordListFile(fileName);
    } catch (const EKwixelError& error) {
        program.Ui.Messages->ShowError(error.what());
    }
}

bool TSearchTemplateDlg::eventFilter(QObject* watched, QEvent* event) {
    // Saves the typed pattern in the history when the user leaves the box. A box that is being
    // hidden, as when batch mode is switched on, adds nothing.
    if ((watched == PatternBox || watched == PatternBox->lineEdit()) && event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Opening the box's own drop-down list does not leave the box.
        if (focus->reason() != Qt::PopupFocusReason && !PatternBox->isHidden())
            PushComboHistory(PatternBox, program, program.SearchDialog.History(boxSyntax));
    }
    // The event is passed on in each case, so the box still does its own work on losing the focus.
    return QDialog::eventFilter(watched, event);
}

// Checks one pattern against the current syntax; word names the pattern in the messages. Each
// refusal leads the user back to the box. An empty text is accepted if emptyAllowed is true, and
// otherwise refused without a message.
bool TSearchTemplateDlg::ValidatePatternBox(const std::string& word, bool emptyAllowed, IPatternBox& box) {
    const std::string text = box.ApplyHistory();
    if (text.empty()) {
        if (emptyAllowed) return true;
        box.FocusBox();
        return false;
    }
    std::string message;
    bool confirm = false;
    if (!ValidatePattern(program.Config, *program.CharTables, CurrentSyntax(), text, word, message, confirm)) {
        program.Ui.Messages->ShowError(message);
        box.FocusBox();
        return false;
    }
    // The pattern is valid here but doubtful: message now holds a question, and the answer yes
    // lets it through.
    if (confirm && !program.Ui.Messages->AskYesNo(message)) {
        box.FocusBox();
        return false;
    }
    return true;
}

// Stores the settings, then checks the patterns, and closes the dialog if all is accepted. The
// order matters: the checks are given program.Config, so it must already hold what the user has
// just chosen. A refusal returns with the dialog still open and the settings stored.
void TSearchTemplateDlg::accept() {
    const TSearchSyntax syntax = CurrentSyntax();
    ConcordConfig& config = program.Config;
    TSearchDialogState& state = program.SearchDialog;
    // Comes before anything is stored, so a refused tag search leaves config and state alone.
    if (!CheckTagSearchAvailable(config, syntax, *program.Ui.Messages)) return;
    // If there is neither a window to append to nor a file, AppendSearch keeps the false that
    // SearchCommand gave it.
    if (state.CanAppend || state.SaveToFile) state.AppendSearch = AppendBox->isChecked();

    config.IgnoreCase = IgnoreCaseBox->isChecked();
    config.UseSkipEqualChars = SkipEqualBox->isChecked();
    // Text search is stored as both flags false; PrepareShow reads them back in the same way.
    config.RegularExpressions = syntax == sxRegExp;
    config.TagSearch = syntax == sxTag;
    config.SentenceMode = SentenceModeBox->isChecked();
    // Has to follow the new values of IgnoreCase and the skip setting and come before the checks.
    RebuildTranslateTable(program);

    if (state.BatchSearch ? !CheckBatch() : !CheckSinglePattern()) return;
    if (HeadingsBox->isChecked() && !CheckHeadingsContexts()) return;
    QDialog::accept();
}

// Splits and checks the batch list, and keeps the result for FillSearchRequest. Each refusal opens
// the editor and returns false even if the user mends the list there, so the new list is checked
// at the next OK.
bool TSearchTemplateDlg::CheckBatch() {
    const TSearchSyntax syntax = CurrentSyntax();
    std::vector<std::string>& list = CurrentBatchList();
    // Cleared first, so that a failed check does not leave the patterns of an earlier search
    // behind.
    checkedPatterns.clear();
    if (AllLinesEmpty(list)) {
        EditPatterns(list, 0, 0);
        return false;
    }
    std::vector<TBatchPattern> patterns = SplitBatchPatterns(syntax, list);
    // Lines of nothing but commas hold no pattern: there would be nothing to search for.
    if (patterns.empty()) {
        EditPatterns(list, 0, 0);
        return false;
    }
    const int refused = CheckBatchPatterns(program.Config, *program.CharTables, syntax, patterns, *program.Ui.Messages);
    // The result is the index of the first pattern to show, and negative if there is none; 0 is a
    // refusal of the first pattern.
    if (refused >= 0) {
        const TBatchPattern& pattern = patterns[static_cast<std::size_t>(refused)];
        // Selects the refused pattern in the editor. Offset counts 2 for each line end: in the
        // lines "cat" and "dog", "dog" starts at 3 + 2 = 5 and has length 3.
        EditPatterns(list, pattern.Offset, static_cast<int>(pattern.Text.size()));
        return false;
    }
    checkedPatterns = std::move(patterns);
    return true;
}

// The text is read again after ValidatePatternBox, which applies the history first. checkedPattern
// is set when both checks have passed, so a refusal does not replace it.
bool TSearchTemplateDlg::CheckSinglePattern() {
    const std::string word = "search term";
    if (!ValidatePatternBox(word, false, *ownBox)) return false;
    const std::string text = FromQString(program, PatternBox->currentText());
    const std::string doubled = DoubleWordRangeMessage(program.Config, CurrentSyntax(), text, word);
    // An empty message means that there is no objection to the pattern.
    if (!doubled.empty()) {
        program.Ui.Messages->ShowError(doubled);
        ownBox->FocusBox();
        return false;
    }
    checkedPattern = text;
    return true;
}

// Checks the patterns of the kinds the user has chosen. The heading pattern and the left context
// must be filled in, while the right context may be empty. Without HeadingsContexts there is
// nothing to check.
bool TSearchTemplateDlg::CheckHeadingsContexts() {
    if (!HeadingsContexts) return true;
    if (HeadingsContexts->HeadingSearch() &&
        !ValidatePatternBox("heading pattern", false, HeadingsContexts->HeadingPatternBox()))
        return false;
    if (HeadingsContexts->ContextSearch()) {
        if (!ValidatePatternBox("left context pattern", false, HeadingsContexts->LeftContextBox())) return false;
        if (!ValidatePatternBox("right context pattern", true, HeadingsContexts->RightContextBox())) return false;
    }
    return true;
}

// Gathers the dialog's values and hands them to the free function of the same name; the leading ::
// there keeps the call from coming back to this method. Call it after accept has succeeded, as it
// uses the patterns stored by the checks and does not check again.
void TSearchTemplateDlg::FillSearchRequest(TSearchRec& request) {
    TSearchDialogInput input;
    input.Syntax = CurrentSyntax();
    // Both kinds of pattern are passed on, and the one not used may date from an earlier search;
    // Batch tells which counts.
    input.Batch = program.SearchDialog.BatchSearch;
    input.BatchPatterns = checkedPatterns;
    input.PatternText = checkedPattern;
    // Needs the same two conditions under which accept checked these patterns, so nothing
    // unchecked gets into the request.
    if (HeadingsBox->isChecked() && HeadingsContexts) {
        input.HeadingsContexts = true;
        input.HeadingSearch = HeadingsContexts->HeadingSearch();
        if (input.HeadingSearch) {
            HeadingsContexts->ChosenHeading(input.HeadStart, input.HeadStop, input.TextStart, input.TextStop);
            input.HeadPattern = HeadingsContexts->HeadingPatternBox().ApplyHistory();
        }
        input.ContextSearch = HeadingsContexts->ContextSearch();
        if (input.ContextSearch) {
            input.LeftContext = HeadingsContexts->LeftContextBox().ApplyHistory();
            input.RightContext = HeadingsContexts->RightContextBox().ApplyHistory();
        }
    }
    input.SentenceMode = SentenceModeBox->isChecked();
    input.IgnoreCase = IgnoreCaseBox->isChecked();
    input.UseSkipEqualChars = SkipEqualBox->isChecked();
    // This dialog has no control for these characters, so they come straight from the config.
    input.SkippingChars = program.Config.SkippingChars;
    ::FillSearchRequest(request, input);
}

class THdCtxChoices::TFormBox : public IPatternBox {
public:
    // Lets one field of the headings form be checked like the dialog's own box: which is 0 for the
    // heading, 1 for the left context and 2 for the right one.
    TFormBox(THdCtxForm& form, int which) : form(form), which(which) {}
    std::string ApplyHistory() override {
        if (which == 0) return form.HeadingPattern();
        return which == 1 ? form.LeftPattern() : form.RightPattern();
    }
    // The field sits in another form, so going back to it means running that form again. The
    // search dialog's OK has to be pressed once more afterwards.
    void FocusBox() override { form.Execute(); }

private:
    THdCtxForm& form;
    int which;
};

THdCtxChoices::THdCtxChoices(Program& program, THdCtxForm& form) : program(program), form(form) {
    // The index becomes which in the box, so this order has to agree with the three accessors that
    // return boxes 0, 1 and 2.
    for (int i = 0; i < 3; ++i) boxes[i] = std::make_unique<TFormBox>(form, i);
}

THdCtxChoices::~THdCtxChoices() = default;

void THdCtxChoices::Edit(QWidget*) { form.Execute(); }
bool THdCtxChoices::HeadingSearch() { return form.HeadingSearch(); }
bool THdCtxChoices::ContextSearch() { return form.ContextSearch(); }
IPatternBox& THdCtxChoices::HeadingPatternBox() { return *boxes[0]; }
IPatternBox& THdCtxChoices::LeftContextBox() { return *boxes[1]; }
IPatternBox& THdCtxChoices::RightContextBox() { return *boxes[2]; }

void THdCtxChoices::ChosenHeading(std::string& headStart, std::string& headStop, std::string& textStart,
                                  std::string& textStop) {
    // The heading is looked up by the name chosen in the form and may not be found. The fields of
    // a default record are then copied, so that all four outputs are set in either case.
    const THeadRecord* record = program.Headings.Headings.FindHeading(*program.CharTables, form.HeadingName());
    const THeadRecord none;
    const THeadRecord& chosen = record ? *record : none;
    headStart = chosen.HeadStart;
    headStop = chosen.HeadStop;
    textStart = chosen.TextStart;
    textStop = chosen.TextStop;
}

// Goes through the same replaceable chooser as the pattern files, here as a save dialog; an empty
// result means cancelled.
std::string ChooseBatchResultsFile(QWidget* parent, bool confirmOverwrite) {
    return TPatternsEditForm::FileChooser(parent, {"Select where to save batch search results", true, confirmOverwrite});
}

// Runs a whole search command, from the dialog to the result. The hooks stand for the surrounding
// window and each may be empty: no active concordance is then assumed, no window search is run, or
// the standard file dialog is used.
void SearchCommand(Program& program, TSearchTemplateDlg& dialog, bool advanced, const TSearchCommandHooks& hooks,
                   QWidget* parent) {
    // Asked before any state is touched, so a refusal leaves everything as it was.
    if (!ConfirmUnfinishedUrls(program)) return;

    TSearchDialogState& state = program.SearchDialog;
    TSearchRec request;
    // Must be set before the dialog opens, because Controls reads CanAppend to decide whether
    // append is offered.
    state.CanAppend = hooks.ActiveIsConcordance && hooks.ActiveIsConcordance();
    state.AppendSearch = false;
    state.SaveToFile = false;
    if (!dialog.ShowSearchDialog(request, advanced)) return;

    // Decided from the state as the dialog left it, not from the request. The window search ends
    // the command here.
    if (!SearchGoesToFile(state)) {
        if (hooks.RunInWindow) hooks.RunInWindow(request, state.BatchSearch, SearchAppendsToActive(state));
        return;
    }
    TSearch search(program);
    SaveBatchSearchToFile(
        program, search, request, state.AppendSearch, state.SaveOutputOptions,
        [&](bool confirmOverwrite) {
            return hooks.ChooseBatchFile ? hooks.ChooseBatchFile(parent, confirmOverwrite)
                                         : ChooseBatchResultsFile(parent, confirmOverwrite);
        },
        [&program](const std::function<void()>& write) {
            // The caption object lives exactly as long as the write call, also when write throws.
            TBusyCaption searching(program, " - [Searching]");
            write();
        });
}

// Supplies the hooks for a real window area. ChooseBatchFile stays empty, so the standard file
// dialog is used.
void SearchCommand(Program& program, TSearchTemplateDlg& dialog, bool advanced, QMdiArea* area) {
    TSearchCommandHooks hooks;
    hooks.ActiveIsConcordance = [area] { return ConcordanceFormOf(area->currentSubWindow()) != nullptr; };
    hooks.RunInWindow = [&program, area](const TSearchRec& request, bool batch, bool append) {
        // The active window is looked up when the search starts, after the dialog has closed.
        // Without append the null pointer says that no existing window is to be extended.
        TConcordanceForm* active = append ? ConcordanceFormOf(area->currentSubWindow()) : nullptr;
        RunSearchCommand(program, area, active, request, batch);
    };
    SearchCommand(program, dialog, advanced, hooks, area->window());
}

// Stores references to the given forms in the dialog, so they have to outlive its use of them.
void ConnectSearchDialog(Program& program, TSearchTemplateDlg& dialog, TConcordConfigDlg& options,
                         THdCtxForm& headings, TBatchSearchCfgForm& batchOptions) {
    dialog.ShowSearchOptions = [&options](bool contextEnabled) { return options.ShowSearchOptions(contextEnabled); };
    dialog.UseBatchOptions(batchOptions);
    // The choices live as long as the dialog that reads them.
    auto choices = std::make_shared<THdCtxChoices>(program, headings);
    // The dialog holds a plain pointer; the owner is the shared pointer kept in the lambda below,
    // which lets go when the dialog is destroyed. The lambda is mutable because reset changes its
    // captured copy.
    dialog.HeadingsContexts = choices.get();
    QObject::connect(&dialog, &QObject::destroyed, [choices]() mutable { choices.reset(); });
}

// Returns the owner's search dialog and makes it on first use. An existing one is returned as it
// is, without being wired again.
TSearchTemplateDlg& SearchDialogFor(Program& program, QWidget* owner) {
    if (auto* existing = owner->findChild<TSearchTemplateDlg*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
    auto* dialog = new TSearchTemplateDlg(program, owner);
    // Forms the owner already has are shared and missing ones are made as its children. The search
    // looks at direct children alone, so a form that belongs to some other dialog is not picked
    // up.
    auto* options = owner->findChild<TConcordConfigDlg*>(QString(), Qt::FindDirectChildrenOnly);
    if (!options) options = new TConcordConfigDlg(program, owner);
    auto* batchOptions = owner->findChild<TBatchSearchCfgForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!batchOptions) batchOptions = new TBatchSearchCfgForm(program, owner);
    auto* headings = owner->findChild<THdCtxForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!headings) headings = new THdCtxForm(program, owner);
    ConnectSearchDialog(program, *dialog, *options, *headings, *batchOptions);
    return *dialog;
}
