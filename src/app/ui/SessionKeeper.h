// TSessionKeeper: keeps the main window's session (app/SessionSettings.h) in program.Session.
// It puts the main window where the session left it, gives each new child window of the MDI area
// the place and list column widths its kind had last, remembers them again when a child closes,
// and, at the end of the run, takes down the main window, the open children and the corpus files.
// Every place is brought back onto a screen (the MDI area's for the children) first.
// User-interface thread only.
#pragma once

#include <QObject>

#include <string>
#include <vector>

class Program;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

class TSessionKeeper : public QObject {
public:
    TSessionKeeper(Program& program, QMainWindow& frame, QMdiArea& area);

    // After the settings file has been read: the main window's place (or its maximised state).
    void RestoreMainWindow();
    // The corpus files to load on start: the last session's that still exist, when the user
    // allows it; else none.
    std::vector<std::string> CorpusToReload() const;
    // Before the settings are written at the end: the main window, every open child, the corpus.
    void RememberAll();

    // The key of a child window's kind in the session (its form's class name).
    static std::string KindOf(const QMdiSubWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restore(QMdiSubWindow& window);
    void Remember(const QMdiSubWindow& window);

    Program& program;
    QMainWindow& frame;
    QMdiArea& area;
    // The area's viewport, kept from the start: events still reach the filter while the area is
    // being destroyed, when asking the area for its viewport is no longer allowed.
    QWidget* viewport;
};
