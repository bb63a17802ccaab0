/*
 * Shows the whole text of one corpus file while its lines are still being indexed on a counting
 * thread. Open builds a chain of reader, line index and string list for the view. The index
 * reports growth through callbacks that touch only atomic flags and the view's thread-safe calls,
 * and IndexGrew, queued to the window's thread, does the rest: it scrolls to a waiting hit and
 * enables printing. StopIndex takes the chain down in order, on closing and again on destruction.
 * Printing reads the corpus stream directly, not the displayed lines.
 */
#include "concordance/ui/FullTextForm.h"

#include <QFileInfo>
#include <QFontDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/ChildKind.h"
#include "app/Program.h"
#include "base/Errors.h"
#include "concordance/ui/PrinterTextOutput.h"
#include "corpus/BufStream.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/FileStrings.h"
#include "platform/Folders.h"
#include "search/EditValues.h"
#include "search/ui/DialogSupport.h"
#include "widgets/SVStrings.h"
#include "widgets/StringsView.h"

std::function<QPrinter*(QWidget* parent)> TFullTextForm::PreparePrinter;
// The font is replaced only when the user accepts; on Cancel the caller's font is left as it was.
// Being a replaceable function, it can also be emptied, which ChangeFont treats as Cancel.
std::function<bool(QFont& font, QWidget* parent)> TFullTextForm::AskFont = [](QFont& font, QWidget* parent) {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, font, parent, QString(), QFontDialog::ScalableFonts);
    if (ok) font = chosen;
    return ok;
};

namespace {

constexpr const char* DefaultCaption = "Corpus Text";

// Looks for a forward slash only; a name without one is returned whole.
std::string FileNameWithoutFolder(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The set and cleared busy flag of one print, also when printing fails.
class TPrintingFlag {
public:
    // Observers are told on setting and on clearing the flag, so that they work out again which
    // commands are enabled.
    explicit TPrintingFlag(Program& program) : program(program) {
        program.Busy.PrintingOutput = true;
        program.Notify(&IProgramObserver::UpdateChildCommands);
    }
    ~TPrintingFlag() {
        program.Busy.PrintingOutput = false;
        program.Notify(&IProgramObserver::UpdateChildCommands);
    }
    TPrintingFlag(const TPrintingFlag&) = delete;
    TPrintingFlag& operator=(const TPrintingFlag&) = delete;

private:
    Program& program;
};

}  // namespace

TFullTextForm::TFullTextForm(Program& program, const std::string& corpusName, QWidget* parent)
    : QWidget(parent), program(program), corpusName(corpusName) {
    setObjectName("FullTextForm");
    setProperty("childKind", static_cast<int>(ChildTextView));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DefaultCaption);
    TextWindow = new TStringsView(this);
    TextWindow->setObjectName("TextWindow");
    TextWindow->SetWordWrap(false);
    TextWindow->SetEnableSelect(false);
    TextWindow->SetTextConverter([&program](const std::string& text) { return ToQString(program, text); });
    TextWindow->OnFormatItem = [this](TStringsView&, QPaintDevice*, int index, std::string& text,
                                      TSVFormatArray& format, TSVLabelInfo&) {
        // The view may ask for a line when the index is gone or does not reach that far; the text
        // is then left as given.
        if (!lines || index < 0 || index >= lines->GetCount()) return;
        text = lines->Get(index);
        if (index != hitLine || hitStart < 0) return;
        // The hit's bytes as columns of its line (the line keeps every byte before the hit unless
        // a suppression or a CR inside the line drops some).
        const int column = hitStart - lines->StartOfLine(index);
        const int length = std::max(1, hitEnd - hitStart);
        if (column >= 0 && column < static_cast<int>(text.size()))
            format.push_back({column + 1, std::min(length, static_cast<int>(text.size()) - column), false,
                              SVFontInfo(this->program.Config.ShownHiliteFont())});
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TextWindow);
    setFocusProxy(TextWindow);
    BuildMenu();
    ApplyCorpusFont();
    Open();
    UpdateChildCommands();
    // Registered last, so that no notification reaches a window whose menu and text are not set up
    // yet.
    program.AddObserver(this);
}

