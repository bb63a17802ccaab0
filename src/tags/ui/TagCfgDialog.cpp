/*
 * Runs the Tag Settings dialog and the smaller dialog for one tracked tag, and drops the indexes
 * that a change makes out of date. Load copies the settings into the fields, the edits stay in the
 * widgets, and OkClicked writes them back to the program, so Cancel changes nothing. The grid
 * itself holds the tracked tags: each edit reads it with Table, changes the rows and puts them
 * back with SetTable. oldStart and oldStop remember the tag characters the texts were last wrapped
 * with, so Rewrap can exchange them when the fields change. NormalTagsCommand compares the outcome
 * with the former settings and discards only the indexes concerned.
 */
#include "tags/ui/TagCfgDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/Program.h"
#include "corpus/CorpusRegistry.h"
#include "search/ui/DialogSupport.h"
#include "tags/ui/TagTableControls.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

// ---- one tracked tag

TEditWatchTagsDlg::TEditWatchTagsDlg(Program& program, const TWatchedTagTable& table, int editedRow, QWidget* parent)
    : QDialog(parent), program(program), table(table), editedRow(editedRow) {
    setObjectName("EditWatchTagsDlg");
    // A negative editedRow means a new tag, and the duplicate test in OkClicked then leaves out no
    // row.
    setWindowTitle(editedRow < 0 ? "Add new tag" : "Edit tag");
    TagNameEdit = new QLineEdit(this);
    TagNameEdit->setObjectName("TagNameEdit");
    CocoaCB = new QCheckBox("COCOA Format", this);
    CocoaCB->setObjectName("CocoaCB");
    TagStartEdit = new QLineEdit(this);
    TagStartEdit->setObjectName("TagStartEdit");
    TagStopEdit = new QLineEdit(this);
    TagStopEdit->setObjectName("TagStopEdit");
    TagStartLabel = new QLabel("Tag Start:", this);
    TagStopLabel = new QLabel("Tag Stop:", this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Tag Name:", this), 0, 0);
    grid->addWidget(TagNameEdit, 0, 1);
    grid->addWidget(CocoaCB, 1, 1);
    grid->addWidget(TagStartLabel, 2, 0);
    grid->addWidget(TagStartEdit, 2, 1);
    grid->addWidget(TagStopLabel, 3, 0);
    grid->addWidget(TagStopEdit, 3, 1);
    OKBtn = LayOutAboveOkCancel(this, grid);

    connect(TagStartEdit, &QLineEdit::textChanged, this, &TEditWatchTagsDlg::UpdateControls);
    connect(TagStopEdit, &QLineEdit::textChanged, this, &TEditWatchTagsDlg::UpdateControls);
    connect(CocoaCB, &QCheckBox::toggled, this, &TEditWatchTagsDlg::UpdateControls);
    connect(OKBtn, &QPushButton::clicked, this, &TEditWatchTagsDlg::OkClicked);
    // Sets the button for the empty fields, as no change signal has come yet.
    UpdateControls();
}

void TEditWatchTagsDlg::Fill(const std::string& name, const std::string& start, const std::string& stop, bool cocoa) {
    TagNameEdit->setText(ToQString(program, name));
    TagStartEdit->setText(ToQString(program, start));
    TagStopEdit->setText(ToQString(program, stop));
    CocoaCB->setChecked(cocoa);
    UpdateControls();
}

void TEditWatchTagsDlg::UpdateControls() {
    const bool cocoa = CocoaCB->isChecked();
    const std::string start = TrimSpaces(FromQString(program, TagStartEdit->text()));
    const std::string stop = TrimSpaces(FromQString(program, TagStopEdit->text()));
    TagStartLabel->setText(cocoa ? "Tag:" : "Tag Start:");
    TagStopLabel->setEnabled(!cocoa);
    TagStopEdit->setEnabled(!cocoa);
    // A tag needs a start text, and also a stop text unless it is a COCOA tag, which ends at the
    // closing tag character. Texts of spaces alone count as empty.
    bool ok = !start.empty() && (!stop.empty() || cocoa);
    // A COCOA code ends at the first word delimiter when the file is scanned, so one with a space
    // inside it is refused.
    if (cocoa && start.find(' ') != std::string::npos) ok = false;
    OKBtn->setEnabled(ok);
}

void TEditWatchTagsDlg::OkClicked() {
    // Keeps a direct call from accepting texts that UpdateControls has refused.
    if (!OKBtn->isEnabled()) return;
    const std::string name = FromQString(program, TagNameEdit->text());
    // Names are compared in lower case and without outer spaces, so "Speaker" and " speaker " are
    // duplicates. The row being edited is passed over, or a tag could not keep its own name.
    const std::string key = program.CharTables->LowerCaseText(TrimSpaces(name));
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        if (i == editedRow) continue;
        if (program.CharTables->LowerCaseText(TrimSpaces(table[static_cast<std::size_t>(i)].Name)) == key) {
            program.Ui.Messages->ShowInfo("Duplicated tag name.");
            return;
        }
    }
    Name = name;
    Cocoa = CocoaCB->isChecked();
    Start = FromQString(program, TagStartEdit->text());
    // A table row has no COCOA column: an empty Stop is what marks such a tag, and EditTag reads
    // it back that way. The results are set just before accept, so callers may use them only after
    // the dialog was accepted.
    Stop = Cocoa ? std::string() : FromQString(program, TagStopEdit->text());
    accept();
}

