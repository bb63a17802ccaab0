/*
 * Carries the search options between the program's record and the controls of one reusable modal
 * dialog. The constructor builds and connects the controls; PrepareShow turns the record into a
 * TSearchOptionsFields and PutFields shows it. OK gathers the controls back into such a struct,
 * gives it to ApplySearchOptions, shows the fields again and closes only when that returned true.
 * Two slots run while the user edits: one follows the context type, the other keeps the two word
 * counts in step. Code that fills those controls therefore has to hold their signals back or raise
 * applyingWordRule first.
 */
#include "search/ui/ConcordConfigDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Program.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/HeadingsDlg.h"
#include "search/ui/SentCfgDlg.h"

namespace {

// The length limit holds for text set by code as well as for typing, so a value longer than
// maxLength that PutFields puts here comes back shortened from GatherFields.
QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

// The filter judges key presses only. NumberField passes the text on unparsed, so whoever takes
// the fields must still expect an empty text.
QLineEdit* NewNumberEdit(QWidget* parent, const char* name, int maxLength, int width) {
    QLineEdit* edit = NewEdit(parent, name, maxLength);
    edit->setFixedWidth(width);
    TDigitKeyFilter::Install(edit);
    return edit;
}

QLineEdit* NewCharEdit(QWidget* parent, const char* name) {
    QLineEdit* edit = NewEdit(parent, name, 1);
    edit->setFixedWidth(28);
    return edit;
}

QComboBox* NewHistoryBox(QWidget* parent, const char* name) {
    QComboBox* box = NewHistoryCombo(parent, name);
    box->setMinimumWidth(220);
    return box;
}

// The buddy takes the focus when the shortcut marked by & in the text is pressed. It has to exist
// already, which is why the controls are made before their labels.
QLabel* NewLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

// A numeric field with its spinner side by side.
QWidget* Pair(QWidget* edit, QWidget* spin, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The layout makes box the parent of both widgets, whatever parent they were created with. The
    // stretch after them keeps the pair together at the left when the column is wider.
    layout->addWidget(edit);
    layout->addWidget(spin);
    layout->addStretch();
    return box;
}

// Text and position are taken separately because typing alone does not move a spinner: with 25
// typed over 10 in the frequency field, the result has the text 25 and the position 10. Only the
// two word counts follow the typing, through WordCountChanged.
TNumberField NumberField(const QLineEdit* edit, const TSpinButton* spin) {
    return TNumberField{edit->text().toStdString(), spin->Position(), spin->Min(), spin->Max()};
}

// The order matters. SetPosition clamps to the current range, so the range goes first; it also
// writes the position into the edit, so the field's own text goes last and wins, even when it is
// empty. With the signals blocked, no slot sees the half-filled state.
void PutNumberField(QLineEdit* edit, TSpinButton* spin, const TNumberField& field) {
    const QSignalBlocker blockEdit(edit);
    const QSignalBlocker blockSpin(spin);
    spin->SetRange(field.Least, field.Greatest);
    spin->SetPosition(field.Position);
    edit->setText(QString::fromStdString(field.Text));
}

}  // namespace

