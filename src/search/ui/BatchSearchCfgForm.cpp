/*
 * Lets the user edit the batch search options on a private copy and writes them to the program's
 * configuration only when the dialog is accepted. Two copies carry the state: working holds the
 * edits, and seen holds the configuration as last loaded or stored. Execute compares the
 * configuration with seen before showing the dialog and reloads both copies only if they differ.
 * The check boxes feed working on each click, while the context and sorting buttons open their own
 * dialogs and take over the result when those are accepted.
 */
#include "search/ui/BatchSearchCfgForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Program.h"
#include "concordance/ui/ContextOptionsDlg.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/SentCfgDlg.h"

TBatchSearchCfgForm::TBatchSearchCfgForm(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setWindowTitle("Batch search options");

    OutputFormatGroup = new QGroupBox("Output format", this);
    // A group box without a check box of its own takes no focus by default; this lets it hold the
    // focus that PrepareShow gives it.
    OutputFormatGroup->setFocusPolicy(Qt::TabFocus);
    ContextTypeButton = new QPushButton("&Context type...", OutputFormatGroup);
    SortingButton = new QPushButton("&Sorting...", OutputFormatGroup);
    auto* formatLayout = new QVBoxLayout(OutputFormatGroup);
    formatLayout->addWidget(ContextTypeButton);
    formatLayout->addWidget(SortingButton);

    SuppressGroup = new QGroupBox("S&uppress", this);
    TagsBox = new QCheckBox("&Tags", SuppressGroup);
    PartOfSpeechBox = new QCheckBox("&Part of Speech", SuppressGroup);
    WordsBox = new QCheckBox("&Words", SuppressGroup);
    auto* suppressLayout = new QVBoxLayout(SuppressGroup);
    suppressLayout->addWidget(TagsBox);
    suppressLayout->addWidget(PartOfSpeechBox);
    suppressLayout->addWidget(WordsBox);

    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    auto* groups = new QHBoxLayout;
    groups->addWidget(OutputFormatGroup);
    groups->addWidget(SuppressGroup);
    auto* buttons = NewButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ContextTypeButton, &QPushButton::clicked, this, &TBatchSearchCfgForm::ContextTypeClicked);
    connect(SortingButton, &QPushButton::clicked, this, &TBatchSearchCfgForm::SortingClicked);
    // clicked is used because setChecked does not emit it. With toggled, the first setChecked in
    // ShowWorking would run UpdateSuppressBoxes early and overwrite the rest of working with the
    // old state of the other boxes.
    for (QCheckBox* box : {TagsBox, PartOfSpeechBox, WordsBox})
        connect(box, &QCheckBox::clicked, this, &TBatchSearchCfgForm::UpdateSuppressBoxes);
    connect(ok, &QPushButton::clicked, this, &TBatchSearchCfgForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TBatchSearchCfgForm::reject);

    // Must come after the boxes are created, since ShowWorking writes to them.
    seen = working = FromConfig(program);
    ShowWorking();
}

TBatchOptionsCopy TBatchSearchCfgForm::FromConfig(const Program& program) {
    const ConcordConfig& config = program.Config;
    TBatchOptionsCopy copy;
    copy.Context = config.BatchContext;
    copy.SuppressTags = config.BatchSuppressTags;
    copy.SuppressPartOfSpeech = config.BatchSuppressPartOfSpeech;
    copy.SuppressWords = config.BatchSuppressWords;
    // Filled by position: each key is followed by its own reverse flag.
    copy.Sort = {config.BatchFirstKey, config.BatchFirstReverse, config.BatchSecondKey,
                 config.BatchSecondReverse, config.BatchThirdKey, config.BatchThirdReverse};
    copy.CustomText = config.AdvCollocationText;
    copy.Levels = config.BatchSortLevels;
    return copy;
}

