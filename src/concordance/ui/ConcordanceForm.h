// TConcordanceForm: the child window that shows the hits of one search (or of several appended
// searches) as KWIC lines, with a context pane above them that shows several kilobytes of text
// around the focused hit, and a status bar with the number of hits, the sort order and the
// pattern. It owns its hits (TConcordanceHits) and the search that fills them; it accepts new hits
// at any time while a search runs, sorts them, deletes them, marks them with letters, copies them
// and changes fonts, context and suppressions. Its menus "&Display" and "&Sort" (groups 4 and 5)
// take the place of the main window's menus of those groups while it is active.
//
// Every window is one of the program's observers for its whole life, so that program-wide changes
// (fonts, the context-window size, a removed corpus file, the busy state, tag settings) reach all
// of them. What it asks of the frame (sentence options, distributions, hit information, the hit's
// text) goes to the IConcordanceRequests it was made with. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "base/ProgramObserver.h"
#include "concordance/SortKeys.h"
#include "concordance/ConcordanceHits.h"

class Program;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QTextEdit;
class TConcordanceForm;
class TStringsView;

// What a concordance window asks of the window that holds it (the frame); a window made without
// one does nothing for these requests.
class IConcordanceRequests {
public:
    virtual ~IConcordanceRequests() = default;
    // Opens the sentence-mode options from the Context Options dialog.
    virtual void ShowSentenceOptions(QWidget* parent) = 0;
    // Opens the distribution window of form; closes those of a closing form.
    virtual void ShowDistribution(TConcordanceForm& form) = 0;
    virtual void CloseDistributions(TConcordanceForm& form) = 0;
    // Opens the hit information window for hit index with its text as displayed.
    virtual void ShowHitInfo(TConcordanceForm& form, int index, const std::string& hitText) = 0;
    // Opens the corpus text of hit index in its viewer, scrolled to the hit and the hit
    // highlighted.
    virtual void ShowHitText(TConcordanceForm& form, int index) = 0;
};

class TConcordanceForm : public QWidget, public IProgramObserver {
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 200;
    static constexpr int MinimumHeight = 120;

    // requests: where the window's requests go; null: nowhere.
    explicit TConcordanceForm(Program& program, QWidget* parent = nullptr, IConcordanceRequests* requests = nullptr);
    ~TConcordanceForm() override;

    int ChildKind() const;

    Program& Owner() const { return program; }
    TConcordanceHits& Hits() { return *hits; }
    const std::string& PatternText() const { return patternText; }
    void SetPatternText(const std::string& text);
    // The window caption: "Concordance - [" + pattern text + "]", or "Concordance".
    std::string Caption() const;

    // A hit has just been added to Hits(): the view grows and the count texts follow.
    void HitAdded();
    void UpdateCountTexts();
    // After a further search was appended: a sorted window becomes "Unordered".
    void AppendDone();
    // How the last search into the window ended: cancelled by the user, or stopped at the hit
    // limit of maximumHits. A partial window says so after its count, also when a further search
    // that ran to its end is appended.
    void SearchEnded(bool cancelled, bool hitLimitReached, std::uint32_t maximumHits);
    // Corpus file fileIndex was removed: its hits go, later files' hits move down.
    void RemoveFile(int fileIndex);
    void FileHitsDropped(int fileIndex) override { RemoveFile(fileIndex); }

    // The window's sort command. Menu sorts pass advanced false (no Reverse, no third key); the
    // Advanced Sort dialog passes its keys and, for a customised sort, its levels.
    void SortWindow(const TSortState& request, bool advanced, const TSortLevels* levels);
    const TSortState& CurrentSort() const { return currentSort; }
    void ShowAdvancedSort();

    void RebuildContext();
    void ClearContext();
    void DeleteSelected();
    // "&Copy to Clipboard": from the context pane when it has the focus and a selection, else from
    // the list.
    void CopyToClipboard();
    std::string ListCopyText() const;
    std::string ContextCopyText() const;

