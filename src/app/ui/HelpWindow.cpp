/*
 * Finds the help file on disk and shows it in a window that pairs the text with a tree of its
 * headings. FindHelpFile tries the program's own folder first and then the installed share folder.
 * The constructor loads the file, fills the tree from the parsed text and refills it when a
 * followed link changes the source. A tree item carries the character position of its heading,
 * which ShowHeading turns back into a text block, so tree and text must come from the same
 * document.
 */
#include "app/ui/HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/Program.h"
#include "search/ui/DialogSupport.h"

namespace {

constexpr const char* HelpFileName = "help.html";
constexpr const char* InstalledHelpFolder = "../share/kwixelpro/";
constexpr int BlockRole = Qt::UserRole + 1;

}  // namespace

std::string HelpFileBesideProgram(const TProgramFolders& folders) { return folders.ProgramFolder + HelpFileName; }

std::string FindHelpFile(const TProgramFolders& folders) {
    const std::string places[] = {HelpFileBesideProgram(folders),
                                  folders.ProgramFolder + InstalledHelpFolder + HelpFileName};
    for (const std::string& place : places) {
        const QFileInfo info(FileNameToQString(place));
        // The canonical path drops the ".." of the installed folder and resolves symbolic links.
        if (info.isFile() && info.isReadable()) return FileNameFromQString(info.canonicalFilePath());
    }
    return std::string();
}

THelpWindow::THelpWindow(const QString& file, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    // Closing destroys the window, so a pointer to it must not be kept past that; OpenHelpFile
    // looks it up among its owner's children instead.
    setAttribute(Qt::WA_DeleteOnClose);

    Browser = new QTextBrowser;
    Browser->setObjectName("HelpText");
    Browser->setOpenLinks(true);
    Browser->setOpenExternalLinks(false);
    Contents = new QTreeWidget;
    Contents->setObjectName("HelpContents");
    Contents->setHeaderHidden(true);
    Contents->setColumnCount(1);
    Contents->setMinimumWidth(160);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(Contents);
    splitter->addWidget(Browser);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    Browser->setSource(QUrl::fromLocalFile(file));
    const QString title = Browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QString("Help") : title);
    FillContents();
    // Connected only after the first load, which is why the constructor fills the tree itself
    // once.
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] { FillContents(); });
    connect(Contents, &QTreeWidget::itemActivated, this, &THelpWindow::ShowHeading);
    connect(Contents, &QTreeWidget::itemClicked, this, &THelpWindow::ShowHeading);
    resize(820, 600);
}

void THelpWindow::FillContents() {
    // The headings of the document in their order: the top level is the highest level used below
    // the title, deeper headings go under the last heading above them.
    Contents->clear();
    struct THeading {
        int Level;
        QString Text;
        int Position;
    };
    std::vector<THeading> headings;
    // One past HTML's deepest heading level, 6, so the first heading below level 1 replaces it.
    int top = 7;
    for (QTextBlock block = Browser->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString text = block.text().simplified();
        if (level <= 0 || text.isEmpty()) continue;
        headings.push_back({level, text, block.position()});
        if (level > 1) top = std::min(top, level);
    }
    // Works as a stack: headings of levels 2, 3, 3, 2 give a top item with two children, then a
    // second top item, because a heading first removes the open ones of its own or a deeper level.
    std::vector<std::pair<int, QTreeWidgetItem*>> open;   // level and item of the enclosing headings
    for (const THeading& heading : headings) {
        if (heading.Level < top) continue;   // the document's title
        while (!open.empty() && open.back().first >= heading.Level) open.pop_back();
        auto* item = open.empty() ? new QTreeWidgetItem(Contents) : new QTreeWidgetItem(open.back().second);
        item->setText(0, heading.Text);
        item->setData(0, BlockRole, heading.Position);
        open.emplace_back(heading.Level, item);
    }
    Contents->expandAll();
}

void THelpWindow::ShowHeading(QTreeWidgetItem* item) {
    if (!item) return;
    const QTextBlock block = Browser->document()->findBlock(item->data(0, BlockRole).toInt());
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    Browser->setTextCursor(cursor);
    const QRectF area = Browser->document()->documentLayout()->blockBoundingRect(block);
    // Moving the cursor only makes the heading visible somewhere; setting the scroll bar to the
    // block's top puts it at the upper edge, as far as the text below allows.
    Browser->verticalScrollBar()->setValue(static_cast<int>(area.top()));
}