// Only builds the dialog; the options reach the controls in PrepareShow. The widgets belong to
// their Qt parents and are deleted with the dialog, so the member pointers own nothing.
TConcordConfigDlg::TConcordConfigDlg(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("ConcordConfigDlg");
    setWindowTitle("Set Search Parameters");

    // Hits and context.
    auto* hits = new QGroupBox(" Hits/Context ", this);
    maxSearchHitsEdit = NewNumberEdit(hits, "MaxSearchHitsEdit", 10, 90);
    frequencyEdit = NewNumberEdit(hits, "FrequencyofHitsEdit", 5, 60);
    frequencySpin = new TSpinButton(frequencyEdit, hits);
    frequencySpin->setObjectName("FrequencyofHitsSpin");
    // A starting range only: PutNumberField replaces it with the bounds in the fields at each
    // showing.
    frequencySpin->SetRange(1, 16000);
    contextTypeCombo = new QComboBox(hits);
    contextTypeCombo->setObjectName("ContextTypeCombo");
    // The index of an entry is the context type itself. ContextTypeChanged uses it to index
    // ContextRanges and the stored sizes, and treats 3, Sentence, as the type without a size box,
    // so the order here must match those tables.
    contextTypeCombo->addItems({"Characters", "Words", "Lines", "Sentence"});
    contextSizeEdit = NewNumberEdit(hits, "ContextSizeEdit", 5, 60);
    contextSizeSpin = new TSpinButton(contextSizeEdit, hits);
    contextSizeSpin->setObjectName("ContextSizeSpin");
    contextSizeSpin->SetIncrement(10);
    fullSentOpts = new QPushButton("&Options..", hits);
    fullSentOpts->setObjectName("FullSentOpts");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // this one when it has the focus. Turning that off leaves Enter to OK.
    fullSentOpts->setAutoDefault(false);
    contextTypeLabel = NewLabel("&Context type:", contextTypeCombo, hits);
    contextSizeLabel = NewLabel("Si&ze:", contextSizeEdit, hits);
    contextSizeLabel->setObjectName("ContextSizeLabel");
    auto* hitsLayout = new QGridLayout(hits);
    hitsLayout->addWidget(NewLabel("&Max Search Hits:", maxSearchHitsEdit, hits), 0, 0);
    hitsLayout->addWidget(maxSearchHitsEdit, 0, 1);
    hitsLayout->addWidget(NewLabel("&Frequency of Hits:", frequencyEdit, hits), 1, 0);
    hitsLayout->addWidget(Pair(frequencyEdit, frequencySpin, hits), 1, 1);
    hitsLayout->addWidget(contextTypeLabel, 2, 0);
    hitsLayout->addWidget(contextTypeCombo, 2, 1);
    hitsLayout->addWidget(contextSizeLabel, 3, 0);
    // The size pair and the sentence button share one cell, since ContextTypeChanged shows one or
    // the other in the same place.
    auto* sizeRow = new QWidget(hits);
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(Pair(contextSizeEdit, contextSizeSpin, sizeRow));
    sizeLayout->addWidget(fullSentOpts);
    hitsLayout->addWidget(sizeRow, 3, 1);

    // The three wildcards.
    auto* wildcards = new QGroupBox(" Wildcards ", this);
    char0orMore = NewCharEdit(wildcards, "Char0orMore");
    char0or1 = NewCharEdit(wildcards, "Char0or1");
    charExactly1 = NewCharEdit(wildcards, "CharExactly1");
    auto* wildLayout = new QGridLayout(wildcards);
    wildLayout->addWidget(NewLabel("&0 or more:", char0orMore, wildcards), 0, 0);
    wildLayout->addWidget(char0orMore, 0, 1);
    wildLayout->addWidget(NewLabel("0 or &1:", char0or1, wildcards), 1, 0);
    wildLayout->addWidget(char0or1, 1, 1);
    wildLayout->addWidget(NewLabel("e&xactly 1:", charExactly1, wildcards), 2, 0);
    wildLayout->addWidget(charExactly1, 2, 1);
    // The empty row 3 takes the spare height, so the three wildcard rows stay together at the top.
    wildLayout->setRowStretch(3, 1);

    // The word-range wildcard, the tag separator and the character boxes.
    auto* special = new QGroupBox(" Special Characters ", this);
    charWordMatch = NewCharEdit(special, "CharWordMatch");
    wordMatchLoEdit = NewNumberEdit(special, "WordMatchLoEdit", 2, 30);
    wordMatchLoSpin = new TSpinButton(wordMatchLoEdit, special);
    wordMatchLoSpin->setObjectName("WordMatchLoSpin");
    wordMatchHiEdit = NewNumberEdit(special, "WordMatchHiEdit", 2, 30);
    wordMatchHiSpin = new TSpinButton(wordMatchHiEdit, special);
    wordMatchHiSpin->setObjectName("WordMatchHiSpin");
    tagSearchEdit = NewCharEdit(special, "TagSearchEdit");
    wordCharBox = NewHistoryBox(special, "WordCharBox");
    skippingBox = NewHistoryBox(special, "SkippingBox");
    equalBox = NewHistoryBox(special, "EqualBox");
    auto* revert = new QPushButton("&Revert to default", special);
    revert->setObjectName("Revert");
    revert->setAutoDefault(false);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(charWordMatch);
    rangeRow->addWidget(new QLabel("matches between", special));
    rangeRow->addWidget(Pair(wordMatchLoEdit, wordMatchLoSpin, special));
    rangeRow->addWidget(new QLabel("and", special));
    rangeRow->addWidget(Pair(wordMatchHiEdit, wordMatchHiSpin, special));
    rangeRow->addWidget(new QLabel("words", special));
    rangeRow->addStretch();
    auto* tagRow = new QHBoxLayout;
    tagRow->addWidget(NewLabel("&Tag search separator:", tagSearchEdit, special));
    tagRow->addWidget(tagSearchEdit);
    tagRow->addStretch();
    tagRow->addWidget(revert);
    auto* specialLayout = new QVBoxLayout(special);
    specialLayout->addLayout(rangeRow);
    specialLayout->addLayout(tagRow);
    specialLayout->addWidget(NewLabel("Characters to treat as &delimiters:", wordCharBox, special));
    specialLayout->addWidget(wordCharBox);
    specialLayout->addWidget(NewLabel("&Skipping characters:", skippingBox, special));
    specialLayout->addWidget(skippingBox);
    specialLayout->addWidget(NewLabel("&Equal characters:", equalBox, special));
    specialLayout->addWidget(equalBox);

    auto* headings = NewButton("&Headings...", "EditHeadingsBtn", this);
    auto* ok = NewDefaultButton("OK", "OKBtn", this);
    auto* cancel = NewButton("Cancel", "CancelBtn", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(headings);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* top = new QHBoxLayout;
    top->addWidget(hits, 1);
    top->addWidget(wildcards);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(special);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint: the user cannot resize it, and it adjusts by itself when
    // ContextTypeChanged hides or shows controls.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &TConcordConfigDlg::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(revert, &QPushButton::clicked, this, &TConcordConfigDlg::RevertClicked);
    connect(headings, &QPushButton::clicked, this, &TConcordConfigDlg::OpenHeadings);
    connect(fullSentOpts, &QPushButton::clicked, this, &TConcordConfigDlg::OpenSentenceOptions);
    connect(contextTypeCombo, &QComboBox::currentIndexChanged, this, &TConcordConfigDlg::ContextTypeChanged);
    // textChanged also fires for text set by code, unlike textEdited. The rule therefore runs
    // after a spinner click too, because TSpinButton writes the new number with setText.
    connect(wordMatchLoEdit, &QLineEdit::textChanged, this, &TConcordConfigDlg::WordCountChanged);
    connect(wordMatchHiEdit, &QLineEdit::textChanged, this, &TConcordConfigDlg::WordCountChanged);
    for (QComboBox* box : {wordCharBox, skippingBox, equalBox}) box->lineEdit()->installEventFilter(this);

    // Both counts start in 0..9 with the word-range rule applied once.
    wordMatchLoSpin->SetRange(0, 9);
    wordMatchHiSpin->SetRange(0, 9);
    // SetRange writes no text, so the edits have sent no signal yet and the rule has to be called
    // directly.
    WordCountChanged();
    ApplySystemFont(program.SystemFontValue);
}

// exec blocks until done runs. OkClicked is the one place here that calls accept, so Cancel, Esc
// and closing the window all give false.
bool TConcordConfigDlg::ShowSearchOptions(bool contextEnabled) {
    PrepareShow(contextEnabled);
    return exec() == QDialog::Accepted;
}

void TConcordConfigDlg::PrepareShow(bool contextEnabled) {
    const ConcordConfig& config = program.Config;
    if (!charBoxesFilled) {
        // Until the first showing the two boxes have no text of their own: they start with the
        // record's values, read from the settings after the dialog was made.
        skippingBox->setEditText(ToQString(program, config.SkippingChars));
        equalBox->setEditText(ToQString(program, config.EqualChars));
        charBoxesFilled = true;
    }
    // Filling replaces the list but keeps the text in the edit, so the texts just set above, or
    // left from the last showing, survive.
    FillHistoryCombo(wordCharBox, program, program.SearchOptionsHistory.NonWordChars);
    FillHistoryCombo(skippingBox, program, program.SearchOptionsHistory.SkippingChars);
    FillHistoryCombo(equalBox, program, program.SearchOptionsHistory.EqualChars);
    // The skipping and equal texts are taken from their boxes and not from the record, so an edit
    // given up with Cancel is still there at the next showing.
    const TSearchOptionsFields fields = SearchOptionsFieldsOf(
        program.Config, FromQString(program, skippingBox->currentText()), FromQString(program, equalBox->currentText()));
    PutFields(fields);
    // PutFields blocks the combo's signal, so the slot is called by hand. Without this the size
    // box or the sentence button would stay as the previous showing left it.
    ContextTypeChanged(fields.ContextType);

    // The state is set both ways because the dialog is reused: after a showing with contextEnabled
    // false, the next one has to enable these controls again.
    for (QWidget* control : std::initializer_list<QWidget*>{contextTypeLabel, contextTypeCombo, contextSizeLabel,
                                                            contextSizeEdit, contextSizeSpin})
        control->setEnabled(contextEnabled);
    maxSearchHitsEdit->setFocus();
}

void TConcordConfigDlg::ApplySystemFont(const TFontSpec& font) {
    const QFont qfont = FontFromSpec(font);
    for (QComboBox* box : {wordCharBox, skippingBox, equalBox}) box->setFont(qfont);
}

// The fields are shown again before the result is tested, so changes ApplySearchOptions made to
// them become visible even on failure. In that case the dialog stays open with the focus in the
// equal box, and the user can correct the text and press OK again.
void TConcordConfigDlg::OkClicked() {
    TSearchOptionsFields fields = GatherFields();
    const bool parsed = ApplySearchOptions(program, fields);
    PutFields(fields);
    if (!parsed) {
        equalBox->setFocus();
        return;
    }
    accept();
}

// Starts from what is on screen, so fields the revert leaves alone keep what the user typed. The
// record is not passed in: the reverted values reach it only through OK.
void TConcordConfigDlg::RevertClicked() {
    TSearchOptionsFields fields = GatherFields();
    RevertSearchOptionsFields(fields);
    PutFields(fields);
}

// QDialog's accept and reject both end here, so the texts enter the histories after Cancel as well
// as after OK.
void TConcordConfigDlg::done(int result) {
    PushAllHistories();
    QDialog::done(result);
}

bool TConcordConfigDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == wordCharBox->lineEdit())
            PushComboHistory(wordCharBox, program, program.SearchOptionsHistory.NonWordChars);
        else if (watched == skippingBox->lineEdit())
            PushComboHistory(skippingBox, program, program.SearchOptionsHistory.SkippingChars);
        else if (watched == equalBox->lineEdit())
            PushComboHistory(equalBox, program, program.SearchOptionsHistory.EqualChars);
    }
    return QDialog::eventFilter(watched, event);
}

