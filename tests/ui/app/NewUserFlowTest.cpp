// The desktop program as a new user meets it, through its own menu commands and dialogs: start with
// the Brown plain texts named on the command line, search "made @ mind", read the KWIC lines, sort
// them by the first word to the left, save them and print them to PDF. The saved file must be byte
// for byte what kwixel-cli writes for the same settings, and the PDF must hold the same numbered
// lines. Modal dialogs are answered by a driver as they come up, so nothing ever waits for a user.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>
#include <memory>

#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "concordance/ui/ConcordanceForm.h"
#include "concordance/ui/OutputInfoDlg.h"
#include "corpus/CorpusRegistry.h"
#include "search/ui/SearchTemplateDlg.h"
#include "app/SettingsFile.h"
#include "app/SettingsPaths.h"
#include "support/FakeMessages.h"
#include "support/ModalDriver.h"
#include "support/TestFolder.h"
#include "support/ui/FrameTest.h"
#include "support/ui/TestDesktop.h"
#include "widgets/StringsView.h"

namespace {

void AcceptOptions(QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); }

TModalDriver::TAnswer ChooseFile(const QString& name) {
    return [name](QWidget* dialog) {
        // Typed into the name box, as selectFile leaves a focused box alone.
        auto* files = static_cast<QFileDialog*>(dialog);
        auto* nameBox = files->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox);
        nameBox->setText(name);
        static_cast<QDialog*>(files)->accept();  // as the dialog's own button does
    };
}

// Runs of blanks as one space and typographic ligatures ("ffi") as their letters, so that a line
// compares the same in a text file and in a PDF's text.
QString Squeezed(const QString& text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

}  // namespace

class NewUserFlowTest : public TProgramTest {
    Q_OBJECT

    TFrameForm* frame = nullptr;
    QString corpus;
    QStringList texts;

    QString Path(const QString& name) const { return QString::fromStdString(desktop->Folder.File(name.toStdString())); }

    // What the user does when a command opens dialogs: run the command, answer them in turn.
    void Run(TCommandId id, TModalDriver& driver) {
        frame->RunCommand(id);
        QVERIFY2(driver.Unexpected.isEmpty(), qPrintable(driver.Unexpected.join(", ")));
        QVERIFY(driver.AllAnswered());
    }

    TConcordanceForm* Active() const { return ConcordanceFormOf(frame->MdiArea->currentSubWindow()); }

private slots:
    void initTestCase() {
        corpus = QString(KWIXEL_SOURCE_DIR) + "/data/brown/plain";
        texts = QDir(corpus).entryList({"*.txt"}, QDir::Files, QDir::Name);
        if (texts.isEmpty()) QFAIL("the sample corpus is missing under data/brown/: scripts/setup.sh installs it");
    }

    void init() {
        OpenProgram(TTestProgramFolders::Apart);
    }

    void cleanup() {
        frame = nullptr;
        CloseProgram();
    }

