// The desktop program under a newcomer's hands, with keys and clicks: what a search that was
// interrupted, or stopped at the hit limit, says about itself; pattern boxes that search what was
// typed; an idle maximised window that uses no processor time; help shown in a window of the
// program; child windows that open and tile within the visible area; the context pane that shows
// the hit in its middle in the display font's size; the sentence options of the Context Options
// dialog; and the commands not built yet, which say so.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <ctime>
#include <fstream>
#include <functional>
#include <memory>

#include "app/Program.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/FrameForm.h"
#include "app/ui/ProgressDialogs.h"
#include "concordance/ui/ConcordanceForm.h"
#include "concordance/ui/ContextOptionsDlg.h"
#include "concordance/ui/DistributionForm.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"
#include "support/ui/FrameTest.h"
#include "support/ui/TestDesktop.h"
#include "corpus/IndexedStream.h"
#include "tags/TagInformation.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/ui/CorporaListDlg.h"
#include "search/ui/SearchTemplateDlg.h"
#include "search/ui/SentCfgDlg.h"
#include "app/SettingsFile.h"
#include "support/ModalDriver.h"
#include "tags/ui/TagInfoForm.h"
#include "widgets/StringsView.h"

namespace {

// Presses a key in the search's progress dialog as soon as the dialog is on the screen, through the
// dialog's window as the keyboard does (so the key reaches the focused button, if any).
class TProgressKeyPress : public QObject {
public:
    explicit TProgressKeyPress(Qt::Key key) : key(key) { qApp->installEventFilter(this); }
    ~TProgressKeyPress() override { qApp->removeEventFilter(this); }
    bool Pressed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<TQtDoubleProgressForm*>(watched);
        if (dialog && event->type() == QEvent::Show && !Pressed) {
            Pressed = true;
            QPointer<TQtDoubleProgressForm> target(dialog);
            QTimer::singleShot(0, this, [this, target] {
                if (target && target->windowHandle()) QTest::keyClick(target->windowHandle(), key);
            });
        }
        return false;
    }

private:
    Qt::Key key;
};

// The vertical centre and the horizontal extent of the hit in the context pane, in its viewport.
struct TPaneSpan {
    QRect First;
    QRect Last;
};

TPaneSpan SpanInPane(TConcordanceForm& form) {
    QTextCursor start(form.ContextWindow->document());
    start.setPosition(form.ContextSpanStart());
    QTextCursor end(form.ContextWindow->document());
    end.setPosition(form.ContextSpanEnd());
    return {form.ContextWindow->cursorRect(start), form.ContextWindow->cursorRect(end)};
}

}  // namespace

class DesktopSessionTest : public TProgramTest {
    Q_OBJECT

    TFrameForm* frame = nullptr;
    QStringList brownTexts;

    std::string Base() const { return desktop->Folder.Folder(); }

    // The program started on files, as from the command line, its window 1000 by 700.
    void Start(const std::vector<std::string>& files) {
        QVERIFY(desktop->Start(files, QSize(1000, 700)));
        frame = desktop->Frame.get();
    }

    void StartWithBrown() {
        std::vector<std::string> files;
        for (const QString& text : brownTexts) files.push_back(text.toStdString());
        Start(files);
    }

