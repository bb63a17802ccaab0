// TFullTextForm: the "Corpus Text" child window that shows one corpus text line by line. The lines
// come from a TFileStrings over the window's own reader of the text's stream; the window is usable
// at once while the line index grows in the background. Its "Corpus &Text" menu suppresses tags,
// part-of-speech tags or words, wraps lines, changes the corpus text font, prints the raw text and
// closes every text window. At most one window per corpus name; ShowHit scrolls to the line of a
// hit and highlights it (also when that line has not been indexed yet: the window goes there as
// soon as it is).
//
// Threading: the line index raises its notifications on its counting thread; the window answers
// them only with the view's thread-safe entry points (LastVisibleIndex, ItemsChanged) and a queued
// call to itself. Everything else runs on the user-interface thread. Closing the window stops
// the index at once (before the window is deleted), so that the text's stream may go next.
#pragma once

#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/ProgramObserver.h"

class Program;
class QAction;
class QMdiArea;
class QMenu;
class QPrinter;
class TBufStream;
class TFileStrings;
class TStringsView;
class TSVFunctionStrings;

class TFullTextForm : public QWidget, public IProgramObserver {
    Q_OBJECT
public:
    TFullTextForm(Program& program, const std::string& corpusName, QWidget* parent = nullptr);
    ~TFullTextForm() override;

    // Brings the window of name forward or opens one in area, minimized or normal as asked.
    static TFullTextForm* ShowCorpusText(Program& program, QMdiArea& area, const std::string& name,
                                         bool minimized);
    // The open window of name, or nullptr.
    static TFullTextForm* Find(QMdiArea& area, const std::string& name);

    // Scrolls to the line that holds [hitStart, hitEnd) and highlights those bytes.
    void ShowHit(std::int32_t hitStart, std::int32_t hitEnd);

    const std::string& CorpusName() const { return corpusName; }
    TFileStrings* Lines() const { return lines.get(); }
    bool Printable() const { return printable.load(); }
    bool SetUp() const { return setUp; }
    // The line of the hit shown last, -1 until it has been found.
    int HitLine() const { return hitLine; }

    void Print();
    void ToggleSuppress(int which);  // 0 tags, 1 part of speech, 2 words
    void ToggleWordWrap();
    void ChangeFont();

    // The printer made ready for one print, or nullptr when the user cancelled; set by the main
    // window. Asks for the font of the corpus text; replaceable by tests.
    static std::function<QPrinter*(QWidget* parent)> PreparePrinter;
    static std::function<bool(QFont& font, QWidget* parent)> AskFont;

    TStringsView* TextWindow = nullptr;
    QMenu* TextMenu = nullptr;  // group 1
    QAction* SuppressActions[3] = {};
    QAction* WordWrapAction = nullptr;
    QAction* FontAction = nullptr;
    QAction* PrintAction = nullptr;
    QAction* HideAllAction = nullptr;

    // The program's notifications the window follows (it is registered for its whole life):
    // busy state changed, tag settings changed.
    void UpdateChildCommands() override;
    void TagSettingsChanged() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void IndexGrew();
    void BuildMenu();
    void StopIndex();
    void Open();
    void ApplyCorpusFont();
    void GoToPendingHit();

    Program& program;
    std::string corpusName;
    std::unique_ptr<TBufStream> reader;
    std::unique_ptr<TFileStrings> lines;
    std::unique_ptr<TSVFunctionStrings> shown;
    std::atomic<bool> printable{false};
    std::atomic<int> lastVisible{-1};
    std::atomic<bool> grewPosted{false};
    std::atomic<bool> hitPending{false};
    std::atomic<int> screenCapacity{0};  // lines a full screen shows, plus one
    bool setUp = false;
    std::int32_t hitStart = -1, hitEnd = -1;
    int hitLine = -1;
};