TFullTextForm::~TFullTextForm() {
    program.RemoveObserver(this);
    StopIndex();
    // The handler captures this window, so it is removed before the members it uses are destroyed.
    TextWindow->OnFormatItem = nullptr;
}

void TFullTextForm::StopIndex() {
    // The index stops (and raises nothing more) before the view lets go and the reader goes, so
    // that the text's stream may be destroyed as soon as the window has closed.
    TextWindow->SetStrings(nullptr);
    lines.reset();
    shown.reset();
    reader.reset();
    printable = false;
}

void TFullTextForm::closeEvent(QCloseEvent* event) {
    // Deletion after closing is deferred, so the index is stopped here rather than left to the
    // destructor. Running StopIndex a second time there does no harm, as its pointers are already
    // null.
    StopIndex();
    QWidget::closeEvent(event);
}

void TFullTextForm::BuildMenu() {
    TextMenu = new QMenu("Corpus &Text", this);
    TextMenu->setProperty("group", 1);
    QMenu* suppressMenu = TextMenu->addMenu("&Suppress");
    static const char* const captions[3] = {"&Tags", "&Part of Speech", "&Words"};
    for (int i = 0; i < 3; ++i) {
        SuppressActions[i] = suppressMenu->addAction(captions[i]);
        SuppressActions[i]->setCheckable(true);
        // The index is captured by value; the loop variable is gone by the time the action runs.
        connect(SuppressActions[i], &QAction::triggered, this, [this, i] { ToggleSuppress(i); });
    }
    WordWrapAction = TextMenu->addAction("Word W&rap", this, [this] { ToggleWordWrap(); });
    WordWrapAction->setCheckable(true);
    FontAction = TextMenu->addAction("Change &Font...", this, [this] { ChangeFont(); });
    TextMenu->addSeparator();
    PrintAction = TextMenu->addAction("&Print", this, [this] { Print(); });
    PrintAction->setStatusTip("Print the full text window to the currently selected printer");
    TextMenu->addSeparator();
    HideAllAction = TextMenu->addAction("&Hide All", this, [this] {
        // Goes through the observers, so it asks for all windows of this kind to be closed, not
        // just this one.
        this->program.Notify(&IProgramObserver::CloseChildWindows, ChildTextView);
    });
}

void TFullTextForm::Open() {
    setWindowTitle(ToQString(program, std::string(DefaultCaption) + " - " +
                                          (IsUrl(corpusName) ? corpusName : FileNameWithoutFolder(corpusName))));
    const int index = program.Registry->IndexOf(corpusName);
    // A name that is not in the registry leaves an empty window with its caption.
    if (index < 0) return;
    CorpusEntry& entry = program.Registry->Entry(index);
    try {
        reader = std::make_unique<TBufStream>(*entry.Stream, program.Config.WordDelimiterSet());
        reader->ApplyTagSettings(program.Config);
        // The index works on the stream and the reader by reference, so both have to outlive it.
        // Its first callback gets the growing list, its second runs when counting is complete.
        lines = std::make_unique<TFileStrings>(
            *entry.Stream, *reader,
            [this](TFileStrings& list) {
                // Counting thread: only the view's thread-safe calls and a queued call to the window.
                if (lastVisible.load() < screenCapacity.load() || list.GetCount() == 1)
                    TextWindow->ItemsChanged();
                lastVisible = TextWindow->LastVisibleIndex();
                // The exchange lets one queued call wait at a time, so that fast counting does not
                // flood the event queue.
                if (hitPending.load() && !grewPosted.exchange(true))
                    QMetaObject::invokeMethod(
                        this, [this] { IndexGrew(); }, Qt::QueuedConnection);
            },
            [this](TFileStrings&) {
                TextWindow->ItemsChanged();
                // Set before the flag is tested: if a call is already queued, it will find
                // printable true when it runs, and no second call is needed.
                printable = true;
                if (!grewPosted.exchange(true))
                    QMetaObject::invokeMethod(
                        this, [this] { IndexGrew(); }, Qt::QueuedConnection);
            },
            TempFolder());
        // The count copes with a missing index, as the view may ask for it at any time.
        shown = std::make_unique<TSVFunctionStrings>([this] { return lines ? lines->GetCount() : 0; },
                                                     [this](int i) { return lines->Get(i); });
        TextWindow->SetStrings(shown.get());
        setUp = true;
    } catch (const std::exception&) {
        // A text that cannot be indexed leaves an empty window.
        TextWindow->SetStrings(nullptr);
        lines.reset();
        reader.reset();
    }
}