void TConcordConfigDlg::ContextTypeChanged(int type) {
    // A combo box without a selection reports -1. The check also keeps the two table lookups below
    // within their four entries.
    if (type < 0 || type > 3) return;
    const bool sentence = type == 3;
    contextSizeLabel->setVisible(!sentence);
    contextSizeEdit->setVisible(!sentence);
    contextSizeSpin->setVisible(!sentence);
    fullSentOpts->setVisible(sentence);
    const TContextRange& range = ContextRanges[static_cast<std::size_t>(type)];
    // The range comes before the position, which is clamped to it: a stored size above the new
    // type's greatest is shown as that greatest value.
    contextSizeSpin->SetRange(range.Least, range.Greatest);
    // The size comes from the record, and SetPosition writes it into the edit. A size typed for
    // one type is therefore replaced when another type is chosen, and choosing the first type
    // again brings back its stored size.
    contextSizeSpin->SetPosition(program.Config.Context.Sizes[static_cast<std::size_t>(type)]);
}

// Runs at every text change of either count. Writing the upper text below fires textChanged again,
// and the flag makes that nested call return at once instead of applying the rule a second time to
// half-updated controls.
void TConcordConfigDlg::WordCountChanged() {
    if (applyingWordRule) return;
    applyingWordRule = true;
    TNumberField lower = NumberField(wordMatchLoEdit, wordMatchLoSpin);
    TNumberField upper = NumberField(wordMatchHiEdit, wordMatchHiSpin);
    ApplyWordRangeRule(lower, upper);
    // Both ranges are set before the positions further down, because SetPosition clamps to the
    // range in force at that moment.
    wordMatchLoSpin->SetRange(lower.Least, lower.Greatest);
    wordMatchHiSpin->SetRange(upper.Least, upper.Greatest);
    // setText moves the cursor to the end, so the edit is touched only when the rule really
    // changed its text. The lower text is not written back.
    if (upper.Text != wordMatchHiEdit->text().toStdString()) wordMatchHiEdit->setText(QString::fromStdString(upper.Text));
    // The positions follow typed numbers without rewriting what is being typed.
    wordMatchLoSpin->SetPosition(lower.Position, false);
    wordMatchHiSpin->SetPosition(upper.Position, false);
    applyingWordRule = false;
}

