/*
 * Converts text and fonts between the program's forms and Qt's, and supplies the small controls
 * and the busy caption that dialogs share. Text conversion in both directions looks up one cached
 * converter by code page name and falls back to Latin-1 without one. A spinner steps from the
 * number in its line edit and writes the result back there. History boxes are refilled from lists
 * the caller owns, with each entry converted on the way. The busy caption lasts as long as its
 * object lives.
 */
#include "search/ui/DialogSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "app/Program.h"
#include "platform/CodePage.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

namespace {

// The converter of a code page, made once per name; null when the name is not usable.
const TCodePage* CodePageFor(const Program& program) {
    // Entries are never removed, so a returned pointer stays valid for later calls. The map has no
    // lock, so calls have to stay on one thread.
    static std::map<std::string, std::unique_ptr<TCodePage>> pages;
    const std::string& name = program.CharTables->CodePage();
    auto found = pages.find(name);
    if (found == pages.end()) {
        // Stays null when the constructor throws, and the null is stored too, so an unusable name
        // is tried once and not at every conversion.
        std::unique_ptr<TCodePage> page;
        try {
            page = std::make_unique<TCodePage>(name);
        } catch (const ECodePageError&) {
        }
        found = pages.emplace(name, std::move(page)).first;
    }
    return found->second.get();
}

// True only when the whole trimmed text is a number that fits an int: 12a is refused because
// parsing stops at the a. An empty or overflowing text leaves value as it was, which lets Step go
// on from its own position.
bool ParseNumber(const QString& text, int& value) {
    const std::string digits = TrimSpaces(text.toStdString());
    if (digits.empty()) return false;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

QString ToQString(const Program& program, std::string_view text) {
    if (const TCodePage* page = CodePageFor(program)) {
        const std::u16string unicode = page->ToUtf16(text);
        return QString::fromUtf16(unicode.data(), static_cast<qsizetype>(unicode.size()));
    }
    // Latin-1 turns each byte into the character with the same number, so any byte can be shown
    // and FromQString gets the same byte back.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const Program& program, const QString& text) {
    if (const TCodePage* page = CodePageFor(program))
        return page->FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                   static_cast<std::size_t>(text.size())));
    return text.toLatin1().toStdString();
}

// Converts only the first character and returns its first byte. c is written only when the result
// is true.
bool FirstCharOf(const Program& program, const QString& text, unsigned char& c) {
    if (text.isEmpty()) return false;
    const std::string bytes = FromQString(program, text.left(1));
    if (bytes.empty()) return false;
    c = static_cast<unsigned char>(bytes[0]);
    return true;
}

