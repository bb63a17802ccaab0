/*
 * Puts the program's windows and dialogs on screen one after another, filled with sample content,
 * and writes each as a PNG file into one folder. TakeScreenshots sets the order; most pictures go
 * through Save, while those of the main window's later states are grabbed directly. The steps work
 * on the live program and main window, and later ones build on what earlier ones leave: the
 * concordance opened by one step is used by the next two, and the step that replaces the corpus
 * and the language comes near the end. A failed picture makes the final result false but mostly
 * does not stop the others.
 */
#include "app/ui/Screenshots.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <functional>

#include "app/MessageDialogModel.h"
#include "app/Program.h"
#include "app/ui/AboutBox.h"
#include "app/ui/FrameForm.h"
#include "app/ui/MessageDlg.h"
#include "app/ui/ProgressDialogs.h"
#include "app/ui/StatusPanels.h"
#include "app/ui/WkSpaceOptionsForm.h"
#include "app/Workspace.h"
#include "concordance/ui/AdvancedSortDlg.h"
#include "concordance/ConcordanceHits.h"
#include "concordance/ui/ConcordanceCommands.h"
#include "concordance/ui/ConcordanceForm.h"
#include "concordance/ui/DistributionForm.h"
#include "concordance/ui/FullTextForm.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/ui/CorporaListDlg.h"
#include "corpus/ui/OpenURLForm.h"
#include "frequency/ui/FrequencyScreenshots.h"
#include "tags/ui/TagCfgDialog.h"
#include "tags/ui/TagInfoForm.h"
#include "tags/ui/WordTagsCfgDialog.h"
#include "search/SearchRec.h"
#include "search/ui/BatchSearchCfgForm.h"
#include "search/ui/ConcordConfigDlg.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/HdCtxForm.h"
#include "search/ui/HeadingEdit.h"
#include "search/ui/HeadingsDlg.h"
#include "search/ui/LangConfig.h"
#include "search/ui/PatternsEditForm.h"
#include "search/ui/SearchTemplateDlg.h"
#include "search/ui/SentCfgDlg.h"
#include "search/ui/ViewSentExceptsDlg.h"

namespace {

// One round of event handling can queue further layout, paint and timer events. Five rounds with
// 20 ms pauses, at least 100 ms in all, give these time to finish before a picture is taken.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// The widget is shown without a modal loop, so control comes straight back for the grab. It is
// hidden again afterwards, the main window too if that is what was passed.
bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    widget.show();
    widget.raise();
    Settle();
    const bool saved = widget.grab().save(folder.filePath(name + ".png"));
    widget.hide();
    return saved;
}

// The pictures of the dialogs that edit the search settings, the corpus list and the language.
bool SaveSettingsDialogs(TFrameForm& frame, Program& program, const QDir& dir) {
    bool ok = true;
    frame.CorporaListDlg->Refresh();
    // Save stands to the left of && so that it runs even after an earlier failure; the other way
    // round, the first failure would skip the remaining pictures.
    ok = Save(*frame.CorporaListDlg, dir, "corpora-list") && ok;
    frame.ConcordConfigDlg->PrepareShow(true);
    ok = Save(*frame.ConcordConfigDlg, dir, "search-options") && ok;

    // The dialog has the main window as parent but lives on the stack. Its destructor takes it off
    // the parent's list of children, so it is not deleted twice.
    TLangConfig language(program, &frame);
    language.PrepareShow();
    ok = Save(language, dir, "language") && ok;

    // A heading to show in the lists: the pictures are not kept in the settings.
    if (program.Headings.Headings.Count() == 0)
        program.Headings.Headings.Add("Paragraph", THeadRecord{"<h>", "</h>", "<p>", "</p>"});
    frame.HeadingsDlg->PrepareShow();
    ok = Save(*frame.HeadingsDlg, dir, "headings") && ok;
    THeadingEdit editor(program, 0, &frame);
    ok = Save(editor, dir, "heading-editor") && ok;
    frame.HdCtxForm->PrepareShow();
    ok = Save(*frame.HdCtxForm, dir, "headings-contexts") && ok;

    TSentCfgDlg sentence(program, &frame);
    ok = Save(sentence, dir, "sentence-options") && ok;
    // Sample entries go in only when the list is empty; a list the user already has is pictured as
    // it is.
    if (program.SentenceExceptions.empty()) program.SentenceExceptions = {"dr", "e.g", "mr", "mrs", "st"};
    TViewSentExceptsDlg exceptions(program, &frame);
    exceptions.PrepareShow();
    ok = Save(exceptions, dir, "sentence-exceptions") && ok;
    return ok;
}