    // Ctrl+S, the pattern typed over what the box shows, Return. Gives the new window.
    TConcordanceForm* SearchTyped(const QString& typed) {
        TModalDriver driver;
        driver.Expect("TSearchTemplateDlg", [typed](QWidget* widget) {
            QLineEdit* edit = static_cast<TSearchTemplateDlg*>(widget)->PatternBox->lineEdit();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        const int before = int(frame->MdiArea->subWindowList().size());
        if (!ActivateFrame()) return nullptr;
        QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
        if (!driver.Unexpected.isEmpty()) qWarning("%s", qPrintable(driver.Unexpected.join(", ")));
        if (!driver.AllAnswered()) qWarning("the search dialog did not come up for %s", qPrintable(typed));
        if (!driver.AllAnswered() || int(frame->MdiArea->subWindowList().size()) != before + 1) return nullptr;
        return ConcordanceFormOf(frame->MdiArea->currentSubWindow());
    }

    QRect Area() const { return frame->MdiArea->viewport()->rect(); }

    // The user back in the main window (the window manager activates it on a click).
    bool ActivateFrame() {
        frame->activateWindow();
        return QTest::qWaitForWindowActive(frame);
    }

    void ClickLine(TConcordanceForm& form, int line, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(ActivateFrame());
        QTest::mouseClick(form.ConcordWindow->viewport(), button, Qt::NoModifier, LineCentre(form, line));
    }

    static QPoint LineCentre(TConcordanceForm& form, int line) {
        const int height = form.ConcordWindow->LineHeight();
        return QPoint(form.ConcordWindow->viewport()->width() / 2, line * height + height / 2);
    }

private slots:
    void initTestCase() {
        const QDir corpus(QString(KWIXEL_SOURCE_DIR) + "/data/brown/plain");
        for (const QString& name : corpus.entryList({"ca0*.txt"}, QDir::Files, QDir::Name))
            brownTexts << corpus.filePath(name);
        if (brownTexts.isEmpty()) QFAIL("the sample corpus is missing under data/brown/: scripts/setup.sh installs it");
    }

    void init() {
        OpenProgram(TTestProgramFolders::Apart);
    }

    void cleanup() {
        frame = nullptr;
        CloseProgram();
    }

    // Only Esc (or a click) cancels a running search; the window of a cancelled search says so.
    void keysInTheProgressDialog_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("Return") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
        QTest::newRow("space") << int(Qt::Key_Space) << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    }

    void keysInTheProgressDialog() {
        QFETCH(int, key);
        QFETCH(bool, cancels);
        StartWithBrown();
        program->Config.MaximumHits = 1000000;
        TConcordanceForm* complete = SearchTyped("the");
        QVERIFY(complete);
        const int all = complete->Hits().Count();
        QVERIFY(all > 1000);
        QCOMPARE(complete->MatchCountWindow->text(), QString("  %1 matches").arg(all));

        TProgressKeyPress press{Qt::Key(key)};
        TConcordanceForm* form = SearchTyped("the");
        QVERIFY(form);
        QVERIFY(press.Pressed);
        const int count = form->Hits().Count();
        if (cancels) {
            QVERIFY(count < all);
            QCOMPARE(form->MatchCountWindow->text(),
                     QString("  %1 match%2 (search cancelled)").arg(count).arg(count == 1 ? "" : "es"));
        } else {
            QCOMPARE(count, all);
            QCOMPARE(form->MatchCountWindow->text(), QString("  %1 matches").arg(all));
        }
    }

    // The limit of a new settings file is 500: a window that stopped there does not pass 500 off
    // as the number of matches.
    void searchStoppedAtTheHitLimitSaysSo() {
        StartWithBrown();
        QCOMPARE(program->Config.MaximumHits, 500u);
        TConcordanceForm* form = SearchTyped("the");
        QVERIFY(form);
        QCOMPARE(form->Hits().Count(), 500);
        QCOMPARE(form->MatchCountWindow->text(), QString("  500 matches (hit limit of 500 reached)"));
        // A search with fewer hits than the limit says nothing more.
        TConcordanceForm* few = SearchTyped("jury");
        QVERIFY(few);
        QVERIFY(few->Hits().Count() > 0 && few->Hits().Count() < 500);
        QCOMPARE(few->MatchCountWindow->text(), QString("  %1 matches").arg(few->Hits().Count()));
    }

    // What is typed is searched, whatever the history holds.
    void patternBoxSearchesWhatWasTyped_data() {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a prefix of a history item") << "*ing"
                                                    << "*";
        QTest::newRow("a history item in other case") << "jury"
                                                      << "Jury";
    }

    void patternBoxSearchesWhatWasTyped() {
        QFETCH(QString, history);
        QFETCH(QString, typed);
        StartWithBrown();
        program->Config.IgnoreCase = false;
        program->SearchDialog.History(sxText) = {history.toStdString(), "mind"};
        TConcordanceForm* form = SearchTyped(typed);
        QVERIFY(form);
        QCOMPARE(QString::fromStdString(form->PatternText()), typed);
        QCOMPARE(frame->MdiArea->currentSubWindow()->windowTitle(), QString("Concordance - [%1]").arg(typed));
    }

    // Nothing repaints or re-titles while the program waits for the user, also with a maximised
    // concordance window, whose caption the frame's title shows.
    void idleMaximisedWindowUsesNoProcessorTime() {
        StartWithBrown();
        TConcordanceForm* form = SearchTyped("mind");
        QVERIFY(form);
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QAction* maximise = nullptr;
        for (QAction* action : sub->systemMenu()->actions())
            if (action->text().remove('&').startsWith("Maximize")) maximise = action;
        QVERIFY(maximise);
        maximise->trigger();
        QTRY_VERIFY(sub->isMaximized());
        QVERIFY(ActivateFrame());
        QTest::qWait(200);

        QCOMPARE(frame->windowTitle(), QString("Kwixel Pro - [Concordance - [mind]]"));
        int titles = 0;
        connect(frame, &QWidget::windowTitleChanged, this, [&titles] { ++titles; });
        // A real event loop, which waits for events (QTest::qWait only polls).
        QEventLoop idle;
        QTimer::singleShot(2000, &idle, &QEventLoop::quit);
        const std::clock_t before = std::clock();
        idle.exec();
        const double seconds = double(std::clock() - before) / CLOCKS_PER_SEC;
        QCOMPARE(titles, 0);
        QVERIFY2(seconds < 0.3, qPrintable(QString("%1 s of processor time in 2 s idle").arg(seconds)));
    }

    // F1 shows the help in a window of the program, from beside the program or from the share
    // folder of an installed program; with no help file the error names the file.
    void f1ShowsTheHelpWindow_data() {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("helpFile");
        QTest::newRow("beside the program") << "program/"
                                            << "program/help.html";
        QTest::newRow("installed") << "prefix/bin/"
                                   << "prefix/share/kwixelpro/help.html";
        QTest::newRow("missing") << "program/"
                                 << "";
    }

    void f1ShowsTheHelpWindow() {
        QFETCH(QString, programFolder);
        QFETCH(QString, helpFile);
        desktop->Prog = std::make_unique<Program>(TProgramFolders{Base() + programFolder.toStdString(), Base() + "config/", Base()});
        program = desktop->Prog.get();
        QDir().mkpath(QString::fromStdString(desktop->Folder.Path()) + "/" + programFolder);
        if (!helpFile.isEmpty()) {
            const QString target = QString::fromStdString(desktop->Folder.Path()) + "/" + helpFile;
            QDir().mkpath(QFileInfo(target).absolutePath());
            QVERIFY(QFile::copy(QString(KWIXEL_SOURCE_DIR) + "/docs/help.html", target));
        }
        Start({});
        QTest::keyClick(frame, Qt::Key_F1);
        auto* help = frame->findChild<THelpWindow*>();
        if (helpFile.isEmpty()) {
            QVERIFY(!help);
            QCOMPARE(messages.Shown(),
                     std::vector<std::string>{"error: Unable to open file: " + Base() + "program/help.html."});
            return;
        }
        QVERIFY(messages.Shown().empty());
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->windowTitle(), QString("Kwixel Pro Help"));
        QVERIFY(help->Browser->toPlainText().contains("Kwixel Pro is a concordancer"));

        // The contents list names the sections; choosing one brings it to the top of the text.
        QVERIFY(help->Contents->topLevelItemCount() >= 5);
        QTreeWidgetItem* last = help->Contents->topLevelItem(help->Contents->topLevelItemCount() - 1);
        QVERIFY(help->Browser->toPlainText().contains(last->text(0)));
        QTest::qWait(50);
        QCOMPARE(help->Browser->verticalScrollBar()->value(), 0);
        QTest::mouseClick(help->Contents->viewport(), Qt::LeftButton, Qt::NoModifier,
                          help->Contents->visualItemRect(last).center());
        QVERIFY(help->Browser->verticalScrollBar()->value() > 0);
        QCOMPARE(help->Browser->textCursor().block().text().simplified(), last->text(0));

        // F1 again raises the same window.
        QTest::keyClick(frame, Qt::Key_F1);
        QCOMPARE(int(frame->findChildren<THelpWindow*>().size()), 1);
    }

