// The corpus text window: opened after a load and from the corpus list (one window per text), at
// a hit from the concordance window's context pane and from "View Corpus File" with the hit's
// line in view and the hit highlighted; its suppressions; printing with the question above 100
// lines; and windows closed while their line index is still being built, which leave no offset
// file and no thread behind.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/CommandTable.h"
#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "concordance/ConcordanceHits.h"
#include "concordance/ui/ConcordanceForm.h"
#include "concordance/ui/FullTextForm.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/FileStrings.h"
#include "platform/CodePage.h"
#include "text/CharTables.h"
#include "corpus/ui/CorporaListDlg.h"
#include "search/ui/SearchTemplateDlg.h"
#include "app/SettingsFile.h"
#include "support/FakeMessages.h"
#include "support/ModalDriver.h"
#include "support/ProcessThreads.h"
#include "support/TestFolder.h"
#include "support/ui/TestDesktop.h"
#include "widgets/StringsView.h"

namespace {

int EntriesIn(const QString& folder) { return int(QDir(folder).entryList(QDir::Files).size()); }

}  // namespace

class FullTextFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDesktop> desktop;
    Program* program = nullptr;
    TFrameForm* frame = nullptr;
    TFakeMessages messages;
    QByteArray oldTemp;

    std::string Base() const { return desktop->Folder.Folder(); }
    QString TempFolder() const { return QString::fromStdString(desktop->Folder.File("tmp")); }

    std::string Text(const std::string& name, const std::string& bytes) { return desktop->Folder.Write(name, bytes); }

    void Start(const std::vector<std::string>& files) {
        QVERIFY(desktop->Start(files, QSize(1000, 700)));
        frame = desktop->Frame.get();
    }

    std::vector<TFullTextForm*> TextWindows() const {
        std::vector<TFullTextForm*> forms;
        for (QMdiSubWindow* sub : frame->MdiArea->subWindowList())
            if (auto* form = qobject_cast<TFullTextForm*>(sub->widget())) forms.push_back(form);
        return forms;
    }

    TFullTextForm* ActiveText() const {
        QMdiSubWindow* sub = frame->MdiArea->currentSubWindow();
        return sub ? qobject_cast<TFullTextForm*>(sub->widget()) : nullptr;
    }

    TConcordanceForm* SearchTyped(const QString& typed) {
        TModalDriver driver;
        driver.Expect("TSearchTemplateDlg", [typed](QWidget* widget) {
            QLineEdit* edit = static_cast<TSearchTemplateDlg*>(widget)->PatternBox->lineEdit();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            // Letters beyond ASCII arrive as a keyboard layout sends them: key events with text.
            for (const QChar c : typed) {
                if (c.unicode() < 0x80)
                    QTest::keyClick(edit, c.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            QTest::keyClick(edit, Qt::Key_Return);
        });
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame)) return nullptr;
        QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
        if (!driver.AllAnswered()) return nullptr;
        return ConcordanceFormOf(frame->MdiArea->currentSubWindow());
    }

    // The hit is on screen in the text window, highlighted with exactly its bytes.
    void VerifyHitShown(TFullTextForm& text, const std::string& file, std::int32_t start, std::int32_t end) {
        const std::string bytes = ReadWholeFile(file);
        const int line = int(std::count(bytes.begin(), bytes.begin() + start, '\n'));
        QTRY_COMPARE(text.HitLine(), line);
        QTRY_VERIFY(text.TextWindow->TopIndex() <= line && line <= text.TextWindow->LastVisibleIndex());
        const TSVScreen& screen = text.TextWindow->Screen();
        auto item = std::find_if(screen.begin(), screen.end(), [&](const auto& i) { return i.Index == line; });
        QVERIFY(item != screen.end());
        QCOMPARE(item->Formats.size(), std::size_t(1));
        const TSVFormatInfo& span = item->Formats.front();
        QCOMPARE(item->Text.substr(std::size_t(span.Start - 1), std::size_t(span.Length)),
                 bytes.substr(std::size_t(start), std::size_t(end - start)));
    }