// The concordance window of "made @ mind" over the whole sample corpus the loaded texts belong to
// (the texts in the folder of the first one), in the main window, and its Advanced Sort dialog.
bool SaveConcordance(TFrameForm& frame, Program& program, const QDir& dir) {
    // Without a corpus there is nothing to picture, which counts as success.
    if (program.Registry->Count() == 0) return true;
    const QFileInfo first(FileNameToQString(program.Registry->Entry(0).Name));
    std::vector<std::string> more;
    for (const QFileInfo& text : first.dir().entryInfoList({"*.txt"}, QDir::Files, QDir::Name)) {
        // Compares each text in the folder with the registry by absolute path, so that no loaded
        // text is loaded again. With ca01.txt loaded and ca01.txt to ca03.txt in the folder, only
        // the last two are added.
        bool loaded = false;
        for (int i = 0; i < program.Registry->Count() && !loaded; ++i)
            loaded = FileNameToQString(program.Registry->Entry(i).Name) == text.absoluteFilePath();
        if (!loaded) more.push_back(FileNameFromQString(text.absoluteFilePath()));
    }
    if (!more.empty()) program.Registry->LoadCorpusFiles(more);

    TSearchRec request;
    request.Patterns = {"made @ mind"};
    request.PatternNames = {"made @ mind"};
    // A fixed size makes the picture independent of the size the window had before.
    frame.resize(980, 560);
    TConcordanceForm* form = RunSearchCommand(program, frame.MdiArea, nullptr, request, false);
    frame.MdiArea->currentSubWindow()->showMaximized();
    frame.UpdateCommands();
    // The maximized window gets its final size before the hit is focused, so any scrolling is done
    // for the size that is pictured.
    Settle();
    form->FocusHit(0);
    Settle();
    // Grabbed directly, because Save would hide the main window that the next steps still need.
    bool ok = frame.grab().save(dir.filePath("concordance.png"));
    frame.AdvancedSortDlg->Load(program.AdvancedSort);
    ok = Save(*frame.AdvancedSortDlg, dir, "advanced-sort") && ok;
    // A search without hits leaves this picture out and does not count as a failure.
    if (form->Hits().Count() > 0) {
        TTagInfoForm info(program, form->Hits().FileIndex(0), form->Hits().HitStart(0), form->Hits().HitText(0), &frame);
        ok = Save(info, dir, "hit-info") && ok;
    }
    return ok;
}

// The text window of the concordance's first hit, scrolled to it with the hit highlighted; the
// concordance is active again afterwards.
bool SaveCorpusText(TFrameForm& frame, const QDir& dir) {
    // Uses the concordance left open by SaveConcordance. If there is none, or it has no hits, the
    // step is skipped as a success.
    TConcordanceForm* form = frame.ActiveConcordance();
    if (!form || form->Hits().Count() == 0) return true;
    QMdiSubWindow* concordance = frame.MdiArea->currentSubWindow();
    frame.ShowHitText(*form, 0);
    QMdiSubWindow* sub = frame.MdiArea->currentSubWindow();
    // The text window is expected to be the current one after ShowHitText. The cast gives null for
    // a window of another kind, and the step then fails.
    auto* text = sub ? qobject_cast<TFullTextForm*>(sub->widget()) : nullptr;
    if (!text) return false;
    sub->showMaximized();
    frame.UpdateCommands();
    // HitLine is negative until the hit has been located, which can take a while as events are
    // processed. The wait is at most 250 rounds of about 100 ms, some 25 seconds, so a hit that
    // never turns up cannot hang the run.
    for (int i = 0; i < 250 && text->HitLine() < 0; ++i) Settle();
    Settle();
    // When the wait ran out, no picture is written and the step fails.
    const bool ok = text->HitLine() >= 0 && frame.grab().save(dir.filePath("corpus-text.png"));
    // SaveDistributionWindow asks for the active concordance next, so it has to be the active
    // window again.
    frame.MdiArea->setActiveSubWindow(concordance);
    concordance->showMaximized();
    Settle();
    return ok;
}

