/*
 * Builds the dialog and keeps the choices in its own widgets: the query methods read the check
 * boxes and combo texts directly, so there is no second copy to keep in step. Heading names and
 * the three pattern histories come from program.Headings, and typed patterns go back there through
 * PushComboHistory. Toggling either check box runs UpdateControls, which enables or greys the
 * controls that depend on it. Execute refreshes through PrepareShow before the modal loop, and
 * closing passes through done, which stores the patterns.
 */
#include "search/ui/HdCtxForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Program.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/HeadingsDlg.h"
#include "text/CharTables.h"

namespace {

// The limit of 255 counts Qt characters, before FromQString turns the text into the program's
// bytes.
QComboBox* NewPatternBox(const char* name, QWidget* parent) {
    QComboBox* box = NewHistoryCombo(parent, name);
    box->lineEdit()->setMaxLength(255);
    box->setMinimumWidth(240);
    return box;
}

}  // namespace

THdCtxForm::THdCtxForm(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("HdCtxForm");
    setWindowTitle("Headings/Contexts Search");

    headingCheck = new QCheckBox("&Heading search:", this);
    headingCheck->setObjectName("HeadingCheck");
    headingCombo = new QComboBox(this);
    headingCombo->setObjectName("HeadingCombo");
    headingCombo->setMinimumWidth(160);
    headingEditBtn = NewButton("&Edit...", "HeadingEditBtn", this);
    headingPattern = NewPatternBox("HeadingPattern", this);
    contextCheck = new QCheckBox("&Context search:", this);
    contextCheck->setObjectName("ContextCheck");
    leftPattern = NewPatternBox("LeftPattern", this);
    rightPattern = NewPatternBox("RightPattern", this);
    closeBtn = NewDefaultButton("Close", "CloseBtn", this);

    auto* patternLabel = new QLabel("Pattern:", this);
    patternLabel->setObjectName("HeadingPatternLabel");
    patternLabel->setBuddy(headingPattern);
    auto* leftLabel = new QLabel("&Left:", this);
    leftLabel->setObjectName("LeftLabel");
    leftLabel->setBuddy(leftPattern);
    auto* rightLabel = new QLabel("&Right:", this);
    rightLabel->setObjectName("RightLabel");
    rightLabel->setBuddy(rightPattern);

    auto* grid = new QGridLayout;
    grid->addWidget(headingCheck, 0, 0);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(headingCombo, 1);
    headingRow->addWidget(headingEditBtn);
    grid->addLayout(headingRow, 0, 1);
    grid->addWidget(patternLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(headingPattern, 1, 1);
    grid->addWidget(contextCheck, 2, 0);
    grid->addWidget(leftLabel, 3, 0, Qt::AlignRight);
    grid->addWidget(leftPattern, 3, 1);
    grid->addWidget(rightLabel, 4, 0, Qt::AlignRight);
    grid->addWidget(rightPattern, 4, 1);
    auto* buttons = NewButtonRow({closeBtn});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The window keeps the layout's preferred size: the user cannot resize it, and it follows when
    // the pattern font changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(headingCheck, &QCheckBox::toggled, this, &THdCtxForm::UpdateControls);
    connect(contextCheck, &QCheckBox::toggled, this, &THdCtxForm::UpdateControls);
    connect(headingEditBtn, &QPushButton::clicked, this, &THdCtxForm::EditHeadings);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::accept);
    for (QComboBox* box : {headingPattern, leftPattern, rightPattern}) box->lineEdit()->installEventFilter(this);
    // These three calls use the combos and look labels up by object name, so they must stay after
    // the widgets are built.
    ApplySystemFont(program.SystemFontValue);
    SettingsRead();
    PrepareShow();
}

void THdCtxForm::Execute() {
    // The same dialog object is shown again and again, and the headings may have changed in
    // between. The pattern texts are not reloaded here, so they stay as they were left.
    PrepareShow();
    exec();
}

// The order matters: UpdateControls counts the entries FillHeadings has just added, and PlaceFocus
// relies on the enabled states UpdateControls has set, since a disabled widget cannot take the
// focus.
void THdCtxForm::PrepareShow() {
    FillHeadings();
    UpdateControls();
    PlaceFocus();
}

void THdCtxForm::SettingsRead() {
    const THeadingSettings& settings = program.Headings;
    const std::pair<QComboBox*, const std::vector<std::string>*> boxes[] = {
        {headingPattern, &settings.HeadingHistory}, {leftPattern, &settings.LeftHistory}, {rightPattern, &settings.RightHistory}};
    for (const auto& [box, history] : boxes) {
        // FillHistoryCombo keeps the box's text, so the old text is cleared first. Afterwards the
        // newest entry is shown: a history of "run*", "walk" gives "run*", and an empty history
        // leaves the box blank.
        box->setEditText(QString());
        FillHistoryCombo(box, program, *history);
        box->setEditText(history->empty() ? QString() : ToQString(program, history->front()));
    }
}