// ---- the Tag Settings dialog

TTagCfgDialog::TTagCfgDialog(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("TagCfgDialog");
    setWindowTitle("Tag Settings");
    TagStartEdit = OneCharEdit("TagStartEdit", this);
    TagStopEdit = OneCharEdit("TagStopEdit", this);
    PageDelimiterEdit = new QLineEdit(this);
    PageDelimiterEdit->setObjectName("PageDelimiterEdit");
    ShowLinesCB = new QCheckBox("Display Line Numbers", this);
    ShowLinesCB->setObjectName("ShowLinesCB");
    ShowPagesCB = new QCheckBox("Display Page Numbers", this);
    ShowPagesCB->setObjectName("ShowPagesCB");
    RelativeLinesCB = new QCheckBox("Relative Lines", this);
    RelativeLinesCB->setObjectName("RelativeLinesCB");
    TrackedTagsGrid = RowTable(1, 3, "TrackedTagsGrid", this);
    TrackedTagsGrid->setColumnWidth(0, 130);
    TrackedTagsGrid->setColumnWidth(1, 55);
    TrackedTagsGrid->setColumnWidth(2, 55);
    TrackedTagsGrid->setMinimumWidth(130 + 55 + 55 + 24);
    const TRowButtons rowButtons = NewRowButtons(this);
    auto* ok = NewDefaultButton("OK", "OKBtn", this);
    auto* cancel = NewButton("Cancel", "CancelBtn", this);

    auto* chars = new QGridLayout;
    chars->addWidget(new QLabel("Tag Start:", this), 0, 0);
    chars->addWidget(TagStartEdit, 0, 1);
    chars->addWidget(new QLabel("Tag Stop:", this), 0, 2);
    chars->addWidget(TagStopEdit, 0, 3);
    chars->addWidget(new QLabel("Page Delimiter: ", this), 1, 0);
    chars->addWidget(PageDelimiterEdit, 1, 1, 1, 3);
    auto* options = new QGroupBox(" Options ", this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(ShowLinesCB);
    optionsLayout->addWidget(ShowPagesCB);
    optionsLayout->addWidget(RelativeLinesCB);
    auto* tracked = new QGroupBox(" Tracked Tags ", this);
    auto* trackedLayout = new QHBoxLayout(tracked);
    trackedLayout->addWidget(TrackedTagsGrid);
    trackedLayout->addLayout(rowButtons.Layout);
    auto* buttons = NewButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chars);
    layout->addWidget(options);
    layout->addWidget(tracked);
    layout->addLayout(buttons);

    // The tag dialog is run through this function object, so it can be replaced by one that fills
    // in the dialog without showing it.
    RunTagDialog = [](TEditWatchTagsDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
    connect(TagStartEdit, &QLineEdit::editingFinished, this, &TTagCfgDialog::LeaveTagStart);
    connect(TagStopEdit, &QLineEdit::editingFinished, this, &TTagCfgDialog::LeaveTagStop);
    connect(PageDelimiterEdit, &QLineEdit::editingFinished, this, &TTagCfgDialog::LeavePageDelimiter);
    // Relative lines count from the start of a page, so the option is open only while page numbers
    // are shown.
    connect(ShowPagesCB, &QCheckBox::toggled, RelativeLinesCB, &QWidget::setEnabled);
    connect(rowButtons.Add, &QPushButton::clicked, this, &TTagCfgDialog::AddTag);
    connect(rowButtons.Edit, &QPushButton::clicked, this, &TTagCfgDialog::EditTag);
    connect(TrackedTagsGrid, &QTableWidget::cellDoubleClicked, this, &TTagCfgDialog::EditTag);
    connect(rowButtons.Remove, &QPushButton::clicked, this, &TTagCfgDialog::RemoveTag);
    connect(ok, &QPushButton::clicked, this, &TTagCfgDialog::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TTagCfgDialog::RunTagSettingsDialog() {
    Load();
    // True only if the tracked-tag indexes are out of date. False does not mean that nothing was
    // stored: new names, options or a new page delimiter are saved by OK all the same.
    return exec() == QDialog::Accepted && trackedChanged;
}

void TTagCfgDialog::Load() {
    const ConcordConfig& config = program.Config;
    changed = trackedChanged = false;
    // Must match the characters in the stored texts, as Rewrap takes them for the ones to replace.
    oldStart = config.TagStart;
    oldStop = config.TagStop;
    TagStartEdit->setText(ToQString(program, std::string(1, static_cast<char>(config.TagStart))));
    TagStopEdit->setText(ToQString(program, std::string(1, static_cast<char>(config.TagStop))));
    PageDelimiterEdit->setText(ToQString(program, config.PageSeparator));
    ShowLinesCB->setChecked(config.ShowLines);
    ShowPagesCB->setChecked(config.ShowPages);
    RelativeLinesCB->setChecked(config.RelativeLines);
    // Set directly because toggled is not emitted when setChecked leaves the state as it was.
    RelativeLinesCB->setEnabled(config.ShowPages);
    SetTable(TrackedTagTable(program.TrackedTags));
}

TWatchedTagTable TTagCfgDialog::Table() const {
    TWatchedTagTable rows;
    auto cell = [&](int row, int column) { return CellText(program, TrackedTagsGrid, row, column); };
    // Reads blank rows as well, so an empty list comes back as one blank row. AddTag and RemoveTag
    // test for exactly that.
    for (int row = 0; row < TrackedTagsGrid->rowCount(); ++row) rows.push_back({cell(row, 0), cell(row, 1), cell(row, 2)});
    return rows;
}

void TTagCfgDialog::SetTable(const TWatchedTagTable& rows) {
    const int selected = TrackedTagsGrid->currentRow();
    // At least one row is kept, blank if there are no tags, so that the grid has a cell to select.
    TrackedTagsGrid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int row = 0; row < TrackedTagsGrid->rowCount(); ++row) {
        const TWatchedTagRow value = row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : TWatchedTagRow{};
        const std::string* texts[3] = {&value.Name, &value.Start, &value.Stop};
        for (int column = 0; column < 3; ++column)
            TrackedTagsGrid->setItem(row, column, new QTableWidgetItem(ToQString(program, *texts[column])));
    }
    // Keeps the selected row where it still exists. After the last of three rows is removed, the
    // selection 2 becomes 1; with no selection, -1 becomes 0.
    TrackedTagsGrid->setCurrentCell(std::clamp(selected, 0, TrackedTagsGrid->rowCount() - 1), 0);
}

unsigned char TTagCfgDialog::FieldChar(QLineEdit* edit, unsigned char fallback) const {
    unsigned char c = fallback;
    // An empty field keeps the former character, so clearing it does not leave the texts without a
    // tag character.
    return FirstCharOf(program, edit->text(), c) ? c : fallback;
}

void TTagCfgDialog::Rewrap() {
    std::string page = FromQString(program, PageDelimiterEdit->text());
    TWatchedTagTable rows = Table();
    const unsigned char newStart = FieldChar(TagStartEdit, oldStart);
    const unsigned char newStop = FieldChar(TagStopEdit, oldStop);
    RewrapTagTexts(page, rows, oldStart, oldStop, newStart, newStop);
    PageDelimiterEdit->setText(ToQString(program, page));
    SetTable(rows);
    // The texts now carry the new characters, so these become the old ones for the next call.
    // Without this a second change would look for characters that are no longer there.
    oldStart = newStart;
    oldStop = newStop;
}

void TTagCfgDialog::LeaveTagStart() {
    // "#" stands for a blank in tag texts, so it is refused as a start. Returning before Rewrap
    // leaves the texts and oldStart as they were.
    if (TagStartEdit->text() == "#") {
        program.Ui.Messages->ShowInfo("Tag start could not be \" \".");
        TagStartEdit->setFocus();
        return;
    }
    Rewrap();
}

void TTagCfgDialog::LeaveTagStop() { Rewrap(); }

void TTagCfgDialog::LeavePageDelimiter() {
    // Wraps with oldStart and oldStop, the characters the other texts carry at this moment, and
    // not with what the fields may hold meanwhile.
    PageDelimiterEdit->setText(
        ToQString(program, WrapPageDelimiter(FromQString(program, PageDelimiterEdit->text()), oldStart, oldStop)));
}

void TTagCfgDialog::AddTag() {
    TWatchedTagTable rows = Table();
    TEditWatchTagsDlg dialog(program, rows, -1, this);
    if (!RunTagDialog(dialog)) return;
    const TWatchedTagRow row{dialog.Name, dialog.Start, dialog.Stop};
    // The blank row of an empty list is replaced, or it would stay in the table above the first
    // real tag.
    if (rows.size() == 1 && rows.front() == TWatchedTagRow{})
        rows.front() = row;
    else
        rows.push_back(row);
    // The grid has to hold the new row before Rewrap runs, because Rewrap reads its rows from
    // there. Its own SetTable call keeps the row selected here.
    SetTable(rows);
    TrackedTagsGrid->setCurrentCell(static_cast<int>(rows.size()) - 1, 0);
    Rewrap();
    changed = true;
}

void TTagCfgDialog::EditTag() {
    TWatchedTagTable rows = Table();
    const int row = TrackedTagsGrid->currentRow();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    // Refers into rows, so rows must not grow or shrink until the new values are assigned.
    TWatchedTagRow& edited = rows[static_cast<std::size_t>(row)];
    TEditWatchTagsDlg dialog(program, rows, row, this);
    dialog.Fill(edited.Name, edited.Start, edited.Stop, edited.Stop.empty());
    if (!RunTagDialog(dialog)) return;
    // Compared before edited is overwritten. A new name alone does not count, as the index holds
    // the offsets found with Start and Stop and nothing of the name.
    if (dialog.Start != edited.Start || dialog.Stop != edited.Stop) changed = true;
    edited = {dialog.Name, dialog.Start, dialog.Stop};
    SetTable(rows);
    Rewrap();
}

void TTagCfgDialog::RemoveTag() {
    TWatchedTagTable rows = Table();
    const int row = std::max(TrackedTagsGrid->currentRow(), 0);
    if (rows.size() == 1 && rows.front() == TWatchedTagRow{}) return;
    if (row >= static_cast<int>(rows.size())) return;
    if (!program.Ui.Messages->AskYesNo("Remove \"" + rows[static_cast<std::size_t>(row)].Name + "\"?")) return;
    // The last tag is blanked rather than erased, which keeps the one-row form of an empty list.
    if (rows.size() == 1)
        rows.front() = TWatchedTagRow{};
    else
        rows.erase(rows.begin() + row);
    SetTable(rows);
    changed = true;
}

void TTagCfgDialog::OkClicked() {
    ConcordConfig& config = program.Config;
    const unsigned char start = FieldChar(TagStartEdit, config.TagStart);
    const unsigned char stop = FieldChar(TagStopEdit, config.TagStop);
    // Tested again here, since LeaveTagStart only shows a message and leaves the "#" in the field.
    if (start == '#') {
        program.Ui.Messages->ShowInfo("Tag start could not be \" \".");
        TagStartEdit->setFocus();
        return;
    }
    LeavePageDelimiter();
    // Has to be worked out before the settings are overwritten below. New tag characters count as
    // a change too, as they also decide where COCOA references begin and end.
    trackedChanged = changed || start != config.TagStart || stop != config.TagStop;
    // The table is stored also when only names changed: a renamed tag keeps its index column, so
    // its indexes stay valid, but the new name must not be lost.
    program.TrackedTags = BuildTrackedTags(Table());
    config.TagStart = start;
    config.TagStop = stop;
    config.PageSeparator = FromQString(program, PageDelimiterEdit->text());
    config.ShowLines = ShowLinesCB->isChecked();
    config.ShowPages = ShowPagesCB->isChecked();
    config.RelativeLines = RelativeLinesCB->isChecked();
    accept();
}

void NormalTagsCommand(Program& program, TTagCfgDialog& dialog) {
    // A copy, because OK overwrites the setting. The dialog's result does not cover the page
    // delimiter, so it is compared separately below.
    const std::string page = program.Config.PageSeparator;
    const bool trackedChanged = dialog.RunTagSettingsDialog();
    if (trackedChanged) {
        // The two calls discard tracked-tag and page indexes independently. Line indexes are not
        // touched, since line breaks do not depend on these settings.
        program.Registry->DiscardIndexes(false, true);
        program.Notify(&IProgramObserver::TagSettingsChanged);
    }
    if (program.Config.PageSeparator != page) program.Registry->DiscardIndexes(true, false);
    program.Notify(&IProgramObserver::UpdateChildCommands);
}
