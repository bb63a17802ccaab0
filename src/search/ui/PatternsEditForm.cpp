/*
 * Edits a list of patterns as plain text, one per line. EditPatterns loads the caller's lines,
 * runs the dialog and copies the result back only after OK. The document's modified mark is the
 * shared state: Load clears it, a file load sets it, and MayAbandonChanges asks the user before
 * marked text is dropped. Lines turns the text back into patterns for both saving and accepting,
 * while accepted carries the final list from accept to EditPatterns.
 */
#include "search/ui/PatternsEditForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Program.h"
#include "base/Errors.h"
#include "search/SentenceExceptionWords.h"
#include "search/ui/DialogSupport.h"
#include "text/TextFunctions.h"

namespace {

constexpr const char* AbandonQuestion = "Patterns modified. Abandon changes?";
constexpr const char* LoadTitle = "Select patterns file to load";
constexpr const char* SaveTitle = "Saving patterns";

// A list without lines counts as empty too, since all_of is true for an empty range.
bool AllEmpty(const std::vector<std::string>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return TrimSpaces(line).empty(); });
}

}  // namespace

// The chooser is static, so replacing it affects every form of this class.
std::function<std::string(QWidget*, const TPatternFileRequest&)> TPatternsEditForm::FileChooser = ChoosePatternFile;

