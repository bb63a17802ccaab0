/*
 * Edits the part-of-speech tag settings and the table of meta-tags. Load copies the configuration
 * into the controls, and OkClicked gathers them into a TPosTagDialogValues and applies it, so
 * nothing reaches the configuration before OK. The meta-tag grid is itself the working copy:
 * adding, editing and removing each read it with Table, change the rows and write them back with
 * SetTable. PosTagsCommand runs the dialog and tells the rest of the program when something
 * changed.
 */
#include "tags/ui/WordTagsCfgDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ChildKind.h"
#include "app/Program.h"
#include "corpus/CorpusRegistry.h"
#include "search/ui/DialogSupport.h"
#include "tags/ui/TagTableControls.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

// ---- one meta-tag

TEditMetaTagsDlg::TEditMetaTagsDlg(Program& program, const TMetaTagTable& table, int editedRow, QWidget* parent)
    : QDialog(parent), program(program), table(table), editedRow(editedRow) {
    setObjectName("EditMetaTagsDlg");
    // A negative editedRow means that a new row is being added.
    setWindowTitle(editedRow < 0 ? "Add new meta-tag" : "Edit meta-tag");
    MetaTagNameEdit = new QLineEdit(this);
    MetaTagNameEdit->setObjectName("MetaTagNameEdit");
    ContentsEdit = new QLineEdit(this);
    ContentsEdit->setObjectName("ContentsEdit");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Meta-tag Name:", this), 0, 0);
    grid->addWidget(MetaTagNameEdit, 0, 1);
    grid->addWidget(new QLabel("Contents:", this), 1, 0);
    grid->addWidget(ContentsEdit, 1, 1);
    QPushButton* ok = LayOutAboveOkCancel(this, grid);
    connect(ok, &QPushButton::clicked, this, &TEditMetaTagsDlg::OkClicked);
}

void TEditMetaTagsDlg::Fill(const std::string& name, const std::string& contents) {
    MetaTagNameEdit->setText(ToQString(program, name));
    ContentsEdit->setText(ToQString(program, contents));
}

// Name and Contents are set only after all checks pass; a refused input leaves the dialog open
// with the typed text intact.
void TEditMetaTagsDlg::OkClicked() {
    const std::string name = TrimSpaces(FromQString(program, MetaTagNameEdit->text()));
    const std::string contents = TrimSpaces(FromQString(program, ContentsEdit->text()));
    // Both fields are required after trimming. The name is tested first, so with both empty the
    // focus goes to the name.
    for (auto [text, edit] : {std::pair{&name, MetaTagNameEdit}, std::pair{&contents, ContentsEdit}}) {
        if (text->empty()) {
            edit->setFocus();
            QApplication::beep();
            return;
        }
    }
    // Names are compared without regard to case, so "Author" and "author" count as duplicates.
    const std::string key = program.CharTables->LowerCaseText(name);
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        // The edited row is skipped so that a tag can keep its own name. When adding, editedRow is
        // -1 and matches no index, so every row is compared.
        if (i != editedRow && program.CharTables->LowerCaseText(table[static_cast<std::size_t>(i)].Name) == key) {
            program.Ui.Messages->ShowInfo("Duplicated meta-tag name.");
            return;
        }
    }
    Name = name;
    Contents = contents;
    accept();
}

// ---- the dialog

