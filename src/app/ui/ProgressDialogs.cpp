/*
 * Builds the two modeless progress windows and turns clicks, Esc and close requests into a number
 * that the running operation polls; nothing here stops the operation or closes a window by itself.
 * The setters convert texts through the program and keep gauge values in range, and the caller's
 * ProcessEvents calls let repaints and clicks through while it is busy. In the double form the
 * strips shown and the window height are derived in FitHeight from detailsShown and stripWanted,
 * so code that changes either calls it afterwards. The factory gives its forms the same program
 * and the same window to be centred on.
 */
#include "app/ui/ProgressDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Program.h"
#include "search/ui/DialogSupport.h"

namespace {

// Without a program there is no code page to convert from. Latin-1 maps each byte to one
// character, so this fallback cannot fail.
QString Text(const Program* program, const std::string& text) {
    return program ? ToQString(*program, text) : QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

// On top, with a caption but no close box.
void MakeToolWindow(QDialog* dialog) {
    // CustomizeWindowHint drops the default title bar buttons, leaving just what is named here.
    // Changing the flags hides a widget that is already showing, so this belongs in a constructor,
    // before Show.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    dialog->setModal(false);
}

QLabel* FixedLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // corpus text and tags are shown as they are
    // The fixed width keeps a long file name or hit from widening the dialog while it runs; the
    // minimum height keeps a line's room while the label is empty.
    label->setFixedWidth(TQtProgressForm::ProgressLabelWidth);
    label->setMinimumHeight(label->fontMetrics().height());
    return label;
}

QProgressBar* Gauge(QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedWidth(TQtProgressForm::ProgressLabelWidth);
    bar->setFixedHeight(16);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, Qt::blue);
    bar->setPalette(palette);
    return bar;
}

