/*
 * Shows the program's message boxes, its one-line input box and the help window. TQtMessages turns
 * a request into a dialog model and passes it to RunMessageDialog, which runs a TMessageDlg
 * modally and gives back the chosen result. The dialog computes its own geometry in dialog units,
 * measured from its font, rather than using a layout. A help button leaves the question open and
 * calls OpenHelpFile, which picks an owner the user can still reach while a modal dialog is up.
 */
#include "app/ui/MessageDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Program.h"
#include "app/ui/HelpWindow.h"
#include "search/ui/DialogSupport.h"

namespace {

constexpr int IconSize = 32;

// Without a program the bytes are read as Latin-1, so a message can be shown when no program state
// is at hand.
QString Text(const Program* program, const std::string& text) {
    return program ? ToQString(*program, text) : QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

QStyle::StandardPixmap IconOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::Warning: return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::Error: return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::Information: return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::Confirmation: return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::Custom: break;
    }
    // Reached for Custom only, for which the constructor makes no icon label and so never asks.
    return QStyle::SP_CustomBase;
}

QRect ScreenRect(const QWidget* widget) {
    // A widget may have no screen, and neither may the application; the fixed rectangle then still
    // gives the layout a usable width.
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QWidget* DialogParent() { return QApplication::activeWindow(); }

// The program's main window: the observer that is one, if any.
QWidget* MainWindowOf(Program& program) {
    QWidget* window = nullptr;
    program.Observers().ForEach([&window](IProgramObserver& observer) {
        if (!window) window = dynamic_cast<QMainWindow*>(&observer);
    });
    return window;
}

}  // namespace

