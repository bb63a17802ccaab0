/*
 * Carries window places and column widths between live Qt widgets and program.Session. An event
 * filter on the MDI viewport notices each new child window, puts the same filter on it and queues
 * Restore; the child's Close event later leads to Remember, and RememberAll does the same for the
 * children still open. Entries are keyed by KindOf, so windows of one class share an entry and the
 * last one remembered wins.
 */
#include "app/ui/SessionKeeper.h"

#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVariant>

#include <filesystem>

#include "app/Program.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"

namespace {

TWindowRect RectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }
constexpr const char* WatchedProperty = "sessionWatched";

QRect QRectOf(const TWindowRect& rect) { return QRect(rect.X, rect.Y, rect.Width, rect.Height); }

// The primary screen comes first and is skipped in the loop, so it isn't listed twice. The
// available geometry leaves out task bars and docks.
std::vector<TWindowRect> Screens() {
    std::vector<TWindowRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens.push_back(RectOf(primary->availableGeometry()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens.push_back(RectOf(screen->availableGeometry()));
    return screens;
}

// The list tables of a child window, each under its key in the session.
std::vector<std::pair<std::string, QTableView*>> Lists(const QMdiSubWindow& window) {
    std::vector<std::pair<std::string, QTableView*>> lists;
    if (!window.widget()) return lists;
    // Tables without an object name are left out: all of them in one form would share the same key
    // and overwrite each other's widths.
    for (QTableView* table : window.widget()->findChildren<QTableView*>())
        if (!table->objectName().isEmpty())
            lists.emplace_back(TSessionKeeper::KindOf(window) + "/" + table->objectName().toStdString(), table);
    return lists;
}

}  // namespace

TSessionKeeper::TSessionKeeper(Program& program, QMainWindow& frame, QMdiArea& area)
    : QObject(&frame), program(program), frame(frame), area(area), viewport(area.viewport()) {
    // Qt makes the subwindows children of the area's viewport, not of the area itself, so their
    // child events arrive here.
    viewport->installEventFilter(this);
}

std::string TSessionKeeper::KindOf(const QMdiSubWindow& window) {
    return window.widget() ? window.widget()->metaObject()->className() : "QMdiSubWindow";
}

void TSessionKeeper::RestoreMainWindow() {
    const TSessionState& session = program.Session;
    // The normal place is set before maximising, so that leaving the maximised state brings the
    // window back to it.
    if (!session.MainWindow.Empty()) frame.setGeometry(QRectOf(PlaceOnScreen(session.MainWindow, Screens())));
    if (session.MainMaximized) frame.showMaximized();
}

std::vector<std::string> TSessionKeeper::CorpusToReload() const {
    std::vector<std::string> files;
    if (!program.Session.ReloadLastCorpus) return files;
    for (const std::string& file : program.Session.LastCorpus) {
        // With an error code the check doesn't throw; a path that can't be examined counts as no
        // file and is dropped.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) files.push_back(file);
    }
    return files;
}

void TSessionKeeper::RememberAll() {
    TSessionState& session = program.Session;
    session.MainMaximized = frame.isMaximized();
    // While maximised or minimised, geometry() isn't the place the user chose; normalGeometry()
    // still holds it.
    session.MainWindow = RectOf(frame.isMaximized() || frame.isMinimized() ? frame.normalGeometry() : frame.geometry());
    for (QMdiSubWindow* window : area.subWindowList()) Remember(*window);
    // URLs are downloads, not files: they are not fetched again unasked.
    session.LastCorpus.clear();
    for (int i = 0; i < program.Registry->Count(); ++i)
        if (!IsUrl(program.Registry->Entry(i).Name)) session.LastCorpus.push_back(program.Registry->Entry(i).Name);
}

void TSessionKeeper::Remember(const QMdiSubWindow& window) {
    // A minimised or maximised child has no place of its own worth keeping. Its column widths are
    // skipped too, so the kind's earlier entries stay as they were.
    if (window.isMinimized() || window.isMaximized()) return;
    program.Session.ChildWindows[KindOf(window)] = RectOf(window.geometry());
    for (const auto& [key, table] : Lists(window)) {
        std::vector<int> widths;
        for (int c = 0; c < table->horizontalHeader()->count(); ++c) widths.push_back(table->columnWidth(c));
        // A table that has no columns yet leaves the stored widths alone.
        if (!widths.empty()) program.Session.ColumnWidths[key] = widths;
    }
}

void TSessionKeeper::Restore(QMdiSubWindow& window) {
    const auto place = program.Session.ChildWindows.find(KindOf(window));
    if (place != program.Session.ChildWindows.end() && !window.isMaximized()) {
        // A child's geometry is relative to the viewport, so the viewport's own rectangle serves
        // as the only screen here.
        const QRect inside = area.viewport()->rect();
        window.setGeometry(QRectOf(PlaceOnScreen(place->second, {RectOf(inside)})));
    }
    for (const auto& [key, table] : Lists(window)) {
        const auto widths = program.Session.ColumnWidths.find(key);
        if (widths == program.Session.ColumnWidths.end()) continue;
        // The column count may differ from the stored one: with 5 widths stored and 3 columns now,
        // 3 are set; with 3 stored and 5 columns, the last 2 keep their widths.
        const int count = std::min<int>(table->horizontalHeader()->count(), static_cast<int>(widths->second.size()));
        for (int c = 0; c < count; ++c) table->setColumnWidth(c, widths->second[static_cast<std::size_t>(c)]);
    }
}

bool TSessionKeeper::eventFilter(QObject* watched, QEvent* event) {
    // A child is polished once it is whole (when it is added it may not be constructed yet).
    if (watched == viewport && event->type() == QEvent::ChildPolished) {
        auto* window = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child());
        // The property marks a child already taken in, so a repeated polish event can't restore it
        // again and undo a move made since.
        if (window && !window->property(WatchedProperty).toBool()) {
            window->setProperty(WatchedProperty, true);
            window->installEventFilter(this);
            // Once its maker has placed and filled it.
            QPointer<QMdiSubWindow> later(window);
            // The zero timer runs when control is back in the event loop. The child may be deleted
            // by then, which empties the QPointer; with this as context, the call is dropped if
            // the keeper goes first.
            QTimer::singleShot(0, this, [this, later] {
                if (later) Restore(*later);
            });
        }
    } else if (event->type() == QEvent::Close) {
        // The filter sees the event before the window does, so its geometry and tables are still
        // intact. Watched objects other than subwindows fail the cast.
        if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) Remember(*window);
    }
    return QObject::eventFilter(watched, event);
}