// The distribution window of the concordance at 10%, with its marks; closed afterwards.
bool SaveDistributionWindow(TFrameForm& frame, Program& program, const QDir& dir) {
    TConcordanceForm* form = frame.ActiveConcordance();
    if (!form) return true;
    TDistributionForm* distribution = TDistributionForm::OpenDistribution(program, *form);
    // Unlike a missing concordance, a distribution window that does not open is a failure.
    if (!distribution) return false;
    distribution->StepBox->setCurrentText("10%");
    distribution->resize(760, 560);
    Settle();
    const bool ok = Save(*distribution, dir, "distribution");
    // Save has merely hidden the window; this closes it, and Settle lets the events that follow
    // from closing run before the next step.
    distribution->close();
    Settle();
    return ok;
}

// A concordance of a UTF-8 Greek text, and the corpus list showing the encodings of a UTF-8 Greek
// text, a UTF-8 Russian one (its letters not in the Greek code page) and a sample text. The
// corpus shown before is unloaded first.
bool SaveUtf8Pictures(TFrameForm& frame, Program& program, const QDir& dir) {
    // The folder and its files are deleted when this function returns, so the corpus loaded from
    // them has to be unloaded before that.
    QTemporaryDir texts;
    if (!texts.isValid()) return false;
    const std::string folder = FileNameFromQString(texts.path()) + "/";
    const std::string greek = folder + "greek.txt", russian = folder + "russian.txt";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before it is loaded.
    std::ofstream(greek) << "\xCE\x97 \xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1 \xCE\xBA\xCE\xBF\xCE\xB9\xCE\xBC\xCE\xAC\xCF"
                            "\x84\xCE\xB1\xCE\xB9 \xCF\x83\xCF\x84\xCE\xBF\xCE\xBD \xCE\xBA\xCE\xB1\xCE\xBD\xCE\xB1"
                            "\xCF\x80\xCE\xAD.\n\xCE\x9C\xCE\xB9\xCE\xB1 \xCE\x93\xCE\x91\xCE\xA4\xCE\x91 \xCE\xBA"
                            "\xCE\xB1\xCE\xB9 \xCE\xAD\xCE\xBD\xCE\xB1\xCF\x82 \xCF\x83\xCE\xBA\xCF\x8D\xCE\xBB\xCE"
                            "\xBF\xCF\x82.\n\xCE\x97 \xCE\xBC\xCE\xB9\xCE\xBA\xCF\x81\xCE\xAE \xCE\xB3\xCE\xAC\xCF"
                            "\x84\xCE\xB1 \xCF\x80\xCE\xAF\xCE\xBD\xCE\xB5\xCE\xB9 \xCE\xB3\xCE\xAC\xCE\xBB\xCE\xB1.\n";
    std::ofstream(russian) << "\xD0\x9A\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0 \xD1\x81\xD0\xBF\xD0\xB8\xD1\x82.\n";
    std::vector<std::string> names = {greek, russian};
    // The name of the first corpus text is copied before the corpus is unloaded, to be loaded
    // again as the sample. A name containing "://" is a URL and is left out, so the list holds one
    // name or none.
    const std::vector<std::string> kept = [&program] {
        std::vector<std::string> first;
        if (program.Registry->Count() > 0 && program.Registry->Entry(0).Name.find("://") == std::string::npos)
            first.push_back(program.Registry->Entry(0).Name);
        return first;
    }();
    names.insert(names.end(), kept.begin(), kept.end());
    program.Registry->UnloadCorpus();
    // The language the Greek text asks for, set as the user would: no question on the way.
    program.LanguageId = 0x0408;
    program.LanguageChosen = true;
    RebuildCharTables(program);
    program.Registry->LoadCorpusFiles(names);
    Settle();

    TSearchRec request;
    // The pattern is written here in UTF-8 and converted to the program's own 8-bit text, so the
    // language has to be set before this line.
    const std::string pattern = FromQString(program, QString::fromUtf8("\xCE\xB3?\xCF\x84\xCE\xB1"));
    request.Patterns = {pattern};
    request.PatternNames = {pattern};
    frame.resize(980, 560);
    TConcordanceForm* form = RunSearchCommand(program, frame.MdiArea, nullptr, request, false);
    if (!form) return false;
    frame.MdiArea->currentSubWindow()->showMaximized();
    frame.UpdateCommands();
    Settle();
    form->FocusHit(0);
    Settle();
    bool ok = frame.grab().save(dir.filePath("utf8-concordance.png"));
    frame.CorporaListDlg->Refresh();
    frame.CorporaListDlg->resize(760, 320);
    ok = Save(*frame.CorporaListDlg, dir, "corpora-list-encodings") && ok;
    program.Registry->UnloadCorpus();
    return ok;
}

}  // namespace