TWordTagsCfgDialog::TWordTagsCfgDialog(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("WordTagsCfgDialog");
    setWindowTitle("Part of Speech Tags Settings");
    auto* general = new QGroupBox(" General Settings ", this);
    EmbeddedCB = new QCheckBox("Embedded in Word", general);
    EmbeddedCB->setObjectName("EmbeddedCB");
    OutsideCB = new QCheckBox("Outside Word", general);
    OutsideCB->setObjectName("OutsideCB");
    EmbeddedPanel = new QWidget(general);
    DelimiterEdit = OneCharEdit("DelimiterEdit", EmbeddedPanel);
    auto* embeddedLayout = new QHBoxLayout(EmbeddedPanel);
    embeddedLayout->addWidget(new QLabel("Delimiter Character:", EmbeddedPanel));
    embeddedLayout->addWidget(DelimiterEdit);
    embeddedLayout->addStretch();
    OutsidePanel = new QWidget(general);
    // Four rows for tag starts, typed directly into the cells; OkClicked reads them all back,
    // blank ones included.
    TagStartGrid = PlainTable(4, 1, "TagStartGrid", OutsidePanel);
    TagStartGrid->setFixedHeight(4 * 24 + 4);
    TagStartGrid->horizontalHeader()->setStretchLastSection(true);
    TagStopEdit = OneCharEdit("TagStopEdit", OutsidePanel);
    BeforeWordCB = new QCheckBox("Before Word", OutsidePanel);
    BeforeWordCB->setObjectName("BeforeWordCB");
    auto* outsideLayout = new QGridLayout(OutsidePanel);
    outsideLayout->addWidget(new QLabel("Tag Start:", OutsidePanel), 0, 0);
    outsideLayout->addWidget(TagStartGrid, 0, 1, 3, 1);
    outsideLayout->addWidget(new QLabel("Tag Stop:", OutsidePanel), 0, 2);
    outsideLayout->addWidget(TagStopEdit, 0, 3);
    outsideLayout->addWidget(BeforeWordCB, 1, 2, 1, 2);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(EmbeddedCB);
    generalLayout->addWidget(EmbeddedPanel);
    generalLayout->addWidget(OutsideCB);
    generalLayout->addWidget(OutsidePanel);

    auto* meta = new QGroupBox(" Meta-tags ", this);
    MetaTagsGrid = RowTable(1, 2, "MetaTagsGrid", meta);
    MetaTagsGrid->setColumnWidth(0, 100);
    MetaTagsGrid->setColumnWidth(1, 150);
    MetaTagsGrid->setMinimumWidth(100 + 150 + 24);
    const TRowButtons rowButtons = NewRowButtons(meta);
    auto* metaLayout = new QHBoxLayout(meta);
    metaLayout->addWidget(MetaTagsGrid);
    metaLayout->addLayout(rowButtons.Layout);

    auto* ok = NewDefaultButton("OK", "OKBtn", this);
    auto* cancel = NewButton("Cancel", "CancelBtn", this);
    auto* buttons = NewButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(meta);
    layout->addLayout(buttons);

    // AddMetaTag and EditMetaTag both open the one-row dialog through this member, so replacing it
    // changes how both obtain their result.
    RunMetaTagDialog = [](TEditMetaTagsDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
    // Checking one box unchecks the other, which fires that box's own handler with on false, so
    // the two handlers cannot loop. Both boxes may be off, which OkClicked stores as wtNone.
    connect(EmbeddedCB, &QCheckBox::toggled, this, [this](bool on) {
        if (on) OutsideCB->setChecked(false);
        UpdatePanels();
    });
    connect(OutsideCB, &QCheckBox::toggled, this, [this](bool on) {
        if (on) EmbeddedCB->setChecked(false);
        UpdatePanels();
    });
    connect(rowButtons.Add, &QPushButton::clicked, this, &TWordTagsCfgDialog::AddMetaTag);
    connect(rowButtons.Edit, &QPushButton::clicked, this, &TWordTagsCfgDialog::EditMetaTag);
    connect(MetaTagsGrid, &QTableWidget::cellDoubleClicked, this, &TWordTagsCfgDialog::EditMetaTag);
    connect(rowButtons.Remove, &QPushButton::clicked, this, &TWordTagsCfgDialog::RemoveMetaTag);
    connect(ok, &QPushButton::clicked, this, &TWordTagsCfgDialog::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both boxes start unchecked and no toggled signal has fired yet, so the panels have to be
    // disabled here.
    UpdatePanels();
}

void TWordTagsCfgDialog::UpdatePanels() {
    // A disabled panel shows its captions in the grey text colour.
    EmbeddedPanel->setEnabled(EmbeddedCB->isChecked());
    OutsidePanel->setEnabled(OutsideCB->isChecked());
}

bool TWordTagsCfgDialog::RunPosTagDialog() {
    Load();
    // OkClicked sets formChanged while exec runs. Cancel gives false, and so does an OK for which
    // ApplyPosTagDialog reported no change.
    return exec() == QDialog::Accepted && formChanged;
}

void TWordTagsCfgDialog::Load() {
    // The dialog object can be run repeatedly, so the result of an earlier run must not carry
    // over.
    formChanged = false;
    const TPosTagDialogValues values = PosTagDialogValues(program.Config);
    EmbeddedCB->setChecked(values.WordTag == wtEmbedded);
    OutsideCB->setChecked(values.WordTag == wtOutside);
    DelimiterEdit->setText(ToQString(program, std::string(1, static_cast<char>(values.Delimiter))));
    TagStopEdit->setText(ToQString(program, std::string(1, static_cast<char>(values.TagStop))));
    BeforeWordCB->setChecked(values.TagBefore);
    for (int row = 0; row < TagStartGrid->rowCount(); ++row) {
        // Rows beyond the stored tag starts are written as empty text, which clears whatever was
        // typed there in an earlier, cancelled run.
        const std::string text = row < static_cast<int>(values.TagStartRows.size()) ? values.TagStartRows[static_cast<std::size_t>(row)] : "";
        TagStartGrid->setItem(row, 0, new QTableWidgetItem(ToQString(program, text)));
    }
    SetTable(values.MetaTagRows);
    // setChecked emits toggled only when the state really changes, so the panels are brought up to
    // date explicitly.
    UpdatePanels();
}

TMetaTagTable TWordTagsCfgDialog::Table() const {
    TMetaTagTable rows;
    for (int row = 0; row < MetaTagsGrid->rowCount(); ++row)
        rows.push_back({CellText(program, MetaTagsGrid, row, 0), CellText(program, MetaTagsGrid, row, 1)});
    return rows;
}

// Rewrites the whole grid. It keeps at least one row, so an empty table appears as a single blank
// row, which AddMetaTag and RemoveMetaTag treat as "no meta-tags".
void TWordTagsCfgDialog::SetTable(const TMetaTagTable& rows) {
    MetaTagsGrid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int row = 0; row < MetaTagsGrid->rowCount(); ++row) {
        const TMetaTagRow value = row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : TMetaTagRow{};
        MetaTagsGrid->setItem(row, 0, new QTableWidgetItem(ToQString(program, value.Name)));
        MetaTagsGrid->setItem(row, 1, new QTableWidgetItem(ToQString(program, value.Contents)));
    }
    // An existing current row is left alone; otherwise the first row is chosen so that Edit and
    // Remove have a target.
    if (MetaTagsGrid->currentRow() < 0) MetaTagsGrid->setCurrentCell(0, 0);
}

void TWordTagsCfgDialog::AddMetaTag() {
    TMetaTagTable rows = Table();
    TEditMetaTagsDlg dialog(program, rows, -1, this);
    if (!RunMetaTagDialog(dialog)) return;
    const TMetaTagRow row{dialog.Name, dialog.Contents};
    // The blank placeholder row is overwritten rather than kept above the new one: adding to an
    // empty table gives one row, adding to a table of two gives three.
    if (rows.size() == 1 && rows.front().Name.empty() && rows.front().Contents.empty())
        rows.front() = row;
    else
        rows.push_back(row);
    SetTable(rows);
}

void TWordTagsCfgDialog::EditMetaTag() {
    TMetaTagTable rows = Table();
    const int row = MetaTagsGrid->currentRow();
    // Without a current row there is nothing to edit. A double click on a cell arrives here too.
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    TEditMetaTagsDlg dialog(program, rows, row, this);
    // The fields are filled from the row before the dialog runs; on Cancel the grid is not
    // touched.
    dialog.Fill(rows[static_cast<std::size_t>(row)].Name, rows[static_cast<std::size_t>(row)].Contents);
    if (!RunMetaTagDialog(dialog)) return;
    rows[static_cast<std::size_t>(row)] = {dialog.Name, dialog.Contents};
    SetTable(rows);
}

void TWordTagsCfgDialog::RemoveMetaTag() {
    TMetaTagTable rows = Table();
    // With no current row, the first one is taken.
    const int row = std::max(MetaTagsGrid->currentRow(), 0);
    // A lone row without a name is the placeholder, so there is nothing to remove and no question
    // is asked.
    if (rows.size() == 1 && rows.front().Name.empty()) return;
    if (row >= static_cast<int>(rows.size())) return;
    if (!program.Ui.Messages->AskYesNo("Remove \"" + rows[static_cast<std::size_t>(row)].Name + "\" ?")) return;
    // The last remaining row is blanked instead of erased, which restores the placeholder.
    if (rows.size() == 1)
        rows.front() = TMetaTagRow{};
    else
        rows.erase(rows.begin() + row);
    SetTable(rows);
}

void TWordTagsCfgDialog::OkClicked() {
    TPosTagDialogValues values;
    // The Outside box is tested first, then Embedded; with neither checked the result is wtNone.
    values.WordTag = OutsideCB->isChecked() ? wtOutside : EmbeddedCB->isChecked() ? wtEmbedded
                                                                                  : wtNone;
    for (int row = 0; row < TagStartGrid->rowCount(); ++row) values.TagStartRows.push_back(CellText(program, TagStartGrid, row, 0));
    // Tags outside the word need at least one tag start that is not just spaces. Otherwise OK
    // beeps, moves the focus to the grid and keeps the dialog open. The other modes accept four
    // blank rows.
    if (values.WordTag == wtOutside) {
        bool any = false;
        for (const std::string& start : values.TagStartRows) any = any || !TrimSpaces(start).empty();
        if (!any) {
            TagStartGrid->setFocus();
            QApplication::beep();
            return;
        }
    }
    const ConcordConfig& config = program.Config;
    unsigned char c = 0;
    // When FirstCharOf finds no usable character in the field, the configured one stays in force;
    // the same goes for the tag stop below.
    values.Delimiter = FirstCharOf(program, DelimiterEdit->text(), c) ? c : config.wTagDelimiter;
    values.TagStop = FirstCharOf(program, TagStopEdit->text(), c) ? c : config.wTagStop;
    values.TagBefore = BeforeWordCB->isChecked();
    values.MetaTagRows = Table();
    // Must be set before accept, because RunPosTagDialog reads it as soon as exec returns.
    formChanged = ApplyPosTagDialog(program.Config, values);
    accept();
}

void PosTagsCommand(Program& program, TWordTagsCfgDialog& dialog) {
    if (!dialog.RunPosTagDialog()) return;
    // While tags are skipped, the tag settings affect what counts as a word. The counts are
    // therefore reset first, then the corpus word list is reported outdated and the collocate and
    // word list windows are closed.
    if (program.SkipTags) {
        program.Registry->ResetWordCounts();
        program.Notify(&IProgramObserver::CorpusWordListOutdated);
        program.Notify(&IProgramObserver::CloseChildWindows, ChildCollocates);
        program.Notify(&IProgramObserver::CloseChildWindows, ChildWordList);
    }
    // Sent after any change, whether or not tags are skipped, and last, so that observers get it
    // when the old counts are already gone.
    program.Notify(&IProgramObserver::TagSettingsChanged);
}