void TConcordConfigDlg::OpenHeadings() {
    // Calling an empty std::function throws, so it is tested first.
    if (ShowHeadings)
        ShowHeadings();
    else
        ShowHeadingsDialog(program, this);
}

void TConcordConfigDlg::OpenSentenceOptions() { ShowSentenceOptions(program, this); }

// The counterpart of PutFields. Character fields are converted to the program's code page, while
// number texts are copied as they stand and left to the options logic to read.
TSearchOptionsFields TConcordConfigDlg::GatherFields() const {
    TSearchOptionsFields fields;
    fields.MaxSearchHits = maxSearchHitsEdit->text().toStdString();
    fields.FrequencyOfHits = NumberField(frequencyEdit, frequencySpin);
    // Without a selection the index is -1, which becomes 0, Characters, so that the type remains
    // usable as a table index.
    fields.ContextType = std::max(0, contextTypeCombo->currentIndex());
    fields.ContextSize = NumberField(contextSizeEdit, contextSizeSpin);
    fields.Char0orMore = FromQString(program, char0orMore->text());
    fields.Char0or1 = FromQString(program, char0or1->text());
    fields.CharExactly1 = FromQString(program, charExactly1->text());
    fields.CharWordMatch = FromQString(program, charWordMatch->text());
    fields.WordMatchLo = NumberField(wordMatchLoEdit, wordMatchLoSpin);
    fields.WordMatchHi = NumberField(wordMatchHiEdit, wordMatchHiSpin);
    fields.TagSearch = FromQString(program, tagSearchEdit->text());
    fields.Delimiters = FromQString(program, wordCharBox->currentText());
    fields.Skipping = FromQString(program, skippingBox->currentText());
    fields.Equal = FromQString(program, equalBox->currentText());
    return fields;
}