    // New windows open, and Tile and Cascade lay them out, within the visible area; the main
    // window keeps its size.
    void childWindowsStayInsideTheArea() {
        StartWithBrown();
        const QSize frameSize = frame->size();
        auto inside = [this](const char* when) {
            for (QMdiSubWindow* window : frame->MdiArea->subWindowList())
                QVERIFY2(Area().contains(window->geometry()),
                         qPrintable(QString("%1: %2 at %3,%4 %5x%6 outside %7x%8")
                                        .arg(when, window->windowTitle())
                                        .arg(window->x())
                                        .arg(window->y())
                                        .arg(window->width())
                                        .arg(window->height())
                                        .arg(Area().width())
                                        .arg(Area().height())));
        };
        for (const char* pattern : {"the", "of", "and", "jury", "a"}) {
            QVERIFY(SearchTyped(pattern));
            inside("opened");
        }
        frame->Action(TCommandId::Tile)->trigger();
        inside("tiled");
        QCOMPARE(frame->size(), frameSize);
        // Tiled: five windows side by side in two rows, none on another.
        const QList<QMdiSubWindow*> windows = frame->MdiArea->subWindowList();
        for (QMdiSubWindow* a : windows)
            for (QMdiSubWindow* b : windows)
                if (a != b) QVERIFY(!a->geometry().intersects(b->geometry()));

        QVERIFY(SearchTyped("mind"));
        inside("opened after tiling");
        QTest::keyClick(frame, Qt::Key_F5, Qt::ShiftModifier);
        inside("cascaded");
        QCOMPARE(frame->size(), frameSize);
        // The active window stays on top, with its status bar and hit count in view.
        TConcordanceForm* active = ConcordanceFormOf(frame->MdiArea->currentSubWindow());
        QVERIFY(active && active->MatchCountWindow->isVisible());
        QVERIFY(!active->MatchCountWindow->visibleRegion().isEmpty());
    }

