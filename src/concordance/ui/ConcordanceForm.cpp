/*
 * Shows one concordance: a list of hit lines under a pane with the wider context of the current
 * hit. The hits object holds the data and the list asks it for lines and letters through
 * callbacks, so code that changes the hits must then tell the view with ItemsChanged or Reformat.
 * Moving to another line rebuilds the context pane, whose span positions (-1 for none) steer its
 * highlighting, scrolling and clicks. Changes to program-wide settings arrive as observer calls.
 * Sorting and deleting clear the pane and the selection, as both go by list positions that no
 * longer hold.
 */
#include "concordance/ui/ConcordanceForm.h"

#include <algorithm>
#include <stdexcept>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/ChildKind.h"
#include "app/Program.h"
#include "concordance/ConcordancePanes.h"
#include "concordance/SortCommands.h"
#include "tags/TagInformation.h"
#include "concordance/ui/AdvancedSortDlg.h"
#include "concordance/ui/ContextOptionsDlg.h"
#include "corpus/CorpusRegistry.h"
#include "search/ui/DialogSupport.h"
#include "tags/TagInformation.h"
#include "widgets/StringsView.h"

namespace {

constexpr std::int32_t LabelColor = 0x00FF0000;  // blue, as 0x00BBGGRR
constexpr const char* ClipboardFailedText = "Unable to add text to clipboard!";

// The Advanced Sort dialog that serves every concordance window of the main window: the instance
// bound to the program's "AdvancedSort" settings, made there on first use when there is none.
TAdvancedSortDlg* SortDialogOf(Program& program, QWidget* form) {
    // The top-level window around the form, so forms inside the same main window find the same
    // dialog.
    QWidget* owner = form->window();
    // The bound record is what tells the shared dialog from other sort dialogs that may hang on
    // the same window.
    for (auto* dialog : owner->findChildren<TAdvancedSortDlg*>(QString(), Qt::FindDirectChildrenOnly))
        if (dialog->BoundSettings() == &program.AdvancedSort) return dialog;
    // Owned by the main window and not by the form, so it stays when this concordance is closed.
    return new TAdvancedSortDlg(program, owner, &program.AdvancedSort);
}

}  // namespace

TConcordanceForm::TConcordanceForm(Program& program, QWidget* parent, IConcordanceRequests* requests)
    : QWidget(parent), program(program), requests(requests) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Small enough for the main window to tile many windows: what does not fit is cut off on the
    // right, after the hit count.
    setMinimumSize(MinimumWidth, MinimumHeight);
    // Made before the views, because the constructor reads the context type from it and the list's
    // callbacks use it.
    hits = std::make_unique<TConcordanceHits>(program, program.Config.Context, false);

    ContextWindow = new QTextEdit;
    ContextWindow->setReadOnly(true);
    ContextWindow->setLineWrapMode(QTextEdit::NoWrap);
    ContextWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ContextWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ContextWindow->setMinimumHeight(1);
    ContextWindow->setObjectName("ContextWindow");
    // The viewport is the widget that gets the mouse events of a text edit, so the filter has to
    // sit there.
    ContextWindow->viewport()->installEventFilter(this);

    ConcordWindow = new TStringsView;
    ConcordWindow->setObjectName("ConcordWindow");
    ConcordWindow->SetTextConverter([&program](const std::string& text) { return ToQString(program, text); });
    ConcordWindow->SetEnableSelect(true);
    ConcordWindow->SetMultiSelect(true);
    ConcordWindow->SetExtendedSelect(true);
    ConcordWindow->SetWordWrap(false);
    const TContextType type = hits->Context().Type;
    // ApplyContext makes the same choice when the type changes; the two have to stay alike.
    ConcordWindow->SetAlignment(type == ctLines || type == ctSentence ? TStringsView::taLeftJustify
                                                                      : TStringsView::taCenter);
    ConcordWindow->setMinimumHeight(1);
    ConcordWindow->setContextMenuPolicy(Qt::CustomContextMenu);

    Splitter = new QSplitter(Qt::Vertical);
    Splitter->addWidget(ContextWindow);
    Splitter->addWidget(ConcordWindow);
    Splitter->setChildrenCollapsible(false);
    Splitter->setStretchFactor(1, 1);

    auto* statusBar = new QStatusBar;
    statusBar->setSizeGripEnabled(false);
    MatchCountWindow = new QLabel("  0 Matches");
    SortOrderWindow = new QLabel(QString::fromStdString(SortPaneText(skOriginalOrder, skNone)));
    TemplateWindow = new QLabel;
    MatchCountWindow->setMinimumWidth(100);
    SortOrderWindow->setMinimumWidth(160);
    // In a narrow window the pattern text gives way first, so that the count stays readable.
    TemplateWindow->setMinimumWidth(1);
    TemplateWindow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar->addWidget(MatchCountWindow);
    statusBar->addWidget(SortOrderWindow);
    statusBar->addWidget(TemplateWindow, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Splitter, 1);
    layout->addWidget(statusBar);

    // The list holds no lines of its own: count and text are asked from hits when the view wants
    // them. The formats are thrown away here, since OnFormatItem fetches them itself.
    auto* list = new TSVFunctionStrings([this] { return hits->Count(); },
                                        [this](int index) {
                                            TSVFormatArray formats;
                                            return hits->Line(index, formats);
                                        });
    ConcordWindow->SetStrings(list);
    // destroyed is sent by the QObject destructor, after the form's own destructor has taken the
    // list away from the view, so nothing uses it any more when it is deleted.
    connect(this, &QObject::destroyed, [list] { delete list; });

    ConcordWindow->OnFormatItem = [this](TStringsView&, QPaintDevice*, int index, std::string& text,
                                         TSVFormatArray& formats, TSVLabelInfo& label) {
        text = hits->Line(index, formats);
        const unsigned char letter = hits->Letter(index);
        // 255 marks a hit without a letter; such a line gets no label.
        if (letter != 255) {
            label.Text = std::string(1, static_cast<char>(letter));
            label.Alignment = svlaCenter;
            label.Font = TSVFontInfo{std::string(), TFontSpec::Bold, LabelColor, 0};
        }
    };
    ConcordWindow->OnItemChanged = [this](TStringsView&) {
        RebuildContext();
        UpdateHint();
    };
    ConcordWindow->OnMouseDown = [this](TStringsView&, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                        const QPoint&) {
        // The view updates its selection after this event: Alt deletes what was selected before.
        if (button == Qt::LeftButton && (modifiers & Qt::AltModifier)) DeleteSelected();
    };
    ConcordWindow->OnMouseUp = [this](TStringsView& view, Qt::MouseButton button, Qt::KeyboardModifiers,
                                      const QPoint& pos) {
        // The hit is remembered by its index, because the menu's commands run later, when the
        // pointer has moved on to the menu.
        if (button == Qt::RightButton) popupHit = view.ItemAtPos(pos);
    };

    BuildMenus();
    connect(ConcordWindow, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popupHit = ConcordWindow->ItemAtPos(pos);
        PreparePopup();
        PopupMenu->popup(ConcordWindow->mapToGlobal(pos));
    });

    ApplyFonts();
    // Registered only now that the widgets and actions exist, as the observer calls reach into
    // them without checking.
    program.AddObserver(this);
    // Called by hand once, to check the menu item of the size that is already set.
    ContextWindowSizeChanged();
    setWindowTitle(QString::fromStdString(Caption()));
    UpdateCountTexts();
    MatchCountWindow->setText("  0 Matches");
}

