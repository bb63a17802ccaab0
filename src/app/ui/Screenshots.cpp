#include "app/ui/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QThread>

#include <functional>

#include "app/MessageDialogModel.h"
#include "app/Program.h"
#include "app/ui/AboutBox.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MessageDialog.h"
#include "app/ui/ProgressDialogs.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/PatternsEditForm.h"
#include "search/ui/SearchTemplateDlg.h"
#include "search/ui/BatchSearchCfgForm.h"

namespace {

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    widget.show();
    widget.raise();
    Settle();
    const bool saved = widget.grab().save(folder.filePath(name + ".png"));
    widget.hide();
    return saved;
}

}  // namespace

bool TakeScreenshots(TFrameForm& frame, Program& program, const QString& folder) {
    QDir dir(folder);
    if (!dir.mkpath(".")) return false;
    bool ok = true;
    Settle();
    ok = Save(frame, dir, "main-window") && ok;
    frame.show();

    // The File menu as it drops down, with the hint of its first item in the hint panel.
    QMenu* fileMenu = frame.MainMenu(GroupFile);
    fileMenu->popup(frame.mapToGlobal(QPoint(0, frame.menuBar()->height())));
    fileMenu->setActiveAction(fileMenu->actions().value(0));
    Settle();
    ok = fileMenu->grab().save(dir.filePath("menu-file.png")) && ok;
    ok = frame.grab().save(dir.filePath("main-window-hint.png")) && ok;
    fileMenu->hide();
    Settle();

    const struct {
        const char* Name;
        TMessageDialogModel Model;
    } boxes[] = {
        {"message-error", ErrorDialog("Unable to open file: /home/user/corpus/missing.txt.")},
        {"message-yes-no", YesNoDialog("2 URL(s) are still loading. Search anyway?")},
        {"message-ok-cancel", OkCancelDialog("Remove the selected files from the corpus?")},
        {"message-info", InformationDialog("Not available yet")},
    };
    for (const auto& box : boxes) {
        TMessageDialog dialog(box.Model, &program, &frame);
        ok = Save(dialog, dir, box.Name) && ok;
    }

    TInputLineDialog input("Load Corpus URL", "URL:", FontFromSpec(program.SystemFontValue), &frame);
    ok = Save(input, dir, "input-line") && ok;

    for (bool twoButtons : {false, true}) {
        TQtProgressForm form(&program, twoButtons, &frame);
        form.SetCaption("Loading files");
        form.SetProgressLabel("ca01.txt");
        form.SetPosition(40);
        ok = Save(form, dir, twoButtons ? "progress-two-buttons" : "progress") && ok;
    }

    TQtDoubleProgressForm search(&program, &frame);
    search.SetCaption("Searching");
    search.SetActionLabel("Searching for \"speak* to\"");
    search.SetSubProgressLabel("ca01.txt");
    search.SetSubProgress(30, 100);
    search.SetProgressLabel("File 1 of 9");
    search.SetProgress(1, 9);
    search.ShowDetailsButton(true);
    search.SetStripVisible(TProgressStrip::Context, true);
    search.SetDetail("Search:", "speak* to");
    search.SetDetail("Ignore case:", "Yes");
    search.SetDetail("Freq. of hits:", "1");
    search.SetDetail("Sent. mode:", "No");
    search.SetDetail("Left context:", "<p>");
    search.SetDetail("Right context:", "</p>");
    ok = Save(search, dir, "double-progress") && ok;
    search.ToggleDetails();
    ok = Save(search, dir, "double-progress-details") && ok;

    TSearchTemplateDlg& searchDialog = SearchDialogFor(program, &frame);
    for (bool advanced : {false, true}) {
        searchDialog.PrepareShow(advanced);
        ok = Save(searchDialog, dir, advanced ? "search-advanced" : "search-simple") && ok;
    }
    ok = Save(searchDialog.BatchOptions(), dir, "batch-search-options") && ok;
    searchDialog.PatternsEditor().Load({"colo%r, thr?w", "made @ mind"}, 0, 6);
    ok = Save(searchDialog.PatternsEditor(), dir, "edit-search-patterns") && ok;

    TAboutBox about(program, &frame);
    ok = Save(about, dir, "about") && ok;

    QFileDialog files(&frame, "Select File(s) to Open", FileNameToQString(program.Folders.ProgramFolder));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setNameFilters({"Text Files (*.TXT)", "All Files (*.*)"});
    files.selectNameFilter("All Files (*.*)");
    files.setFileMode(QFileDialog::ExistingFiles);
    ok = Save(files, dir, "open-corpus-files") && ok;
    return ok;
}
