// What the program's dialogs share: the boundary between the program's 8-bit text (in the current
// language's code page) and Qt's Unicode text, fonts, the digits-only key rule of numeric fields,
// the up/down spinner that goes with such a field, and the history rule of editable drop-down
// boxes. User-interface thread only.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/FontSetting.h"

class Program;
class QHBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// Program text <-> Qt text through the code page of the current character tables (an unusable code
// page falls back to Latin-1, which keeps every byte).
QString ToQString(const Program& program, std::string_view text);
std::string FromQString(const Program& program, const QString& text);
// One character of a one-character field: none when the field is empty.
bool FirstCharOf(const Program& program, const QString& text, unsigned char& c);

// File names and paths are the system's 8-bit names, not corpus text.
QString FileNameToQString(const std::string& name);
std::string FileNameFromQString(const QString& name);

// A font as the logic keeps it and as Qt shows it. SpecFromFont keeps base's colour and character
// set, which QFont does not carry.
QFont FontFromSpec(const TFontSpec& fontSetting);
TFontSpec SpecFromFont(const QFont& font, const TFontSpec& base);

// Numeric fields take only the digits 0 to 9 and backspace; any other character key is dropped
// with a beep. Editing and dialog keys (arrows, Delete, Tab, Enter, Esc) pass.
class TDigitKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit TDigitKeyFilter(QObject* parent) : QObject(parent) {}
    // Installs one filter, owned by edit.
    static void Install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The up/down buttons beside a numeric field. The spinner keeps its own position within its range;
// a click steps from the field's number when it is one (else from the position), clamps, and writes
// the result into the field. Typing a number in the field does not move the position: OK falls
// back to it when the field holds no number.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    TSpinButton(QLineEdit* associate, QWidget* parent);

    int Min() const { return min; }
    int Max() const { return max; }
    int Position() const { return position; }
    int Increment() const { return increment; }
    // A range whose least value exceeds the greatest takes the least value for both.
    void SetRange(int least, int greatest);
    // Clamped to the range; writes the number into the field unless writeText is false.
    void SetPosition(int value, bool writeText = true);
    void SetIncrement(int value) { increment = value; }
    // The same as the arrow buttons: one step up (+1) or down (-1).
    void Step(int direction);

signals:
    void PositionChanged(int position);

private:
    QLineEdit* associate;
    QToolButton* upButton;
    QToolButton* downButton;
    int min = 0, max = 100, position = 0, increment = 1;
};

// While it lives, a long operation shows: the main window's caption is the program's TitleText
// followed by suffix (" - [Searching]", " - [Sorting]") and the mouse shows the busy cursor. Both
// come back when it goes, also when the operation ends with an error.
class TBusyCaption {
public:
    TBusyCaption(Program& program, const std::string& suffix);
    ~TBusyCaption();
    TBusyCaption(const TBusyCaption&) = delete;
    TBusyCaption& operator=(const TBusyCaption&) = delete;

private:
    void ShowTitle();

    Program& program;
    std::string savedTitle;
};

// A named push button that Enter does not press: the dialog's default button keeps that role.
QPushButton* NewButton(const char* text, const char* name, QWidget* parent);
// The same for the dialog's default button, the one Enter presses.
QPushButton* NewDefaultButton(const char* text, const char* name, QWidget* parent);

// A row of push buttons at the right edge of a dialog (a stretch, then the buttons in order).
QHBoxLayout* NewButtonRow(std::initializer_list<QPushButton*> buttons);

// An editable drop-down box for a pattern or another typed text with its history: it keeps
// exactly what the user types (no completion from the history while typing, no item chosen in
// its place on Enter); the history is offered by the drop-down list only.
QComboBox* NewHistoryCombo(QWidget* parent, const char* name);
// Fills an editable drop-down box with a history list, keeping the box's text.
void FillHistoryCombo(QComboBox* box, const Program& program, const std::vector<std::string>& items);
// The history rule on leaving a box: its text is trimmed, a new text goes to the top of items, a
// known one swaps places with the first, and the box shows items with the first selected.
void PushComboHistory(QComboBox* box, const Program& program, std::vector<std::string>& items);