    // Clicking a KWIC line brings its hit to the middle of the context pane, wholly in view, in
    // the display font's size unless the user chose a highlight font.
    void contextPaneCentresTheHit() {
        // The hit stands at the end of a line far wider than the pane, in the middle of the text.
        std::string text;
        for (int i = 0; i < 150; ++i) text += "Line " + std::to_string(i) + " of the text before the hit.\r\n";
        for (int i = 0; i < 30; ++i) text += "words of a long line ";
        text += "target here.\r\n";
        for (int i = 0; i < 150; ++i) text += "Line " + std::to_string(i) + " of the text after the hit.\r\n";
        const std::string file = Base() + "long.txt";
        std::ofstream(file, std::ios::binary) << text;
        Start({file});
        TConcordanceForm* form = SearchTyped("target");
        QVERIFY(form && form->Hits().Count() == 1);

        ClickLine(*form, 0);
        QTRY_VERIFY(form->ContextSpanStart() >= 0);
        QCOMPARE(form->ContextText().mid(form->ContextSpanStart(), 6), QString("target"));
        const TPaneSpan span = SpanInPane(*form);
        const QRect pane = form->ContextWindow->viewport()->rect();
        QVERIFY2(qAbs(span.First.center().y() - pane.height() / 2) <= span.First.height(),
                 qPrintable(QString("hit line at %1 in a pane %2 high").arg(span.First.center().y()).arg(pane.height())));
        QVERIFY(span.First.left() >= 0 && span.Last.right() <= pane.width());
        QVERIFY(form->ConcordWindow->hasFocus());
    }

    void highlightFollowsTheDisplayFontSize_data() {
        QTest::addColumn<int>("chosenHighlight");  // 0: none chosen
        QTest::addColumn<int>("expected");
        QTest::newRow("no highlight font chosen") << 0 << 18;
        QTest::newRow("a highlight font chosen") << 11 << 11;
    }

    void highlightFollowsTheDisplayFontSize() {
        QFETCH(int, chosenHighlight);
        QFETCH(int, expected);
        StartWithBrown();
        TConcordanceForm* form = SearchTyped("jury");
        QVERIFY(form);
        auto chooseFont = [&](QAction* command, int size) {
            TModalDriver driver;
            driver.Expect("QFontDialog", [size](QWidget* widget) {
                auto* dialog = static_cast<QFontDialog*>(widget);
                QFont font = dialog->currentFont();
                font.setPointSize(size);
                dialog->setCurrentFont(font);
                dialog->accept();
            });
            command->trigger();
            QVERIFY(driver.AllAnswered());
        };
        const QList<QAction*> display = form->DisplayMenu->actions();
        if (chosenHighlight) chooseFont(display.at(1), chosenHighlight);  // "Change &Highlight Font..."
        chooseFont(display.at(0), 18);                                    // "Change &Font ..."
        QCOMPARE(program->Config.NormalFont.Size, 18);

        ClickLine(*form, 0);
        QTRY_VERIFY(form->ContextSpanStart() >= 0);
        QTextCursor hit(form->ContextWindow->document());
        hit.setPosition(form->ContextSpanStart() + 1);
        QCOMPARE(hit.charFormat().font().pointSize(), expected);
        QCOMPARE(hit.charFormat().foreground().color(), QColor(Qt::blue));
        QTextCursor before(form->ContextWindow->document());
        before.setPosition(std::max(1, form->ContextSpanStart() - 2));
        QCOMPARE(before.charFormat().font().pointSize(), 18);
        // The KWIC lines highlight the hit in the same size.
        QCoreApplication::processEvents();
        const TSVScreen& screen = form->ConcordWindow->Screen();
        QVERIFY(!screen.empty() && !screen.front().Formats.empty());
        QCOMPARE(screen.front().Formats.front().Font.Size, expected);
    }