TMessageDlg::TMessageDlg(const TMessageDialogModel& model, const Program* program, QWidget* parent)
    : QDialog(parent), model(model) {
    setObjectName("MessageDialog");
    setWindowTitle(Text(program, model.Caption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(QFont("MS Sans Serif", 8));

    // The average character width over the alphabet in both cases, as dialog units are defined.
    const QFontMetrics metrics(font());
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int letters = static_cast<int>(alphabet.size());
    // Adding half the letter count rounds to the nearest pixel: 340 pixels over 52 letters gives
    // (340 + 26) / 52 = 7. The lower bound of 1 keeps the dialog units from collapsing to zero.
    averageCharWidth = std::max(1, (metrics.horizontalAdvance(alphabet) + letters / 2) / letters);
    charHeight = std::max(1, metrics.height());

    const bool hasIcon = model.Type != TMsgDlgType::Custom;
    if (hasIcon) {
        iconLabel = new QLabel(this);
        iconLabel->setObjectName("Image");
        iconLabel->setPixmap(style()->standardIcon(IconOf(model.Type)).pixmap(IconSize, IconSize));
    }
    textLabel = new QLabel(this);
    textLabel->setObjectName("Message");
    textLabel->setWordWrap(true);
    textLabel->setTextFormat(Qt::PlainText);

    for (const TDialogButton& info : model.Buttons) {
        auto* button = new QPushButton(QString::fromLatin1(info.Caption), this);
        button->setObjectName(QString::fromLatin1(info.Caption).remove('&'));
        button->setDefault(info.IsDefault);
        button->setAutoDefault(true);
        if (info.Focused) focusButton = button;
        // The handler keeps its own copy of the button's data, as the loop's reference ends with
        // the iteration.
        const TDialogButton pressed = info;
        connect(button, &QPushButton::clicked, this, [this, pressed] { Press(pressed); });
        // Kept in the order of model.Buttons, since Button finds a push button by the index of its
        // model entry.
        buttons.push_back(button);
    }
    LayOut(Text(program, model.Text), hasIcon);
}

// A horizontal unit is a quarter of the average character width and a vertical one an eighth of
// the character height, both rounded to the nearest pixel. With a width of 6, 8 units give (48 +
// 2) / 4 = 12 pixels; with a height of 13, 14 units give (182 + 4) / 8 = 23.
int TMessageDlg::HorzUnits(int units) const { return (units * averageCharWidth + 2) / 4; }
int TMessageDlg::VertUnits(int units) const { return (units * charHeight + 4) / 8; }

void TMessageDlg::LayOut(const QString& text, bool hasIcon) {
    const int margin = HorzUnits(8);
    const int marginDown = VertUnits(8);
    const int iconWidth = hasIcon ? IconSize : 0;
    const int iconGap = hasIcon ? HorzUnits(10) : 0;
    const int buttonWidth = HorzUnits(50);
    const int buttonHeight = VertUnits(14);
    const int buttonGap = HorzUnits(4);

    // Text wraps at half the available screen width; the measured rectangle, not this limit, then
    // sets the label's size, so short messages stay narrow.
    const int wrapWidth = std::max(1, ScreenRect(this).width() / 2);
    const QRect textRect = QFontMetrics(font()).boundingRect(QRect(0, 0, wrapWidth, 0),
                                                             Qt::TextWordWrap | Qt::AlignLeft, text);
    textLabel->setText(text);

    const int count = static_cast<int>(buttons.size());
    // Gaps lie only between buttons: at an average width of 6, three buttons take 3 * 75 + 2 * 6 =
    // 237 pixels. The bound of 0 covers a model without buttons.
    const int buttonsWidth = count * buttonWidth + std::max(0, count - 1) * buttonGap;
    const int topHeight = std::max(hasIcon ? IconSize : 0, textRect.height());
    // The wider of the text with its icon and the button row decides, so a short question never
    // cuts its buttons off.
    const int contentWidth = std::max(iconWidth + iconGap + textRect.width(), buttonsWidth);
    const int clientWidth = contentWidth + 2 * margin;
    const int clientHeight = marginDown + topHeight + VertUnits(10) + buttonHeight + marginDown;

    if (iconLabel) iconLabel->setGeometry(margin, marginDown, IconSize, IconSize);
    textLabel->setGeometry(margin + iconWidth + iconGap, marginDown, textRect.width() + 1, textRect.height());
    int x = (clientWidth - buttonsWidth) / 2;
    const int y = marginDown + topHeight + VertUnits(10);
    for (QPushButton* button : buttons) {
        button->setGeometry(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + buttonGap;
    }
    setFixedSize(clientWidth, clientHeight);
}

// Gives null when the model has no such button.
QPushButton* TMessageDlg::Button(TMsgDlgBtn button) const {
    for (std::size_t i = 0; i < model.Buttons.size(); ++i)
        if (model.Buttons[i].Button == button) return buttons[i];
    return nullptr;
}

void TMessageDlg::Press(const TDialogButton& button) {
    if (button.Result == TModalResult::None) {
        // "&Help" shows the help and leaves the question open.
        if (ShowHelp) ShowHelp();
        return;
    }
    // Stored before done, which ends the modal loop, so that RunMessageDialog can read it
    // afterwards.
    result = button.Result;
    done(static_cast<int>(result));
}

void TMessageDlg::reject() {
    // Esc and the close box answer as the cancel button does; without one they count as Cancel.
    for (const TDialogButton& button : model.Buttons)
        if (button.IsCancel) {
            Press(button);
            return;
        }
    result = TModalResult::Cancel;
    done(static_cast<int>(result));
}

void TMessageDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QRect screen = ScreenRect(this);
    // Centred on the available screen area, not on the parent window.
    move(screen.center() - QPoint(width() / 2, height() / 2));
    // Set at showing time so that the model's choice prevails over the focus the dialog would take
    // by default.
    if (focusButton) focusButton->setFocus();
}

// Without a program no help handler is set, and a help button then does nothing.
TModalResult RunMessageDialog(const TMessageDialogModel& model, const Program* program, QWidget* parent) {
    TMessageDlg dialog(model, program, parent);
    if (program) {
        Program* helpProgram = const_cast<Program*>(program);
        dialog.ShowHelp = [helpProgram] { OpenHelpFile(*helpProgram); };
    }
    // Puts an arrow over any busy cursor while the user has to answer. Override cursors form a
    // stack, so the restore brings the earlier one back and must match this call.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog.exec();
    QGuiApplication::restoreOverrideCursor();
    // The caller never sees None: a dialog that ended without a recorded answer counts as Cancel.
    return dialog.Result() == TModalResult::None ? TModalResult::Cancel : dialog.Result();
}

TInputLineDlg::TInputLineDlg(const QString& title, const QString& prompt, const QFont& font, QWidget* parent)
    : QDialog(parent) {
    setObjectName("InputLineDialog");
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* label = new QLabel(prompt, this);
    label->setObjectName("Prompt");
    edit = new QLineEdit(this);
    edit->setObjectName("Edit");
    // Only the edit line takes the caller's font; prompt and buttons keep the dialog's.
    edit->setFont(font);
    edit->setMinimumWidth(260);
    label->setBuddy(edit);
    okButton = NewDefaultButton("Ok", "OkBtn", this);
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("CancelBtn");
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addLayout(buttonRow);
    setFixedSize(sizeHint());
}

TModalResult TQtMessages::Run(const TMessageDialogModel& model) { return RunMessageDialog(model, &program, DialogParent()); }

void TQtMessages::ShowError(const std::string& text) { Run(ErrorDialog(text)); }
void TQtMessages::ShowWarning(const std::string& text) { Run(WarningDialog(text)); }
void TQtMessages::ShowInfo(const std::string& text) { Run(InformationDialog(text)); }
// Every answer other than Yes, including a closed box, counts as no.
bool TQtMessages::AskYesNo(const std::string& text) { return Run(YesNoDialog(text)) == TModalResult::Yes; }
bool TQtMessages::AskOkCancel(const std::string& text) { return Run(OkCancelDialog(text)) == TModalResult::Ok; }

bool TQtMessages::InputLine(const std::string& title, const std::string& prompt, const TFontSpec& font,
                            std::string& text) {
    TInputLineDlg dialog(ToQString(program, title), ToQString(program, prompt), FontFromSpec(font), DialogParent());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The text is handed back after Cancel too, so a caller must test the result before using it.
    // The line starts empty; what text held on entry is not shown.
    text = FromQString(program, dialog.Edit()->text());
    return ok;
}

void OpenHelpFile(Program& program) {
    const std::string file = FindHelpFile(program.Folders);
    if (file.empty()) {
        // Names the place beside the program, the first one searched, although the installed
        // folder was tried as well.
        program.Ui.Messages->ShowError("Unable to open file: " + HelpFileBesideProgram(program.Folders) + ".");
        return;
    }
    // Help asked for from a modal dialog belongs to that dialog, which would block any other
    // window; otherwise it belongs to the main window.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = MainWindowOf(program);
    // Only direct children are searched, so a help window belonging to another owner is not
    // reused. An owner thus has one help window at a time, while a call without any owner makes a
    // new one.
    THelpWindow* window = owner ? owner->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) window = new THelpWindow(FileNameToQString(file), owner);
    window->show();
    // A help window that is already open may lie behind others, where show alone would change
    // nothing.
    window->raise();
    window->activateWindow();
}