// File names follow QFile's encoding rules and not the program's code page, so this pair must not
// be mixed with ToQString and FromQString.
QString FileNameToQString(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

std::string FileNameFromQString(const QString& name) { return QFile::encodeName(name).toStdString(); }

QFont FontFromSpec(const TFontSpec& fontSetting) {
    QFont font(QString::fromStdString(fontSetting.Name));
    // Qt refuses point sizes of zero or less, so such a setting keeps the default size.
    if (fontSetting.Size > 0) font.setPointSize(fontSetting.Size);
    font.setBold((fontSetting.StyleBits & TFontSpec::Bold) != 0);
    font.setItalic((fontSetting.StyleBits & TFontSpec::Italic) != 0);
    font.setUnderline((fontSetting.StyleBits & TFontSpec::Underline) != 0);
    font.setStrikeOut((fontSetting.StyleBits & TFontSpec::StrikeOut) != 0);
    return font;
}

// Starts from base so that whatever a QFont does not supply is kept. A font sized in pixels
// reports a point size of -1, and then the size of base stays; the style bits are replaced as a
// whole.
TFontSpec SpecFromFont(const QFont& font, const TFontSpec& base) {
    TFontSpec fontSetting = base;
    fontSetting.Name = font.family().toStdString();
    if (font.pointSize() > 0) fontSetting.Size = font.pointSize();
    fontSetting.StyleBits = (font.bold() ? TFontSpec::Bold : 0) | (font.italic() ? TFontSpec::Italic : 0) |
                            (font.underline() ? TFontSpec::Underline : 0) |
                            (font.strikeOut() ? TFontSpec::StrikeOut : 0);
    return fontSetting;
}

void TDigitKeyFilter::Install(QLineEdit* edit) { edit->installEventFilter(new TDigitKeyFilter(edit)); }

bool TDigitKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only keys that type a character are judged; control characters (backspace, Tab, Enter,
        // Esc, clipboard shortcuts) and keys without text go on.
        if (!text.isEmpty() && text.at(0) >= QChar(' ') && !(text.at(0) >= QChar('0') && text.at(0) <= QChar('9'))) {
            // Returning true ends the key press here and the edit never gets it: a letter, a space
            // or a minus sign only beeps, while 7 goes on.
            QApplication::beep();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

TSpinButton::TSpinButton(QLineEdit* associate, QWidget* parent)
    : QWidget(parent), associate(associate), upButton(new QToolButton(this)), downButton(new QToolButton(this)) {
    upButton->setArrowType(Qt::UpArrow);
    downButton->setArrowType(Qt::DownArrow);
    // Holding a button down repeats its click, and with it Step.
    upButton->setAutoRepeat(true);
    downButton->setAutoRepeat(true);
    for (QToolButton* button : {upButton, downButton}) {
        // Without a focus policy the buttons leave the focus in the edit while they are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upButton);
    layout->addWidget(downButton);
    connect(upButton, &QToolButton::clicked, this, [this] { Step(1); });
    connect(downButton, &QToolButton::clicked, this, [this] { Step(-1); });
}

// Reversed bounds collapse to one value: 5 and 3 give 5 to 5. A position outside is pulled in and
// announced, so 12 becomes 9 in the range 0 to 9, but the text of the edit is not rewritten.
void TSpinButton::SetRange(int least, int greatest) {
    min = least;
    max = std::max(least, greatest);
    if (position < min || position > max) {
        position = std::clamp(position, min, max);
        emit PositionChanged(position);
    }
}

// The text is written before the signal, so a receiver already reads the new number. The signal is
// sent even when the position did not change.
void TSpinButton::SetPosition(int value, bool writeText) {
    position = std::clamp(value, min, max);
    if (associate && writeText) associate->setText(QString::number(position));
    emit PositionChanged(position);
}

// Steps from the typed number if there is one. With the range 1 to 16000 and increment 10, a typed
// 15995 goes up to 16005 and is clamped to 16000. The sum is made in long long so that it cannot
// overflow before the clamp.
void TSpinButton::Step(int direction) {
    int from = position;
    if (associate) ParseNumber(associate->text(), from);
    const long long next = static_cast<long long>(from) + static_cast<long long>(direction) * increment;
    SetPosition(static_cast<int>(std::clamp<long long>(next, min, max)));
}

QPushButton* NewButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The stretch comes first and pushes the buttons to the right. The row has no parent yet; the
// caller has to add it to a layout.
QHBoxLayout* NewButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

QPushButton* NewDefaultButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setDefault(true);
    return button;
}

QComboBox* NewHistoryCombo(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Enter must not add entries, since the list mirrors the stored history. Without a completer,
    // typed characters are not extended to an older entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}

void FillHistoryCombo(QComboBox* box, const Program& program, const std::vector<std::string>& items) {
    // clear also empties the edit, and the first item added to an empty box becomes its text, so
    // the text is saved here and put back at the end. Blocked signals hide these steps from
    // listeners.
    const QString text = box->currentText();
    box->blockSignals(true);
    box->clear();
    for (const std::string& item : items) box->addItem(ToQString(program, item));
    box->setEditText(text);
    box->blockSignals(false);
}

void PushComboHistory(QComboBox* box, const Program& program, std::vector<std::string>& items) {
    std::string text = FromQString(program, box->currentText());
    PushHistory(items, text);
    // The text is set before the refill, which keeps whatever the edit holds.
    box->setEditText(ToQString(program, text));
    FillHistoryCombo(box, program, items);
    // Selecting entry 0 puts its text into the edit, so this is skipped for an empty text, which
    // would otherwise be replaced by an older entry.
    if (!text.empty() && !items.empty()) box->setCurrentIndex(0);
}

// Busy captions can be nested: an inner one saves the outer one's title and puts that back. Qt
// stacks override cursors, so each one set here needs the single restore in the destructor.
TBusyCaption::TBusyCaption(Program& program, const std::string& suffix)
    : program(program), savedTitle(program.TitleText) {
    program.TitleText = savedTitle + suffix;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowTitle();
}

TBusyCaption::~TBusyCaption() {
    program.TitleText = savedTitle;
    QApplication::restoreOverrideCursor();
    ShowTitle();
}

void TBusyCaption::ShowTitle() {
    // The main window shows TitleText whenever it refreshes its caption; this shows it at once.
    program.Notify(&IProgramObserver::BusyCaptionChanged, program.TitleText);
}