void TFullTextForm::IndexGrew() {
    // Cleared before the work, so that growth reported meanwhile queues another call instead of
    // being lost.
    grewPosted = false;
    GoToPendingHit();
    if (Printable()) UpdateChildCommands();
}

void TFullTextForm::ShowHit(std::int32_t start, std::int32_t end) {
    hitStart = start;
    hitEnd = end;
    // Forgetting the previous line lets GoToPendingHit search again. The pending flag is set
    // before the first lookup, so growth that follows a failed lookup still queues a retry.
    hitLine = -1;
    hitPending = true;
    GoToPendingHit();
}

void TFullTextForm::GoToPendingHit() {
    if (!lines || hitStart < 0 || hitLine >= 0) return;
    const int line = lines->LineOfOffset(hitStart);
    // The index has not reached the hit yet; the next IndexGrew tries again.
    if (line < 0) return;
    hitLine = line;
    hitPending = false;
    TextWindow->ItemsChanged();
    // A few lines of what comes before stay in view above the hit.
    TextWindow->ScrollTo(std::max(0, line - 3));
    TextWindow->Reformat();
}

void TFullTextForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Kept in an atomic for the counting thread, which compares it with the last visible line.
    screenCapacity = TextWindow->VisibleLines() + 1;
}

void TFullTextForm::ToggleSuppress(int which) {
    if (!lines) {
        // A checkable action has already switched its own mark when it triggers, so a refused
        // choice has to be undone here.
        SuppressActions[which]->setChecked(false);
        return;
    }
    TSuppressFlags flags = {lines->SuppressTags, lines->SuppressPartOfSpeech, lines->SuppressWords};
    if (!ToggleSuppressFlag(flags, which, sfTags, sfPartOfSpeech, sfWords)) {
        // All three would leave nothing to read.
        SuppressActions[which]->setChecked(false);
        return;
    }
    lines->SuppressTags = flags[0];
    lines->SuppressPartOfSpeech = flags[1];
    lines->SuppressWords = flags[2];
    // All three marks are set from the flags, since the toggle works on the whole set and not just
    // on the chosen one.
    for (int i = 0; i < 3; ++i) SuppressActions[i]->setChecked(flags[i]);
    TextWindow->Reformat();
}

void TFullTextForm::ToggleWordWrap() {
    TextWindow->SetWordWrap(!TextWindow->WordWrap());
    WordWrapAction->setChecked(TextWindow->WordWrap());
}

void TFullTextForm::ChangeFont() {
    QFont font = FontFromSpec(program.CorpusFontValue);
    if (!AskFont || !AskFont(font, this)) return;
    // The font is stored in the program, so text windows opened later use it too. The old value is
    // passed along as the base for the new one.
    program.CorpusFontValue = SpecFromFont(font, program.CorpusFontValue);
    ApplyCorpusFont();
}

void TFullTextForm::ApplyCorpusFont() {
    TextWindow->setFont(FontFromSpec(program.CorpusFontValue));
    TextWindow->SetFonts({SVFontInfo(program.CorpusFontValue)});
    TextWindow->Reformat();
    screenCapacity = TextWindow->VisibleLines() + 1;
}

void TFullTextForm::UpdateChildCommands() {
    PrintAction->setEnabled(Printable() && !program.IsBusy());
}

void TFullTextForm::TagSettingsChanged() {
    // Applied to the existing reader; the lines are then laid out again without a new index.
    if (reader) reader->ApplyTagSettings(program.Config);
    TextWindow->Reformat();
}

