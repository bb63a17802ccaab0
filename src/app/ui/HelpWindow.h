// THelpWindow: the program's help file in a window of the program itself, so that help works on a
// machine without a web browser. The text is shown with its links (followed inside the window),
// and beside it a contents list of the file's headings; choosing a heading scrolls the text to it.
// The main window keeps one help window and raises it when help is asked for again.
//
// The help file lies beside the program in the build, and in the share folder of the installed
// program (<prefix>/share/kwixelpro/ beside <prefix>/bin/). User-interface thread only.
#pragma once

#include <QWidget>

#include <string>

class Program;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
struct TProgramFolders;

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    // file: an existing HTML file.
    THelpWindow(const QString& file, QWidget* parent = nullptr);

    QTextBrowser* Browser = nullptr;
    QTreeWidget* Contents = nullptr;

private:
    void FillContents();
    void ShowHeading(QTreeWidgetItem* item);
};

// The help file that exists, in the order of the places above; "" when there is none.
std::string FindHelpFile(const TProgramFolders& folders);
// The help file's name beside the program, as the error names it when no help file exists.
std::string HelpFileBesideProgram(const TProgramFolders& folders);