void THdCtxForm::ApplySystemFont(const TFontSpec& font) {
    const QFont qfont = FontFromSpec(font);
    for (QComboBox* box : {headingPattern, leftPattern, rightPattern}) box->setFont(qfont);
}

// A disabled check box keeps its tick, so the tick alone is not enough: with no headings left the
// search must not ask for one. The tick counts again once a heading exists.
bool THdCtxForm::HeadingSearch() const { return headingCheck->isEnabled() && headingCheck->isChecked(); }

std::string THdCtxForm::HeadingName() const { return FromQString(program, headingCombo->currentText()); }

std::string THdCtxForm::HeadingPattern() const { return FromQString(program, headingPattern->currentText()); }

bool THdCtxForm::ContextSearch() const { return contextCheck->isChecked(); }

std::string THdCtxForm::LeftPattern() const { return FromQString(program, leftPattern->currentText()); }

std::string THdCtxForm::RightPattern() const { return FromQString(program, rightPattern->currentText()); }

// Both accept and reject end in done, so the patterns are stored whether the dialog is closed by
// its button, Esc or the window frame. Storing first also means that the boxes hold the trimmed
// texts when the caller reads them.
void THdCtxForm::done(int result) {
    PushAllHistories();
    QDialog::done(result);
}

bool THdCtxForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        THeadingSettings& settings = program.Headings;
        if (watched == headingPattern->lineEdit()) PushComboHistory(headingPattern, program, settings.HeadingHistory);
        else if (watched == leftPattern->lineEdit()) PushComboHistory(leftPattern, program, settings.LeftHistory);
        else if (watched == rightPattern->lineEdit()) PushComboHistory(rightPattern, program, settings.RightHistory);
    }
    // The filter only looks at the event; it does not swallow it, so normal focus handling goes
    // on.
    return QDialog::eventFilter(watched, event);
}

void THdCtxForm::FillHeadings() {
    const THeadingsList& headings = program.Headings.Headings;
    headingCombo->clear();
    for (const std::string& name : headings.Names()) headingCombo->addItem(ToQString(program, name));
    // clear() has dropped the old selection, so the row is found anew from LastHeading, compared
    // through the character tables. With three headings, a match at 2 selects row 2, no match (-1)
    // selects row 0, and an empty list selects nothing.
    const int last = headings.IndexOf(*program.CharTables, program.Headings.LastHeading);
    headingCombo->setCurrentIndex(headings.Count() == 0 ? -1 : (last >= 0 ? last : 0));
}

void THdCtxForm::UpdateControls() {
    const bool anyHeading = headingCombo->count() > 0;
    headingCheck->setEnabled(anyHeading);
    // The tick is left alone when the list is empty, so it must be combined with anyHeading here,
    // as in HeadingSearch.
    const bool heading = anyHeading && headingCheck->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{headingCombo, headingEditBtn, headingPattern})
        control->setEnabled(heading);
    // The labels are not members but are found by the object names given in the constructor. A
    // name changed in one place only would be skipped silently, and the label would stop following
    // its check box.
    if (QWidget* label = findChild<QWidget*>("HeadingPatternLabel")) label->setEnabled(heading);
    const bool context = contextCheck->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{leftPattern, rightPattern})
        control->setEnabled(context);
    for (const char* name : {"LeftLabel", "RightLabel"})
        if (QWidget* label = findChild<QWidget*>(name)) label->setEnabled(context);
}

void THdCtxForm::EditHeadings() {
    if (ShowHeadings)
        ShowHeadings();
    else
        ShowHeadingsDialog(program, this);
    // The headings may have been added, renamed or removed meanwhile. If the last one went, the
    // count is 0 and UpdateControls greys the heading part.
    FillHeadings();
    UpdateControls();
}

void THdCtxForm::PlaceFocus() {
    QWidget* current = focusWidget();
    // A control that already has the focus keeps it. The Close button is the exception: it may
    // still hold the focus from the previous closing, and then a field is chosen instead. The last
    // choice, the context check box, is never disabled here, so the focus always finds a place.
    if (current && current != closeBtn) return;
    if (HeadingSearch())
        headingPattern->setFocus();
    else if (ContextSearch())
        leftPattern->setFocus();
    else if (headingCheck->isEnabled())
        headingCheck->setFocus();
    else
        contextCheck->setFocus();
}

// Enter can press Close while a pattern box still has the focus, so closing stores all three boxes
// itself and does not depend on a focus change.
void THdCtxForm::PushAllHistories() {
    THeadingSettings& settings = program.Headings;
    PushComboHistory(headingPattern, program, settings.HeadingHistory);
    PushComboHistory(leftPattern, program, settings.LeftHistory);
    PushComboHistory(rightPattern, program, settings.RightHistory);
}