void TFullTextForm::Print() {
    if (!lines) return;
    const int count = lines->GetCount();
    // A text of 100 lines prints at once; 101 lines ask first.
    if (count > 100 &&
        !program.Ui.Messages->AskOkCancel("Print complete text of corpus?\r\n(Approximately " +
                                          std::to_string(count) + " lines)"))
        return;
    const int index = program.Registry->IndexOf(corpusName);
    if (index < 0) return;
    QPrinter* printer = PreparePrinter ? PreparePrinter(this) : nullptr;
    if (!printer) return;
    // Declared after the last early check, so a refused or cancelled set-up never marks the
    // program as busy. Its destructor clears the flag on every way out, including cancelling.
    TPrintingFlag busy(program);
    std::unique_ptr<TProgressForm> progress = program.Ui.Progress->CreateProgressDialog(false);
    progress->SetCaption("Printing Progress");
    progress->SetProgressLabel("Printing " + FileNameWithoutFolder(corpusName) + "...");
    progress->SetSpecialText("");
    progress->Show();
    progress->ProcessEvents();
    printer->setDocName(ToQString(program, "Kwixel - " + corpusName));
    TSynchroStream& stream = *program.Registry->Entry(index).Stream;
    TPrinterTextOutput output(program, *printer, FontFromSpec(program.CorpusFontValue));
    const auto started = std::chrono::steady_clock::now();
    auto shownAt = started;
    // An empty text counts as one byte, which keeps the divisor of the progress figure above zero.
    const std::int64_t size = std::max<std::int32_t>(1, stream.GetSize());
    std::int64_t printedLines = 0;
    std::int32_t position = 0;
    char block[4096];
    for (;;) {
        const std::int32_t n = stream.ReadAt(block, sizeof block, position);
        if (n <= 0) break;
        output.Write(std::string(block, static_cast<std::size_t>(n)));
        // Lines are counted by their CR bytes.
        printedLines += std::count(block, block + n, '\r');
        progress->SetPosition(static_cast<int>(std::min<std::int64_t>(100, position * 100 / size)));
        const auto now = std::chrono::steady_clock::now();
        // The rate is refreshed at most every 300 ms, which also keeps the elapsed time well above
        // zero for the division: 1200 lines in 0.4 seconds show as 3000 lines/sec.
        if (now - shownAt >= std::chrono::milliseconds(300)) {
            shownAt = now;
            const double seconds = std::chrono::duration<double>(now - started).count();
            progress->SetSpecialText(std::to_string(std::lround(printedLines / seconds)) + " lines/sec");
        }
        progress->ProcessEvents();
        if (progress->CancelRequest()) {
            // Cancelling aborts the print job and returns without output.Close, which only a
            // complete run reaches.
            printer->abort();
            return;
        }
    }
    progress->Hide();
    output.Close();
}

TFullTextForm* TFullTextForm::Find(QMdiArea& area, const std::string& name) {
    // The area's subwindows serve as the list of open texts, so no separate list has to be kept in
    // step.
    for (QMdiSubWindow* sub : area.subWindowList())
        if (auto* form = qobject_cast<TFullTextForm*>(sub->widget()))
            if (form->CorpusName() == name) return form;
    return nullptr;
}

TFullTextForm* TFullTextForm::ShowCorpusText(Program& program, QMdiArea& area, const std::string& name,
                                             bool minimized) {
    // One window per corpus name: an open text is reused, and only a new one gets a size, two
    // thirds of the area's width and three quarters of its height, but at least 360 by 240.
    TFullTextForm* form = Find(area, name);
    QMdiSubWindow* sub = nullptr;
    if (form) {
        sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    } else {
        form = new TFullTextForm(program, name);
        sub = area.addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(std::max(360, area.width() * 2 / 3), std::max(240, area.height() * 3 / 4));
    }
    // A form found without a subwindow as its direct parent is returned without changing how it is
    // shown.
    if (!sub) return form;
    if (minimized) {
        sub->showMinimized();
    } else {
        sub->showNormal();
        area.setActiveSubWindow(sub);
        form->setFocus();
    }
    return form;
}