// Notifications are cut off first. The list view is then deleted here, and not left to the QWidget
// destructor, because its callbacks use hits and that destructor runs only after the form's
// members are gone. For the same reason hits goes last.
TConcordanceForm::~TConcordanceForm() {
    program.RemoveObserver(this);
    ConcordWindow->OnFormatItem = nullptr;
    ConcordWindow->OnItemChanged = nullptr;
    ConcordWindow->SetStrings(nullptr);
    delete ConcordWindow;
    ConcordWindow = nullptr;
    hits.reset();
}

int TConcordanceForm::ChildKind() const { return ChildConcordance; }

void TConcordanceForm::BuildMenus() {
    DisplayMenu = new QMenu("&Display", this);
    DisplayMenu->setProperty("group", 4);
    DisplayMenu->addAction("Change &Font ...", this, [this] { ChangeFont(false); });
    DisplayMenu->addAction("Change &Highlight Font...", this, [this] { ChangeFont(true); });
    DisplayMenu->addSeparator();
    ConcealAction = DisplayMenu->addAction("Concea&l Hits", this, [this] { ToggleConceal(); });
    ConcealAction->setCheckable(true);
    ConcealAction->setStatusTip("Replace search term with __________");
    WordWrapAction = DisplayMenu->addAction("&Word Wrap", this, [this] { ToggleWordWrap(); });
    WordWrapAction->setCheckable(true);
    ContextTypeAction = DisplayMenu->addAction("Context &Type...", this, [this] { ChooseContextType(); });
    QMenu* sizeMenu = DisplayMenu->addMenu("Context &Window Size");
    static const char* const sizeCaptions[3] = {"&10K", "&20K", "&30K"};
    static const char* const sizeHints[3] = {"Set context window size to 5K (5120 bytes)",
                                             "Set context window size to 10K (10240 bytes)",
                                             "Set context window size to 15K (15360 bytes)"};
    auto* sizeGroup = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        // The items stand for the sizes 10, 20 and 30. The size is set for the program, so other
        // concordance windows follow through the notification.
        SizeActions[i] = sizeMenu->addAction(sizeCaptions[i], this,
                                             [this, i] { SetContextWindowSize(program, (i + 1) * 10); });
        SizeActions[i]->setCheckable(true);
        SizeActions[i]->setStatusTip(sizeHints[i]);
        sizeGroup->addAction(SizeActions[i]);
    }
    QMenu* suppressMenu = DisplayMenu->addMenu("&Suppress");
    static const char* const suppressCaptions[3] = {"&Tags", "&Part of Speech", "&Words"};
    for (int i = 0; i < 3; ++i) {
        // The place in this array is also the flag number that ToggleSuppressFlag takes: 0 tags, 1
        // part of speech, 2 words.
        SuppressActions[i] = suppressMenu->addAction(suppressCaptions[i]);
        SuppressActions[i]->setCheckable(true);
        // The check mark follows the flag, so a refused toggle leaves it as it was.
        connect(SuppressActions[i], &QAction::triggered, this, [this, i] { ToggleSuppressFlag(i); });
    }
    DisplayMenu->addSeparator();
    DistributionAction = DisplayMenu->addAction("Distri&bution...", this, [this] {
        // requests is null when the main window does not offer these services; the command then
        // only says so.
        if (requests) requests->ShowDistribution(*this);
        else this->program.Ui.Messages->ShowInfo(NotAvailableText);
    });
    DeleteAction = DisplayMenu->addAction("&Delete Item(s)", this, [this] { DeleteSelected(); });
    DeleteAction->setShortcut(QKeySequence("Ctrl+D"));
    // The shortcut counts only while the focus is inside this form, so several open concordances
    // do not compete for the same key.
    DeleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    CopyAction = DisplayMenu->addAction("&Copy to Clipboard", this, [this] { CopyToClipboard(); });
    CopyAction->setShortcut(QKeySequence("Ctrl+C"));
    CopyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The actions are added to the form as well, because a shortcut of this kind works from the
    // widgets its action belongs to, and the menu never holds the list or the pane.
    addAction(DeleteAction);
    addAction(CopyAction);

    BuildSortMenu();

    PopupMenu = new QMenu(this);
    AssignLetterMenu = PopupMenu->addMenu("Assign Letter");
    // Action i stands for the letter 'a' + i; PreparePopup relies on this order to find the action
    // of a letter.
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('a' + i);
        LetterActions[i] = AssignLetterMenu->addAction(QString(QChar(letter)), this, [this, letter] { AssignLetter(letter); });
        LetterActions[i]->setCheckable(true);
    }
    RemoveLetterAction = PopupMenu->addAction("Remove Letter", this, [this] { RemoveLetter(); });
    RemoveAllLettersAction = PopupMenu->addAction("Remove All Letters", this, [this] { RemoveAllLetters(); });
    PopupMenu->addSeparator();
    DisplayInfoAction = PopupMenu->addAction("Display Info", this, [this] { DisplayInfo(); });
}

