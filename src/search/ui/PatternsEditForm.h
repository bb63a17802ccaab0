// TPatternsEditForm: "Edit search patterns", the editor of a batch pattern list: one pattern line
// per text line, loaded from and saved to plain-text files. It opens with a given part of the list
// selected (so that a refused pattern is shown to the user), refuses a list without any pattern,
// and asks before unsaved edits are thrown away. The list changes only on "OK".
//
// The file dialogs go through FileChooser so that tests can answer them. User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

class Program;
class QPlainTextEdit;
class QPushButton;

// What a pattern-file dialog asks: the title, open or save, and whether an existing file needs
// the user's agreement before it is replaced.
struct TPatternFileRequest {
    std::string Title;
    bool Save = false;
    bool ConfirmOverwrite = true;
};

class TPatternsEditForm : public QDialog {
    Q_OBJECT
public:
    TPatternsEditForm(Program& program, QWidget* parent = nullptr);

    // Shows lines with the text from selStart (counting 2 for each line end, as the batch split
    // counts) over selLength characters selected. On "OK" lines takes the edited lines and the
    // result is true.
    bool EditPatterns(std::vector<std::string>& lines, int selStart, int selLength);

    // The editor's state without showing it: what EditPatterns puts in, and what "OK" takes out.
    void Load(const std::vector<std::string>& lines, int selStart, int selLength);
    std::vector<std::string> Lines() const;
    bool Modified() const;

    void LoadClicked();
    void SaveClicked();
    void accept() override;   // "OK"
    void reject() override;   // "Cancel", Escape

    // Answers a pattern-file dialog: the chosen file name, or empty when cancelled. Replaceable.
    static std::function<std::string(QWidget* parent, const TPatternFileRequest& request)> FileChooser;

    QPlainTextEdit* PatternsMemo = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    bool MayAbandonChanges();

    Program& program;
    std::vector<std::string> accepted;
};

// The file dialog of a pattern list: "Text files (*.txt)" and "All files (*.*)", default extension
// "txt"; an open dialog wants an existing file.
std::string ChoosePatternFile(QWidget* parent, const TPatternFileRequest& request);

// The text position in a plain-text box of offset in the list's text, where each line end counts 2.
int PatternOffsetToPosition(const std::vector<std::string>& lines, int offset);