std::string ChoosePatternFile(QWidget* parent, const TPatternFileRequest& request) {
    QFileDialog dialog(parent, QString::fromStdString(request.Title));
    dialog.setNameFilters({"Text files (*.txt)", "All files (*.*)"});
    dialog.setDefaultSuffix("txt");
    if (request.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The Qt option is the negative of the request, hence the inversion.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // An empty name means that no file was chosen; the callers test for it and stop.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FileNameFromQString(dialog.selectedFiles().front());
}

// The offset counts two characters for each line end, while a Qt document counts one. For the
// lines "ab" and "cd", offset 4 is the "c": after the first line the offset is 0 and the position
// 3, so the result is 3. Offset 3 falls inside the line end and also gives 3, the start of the
// next line.
int PatternOffsetToPosition(const std::vector<std::string>& lines, int offset) {
    int position = 0;
    for (const std::string& line : lines) {
        const int length = static_cast<int>(line.size());
        if (offset <= length) return position + std::max(offset, 0);
        offset -= length + 2;
        position += length + 1;
        if (offset < 0) return position;  // inside a line end
    }
    // Past the end, the line end counted after the last line is taken off again: "ab" with offset
    // 9 leaves position 3 and gives 2. No lines at all give 0.
    return position > 0 ? position - 1 : 0;
}

TPatternsEditForm::TPatternsEditForm(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setWindowTitle("Edit search patterns");
    auto* label = new QLabel("&Patterns:", this);
    PatternsMemo = new QPlainTextEdit(this);
    PatternsMemo->setObjectName("PatternsMemo");
    PatternsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PatternsMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PatternsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PatternsMemo->setFont(FontFromSpec(program.SystemFontValue));
    label->setBuddy(PatternsMemo);

    LoadButton = new QPushButton("&Load...", this);
    SaveButton = new QPushButton("&Save...", this);
    OkButton = new QPushButton("OK", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    // Enter in the text box starts a new line; only a click or Alt+key presses the buttons.
    for (QPushButton* button : {LoadButton, SaveButton, OkButton, CancelButton}) button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LoadButton);
    buttons->addWidget(SaveButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(PatternsMemo, 1);
    layout->addLayout(buttons);
    resize(420, 320);

    connect(LoadButton, &QPushButton::clicked, this, &TPatternsEditForm::LoadClicked);
    connect(SaveButton, &QPushButton::clicked, this, &TPatternsEditForm::SaveClicked);
    // Both buttons go to this class's own accept and reject, which may refuse to close.
    connect(OkButton, &QPushButton::clicked, this, &TPatternsEditForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TPatternsEditForm::reject);
}

void TPatternsEditForm::Load(const std::vector<std::string>& lines, int selStart, int selLength) {
    QStringList texts;
    for (const std::string& line : lines) texts << ToQString(program, line);
    PatternsMemo->setPlainText(texts.join('\n'));
    const int start = PatternOffsetToPosition(lines, selStart);
    // A negative length is taken as 0 and gives a bare cursor. Both ends are converted separately
    // because a selection across lines shrinks by one for each line end it contains.
    const int end = PatternOffsetToPosition(lines, selStart + std::max(selLength, 0));
    QTextCursor cursor(PatternsMemo->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    PatternsMemo->setTextCursor(cursor);
    // The mark is cleared after the text is set, so that only later changes make Cancel ask.
    PatternsMemo->document()->setModified(false);
    accepted = lines;
}

// One empty last line is dropped, not more: "a" with one line end gives just "a", with two it
// gives "a" and an empty line, and an empty box gives no lines.
std::vector<std::string> TPatternsEditForm::Lines() const {
    std::vector<std::string> lines;
    for (QTextBlock block = PatternsMemo->document()->firstBlock(); block.isValid(); block = block.next())
        lines.push_back(FromQString(program, block.text()));
    // The box always holds one line more than there are line ends; a final empty one is no line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool TPatternsEditForm::Modified() const { return PatternsMemo->document()->isModified(); }

bool TPatternsEditForm::EditPatterns(std::vector<std::string>& lines, int selStart, int selLength) {
    Load(lines, selStart, selLength);
    PatternsMemo->setFocus();
    if (exec() != QDialog::Accepted) return false;
    // The caller's list is touched only here, so it stays unchanged after Cancel.
    lines = accepted;
    return true;
}

bool TPatternsEditForm::MayAbandonChanges() {
    // The question is asked only when the text was modified; otherwise the answer is yes at once.
    return !Modified() || program.Ui.Messages->AskYesNo(AbandonQuestion);
}

void TPatternsEditForm::LoadClicked() {
    if (!MayAbandonChanges()) return;
    const std::string fileName = FileChooser(this, {LoadTitle, false, false});
    if (fileName.empty()) return;
    const QString previous = PatternsMemo->toPlainText();
    try {
        // The file is read completely before the box is changed.
        std::vector<std::string> lines = ReadWordListFile(fileName);
        QStringList texts;
        for (const std::string& line : lines) texts << ToQString(program, line);
        PatternsMemo->setPlainText(texts.join('\n'));
        // Setting the text clears the modified mark, but the loaded patterns still differ from the
        // caller's, so it is set by hand and Cancel will ask.
        PatternsMemo->document()->setModified(true);
    } catch (const EKwixelError& error) {
        PatternsMemo->setPlainText(previous);
        program.Ui.Messages->ShowError(error.what());
    }
}

void TPatternsEditForm::SaveClicked() {
    const std::string fileName = FileChooser(this, {SaveTitle, true, true});
    if (fileName.empty()) return;
    try {
        // Saving writes a copy of the box's text to the file and leaves the modified mark as it
        // is; the caller still gets the patterns through OK alone.
        WriteWordListFile(fileName, Lines());
    } catch (const EKwixelError& error) {
        program.Ui.Messages->ShowError(error.what());
    }
}

void TPatternsEditForm::accept() {
    std::vector<std::string> lines = Lines();
    // Lines holding nothing but spaces do not count as patterns. The dialog then stays open with
    // the text kept.
    if (AllEmpty(lines)) {
        program.Ui.Messages->ShowError("This is an empty patterns list.");
        PatternsMemo->setFocus();
        return;
    }
    // The result must be in place before the base class ends exec, because EditPatterns reads it
    // right afterwards.
    accepted = std::move(lines);
    QDialog::accept();
}

// Esc and the window's close button arrive here as well as Cancel, so the question cannot be
// bypassed by either; answering no keeps the dialog open.
void TPatternsEditForm::reject() {
    if (!MayAbandonChanges()) return;
    QDialog::reject();
}