void TConcordanceForm::BuildSortMenu() {
    SortMenu = new QMenu("&Sort", this);
    SortMenu->setProperty("group", 5);
    // A menu sort is neither advanced nor customised, hence false and no levels. The lambda holds
    // only the form's pointer, so the actions can keep copies of it after this method has
    // returned.
    auto menuSort = [this](TSortKey first, TSortKey second) { SortWindow(MenuSortRequest(first, second), false, nullptr); };
    for (const TSortSubMenu& menu : SortSubMenus()) {
        QMenu* sub = SortMenu->addMenu(menu.Caption);
        for (const TSortMenuItem& item : menu.Items)
            sub->addAction(item.Caption, this, [menuSort, first = menu.First, second = item.Second] {
                menuSort(first, second);
            });
    }
    SortMenu->addSeparator();
    for (const TSortMenuCommand& command : SortMenuCommands()) {
        QAction* action = SortMenu->addAction(command.Caption, this, [menuSort, first = command.First, second = command.Second] {
            menuSort(first, second);
        });
        // A command without a shortcut is reached through the menu alone and need not be added to
        // the form.
        if (!command.Shortcut) continue;
        action->setShortcut(QKeySequence(command.Shortcut));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    SortMenu->addSeparator();
    SortMenu->addAction("&Advanced Sort ...", this, [this] { ShowAdvancedSort(); });
}

void TConcordanceForm::SetPatternText(const std::string& text) {
    patternText = text;
    setWindowTitle(ToQString(program, Caption()));
    UpdateCountTexts();
}

std::string TConcordanceForm::Caption() const {
    return ConcordanceCaption(patternText);
}

// Runs while the search is still going on, so it announces the changed count and leaves selection,
// sort order and context pane alone.
void TConcordanceForm::HitAdded() {
    ConcordWindow->ItemsChanged();
    UpdateCountTexts();
}

void TConcordanceForm::UpdateCountTexts() {
    const int count = hits->Count();
    MatchCountWindow->setText(QString::fromStdString(MatchCountText(count, searchEndNote)));
    // The width is taken after the new text is in place, so that a long count is not cut. A text
    // needing 140 pixels gets 140, a short one still gets 100.
    MatchCountWindow->setMinimumWidth(std::max(100, MatchCountWindow->sizeHint().width()));
    TemplateWindow->setText(ToQString(program, TemplatePaneText(patternText)));
}

void TConcordanceForm::AppendDone() {
    // Nothing here sorts the added hits in among the earlier ones, so where SortAfterAppend says
    // so the pane no longer names the old order.
    if (SortAfterAppend(currentSort)) SortOrderWindow->setText(UnorderedPaneText);
    UpdateCountTexts();
}

void TConcordanceForm::SearchEnded(bool cancelled, bool hitLimitReached, std::uint32_t maximumHits) {
    // The note so far goes in beside the new outcome, since an appended search ends in a window
    // that may already carry one.
    searchEndNote = SearchEndNote(searchEndNote, cancelled, hitLimitReached, maximumHits);
    UpdateCountTexts();
}

void TConcordanceForm::RemoveFile(int fileIndex) {
    // When nothing was removed, the selection, the pane and the view stay as they are.
    if (hits->RemoveFile(fileIndex)) {
        ClearContext();
        ConcordWindow->ItemsChanged();
        ConcordWindow->Reformat();
        UpdateCountTexts();
    }
}

// Sorts the hits and then brings the panes into line with the new order. The request counts as the
// current sort only after Sort has returned, so a sort that throws leaves the old order text and
// the old currentSort in place.
void TConcordanceForm::SortWindow(const TSortState& given, bool advanced, const TSortLevels* levels) {
    const TSortState request = WindowSortRequest(given, advanced);
    // Leaving here also keeps the selection and the context pane, which a real sort clears. The
    // call is told about levels, as the three keys alone do not describe a customised sort.
    if (SortChangesNothing(currentSort, request, levels != nullptr)) return;

    const QString templateText = TemplateWindow->text();
    {
        TBusyCaption busy(program, " - [Sorting]");
        // The pattern pane lends its place to the progress text; the text it had is put back by
        // restore.
        TemplateWindow->setText(" Sorting... ");
        // Lets the text above be painted before the sort keeps this thread busy. It has to come
        // before the updates are switched off.
        program.Notify(&IProgramObserver::ProcessEvents);
        // Keeps the list from being painted while its lines change places.
        ConcordWindow->setUpdatesEnabled(false);
        // Used on both ways out; without it in the handler, a failed sort would leave the list
        // frozen and the pane saying that it is sorting.
        auto restore = [&] {
            TemplateWindow->setText(templateText);
            ConcordWindow->setUpdatesEnabled(true);
        };
        try {
            hits->Sort(request, levels);
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    currentSort = request;
    SortOrderWindow->setText(QString::fromStdString(SortOrderPaneText(request, advanced)));
    // The selection goes by index, and after sorting an index stands for another hit.
    ConcordWindow->ClearSelection();
    ConcordWindow->Reformat();
    ClearContext();
}

void TConcordanceForm::ShowAdvancedSort() {
    TAdvancedSortDlg* dialog = SortDialogOf(program, this);
    TAdvancedSortRequest request;
    if (!dialog->Execute(request) || request.Empty()) return;
    // The pointer refers to the local request, which lives until SortWindow has returned.
    SortWindow(request.Keys, true, request.Levels ? &*request.Levels : nullptr);
}

void TConcordanceForm::ClearContext() {
    ContextWindow->clear();
    // With -1 in place the highlighting, the scrolling and the click on the hit do nothing.
    contextSpanStart = contextSpanEnd = -1;
}

void TConcordanceForm::RebuildContext() {
    const int index = ConcordWindow->ItemIndex();
    // Without a valid current line the pane keeps what it shows; emptying it is left to
    // ClearContext.
    if (index < 0 || index >= hits->Count()) return;
    TSVFormatArray spans;
    std::string text;
    // This also runs from the list's OnItemChanged callback. A failure is therefore shown as text
    // in the pane and does not leave through the view, and the spans are dropped because they
    // would not fit that text.
    try {
        text = hits->BigContext(index, spans);
    } catch (...) {
        text = "<out of memory>";
        spans.clear();
    }
    ShowContextText(text, spans);
}

void TConcordanceForm::ShowContextText(const std::string& text, const TSVFormatArray& spans) {
    const TContextPaneText pane = ContextPaneText(text, spans);
    const QString shown = ToQString(program, pane.Text);
    ContextWindow->setUpdatesEnabled(false);
    ContextWindow->clear();
    // The font is set between clearing and filling, as setPlainText inserts with the current
    // character format. Otherwise new text could take on the highlight font of the earlier hit.
    ContextWindow->setCurrentFont(FontFromSpec(program.Config.NormalFont));
    ContextWindow->document()->setDefaultFont(FontFromSpec(program.Config.NormalFont));
    ContextWindow->setPlainText(shown);
    // These are positions in the new document, so they may be used only after the text has been
    // set, and before HighlightContextSpan reads them.
    contextSpanStart = pane.SpanStart;
    contextSpanEnd = pane.SpanEnd;
    HighlightContextSpan();
    ContextWindow->setUpdatesEnabled(true);
    // The pane follows the list unless the user is working in the pane itself (the list may not
    // report the focus while its window is not the active one).
    if (contextSpanStart >= 0 && !ContextWindow->hasFocus()) {
        const bool listFocused = ConcordWindow->hasFocus();
        ScrollToContextSpan();
        if (listFocused) ConcordWindow->setFocus();
    }
}

void TConcordanceForm::ScrollToContextSpan() {
    // The caret goes to the hit's start; the hit's line comes to the middle of the pane, and the
    // pane scrolls sideways only when the hit is not wholly in view, then so that it is centred
    // (or, when wider than the pane, so that it starts at the left).
    QTextCursor cursor(ContextWindow->document());
    cursor.setPosition(contextSpanStart);
    ContextWindow->setTextCursor(cursor);
    QScrollBar* vertical = ContextWindow->verticalScrollBar();
    QScrollBar* horizontal = ContextWindow->horizontalScrollBar();
    const QRect viewport = ContextWindow->viewport()->rect();
    const QRect start = ContextWindow->cursorRect(cursor);
    // cursorRect counts from the top of the visible part. With the hit's line centred at 500 in a
    // pane 200 high, the bar moves by 400 and the line lands at 100. The scroll bar itself stops
    // at its ends.
    vertical->setValue(vertical->value() + start.center().y() - viewport.height() / 2);

    QTextCursor endCursor(ContextWindow->document());
    endCursor.setPosition(contextSpanEnd);
    // Measured again because the vertical scrolling above has moved the text.
    const QRect first = ContextWindow->cursorRect(cursor);
    const QRect last = ContextWindow->cursorRect(endCursor);
    // A hit that runs onto a further line is placed by its first line.
    const int right = last.top() == first.top() ? last.right() : first.right();
    if (first.left() < 0 || right > viewport.width()) {
        const int width = right - first.left();
        // With a pane 300 wide and a hit from 350 to 410 the shift is (350 + 410 - 300) / 2 = 230,
        // which puts the hit at 120 to 180, the middle. A hit as wide as the pane or wider starts
        // 4 pixels from the left edge.
        const int shift = width >= viewport.width() ? first.left() - 4 : (first.left() + right - viewport.width()) / 2;
        horizontal->setValue(horizontal->value() + shift);
    }
}

void TConcordanceForm::HighlightContextSpan() {
    if (contextSpanStart < 0) return;
    QTextCursor cursor(ContextWindow->document());
    cursor.setPosition(contextSpanStart);
    cursor.setPosition(contextSpanEnd, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    const TFontSpec hilite = program.Config.ShownHiliteFont();
    format.setFont(FontFromSpec(hilite));
    if (hilite.Color >= 0) {
        // The lowest byte is red and the third is blue: 0x00FF0000 gives red 0, green 0, blue 255.
        // A negative colour is skipped above and leaves the text's own colour.
        const std::uint32_t c = static_cast<std::uint32_t>(hilite.Color);
        format.setForeground(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    // Merging changes only the properties set in format; the rest of the text's format stays.
    cursor.mergeCharFormat(format);
}

void TConcordanceForm::DeleteSelected() {
    bool deleted = false;
    // Goes from the end to the start, so that deleting a hit does not move those still to be
    // looked at. With 2 and 5 selected, 5 goes first and 2 is still at 2; the view's selection,
    // not yet updated, keeps matching too.
    for (int i = hits->Count() - 1; i >= 0; --i) {
        if (ConcordWindow->IsSelected(i)) {
            hits->Delete(i);
            deleted = true;
        }
    }
    if (deleted) {
        ClearContext();
        ConcordWindow->ClearSelection();
        ConcordWindow->ItemsChanged();
        ConcordWindow->Reformat();
        // The label column goes away when the last hit with a letter was among those deleted.
        ConcordWindow->SetLabelsVisible(hits->AnyLetter());
    }
    UpdateCountTexts();
}

std::string TConcordanceForm::ListCopyText() const {
    return hits->CopyText(ConcordWindow->Selection());
}

std::string TConcordanceForm::ContextCopyText() const {
    const QTextCursor cursor = ContextWindow->textCursor();
    if (!cursor.hasSelection()) return std::string();
    // The leading :: picks the free function, which this method's name would otherwise hide.
    // Cursor positions count UTF-16 units, as the string handed over does, so the span and the
    // text agree.
    const std::u16string copied = ::ContextCopyText(cursor.selectedText().toStdU16String(), cursor.selectionStart(),
                                                    cursor.selectionEnd(), contextSpanStart, contextSpanEnd);
    return FromQString(program, QString::fromStdU16String(copied));
}

void TConcordanceForm::CopyToClipboard() {
    try {
        std::string text;
        // The pane is copied only when it has both the focus and a selection; otherwise the
        // selected list lines are taken. With nothing selected there either, the clipboard keeps
        // its content.
        if (ContextWindow->hasFocus() && ContextWindow->textCursor().hasSelection()) {
            text = ContextCopyText();
        } else {
            if (ConcordWindow->Selection().empty()) return;
            text = ListCopyText();
        }
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) throw std::runtime_error(ClipboardFailedText);
        clipboard->setText(ToQString(program, text));
    } catch (const std::exception&) {
        program.Ui.Messages->ShowError(ClipboardFailedText);
    }
}

void TConcordanceForm::ToggleConceal() {
    const bool concealed = !hits->Concealed();
    hits->SetConcealed(concealed);
    ConcealAction->setChecked(concealed);
    // Concealing shrinks the context pane to one pixel, as the hit could otherwise be read there;
    // showing the hits again gives the pane its height back.
    SetContextPaneHeight();
    ConcordWindow->Reformat();
}

void TConcordanceForm::SetContextPaneHeight() {
    const int total = Splitter->height();
    // A quarter of the form's height, rounded: 402 / 4 is 100.5 and gives 101. With a splitter 380
    // high the list gets the other 279, and it is never asked to go below 1.
    const int pane = hits->Concealed() ? 1 : static_cast<int>(height() / 4.0 + 0.5);
    Splitter->setSizes({pane, std::max(1, total - pane)});
}

void TConcordanceForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizing returns the pane to a quarter of the height, also after the splitter has been
    // dragged. While the hits are concealed the split is left alone.
    if (!hits->Concealed()) SetContextPaneHeight();
}

void TConcordanceForm::ToggleWordWrap() {
    wordWrap = !wordWrap;
    WordWrapAction->setChecked(wordWrap);
    const bool wrap = wordWrap;
    const TContextType type = hits->Context().Type;
    // The list wraps only lines and sentences. The wish is kept in wordWrap for the other types
    // too, so that ApplyContext can switch wrapping on when the type changes later.
    ConcordWindow->SetWordWrap(wrap && (type == ctLines || type == ctSentence));
    ContextWindow->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    HighlightContextSpan();
}

void TConcordanceForm::ChooseContextType() {
    TContextOptionsDlg dialog(this);
    if (requests) dialog.OnSentenceOptions = [this](QWidget* parent) { requests->ShowSentenceOptions(parent); };
    // The dialog works on a copy, so cancelling leaves the hits' context as it was.
    TContextSpec context = hits->Context();
    if (dialog.Execute(context)) ApplyContext(context);
}

void TConcordanceForm::ApplyContext(const TContextSpec& context) {
    hits->SetContext(context);
    const bool lines = context.Type == ctLines || context.Type == ctSentence;
    ConcordWindow->SetAlignment(lines ? TStringsView::taLeftJustify : TStringsView::taCenter);
    // Alignment and wrapping hang on the context type, so both are set before the lines are laid
    // out anew.
    ConcordWindow->SetWordWrap(lines && wordWrap);
    ConcordWindow->Reformat();
}

bool TConcordanceForm::ToggleSuppressFlag(int which) {
    if (which < 0 || which > 2) return false;
    // The hits decide whether the flag may change; on a refusal neither the list nor the pane is
    // rebuilt.
    const bool accepted = hits->ToggleSuppress(which);
    const bool flags[3] = {hits->SuppressTags(), hits->SuppressPartOfSpeech(), hits->SuppressWords()};
    // Qt has already flipped the mark of a clicked item when this runs, so the marks are set again
    // from the flags, after a refusal too.
    for (int i = 0; i < 3; ++i) SuppressActions[i]->setChecked(flags[i]);
    if (accepted) {
        ConcordWindow->Reformat();
        RebuildContext();
    }
    return accepted;
}

// Belongs to no single form: the size is the program's, and the forms take it up through the
// notification.
void TConcordanceForm::SetContextWindowSize(Program& program, int size) {
    program.BigContextSize = size;
    program.Notify(&IProgramObserver::ContextWindowSizeChanged);
}

void TConcordanceForm::ContextWindowSizeChanged() {
    const int index = program.BigContextSize / 10 - 1;
    // 20 gives index 1 and checks the second item. 25 also gives index 1 in whole numbers, but the
    // remainder of 5 leaves the three items unchecked.
    for (int i = 0; i < 3; ++i) SizeActions[i]->setChecked(i == index && program.BigContextSize % 10 == 0);
    RebuildContext();
}

void TConcordanceForm::ApplyFonts() {
    ConcordWindow->setFont(FontFromSpec(program.Config.NormalFont));
    ConcordWindow->SetFonts({SVFontInfo(program.Config.NormalFont), SVFontInfo(program.Config.ShownHiliteFont())});
    // Two characters wide, measured after the fonts are set because CharWidth depends on them.
    ConcordWindow->SetLabelWidth(2 * ConcordWindow->CharWidth());
    // The pane takes its fonts while its text is being put in, so it has to be filled again.
    RebuildContext();
}

void TConcordanceForm::ChangeFont(bool highlight) {
    // A reference into the program's settings: the assignment further down changes them directly,
    // and the notification then tells the windows.
    TFontSpec& fontSetting = highlight ? program.Config.HiliteFont : program.Config.NormalFont;
    bool ok = false;
    // The highlight font on show can differ from the one stored, so the dialog starts from what
    // the user sees.
    const TFontSpec shown = highlight ? program.Config.ShownHiliteFont() : fontSetting;
    const QFont font = QFontDialog::getFont(&ok, FontFromSpec(shown), this, QString(),
                                            QFontDialog::ScalableFonts);
    if (!ok) return;
    // A QFont carries no colour, so the spec shown before goes in beside it.
    fontSetting = SpecFromFont(font, shown);
    program.Notify(&IProgramObserver::ConcordanceFontsChanged);
}

void TConcordanceForm::PreparePopup() {
    for (QAction* action : LetterActions) action->setChecked(false);
    // A click below the last line gives no valid hit; the commands for a single hit are then
    // switched off.
    const bool valid = popupHit >= 0 && popupHit < hits->Count();
    AssignLetterMenu->menuAction()->setEnabled(valid);
    RemoveLetterAction->setEnabled(valid);
    DisplayInfoAction->setEnabled(valid);
    if (valid) {
        const unsigned char letter = hits->Letter(popupHit);
        // A letter such as 'c' checks action 2. The value 255 for no letter falls outside the
        // range, so nothing is checked.
        if (letter >= 'a' && letter <= 'z') LetterActions[letter - 'a']->setChecked(true);
    }
}

void TConcordanceForm::AssignLetter(char letter) {
    // Checked again although PreparePopup has done so: the hits may have become fewer since the
    // menu was opened.
    if (popupHit < 0 || popupHit >= hits->Count()) return;
    hits->SetLetter(popupHit, static_cast<unsigned char>(letter));
    // The first letter makes the label column appear, so the column is switched on and given its
    // width before the lines are laid out.
    ConcordWindow->SetLabelsVisible(true);
    ConcordWindow->SetLabelWidth(2 * ConcordWindow->CharWidth());
    ConcordWindow->Reformat();
}

void TConcordanceForm::RemoveLetter() {
    if (popupHit < 0 || popupHit >= hits->Count()) return;
    hits->SetLetter(popupHit, 255);
    // The label column stays as long as another hit still has a letter.
    ConcordWindow->SetLabelsVisible(hits->AnyLetter());
    ConcordWindow->Reformat();
}

void TConcordanceForm::RemoveAllLetters() {
    hits->ClearLetters();
    ConcordWindow->SetLabelsVisible(false);
    ConcordWindow->Reformat();
}

int TConcordanceForm::ContextHit() const {
    const int index = ConcordWindow->ItemIndex();
    // Both must hold: the pane shows a hit, and the list has a valid current line. After
    // ClearContext the list may still have a current line, but the answer is -1.
    return contextSpanStart >= 0 && index >= 0 && index < hits->Count() ? index : -1;
}

bool TConcordanceForm::ShowContextHitText() {
    const int index = ContextHit();
    // False tells the caller that nothing was opened, be it for want of a hit or of someone to
    // show it.
    if (index < 0 || !requests) return false;
    requests->ShowHitText(*this, index);
    return true;
}

bool TConcordanceForm::eventFilter(QObject* watched, QEvent* event) {
    // A click (without a drag that selects text) on the hit in the context pane opens its text.
    if (watched == ContextWindow->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int at = ContextWindow->cursorForPosition(mouse->position().toPoint()).position();
        // The end position counts as part of the hit, because a click on the right half of its
        // last character gives the position after that character.
        if (mouse->button() == Qt::LeftButton && !ContextWindow->textCursor().hasSelection() &&
            contextSpanStart >= 0 && at >= contextSpanStart && at <= contextSpanEnd)
            QMetaObject::invokeMethod(
                this, [this] { ShowContextHitText(); }, Qt::QueuedConnection);
    }
    // The release is handed on and not swallowed, so the text edit still finishes its own
    // handling. The hit's text opens only afterwards, through the queued call.
    return QWidget::eventFilter(watched, event);
}

void TConcordanceForm::DisplayInfo() {
    if (popupHit < 0 || popupHit >= hits->Count()) return;
    if (!requests) {
        program.Ui.Messages->ShowInfo(NotAvailableText);
        return;
    }
    requests->ShowHitInfo(*this, popupHit, hits->HitText(popupHit));
}

// Deleting and sorting would rearrange the hits that a running search is still adding to, so their
// menu entries are shut off for that time.
void TConcordanceForm::UpdateBusyState(bool busy) {
    DistributionAction->setEnabled(!busy);
    DeleteAction->setEnabled(!busy);
    SortMenu->menuAction()->setVisible(!busy);
    SortMenu->setEnabled(!busy);
}

void TConcordanceForm::TagSettingsChanged() {
    ConcordWindow->Reformat();
    RebuildContext();
}

void TConcordanceForm::UpdateChildCommands() { UpdateBusyState(program.IsBusy()); }

void TConcordanceForm::Activated() {
    setWindowTitle(ToQString(program, Caption()));
    ConcordWindow->setFocus();
    UpdateHint();
}

void TConcordanceForm::Deactivated() { program.Notify(&IProgramObserver::ShowStatusText, std::string()); }

void TConcordanceForm::UpdateHint() {
    const int index = ConcordWindow->ItemIndex();
    // The current index can lie past the end after hits were removed, so it is checked before the
    // hits are asked; the status text is then emptied.
    if (index < 0 || index >= hits->Count()) {
        program.Notify(&IProgramObserver::ShowStatusText, std::string());
        return;
    }
    program.Ui.Observers->Notify(&IProgramObserver::ShowStatusText, "  " + CorpusDisplayName(program.Registry.get(), hits->FileIndex(index)) + " " +
                                                                        HitInfoText(program, hits->FileIndex(index), hits->HitStart(index)));
}

void TConcordanceForm::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The form has nothing to type into itself, so the focus goes on to the list and the arrow
    // keys work there at once.
    ConcordWindow->setFocus();
}

void TConcordanceForm::closeEvent(QCloseEvent* event) {
    closing = true;
    // Makes a popup command that still arrives do nothing, as those commands check this index
    // first.
    popupHit = -1;
    // Done while the form still exists, because the call hands the form itself over.
    if (requests) requests->CloseDistributions(*this);
    program.Notify(&IProgramObserver::ShowStatusText, std::string());
    event->accept();
}

void TConcordanceForm::SelectHits(const std::vector<int>& indexes) {
    ConcordWindow->ClearSelection();
    // Acts as a click with Ctrl, so that a line joins the selection; a plain click would replace
    // the lines chosen before it.
    for (int index : indexes) ConcordWindow->SelectTowards(index, TStringsView::TSelectSource::Click, Qt::ControlModifier);
}

void TConcordanceForm::FocusHit(int index) {
    ConcordWindow->SelectTowards(index, TStringsView::TSelectSource::Click, Qt::NoModifier);
}

int TConcordanceForm::ViewCount() const { return ConcordWindow->Count(); }
bool TConcordanceForm::LabelsVisible() const { return ConcordWindow->LabelsVisible(); }
int TConcordanceForm::ContextPaneHeight() const { return ContextWindow->height(); }
QString TConcordanceForm::ContextText() const { return ContextWindow->toPlainText(); }

void TConcordanceForm::SelectContext(int start, int end) {
    QTextCursor cursor(ContextWindow->document());
    cursor.setPosition(start);
    // The selection's fixed end is at start and the caret at end, as after dragging from one to
    // the other.
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    ContextWindow->setTextCursor(cursor);
}

TConcordanceForm* ShowConcordanceForm(Program& program, QMdiArea* area) {
    // The cast gives null when the main window does not offer the requests; the form checks for
    // that before using them.
    auto* form = new TConcordanceForm(program, nullptr, dynamic_cast<IConcordanceRequests*>(area->window()));
    // Sized before it is added, so that the area places it by the size it will have; then kept
    // wholly inside the area's visible part, where its status bar with the count can be read.
    auto* sub = new QMdiSubWindow;
    sub->setWidget(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const bool shown = area->isVisible();
    const QSize visible = area->viewport()->size();
    // Three quarters of the visible part, but at least 400 by 240: 1000 by 600 gives 750 by 450,
    // while 500 by 300 gives 400 by 240.
    QSize size(std::max(400, visible.width() * 3 / 4), std::max(240, visible.height() * 3 / 4));
    // Cuts the least size down again in a smaller area. A hidden area is left out, as its size may
    // not be settled yet.
    if (shown) size = size.boundedTo(visible);
    sub->resize(size);
    area->addSubWindow(sub);
    // The form is the connection's context, so the connection ends with the form. active is null
    // when no window is active, which counts as deactivated.
    QObject::connect(area, &QMdiArea::subWindowActivated, form, [form, sub](QMdiSubWindow* active) {
        if (active == sub) form->Activated();
        else form->Deactivated();
    });
    sub->show();
    if (shown && !sub->isMaximized()) {
        QRect frame = sub->geometry();
        // The window's own minimum wins over the visible size, so in a very small area the frame
        // can still be larger than what is seen.
        frame.setSize(frame.size().boundedTo(visible).expandedTo(sub->minimumSize()));
        // A frame 600 wide at 300 in an area of 800 moves to 200. The inner max keeps the upper
        // bound from falling below 0, which std::clamp does not allow.
        frame.moveLeft(std::clamp(frame.left(), 0, std::max(0, visible.width() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), 0, std::max(0, visible.height() - frame.height())));
        sub->setGeometry(frame);
    }
    // Called directly as well, so that title, focus and status text do not depend on an activation
    // signal, which need not come while the area is hidden.
    form->Activated();
    return form;
}

TConcordanceForm* ConcordanceFormOf(QMdiSubWindow* window) {
    // The cast gives null for a child window that holds something other than a concordance, so
    // callers can pass any active window, or none.
    return window ? qobject_cast<TConcordanceForm*>(window->widget()) : nullptr;
}