    void ToggleConceal();
    void ToggleWordWrap();
    void ChooseContextType();
    void ApplyContext(const TContextSpec& context);
    // which: 0 tags, 1 part of speech, 2 words. False (nothing changes) when it would switch on
    // the third flag.
    bool ToggleSuppressFlag(int which);
    // Program-wide context-window size 10, 20 or 30; every open window follows.
    static void SetContextWindowSize(Program& program, int size);
    void ContextWindowSizeChanged() override;
    // The fonts of the search options changed: every open window applies them.
    void ApplyFonts();
    void ConcordanceFontsChanged() override { ApplyFonts(); }

    void SetPopupHit(int index) { popupHit = index; }
    int PopupHit() const { return popupHit; }
    void AssignLetter(char letter);
    void RemoveLetter();
    void RemoveAllLetters();
    void PreparePopup();

    // The program's notifications: busy state changed, tag settings changed.
    void UpdateBusyState(bool busy);
    void UpdateChildCommands() override;
    void TagSettingsChanged() override;
    // The window became active or lost that.
    void Activated();
    void Deactivated();
    void UpdateHint();

    // Selection and view state, for the commands that act on them.
    void SelectHits(const std::vector<int>& indexes);
    void FocusHit(int index);
    int ViewCount() const;
    bool LabelsVisible() const;
    int ContextPaneHeight() const;
    // The context pane's text and the hit's span in it (document positions; -1 when none).
    QString ContextText() const;
    int ContextSpanStart() const { return contextSpanStart; }
    int ContextSpanEnd() const { return contextSpanEnd; }
    void SelectContext(int start, int end);

    // The hit the context pane shows, or -1.
    int ContextHit() const;
    // Asks for the focused hit's text (a click on the hit in the context pane does); false when
    // there is none to show or nobody to ask.
    bool ShowContextHitText();

    QTextEdit* ContextWindow = nullptr;
    TStringsView* ConcordWindow = nullptr;
    QSplitter* Splitter = nullptr;
    QLabel* MatchCountWindow = nullptr;
    QLabel* SortOrderWindow = nullptr;
    QLabel* TemplateWindow = nullptr;

    QMenu* DisplayMenu = nullptr;  // group 4
    QMenu* SortMenu = nullptr;     // group 5
    QMenu* PopupMenu = nullptr;
    QAction* ConcealAction = nullptr;
    QAction* WordWrapAction = nullptr;
    QAction* ContextTypeAction = nullptr;
    QAction* SizeActions[3] = {};
    QAction* SuppressActions[3] = {};
    QAction* DistributionAction = nullptr;
    QAction* DeleteAction = nullptr;
    QAction* CopyAction = nullptr;
    QMenu* AssignLetterMenu = nullptr;
    QAction* LetterActions[26] = {};
    QAction* RemoveLetterAction = nullptr;
    QAction* RemoveAllLettersAction = nullptr;
    QAction* DisplayInfoAction = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void BuildMenus();
    void BuildSortMenu();
    void SetContextPaneHeight();
    void ShowContextText(const std::string& text, const TSVFormatArray& spans);
    void HighlightContextSpan();
    void ScrollToContextSpan();
    void DisplayInfo();
    void ChangeFont(bool highlight);

    Program& program;
    IConcordanceRequests* requests;
    std::unique_ptr<TConcordanceHits> hits;
    std::string patternText;
    int popupHit = -1;
    TSortState currentSort;
    int contextSpanStart = -1;
    int contextSpanEnd = -1;
    std::string searchEndNote;  // "" or " (search cancelled)" or " (hit limit of N reached)"
    bool closing = false;
    bool wordWrap = false;
};

// Creates a concordance window in area, shows it and makes it follow activation. Returns it. The
// window that holds area answers the new window's requests when it is an IConcordanceRequests
// (the frame is).
TConcordanceForm* ShowConcordanceForm(Program& program, QMdiArea* area);
// The concordance window shown in sub-window, if it is one.
TConcordanceForm* ConcordanceFormOf(QMdiSubWindow* window);