    // "&Options.." of the Context Options dialog opens the sentence-mode options.
    void contextOptionsOpenTheSentenceOptions() {
        StartWithBrown();
        TConcordanceForm* form = SearchTyped("jury");
        QVERIFY(form);
        bool sentenceOptionsShown = false;
        std::unique_ptr<TModalDriver> inner;
        TModalDriver driver;
        driver.Expect("TContextOptionsDlg", [&](QWidget* widget) {
            auto* dialog = static_cast<TContextOptionsDlg*>(widget);
            dialog->TypeBox->setFocus();
            QTest::keyClick(dialog->TypeBox, Qt::Key_End);  // "Sentence"
            QVERIFY(dialog->OptionsButton->isVisible());
            inner = std::make_unique<TModalDriver>();
            inner->Expect("TSentCfgDlg", [&](QWidget* options) {
                sentenceOptionsShown = true;
                static_cast<QDialog*>(options)->reject();
            });
            QTest::mouseClick(dialog->OptionsButton, Qt::LeftButton);
            dialog->reject();
        });
        form->ContextTypeAction->trigger();
        QVERIFY(driver.AllAnswered());
        QVERIFY(inner && inner->Unexpected.isEmpty());
        QVERIFY(sentenceOptionsShown);
    }

    // "Distri&bution..." opens the distribution window of the concordance (once: a second time
    // brings it forward), whose buckets hold the hits by their lines as the tag information
    // counts them, and whose "&Save" writes the table; it closes with its concordance. "Display
    // Info" opens the hit's Info window (the corpus list's "&Show" has its own tests with the text
    // window).
    void hitCommandsOpenTheirWindows() {
        StartWithBrown();
        TConcordanceForm* form = SearchTyped("jury");
        QVERIFY(form);
        QVERIFY(form->Hits().Count() > 3);

        form->DistributionAction->trigger();
        QVERIFY(messages.Shown().empty());
        QPointer<TDistributionForm> distribution = TDistributionForm::Find(*form);
        QVERIFY(distribution);
        QCOMPARE(distribution->windowTitle(), QString("Hits Distribution for: jury"));
        QCOMPARE(distribution->ScopeBox->count(), brownTexts.size() + 1);
        QCOMPARE(distribution->ScopeBox->itemText(0), QString("Entire corpus"));
        QCOMPARE(distribution->ScopeBox->itemText(1), QFileInfo(brownTexts[0]).fileName());
        QCOMPARE(distribution->StepBox->currentText(), QString("5%"));
        QCOMPARE(int(distribution->Buckets().size()), 20);

        // The expected buckets at 10%: each hit's line, counted through the files in order.
        distribution->StepBox->setCurrentText("10%");
        CorpusRegistry& registry = *program->Registry;
        std::vector<std::int64_t> firstLine{0};
        for (int i = 0; i < registry.Count(); ++i) firstLine.push_back(firstLine.back() + registry.Entry(i).LineIndex.Index->RecordCount);
        std::vector<std::int32_t> expected(10, 0);
        for (int i = 0; i < form->Hits().Count(); ++i) {
            const std::int64_t line = firstLine[std::size_t(form->Hits().FileIndex(i))] +
                                      LookupHitInfo(*program, form->Hits().FileIndex(i), form->Hits().HitStart(i)).LineNumber;
            std::size_t bucket = 0;
            while (distribution->Buckets()[bucket].LastLine < line) ++bucket;
            ++expected[bucket];
        }
        std::string table = "  %     Line    Hits\r\n--------------------\r\n";
        for (std::size_t c = 0; c < 10; ++c) {
            char row[64];
            std::snprintf(row, sizeof row, "%3d%8d%7d\r\n", int(10 * (c + 1)), distribution->Buckets()[c].LastLine, expected[c]);
            table += row;
        }
        QCOMPARE(distribution->BarLabels().first(), QString("0 - 10"));
        distribution->PercentBox->setChecked(false);
        QCOMPARE(distribution->BarLabels().first(), QString("1 - %1").arg(distribution->Buckets()[0].LastLine));

        const std::string saved = Base() + "distribution.txt";
        TDistributionForm::AskSaveFile = [&saved](QWidget*) { return saved; };
        QTest::mouseClick(distribution->SaveButton, Qt::LeftButton);
        const std::string written = ReadWholeFile(saved);
        QCOMPARE(QString::fromStdString(written), QString::fromStdString(table));
        // A name ending in .tsv gets the same numbers as tab-separated rows.
        std::string rows = "percent\tline\thits\r\n";
        for (int c = 0; c < 10; ++c)
            rows += std::to_string(10 * (c + 1)) + "\t" + std::to_string(distribution->Buckets()[c].LastLine) + "\t" +
                    std::to_string(expected[c]) + "\r\n";
        const std::string savedRows = Base() + "distribution.TSV";
        TDistributionForm::AskSaveFile = [&savedRows](QWidget*) { return savedRows; };
        QTest::mouseClick(distribution->SaveButton, Qt::LeftButton);
        TDistributionForm::AskSaveFile = nullptr;
        QCOMPARE(QString::fromStdString(ReadWholeFile(savedRows)), QString::fromStdString(rows));

        // "&Print" prints in landscape (portrait for 2%) and leaves the printer as it was.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Portrait);
        QPageLayout::Orientation printed = QPageLayout::Portrait;
        TDistributionForm::PreparePrinter = [&](QWidget*) { return &printer; };
        for (const char* step : {"10%", "2%"}) {
            const QString pdf = QString::fromStdString(Base()) + step + ".pdf";
            printer.setOutputFileName(pdf);
            distribution->StepBox->setCurrentText(step);
            QTest::mouseClick(distribution->PrintButton, Qt::LeftButton);
            QVERIFY(QFileInfo(pdf).size() > 0);
            QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray data = file.readAll();
            // The page's media box: wider than high in landscape.
            const int box = data.indexOf("/MediaBox [0 0 ");
            QVERIFY(box >= 0);
            const QList<QByteArray> size = data.mid(box + 15, 20).split(' ');
            printed = size.value(0).toDouble() > size.value(1).toDouble() ? QPageLayout::Landscape : QPageLayout::Portrait;
            QCOMPARE(printed, QString(step) == "2%" ? QPageLayout::Portrait : QPageLayout::Landscape);
        }
        TDistributionForm::PreparePrinter = nullptr;

        // One file alone counts only its own hits.
        distribution->ScopeBox->setCurrentIndex(1);
        int inFirst = 0;
        for (int i = 0; i < form->Hits().Count(); ++i) inFirst += form->Hits().FileIndex(i) == 0;
        QCOMPARE(int(DistribTotal(distribution->Buckets())), inFirst);

        form->DistributionAction->trigger();
        QCOMPARE(TDistributionForm::Find(*form), distribution.data());
        form->parentWidget()->close();
        QTRY_VERIFY(!distribution);

        form = SearchTyped("jury");
        QVERIFY(form);
        messages.Clear();
        const QPoint line = LineCentre(*form, 0);
        ClickLine(*form, 0, Qt::RightButton);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, line, form->ConcordWindow->viewport()->mapToGlobal(line));
        QApplication::sendEvent(form->ConcordWindow->viewport(), &menuEvent);
        QTRY_VERIFY(form->PopupMenu->isVisible());
        QVERIFY(form->DisplayInfoAction->isEnabled());
        form->PopupMenu->close();
        // "Display Info" shows the hit's line from the tag information collected at loading.
        QString shownLine, shownMatch;
        {
            TModalDriver driver;
            driver.Expect("TTagInfoForm", [&](QWidget* widget) {
                auto* info = static_cast<TTagInfoForm*>(widget);
                shownLine = info->LineLabel->text();
                shownMatch = info->MatchLabel->text();
                info->accept();
            });
            form->DisplayInfoAction->trigger();
            QVERIFY(driver.AllAnswered());
        }
        QVERIFY(messages.Shown().empty());
        QVERIFY(shownLine.toInt() > 0);
        QCOMPARE(shownMatch.toLower(), QString("jury"));
    }
};

QTEST_MAIN(DesktopSessionTest)
#include "DesktopSessionTest.moc"