private slots:
    void init() {
        messages = TFakeMessages();
        desktop = std::make_unique<TTestDesktop>(messages, TTestProgramFolders::Apart);
        program = desktop->Prog.get();
        QDir().mkpath(TempFolder());
        oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", TempFolder().toUtf8());
    }

    void cleanup() {
        frame = nullptr;
        program = nullptr;
        desktop->Frame.reset();
        desktop->Prog.reset();
        QCOMPARE(EntriesIn(TempFolder()), 0);
        desktop.reset();
        if (oldTemp.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", oldTemp);
    }

    // The first text of a load opens in a viewer; "&Show" opens the others, one window per text.
    void openedAfterLoadingAndFromTheCorpusList() {
        const std::string a = Text("a.txt", "first\nsecond\n");
        const std::string b = Text("b.txt", "other\r\ntext");
        Start({a, b});
        QCOMPARE(TextWindows().size(), std::size_t(1));
        TFullTextForm* first = TextWindows().front();
        QCOMPARE(first->CorpusName(), a);
        QCOMPARE(first->windowTitle(), QString("Corpus Text - a.txt"));
        QCOMPARE(first->property("childKind").toInt(), 1);
        QTRY_VERIFY(first->Printable());
        QCOMPARE(first->TextWindow->Count(), 3);

        // The load's progress window took the activation; the user comes back to the main window.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, Qt::Key_V, Qt::ControlModifier);
        TCorporaListDlg* list = frame->CorporaListDlg;
        QTRY_VERIFY(list->isVisible());
        auto* files = list->findChild<QListWidget*>("CorporaList");
        auto* show = list->findChild<QPushButton*>("ShowBtn");
        files->item(1)->setSelected(true);
        show->click();
        QCOMPARE(TextWindows().size(), std::size_t(2));
        QVERIFY(ActiveText() && ActiveText()->CorpusName() == b);
        QTRY_COMPARE(ActiveText()->TextWindow->Count(), 2);
        QCOMPARE(ActiveText()->Lines()->Get(0), std::string("other"));

        files->item(0)->setSelected(true);
        show->click();
        QCOMPARE(TextWindows().size(), std::size_t(2));
        QCOMPARE(ActiveText(), first);
        QVERIFY(messages.Shown().empty());
    }

    // A UTF-8 text is searched with the pattern as typed; each hit's offsets fall on its word in
    // the text as read, and the viewer shows the hit's line as the file holds it.
    void aUtf8TextIsSearchedAsTypedAndViewedLineByLine() {
        const std::string source = ReadWholeFile(std::string(KWIXEL_SOURCE_DIR) + "/tests/fixtures/utf8/greek.txt");
        const std::string file = Text("greek.txt", source);
        Start({file});
        QCOMPARE(program->CharTables->CodePage(), std::string("windows-1253"));
        TConcordanceForm* form = SearchTyped(QString::fromUtf8("γ?τα"));
        QVERIFY(form);
        TConcordanceHits& hits = form->Hits();
        QCOMPARE(hits.Count(), 3);
        const TCodePage page("windows-1253");
        const std::string decoded =
            ReadWholeFile(dynamic_cast<TFileSynchroStream&>(*program->Registry->Entry(0).Stream).FileName);
        std::vector<std::string> sourceLines;
        for (std::size_t start = 0; start < source.size();) {
            std::size_t end = source.find('\n', start);
            sourceLines.push_back(source.substr(start, end - start));
            start = end + 1;
        }
        const char* const words[] = {"γάτα", "ΓΑΤΑ", "γάτα"};
        const int lines[] = {0, 1, 2};
        TFullTextForm* text = TextWindows().front();
        QTRY_COMPARE(text->TextWindow->Count(), 4);
        for (int i = 0; i < 3; ++i) {
            const std::int32_t start = hits.HitStart(i), end = hits.HitEnd(i);
            QCOMPARE(page.ToUtf8(decoded.substr(std::size_t(start), std::size_t(end - start))), std::string(words[i]));
            const int line = int(std::count(decoded.begin(), decoded.begin() + start, '\n'));
            QCOMPARE(line, lines[i]);
            QCOMPARE(page.ToUtf8(text->Lines()->Get(line)), sourceLines[std::size_t(line)]);
        }
    }

    // A click on the hit in the context pane, and "View Corpus File" with a hit focused, open its
    // text at the hit's line with the hit highlighted.
    void openedAtAHit() {
        const QDir corpus(QString(KWIXEL_SOURCE_DIR) + "/data/brown/plain");
        const QStringList names = corpus.entryList({"ca0[12].txt"}, QDir::Files, QDir::Name);
        if (names.size() < 2) QFAIL("the sample corpus is missing under data/brown/: scripts/setup.sh installs it");
        Start({corpus.filePath(names[0]).toStdString(), corpus.filePath(names[1]).toStdString()});
        TConcordanceForm* form = SearchTyped("jury");
        QVERIFY(form);
        TConcordanceHits& hits = form->Hits();
        QVERIFY(hits.Count() > 2);
        // The last hit of the second text, far below the first screen of it.
        int chosen = -1;
        for (int i = 0; i < hits.Count(); ++i)
            if (hits.FileIndex(i) == 1 && (chosen < 0 || hits.HitStart(i) > hits.HitStart(chosen))) chosen = i;
        if (chosen < 0) chosen = hits.Count() - 1;
        form->FocusHit(chosen);
        QTRY_VERIFY(form->ContextSpanStart() >= 0);

        QTextCursor cursor(form->ContextWindow->document());
        cursor.setPosition(form->ContextSpanStart() + 1);
        const QPoint at = form->ContextWindow->cursorRect(cursor).center();
        QTest::mouseClick(form->ContextWindow->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        const std::string file = program->Registry->Entry(hits.FileIndex(chosen)).Name;
        QTRY_VERIFY(ActiveText() && ActiveText()->CorpusName() == file);
        VerifyHitShown(*ActiveText(), file, hits.HitStart(chosen), hits.HitEnd(chosen));

        // Back in the concordance, another hit, then "View Corpus File": the text window of the
        // hit's text comes forward (a new one only for another text) and moves to it.
        const int windows = int(TextWindows().size());
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        const int other = chosen == 0 ? 1 : 0;
        form->FocusHit(other);
        QTRY_VERIFY(form->ContextSpanStart() >= 0);
        QCOMPARE(frame->ActiveConcordance(), form);
        frame->Action(TCommandId::ViewCorpusFile)->trigger();
        const std::string otherFile = program->Registry->Entry(hits.FileIndex(other)).Name;
        QTRY_VERIFY(ActiveText() && ActiveText()->CorpusName() == otherFile);
        QCOMPARE(int(TextWindows().size()), windows + (otherFile == file ? 0 : 1));
        VerifyHitShown(*ActiveText(), otherFile, hits.HitStart(other), hits.HitEnd(other));
        QVERIFY(!frame->CorporaListDlg->isVisible());
    }

    // Words suppressed leave tags and single spaces; a third suppression is refused.
    void suppressions() {
        program->Config.TagStart = '<';
        program->Config.TagStop = '>';
        Start({Text("t.txt", "<s> The cat </s>\n")});
        TFullTextForm* text = TextWindows().at(0);
        QTRY_VERIFY(text->Printable());
        text->SuppressActions[2]->trigger();
        QCOMPARE(text->Lines()->Get(0), std::string("<s> </s>"));
        QVERIFY(text->SuppressActions[2]->isChecked());
        text->SuppressActions[0]->trigger();
        text->SuppressActions[1]->trigger();
        QVERIFY(text->SuppressActions[0]->isChecked());
        QVERIFY(!text->SuppressActions[1]->isChecked());
        QVERIFY(!text->Lines()->SuppressPartOfSpeech);
        text->SuppressActions[2]->trigger();
        QCOMPARE(text->Lines()->Get(0), std::string(" The cat "));
    }

    // Up to 100 lines print at once; more ask first, with the lines found.
    void printAsksAbove100Lines_data() {
        QTest::addColumn<int>("breaks");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("printed");
        QTest::newRow("100 lines") << 99 << false << false << true;
        QTest::newRow("101 lines, OK") << 100 << true << true << true;
        QTest::newRow("101 lines, Cancel") << 100 << false << true << false;
    }

    void printAsksAbove100Lines() {
        QFETCH(int, breaks);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, printed);
        std::string bytes;
        for (int i = 0; i < breaks; ++i) bytes += "line " + std::to_string(i) + "\r\n";
        bytes += "last";
        Start({Text("p.txt", bytes)});
        TFullTextForm* text = TextWindows().at(0);
        QTRY_VERIFY(text->Printable());
        const QString pdf = QString::fromStdString(desktop->Folder.Path()) + "/out.pdf";
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        TFullTextForm::PreparePrinter = [&](QWidget*) { return &printer; };
        messages.OkCancelAnswers = {answer};
        text->Print();
        const std::vector<std::string> question{"ok/cancel: Print complete text of corpus?\r\n(Approximately " +
                                                std::to_string(breaks + 1) + " lines)"};
        QCOMPARE(messages.Shown(), asked ? question : std::vector<std::string>{});
        QCOMPARE(QFileInfo(pdf).exists() && QFileInfo(pdf).size() > 0, printed);
        QVERIFY(!program->Busy.PrintingOutput);
        if (printed) QCOMPARE(printer.docName(), QString::fromStdString("Kwixel - " + Base() + "p.txt"));
    }

    // Windows closed while the index is being built leave no offset file and no counting thread.
    void closedWhileIndexing() {
        std::string bytes;
        bytes.reserve(8 << 20);
        while (bytes.size() < (8u << 20)) bytes += "w\n";
        const std::string big = Text("big.txt", bytes);
        Start({big});
        for (TFullTextForm* form : TextWindows()) form->parentWidget()->close();
        QTRY_VERIFY(TextWindows().empty());
        int closedEarly = 0;
        for (int round = 0; round < 100; ++round) {
            TFullTextForm* form = TFullTextForm::ShowCorpusText(*program, *frame->MdiArea, big, false);
            QVERIFY(form->SetUp());
            if (round % 2) QTRY_VERIFY(form->Lines()->GetCount() > 0);
            if (!form->Printable()) ++closedEarly;
            form->parentWidget()->close();
            QCOMPARE(EntriesIn(TempFolder()), 0);
            // The system lists a joined thread a moment longer; one left running would stay.
            QTRY_COMPARE(ThreadsNamed(TCountThread::ThreadName), 0);
            QCoreApplication::processEvents();
        }
        QVERIFY(closedEarly > 0);
        QTRY_VERIFY(TextWindows().empty());

        // Removing a text from the corpus closes its window, stopping the index, before the
        // text's stream goes.
        TFullTextForm* form = TFullTextForm::ShowCorpusText(*program, *frame->MdiArea, big, false);
        QVERIFY(form->SetUp());
        QPointer<TFullTextForm> watched(form);
        program->Registry->RemoveCorpusEntry(0);
        QCOMPARE(EntriesIn(TempFolder()), 0);
        QTRY_COMPARE(ThreadsNamed(TCountThread::ThreadName), 0);
        QTRY_VERIFY(!watched);
    }
};

QTEST_MAIN(FullTextFormTest)
#include "FullTextFormTest.moc"