// Shows the fields without running the context-type or word-count slots. A caller that may bring
// in another context type must call ContextTypeChanged afterwards, as PrepareShow does.
void TConcordConfigDlg::PutFields(const TSearchOptionsFields& fields) {
    maxSearchHitsEdit->setText(QString::fromStdString(fields.MaxSearchHits));
    PutNumberField(frequencyEdit, frequencySpin, fields.FrequencyOfHits);
    {
        const QSignalBlocker block(contextTypeCombo);
        contextTypeCombo->setCurrentIndex(fields.ContextType);
    }
    PutNumberField(contextSizeEdit, contextSizeSpin, fields.ContextSize);
    char0orMore->setText(ToQString(program, fields.Char0orMore));
    char0or1->setText(ToQString(program, fields.Char0or1));
    charExactly1->setText(ToQString(program, fields.CharExactly1));
    charWordMatch->setText(ToQString(program, fields.CharWordMatch));
    // While the flag is up the rule cannot run between the two calls, where it would compare the
    // new lower count with the old upper one.
    applyingWordRule = true;
    PutNumberField(wordMatchLoEdit, wordMatchLoSpin, fields.WordMatchLo);
    PutNumberField(wordMatchHiEdit, wordMatchHiSpin, fields.WordMatchHi);
    applyingWordRule = false;
    tagSearchEdit->setText(ToQString(program, fields.TagSearch));
    wordCharBox->setEditText(ToQString(program, fields.Delimiters));
    skippingBox->setEditText(ToQString(program, fields.Skipping));
    equalBox->setEditText(ToQString(program, fields.Equal));
}

// Pushes the three texts whether or not they were edited. Each push also refreshes the box's list,
// so the lists match the histories afterwards.
void TConcordConfigDlg::PushAllHistories() {
    PushComboHistory(wordCharBox, program, program.SearchOptionsHistory.NonWordChars);
    PushComboHistory(skippingBox, program, program.SearchOptionsHistory.SkippingChars);
    PushComboHistory(equalBox, program, program.SearchOptionsHistory.EqualChars);
}