QLabel* ItalicLabel(QWidget* parent, const char* name) {
    QLabel* label = FixedLabel(parent, name);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

// A progress dialog's button is pressed by a click only (and "Cancel" by Esc): it is never the
// default button and takes no keyboard focus, so a Return or a space typed while the operation
// runs, often meant for the window the user came from, cannot stop the operation unnoticed.
QPushButton* ClickOnlyButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void CentreOn(QWidget* dialog, QWidget* window) {
    // A window that is hidden or already destroyed gives no useful place, so the dialog is left
    // where the window system puts it.
    if (!window || !window->isVisible()) return;
    const QRect area = window->frameGeometry();
    // With the window's frame at x 0 to 999 the centre is 499, and a dialog 400 wide is moved to x
    // = 299. The dialog's size must therefore be final before this is called.
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

// QProgressBar ignores a value outside its range, so it is clamped: position 120 of 100 shows a
// full gauge. A negative maximum becomes 0, which also keeps the clamp's bounds in order; the
// range 0..0 is shown by Qt as a busy indicator.
void SetGauge(QProgressBar* bar, int position, int maximum) {
    bar->setRange(0, std::max(0, maximum));
    bar->setValue(std::clamp(position, 0, std::max(0, maximum)));
}

// These texts are both the captions on screen and the keys of SetDetail, colon included. Changing
// one here means changing the callers that pass it.
const char* const SearchLabels[] = {"Search:", "Ignore case:", "Freq. of hits:", "Sent. mode:"};
const char* const CharacterLabels[] = {"Skipping characters:", "Equal characters:"};
const char* const HeadingLabels[] = {"Heading start:", "Heading stop:", "Heading match:", "Text start:", "Text stop:"};
const char* const ContextLabels[] = {"Left context:", "Right context:"};

}  // namespace

// ---- TQtProgressForm

TQtProgressForm::TQtProgressForm(const Program* program, bool twoButtons, QWidget* centreOn)
    : QDialog(nullptr), program(program), centreOn(centreOn) {
    // The dialog has no Qt parent, so whoever creates it owns it. The window to centre on is held
    // by a QPointer, which turns null if that window is destroyed first.
    setObjectName("ProgressForm");
    MakeToolWindow(this);

    ProgressLabel = FixedLabel(this, "ProgressLabel");
    ProgressBar = Gauge(this, "ProgressBar");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressLabel);
    layout->addWidget(ProgressBar);
    // With two buttons SpecialText stays null, which is why SetSpecialText tests it.
    if (!twoButtons) {
        SpecialText = ItalicLabel(this, "SpecialText");
        layout->addWidget(SpecialText);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CancelButton = ClickOnlyButton("Cancel", "CancelBtn", this);
    buttons->addWidget(CancelButton);
    // The request is a code: 1 for "Cancel", 2 for "Cancel All". It stays set until the owner
    // resets it with SetCancelRequest.
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancelRequest = 1; });
    if (twoButtons) {
        CancelAllButton = ClickOnlyButton("Cancel All", "CancelAllBtn", this);
        buttons->addWidget(CancelAllButton);
        connect(CancelAllButton, &QPushButton::clicked, this, [this] { cancelRequest = 2; });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Ties the window's size to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TQtProgressForm::SetCaption(const std::string& text) { setWindowTitle(Text(program, text)); }
void TQtProgressForm::SetProgressLabel(const std::string& text) { ProgressLabel->setText(Text(program, text)); }

void TQtProgressForm::SetSpecialText(const std::string& text) {
    if (SpecialText) SpecialText->setText(Text(program, text));
}

// A maximum below the minimum is raised to it: 5 and 3 give the range 5..5. SetPosition relies on
// ordered bounds for its clamp.
void TQtProgressForm::SetRange(int minimum, int maximum) { ProgressBar->setRange(minimum, std::max(minimum, maximum)); }
void TQtProgressForm::SetPosition(int position) {
    ProgressBar->setValue(std::clamp(position, ProgressBar->minimum(), ProgressBar->maximum()));
}

void TQtProgressForm::Show() {
    // Brings the dialog to its final size first, as CentreOn reads its width and height.
    adjustSize();
    CentreOn(this, centreOn);
    show();
    raise();
}

void TQtProgressForm::Hide() { hide(); }
// Handles the pending events of the whole application, not just this dialog's, so slots of other
// windows can run in the middle of the operation that calls this.
void TQtProgressForm::ProcessEvents() { QCoreApplication::processEvents(); }

// QDialog's own reject would hide the dialog. Here Esc just leaves a request, and the dialog stays
// until its owner hides it.
void TQtProgressForm::reject() { cancelRequest = 1; }

void TQtProgressForm::closeEvent(QCloseEvent* event) {
    // Only the owner closes the dialog; a close request from the system counts as Cancel.
    cancelRequest = std::max(cancelRequest, 1);
    // Ignoring the event keeps the window open. The maximum taken above leaves a pending "Cancel
    // All" (2) as it is.
    event->ignore();
}

// ---- TQtDoubleProgressForm

TQtDoubleProgressForm::TQtDoubleProgressForm(const Program* program, QWidget* centreOn)
    : QDialog(nullptr), program(program), centreOn(centreOn) {
    setObjectName("DoubleProgressForm");
    MakeToolWindow(this);

    // The upper part is a widget of its own so that its height can be measured apart from the
    // strips below it.
    mainPart = new QWidget(this);
    mainPart->setObjectName("MainPart");
    ActionLabel = FixedLabel(mainPart, "ActionLabel");
    SubProgressLabel = FixedLabel(mainPart, "SubProgressLabel");
    SubProgressBar = Gauge(mainPart, "SubProgressBar");
    ProgressLabel = FixedLabel(mainPart, "ProgressLabel");
    ProgressBar = Gauge(mainPart, "ProgressBar");
    SpecialText = ItalicLabel(mainPart, "SpecialText");
    CancelButton = ClickOnlyButton("Cancel", "CancelBtn", mainPart);
    DetailsButton = ClickOnlyButton("Details >>", "DetailsBtn", mainPart);
    DetailsButton->setVisible(false);
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancelRequest = 1; });
    connect(DetailsButton, &QPushButton::clicked, this, &TQtDoubleProgressForm::ToggleDetails);

    auto* mainLayout = new QVBoxLayout(mainPart);
    for (QWidget* widget : std::initializer_list<QWidget*>{ActionLabel, SubProgressLabel, SubProgressBar, ProgressLabel,
                                                           ProgressBar, SpecialText})
        mainLayout->addWidget(widget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    buttons->addWidget(DetailsButton);
    buttons->addStretch(1);
    mainLayout->addLayout(buttons);
    // The button row keeps its place whether "Details >>" is shown or not.
    DetailsButton->setVisible(true);
    // A layout leaves hidden widgets out of its size hint, so the button has to be visible at this
    // moment. The size is then frozen, and hiding the button no longer changes it.
    mainPart->setFixedSize(mainPart->sizeHint());
    DetailsButton->setVisible(false);

    // A TProgressStrip value is cast to an index into strips and stripWanted, so this order must
    // agree with the enumeration. The counts must match the label arrays, which arrive as bare
    // pointers without a length.
    strips[0] = BuildStrip(SearchLabels, 4);
    strips[1] = BuildStrip(CharacterLabels, 2);
    strips[2] = BuildStrip(HeadingLabels, 5);
    strips[3] = BuildStrip(ContextLabels, 2);
    strips[0]->setObjectName("SearchStrip");
    strips[1]->setObjectName("CharacterStrip");
    strips[2]->setObjectName("HeadingStrip");
    strips[3]->setObjectName("ContextStrip");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mainPart);
    for (QWidget* strip : strips) {
        strip->setFixedWidth(mainPart->width());
        strip->setVisible(false);
        layout->addWidget(strip);
    }
    FitHeight();
}