// "Save Workspace Options" for a new workspace, and the main window bound to a saved workspace
// with its caption above it, drawn as the style draws a window's title bar (offscreen windows
// have no frame of their own).
bool SaveWorkspacePictures(TFrameForm& frame, Program& program, const QDir& dir) {
    bool ok = true;
    TWkSpaceOptionsForm options(InitialKeepFlags(program, true), &frame);
    ok = Save(options, dir, "workspace-options") && ok;

    // The workspace is saved just to give the main window its caption; its folder goes away on
    // return.
    QTemporaryDir folder;
    if (!folder.isValid()) return false;
    ApplyKeepFlags(program, {true, true, false});
    ok = SaveWorkspaceTo(program, FileNameFromQString(folder.filePath("Brown.KWS")), false) && ok;
    frame.UpdateCommands();  // the menus and the caption follow the state
    Settle();
    // The window is grabbed before the title bar is drawn, as the two are put together in a
    // separate picture below.
    const QPixmap window = frame.grab();
    QStyleOptionTitleBar bar;
    bar.initFrom(&frame);
    bar.text = frame.windowTitle();
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                        Qt::WindowCloseButtonHint;
    bar.subControls = QStyle::SC_All;
    bar.state |= QStyle::State_Active;
    bar.titleBarState = Qt::WindowActive;
    // The style's own title bar height plus 4 pixels. With a result of 28, a window 560 high gives
    // a picture 588 high, with the window drawn from y = 28 down.
    const int height = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &frame) + 4;
    bar.rect = QRect(0, 0, window.width(), height);
    QPixmap picture(window.width(), window.height() + height);
    picture.fill(frame.palette().color(QPalette::Window));
    {
        // The painter lives in its own block so that it has finished with the picture before the
        // picture is saved.
        QPainter painter(&picture);
        frame.style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, &frame);
        painter.drawPixmap(0, height, window);
    }
    ok = picture.save(dir.filePath("workspace-caption.png")) && ok;
    return ok;
}