    void searchSortSaveAndPrintAsTheCommandLineDoes() {
        std::vector<std::string> parameters;
        for (const QString& text : texts) parameters.push_back((corpus + "/" + text).toStdString());
        QVERIFY(desktop->Start(parameters));
        frame = desktop->Frame.get();

        // Started with the texts on the command line: all loaded, counted in the hint panel.
        QCOMPARE(program->Registry->Count(), int(texts.size()));
        QCOMPARE(frame->HintWindow->text(), QString(" %1 files in current corpus").arg(texts.size()));
        QVERIFY(frame->Action(TCommandId::Search)->isEnabled());

        // The captions the main window goes through while it works.
        QStringList titles;
        connect(frame, &QWidget::windowTitleChanged, this, [&titles](const QString& title) { titles << title; });

        // "&Search...": the pattern typed into the dialog, then OK.
        {
            TModalDriver driver;
            driver.Expect("TSearchTemplateDlg", [](QWidget* widget) {
                auto* dialog = static_cast<TSearchTemplateDlg*>(widget);
                QCOMPARE(dialog->windowTitle(), QString("Text Search"));
                dialog->PatternBox->setCurrentText("made @ mind");
                dialog->OkButton->click();
            });
            Run(TCommandId::Search, driver);
        }
        QVERIFY2(messages.Shown().empty(), messages.Shown().empty() ? "" : messages.Shown().front().c_str());
        TConcordanceForm* form = Active();
        QVERIFY(form);
        QCOMPARE(frame->windowTitle(), QString("Kwixel Pro"));  // " - [Searching]" is gone again
        QCOMPARE(frame->MdiArea->currentSubWindow()->windowTitle(), QString("Concordance - [made @ mind]"));
        const int hits = form->Hits().Count();
        QVERIFY(hits > 1);
        QCOMPARE(form->MatchCountWindow->text(), QString("  %1 matches").arg(hits));
        QVERIFY(std::find(frame->MenuBarMenus().begin(), frame->MenuBarMenus().end(), form->SortMenu) !=
                frame->MenuBarMenus().end());

        // Each KWIC line holds its hit as one centred, highlighted span that reads "made ... mind".
        QCoreApplication::processEvents();
        const TSVScreen& screen = form->ConcordWindow->Screen();
        QVERIFY(!screen.empty());
        for (const TSVScreenDrawInfo& line : screen) {
            QCOMPARE(int(line.Formats.size()), 1);
            const TSVFormatInfo& span = line.Formats.front();
            QVERIFY(span.Center);
            const std::string hit = line.Text.substr(static_cast<std::size_t>(span.Start - 1),
                                                     static_cast<std::size_t>(span.Length));
            QVERIFY2(hit.rfind("made", 0) == 0 && hit.size() >= 4 && hit.substr(hit.size() - 4) == "mind",
                     hit.c_str());
        }
        // On screen the highlight colour stands in the middle of the list.
        const QImage image = form->ConcordWindow->grab().toImage();
        const QColor hilite = QColor::fromRgb(program->Config.HiliteFont.Color & 0xFF,
                                              (program->Config.HiliteFont.Color >> 8) & 0xFF,
                                              (program->Config.HiliteFont.Color >> 16) & 0xFF);
        qint64 sumX = 0, count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - hilite.red()) < 60 && qAbs(pixel.green() - hilite.green()) < 60 &&
                    qAbs(pixel.blue() - hilite.blue()) < 60 && pixel != QColor(Qt::white)) {
                    sumX += x;
                    ++count;
                }
            }
        QVERIFY(count > 0);
        const double middle = double(sumX) / double(count) / image.width();
        QVERIFY2(middle > 0.35 && middle < 0.65, qPrintable(QString::number(middle)));

        // "&Sort" / "1st &Left" / "No Second Sort".
        QMenu* left = nullptr;
        for (QAction* action : form->SortMenu->actions())
            if (action->text() == "1st &Left") left = action->menu();
        QVERIFY(left);
        left->actions().front()->trigger();
        QCOMPARE(form->SortOrderWindow->text(), QString("1st left"));
        QCOMPARE(titles, (QStringList{"Kwixel Pro - [Searching]", "Kwixel Pro", "Kwixel Pro - [Sorting]", "Kwixel Pro"}));
        QCOMPARE(frame->windowTitle(), QString("Kwixel Pro"));

        // "Sa&ve as File...": the output options as offered, then the file name.
        const QString saved = Path("made-mind.txt");
        {
            TModalDriver driver;
            driver.Expect("TOutputInfoDlg", AcceptOptions);
            driver.Expect("QFileDialog", ChooseFile(saved));
            Run(TCommandId::SaveConcordance, driver);
        }
        QVERIFY(!program->Busy.SavingOutput);
        QVERIFY(messages.Shown().empty());

        // The command-line program with the same settings writes the same bytes.
        WriteSettingsFile(*program);
        const QString settings = QString::fromStdString(SettingsPathForWriting(program->Folders));
        QVERIFY(QFileInfo::exists(settings));
        const QString cli = QCoreApplication::applicationDirPath() + "/../bin/kwixel-cli";
        if (!QFileInfo(cli).isExecutable()) QFAIL("kwixel-cli is missing: scripts/setup.sh (or cmake --build build) builds it");
        QProcess process;
        process.start(cli, {"search", "--settings", settings, "--show-files", "--sort", "1l", "made @ mind", corpus});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray expected = process.readAllStandardOutput();
        const QByteArray actual = QByteArray::fromStdString(ReadWholeFile(saved.toStdString()));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);

        // "Save as &TSV...": the file name only; the rows are those of kwixel-cli --format tsv,
        // but for the line cells, which the window fills only once the tag information is known.
        const QString rows = Path("made-mind.tsv");
        {
            TModalDriver driver;
            driver.Expect("QFileDialog", ChooseFile(rows));
            Run(TCommandId::SaveConcordanceTsv, driver);
        }
        QVERIFY(!program->Busy.SavingOutput);
        QVERIFY(messages.Shown().empty());
        QProcess tsvProcess;
        tsvProcess.start(cli, {"search", "--settings", settings, "--format", "tsv", "--sort", "1l", "made @ mind", corpus});
        QVERIFY(tsvProcess.waitForFinished(120000));
        QCOMPARE(tsvProcess.exitCode(), 0);
        auto withoutLines = [](const QByteArray& text) {
            QStringList kept;
            for (const QString& row : QString::fromLatin1(text).split("\r\n")) {
                QStringList cells = row.split('\t');
                if (cells.size() == 13 && cells[3] != "line") cells[3].clear();
                kept << cells.join('\t');
            }
            return kept;
        };
        const QStringList fromWindow = withoutLines(QByteArray::fromStdString(ReadWholeFile(rows.toStdString())));
        QCOMPARE(fromWindow.size(), hits + 2);  // the header, the rows and what follows the last line end
        QCOMPARE(fromWindow, withoutLines(tsvProcess.readAllStandardOutput()));

        // "&Print..." to a PDF file: its text holds the same numbered lines.
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed: nothing is printed on it");
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        const QString pdf = Path("made-mind.pdf");
        {
            TModalDriver driver;
            driver.Expect("TOutputInfoDlg", AcceptOptions);
            driver.Expect("QFileDialog", ChooseFile(pdf));
            Run(TCommandId::PrintConcordance, driver);
        }
        QVERIFY(!program->Busy.PrintingOutput);
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString printed = Squeezed(QString::fromUtf8(pdftotext.readAllStandardOutput()));
        const QRegularExpression numbered("^\\s*\\d+\\. ");
        int lines = 0;
        for (const QString& line : QString::fromLatin1(actual).split("\r\n")) {
            if (!numbered.match(line).hasMatch()) continue;
            ++lines;
            QVERIFY2(printed.contains(Squeezed(line)), qPrintable(line));
        }
        QCOMPARE(lines, hits);
    }
};

QTEST_MAIN(NewUserFlowTest)
#include "NewUserFlowTest.moc"