QWidget* TQtDoubleProgressForm::BuildStrip(const char* const* labels, int count) {
    auto* strip = new QWidget(this);
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(11, 2, 11, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(QString::fromLatin1(labels[i]), strip);
        auto* value = new QLabel(strip);
        value->setTextFormat(Qt::PlainText);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setObjectName(QString::fromLatin1(labels[i]));
        // Gives an empty value the height of a line, so the strip height fixed below still fits
        // once a one-line text arrives.
        value->setMinimumHeight(value->fontMetrics().height());
        // Two label and value pairs share a row: i = 3 goes to row 1, columns 2 and 3.
        const int row = i / 2;
        const int column = (i % 2) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(value, row, column + 1);
        detailValues[labels[i]] = value;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* line = new QFrame(strip);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The separator takes the row after the last pair, across all four columns: five labels fill
    // rows 0 to 2, so it lands in row (5 + 1) / 2 = 3.
    grid->addWidget(line, (count + 1) / 2, 0, 1, 4);
    strip->setFixedHeight(strip->sizeHint().height());
    return strip;
}

int TQtDoubleProgressForm::MainPartHeight() const { return mainPart->height(); }

int TQtDoubleProgressForm::StripHeight(TProgressStrip strip) const {
    return strips[static_cast<int>(strip)]->height();
}

QLabel* TQtDoubleProgressForm::DetailValue(const std::string& label) const {
    auto found = detailValues.find(label);
    return found == detailValues.end() ? nullptr : found->second;
}

// The heights are fixed numbers from construction, so the sum is right even before the dialog was
// ever shown. A strip needs both the open details and its own flag; a flag set while the details
// are closed takes effect at the next toggle.
void TQtDoubleProgressForm::FitHeight() {
    int height = MainPartHeight();
    for (int i = 0; i < 4; ++i) {
        const bool shown = detailsShown && stripWanted[i];
        strips[i]->setVisible(shown);
        if (shown) height += strips[i]->height();
    }
    setFixedSize(mainPart->width(), height);
}

void TQtDoubleProgressForm::ToggleDetails() {
    detailsShown = !detailsShown;
    DetailsButton->setText(detailsShown ? "No details <<" : "Details >>");
    FitHeight();
}

void TQtDoubleProgressForm::SetCaption(const std::string& text) { setWindowTitle(Text(program, text)); }
void TQtDoubleProgressForm::SetActionLabel(const std::string& text) { ActionLabel->setText(Text(program, text)); }
void TQtDoubleProgressForm::SetSubProgressLabel(const std::string& text) {
    SubProgressLabel->setText(Text(program, text));
}
void TQtDoubleProgressForm::SetSubProgress(int position, int maximum) { SetGauge(SubProgressBar, position, maximum); }
void TQtDoubleProgressForm::SetProgressLabel(const std::string& text) { ProgressLabel->setText(Text(program, text)); }
void TQtDoubleProgressForm::SetProgress(int position, int maximum) { SetGauge(ProgressBar, position, maximum); }
void TQtDoubleProgressForm::SetSpecialText(const std::string& text) { SpecialText->setText(Text(program, text)); }
void TQtDoubleProgressForm::ShowDetailsButton(bool shown) { DetailsButton->setVisible(shown); }

void TQtDoubleProgressForm::SetStripVisible(TProgressStrip strip, bool visible) {
    // The search-options strip always belongs to the details.
    if (strip == TProgressStrip::SearchOptions) return;
    stripWanted[static_cast<int>(strip)] = visible;
    FitHeight();
}

void TQtDoubleProgressForm::SetDetail(const std::string& label, const std::string& value) {
    // A label that no strip has is dropped silently.
    if (QLabel* target = DetailValue(label)) target->setText(Text(program, value));
}

void TQtDoubleProgressForm::Show() {
    // No adjustSize is needed before centring, because FitHeight has already fixed the size.
    CentreOn(this, centreOn);
    show();
    raise();
}

void TQtDoubleProgressForm::Hide() { hide(); }
void TQtDoubleProgressForm::ProcessEvents() { QCoreApplication::processEvents(); }
void TQtDoubleProgressForm::reject() { cancelRequest = 1; }

void TQtDoubleProgressForm::closeEvent(QCloseEvent* event) {
    cancelRequest = 1;
    event->ignore();
}

// ---- TQtProgressFactory

std::unique_ptr<TProgressForm> TQtProgressFactory::CreateProgressDialog(bool twoButtons) {
    // The form keeps the program's address, so the program must outlive it. The centring window
    // may go earlier: the form then receives null and is not centred.
    return std::make_unique<TQtProgressForm>(&program, twoButtons, centreOn);
}

std::unique_ptr<TDoubleProgressForm> TQtProgressFactory::CreateDoubleProgressDialog() {
    return std::make_unique<TQtDoubleProgressForm>(&program, centreOn);
}