bool TakeScreenshots(TFrameForm& frame, Program& program, const QString& folder) {
    QDir dir(folder);
    // Creates the folder together with missing parents and succeeds if it is already there.
    // Without a folder no picture could be saved, so this failure ends the run at once.
    if (!dir.mkpath(".")) return false;
    bool ok = true;
    Settle();
    ok = Save(frame, dir, "main-window") && ok;
    // Save has hidden the main window, and the menu and the later pictures need it on screen.
    frame.show();

    // The File menu as it drops down, with the hint of its first item in the hint panel.
    QMenu* fileMenu = frame.MainMenu(GroupFile);
    // popup returns at once, where exec would wait for the user to choose an item.
    fileMenu->popup(frame.mapToGlobal(QPoint(0, frame.menuBar()->height())));
    // value(0) gives null for an empty menu instead of reading past the end of the list.
    fileMenu->setActiveAction(fileMenu->actions().value(0));
    Settle();
    ok = fileMenu->grab().save(dir.filePath("menu-file.png")) && ok;
    // The menu is a window of its own and does not appear in this grab. It must stay open until
    // here, because the hint belongs to its active item.
    ok = frame.grab().save(dir.filePath("main-window-hint.png")) && ok;
    fileMenu->hide();
    Settle();

    // Pairs each file name with the model to show, so another message box needs just another row.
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
        TMessageDlg dialog(box.Model, &program, &frame);
        ok = Save(dialog, dir, box.Name) && ok;
    }

    TInputLineDlg input("Load Corpus URL", "URL:", FontFromSpec(program.SystemFontValue), &frame);
    ok = Save(input, dir, "input-line") && ok;

    for (bool twoButtons : {false, true}) {
        TQtProgressForm form(&program, twoButtons, &frame);
        form.SetCaption("Loading files");
        form.SetProgressLabel("ca01.txt");
        // The form's range is still 0 to 100, so the gauge shows 40 percent.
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
    // The context strip is requested while the details are closed, so the first picture shows the
    // main part alone. After ToggleDetails the second one shows the search options and the context
    // strip.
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

    ok = SaveSettingsDialogs(frame, program, dir) && ok;

    // The tag dialogs, with a tracked tag and a meta-tag to show their tables filled.
    if (program.TrackedTags.empty()) program.TrackedTags = {MakeWatchedTag("speaker", "<speaker>", "</speaker>")};
    if (program.Config.PageSeparator.empty()) program.Config.PageSeparator = "<pb>";
    // A dialog the main window does not have is passed over without counting as a failure.
    if (frame.TagCfgDialog) {
        frame.TagCfgDialog->Load();
        ok = Save(*frame.TagCfgDialog, dir, "tag-settings") && ok;
        const TWatchedTagTable rows = TrackedTagTable(program.TrackedTags);
        TEditWatchTagsDlg tag(program, rows, -1, &frame);
        ok = Save(tag, dir, "tracked-tag") && ok;
    }
    if (frame.WordTagsCfgDialog) {
        if (program.Config.MetaTags.empty()) program.Config.MetaTags = {{"NOUN", {"nn", "nns", "np"}}};
        frame.WordTagsCfgDialog->Load();
        ok = Save(*frame.WordTagsCfgDialog, dir, "pos-tag-settings") && ok;
        const TMetaTagTable rows = MetaTagTable(program.Config.MetaTags);
        TEditMetaTagsDlg meta(program, rows, -1, &frame);
        ok = Save(meta, dir, "meta-tag") && ok;
    }

    TAboutBox about(program, &frame);
    ok = Save(about, dir, "about") && ok;

    QFileDialog files(&frame, "Select File(s) to Open", FileNameToQString(program.Folders.ProgramFolder));
    // A native file dialog is drawn by the system and cannot be grabbed as a widget, so Qt is told
    // to draw its own.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setNameFilters({"Text Files (*.TXT)", "All Files (*.*)"});
    files.selectNameFilter("All Files (*.*)");
    files.setFileMode(QFileDialog::ExistingFiles);
    ok = Save(files, dir, "open-corpus-files") && ok;

    {
        // The user's URL history is set aside for sample entries. It is put back after the dialog
        // has been rejected, which overwrites anything that closing might have left in the list.
        const std::vector<std::string> history = program.UrlHistory;
        program.UrlHistory = {"http://127.0.0.1:8000/texts/ca01.txt", "ftp://ann@127.0.0.1:2121/pub/cb01.txt"};
        TOpenURLForm openUrl(program, &frame);
        ok = Save(openUrl, dir, "open-url") && ok;
        openUrl.reject();
        program.UrlHistory = history;
    }
    // A download still running (a URL among the parameters) shows its box in the status bar.
    if (frame.URLStatusPanel->isVisible()) ok = frame.statusBar()->grab().save(dir.filePath("url-download.png")) && ok;

    // The order matters: this opens the concordance that the next two steps take as the active
    // one.
    ok = SaveConcordance(frame, program, dir) && ok;
    ok = SaveCorpusText(frame, dir) && ok;
    ok = SaveDistributionWindow(frame, program, dir) && ok;
    // The word lists count the whole corpus and would first ask about the stalled download: it is
    // stopped here, as "Stop Loading U&RL(s)" stops it.
    program.StopUrlLoading = true;
    QDeadlineTimer stopped(10000);
    // The downloads end through events, so these must be handled for the count to fall. Each call
    // works for up to 50 ms, and after 10 seconds the run goes on even if some are still
    // unfinished.
    while (program.UnfinishedUrlCount > 0 && !stopped.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The word list pictures are taken elsewhere, but through this callback they go through the
    // same Save and into the same folder.
    ok = SaveFrequencyScreenshots(frame, program, dir, [&dir](QWidget& widget, const char* name) {
             return Save(widget, dir, name);
         }) &&
         ok;
    // Unloads the corpus and switches the language, so it comes after the pictures that need the
    // sample corpus.
    ok = SaveUtf8Pictures(frame, program, dir) && ok;
    ok = SaveWorkspacePictures(frame, program, dir) && ok;
    return ok;
}