void TBatchSearchCfgForm::ShowWorking() {
    TagsBox->setChecked(working.SuppressTags);
    PartOfSpeechBox->setChecked(working.SuppressPartOfSpeech);
    WordsBox->setChecked(working.SuppressWords);
    UpdateSuppressBoxes();
}

// Edits still in working stay there, and in the boxes, as long as the configuration equals seen; a
// change made elsewhere replaces them.
void TBatchSearchCfgForm::PrepareShow() {
    TBatchOptionsCopy current = FromConfig(program);
    if (!(current == seen)) {
        seen = working = current;
        ShowWorking();
    }
    OutputFormatGroup->setFocus();
}

bool TBatchSearchCfgForm::Execute() {
    PrepareShow();
    return exec() == QDialog::Accepted;
}

// Copies the boxes into working, then disables the box whose two partners are both checked, so
// clicking cannot suppress all three. With Tags and Words checked, Part of Speech is disabled
// until one of them is cleared.
void TBatchSearchCfgForm::UpdateSuppressBoxes() {
    working.SuppressTags = TagsBox->isChecked();
    working.SuppressPartOfSpeech = PartOfSpeechBox->isChecked();
    working.SuppressWords = WordsBox->isChecked();
    TagsBox->setEnabled(!(working.SuppressPartOfSpeech && working.SuppressWords));
    PartOfSpeechBox->setEnabled(!(working.SuppressTags && working.SuppressWords));
    WordsBox->setEnabled(!(working.SuppressTags && working.SuppressPartOfSpeech));
}

void TBatchSearchCfgForm::ContextTypeClicked() {
    TContextOptionsDlg dialog(this);
    dialog.OnSentenceOptions = [this](QWidget* parent) { ShowSentenceOptions(program, parent); };
    // The dialog edits a local copy, so working keeps its old context unless Execute returns true.
    TContextSpec context = working.Context;
    if (dialog.Execute(context)) working.Context = context;
}

void TBatchSearchCfgForm::SortingClicked() {
    TAdvancedSortDlg dialog(program, this);
    dialog.setWindowTitle("Batch search options - sorting");
    TAdvancedSortSettings state;
    // The sort dialog works with its own key indexes, so the stored keys are converted on the way
    // in; request.Keys comes back ready to store.
    state.First = KeyToDialogIndex(working.Sort.FirstKey);
    state.Second = KeyToDialogIndex(working.Sort.SecondKey);
    state.Third = KeyToDialogIndex(working.Sort.ThirdKey);
    state.FirstReverse = working.Sort.FirstReverse;
    state.SecondReverse = working.Sort.SecondReverse;
    state.ThirdReverse = working.Sort.ThirdReverse;
    state.CustomText = working.CustomText;
    // Custom sorting counts as chosen exactly when working has sort levels.
    state.Custom = working.Levels.has_value();
    dialog.Load(state);
    TAdvancedSortRequest request;
    if (!dialog.Execute(request)) return;
    working.Sort = request.Keys;
    working.Levels = request.Levels;
    working.CustomText = dialog.State().CustomText;
}

void TBatchSearchCfgForm::accept() {
    UpdateSuppressBoxes();
    ConcordConfig& config = program.Config;
    config.BatchContext = working.Context;
    config.BatchSuppressTags = working.SuppressTags;
    config.BatchSuppressPartOfSpeech = working.SuppressPartOfSpeech;
    config.BatchSuppressWords = working.SuppressWords;
    config.BatchFirstKey = working.Sort.FirstKey;
    config.BatchFirstReverse = working.Sort.FirstReverse;
    config.BatchSecondKey = working.Sort.SecondKey;
    config.BatchSecondReverse = working.Sort.SecondReverse;
    config.BatchThirdKey = working.Sort.ThirdKey;
    config.BatchThirdReverse = working.Sort.ThirdReverse;
    config.AdvCollocationText = working.CustomText;
    config.BatchSortLevels = working.Levels;
    // The configuration now equals working, so the next PrepareShow does not take the form's own
    // changes for outside ones.
    seen = working;
    QDialog::accept();
}
