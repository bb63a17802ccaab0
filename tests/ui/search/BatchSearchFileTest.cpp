// Batch search from the search dialog: the command driven through the shown dialog writes the
// file the batch logic writes for the same patterns, appends when asked, reports a file it cannot
// write and hands a batch without a file to a concordance window; the "Batch search options" form
// keeps its working copy, never lets all three suppress boxes be ticked and follows options read
// from the settings.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/Program.h"
#include "concordance/ui/ContextOptionsDlg.h"
#include "corpus/CorpusRegistry.h"
#include "concordance/BatchSearch.h"
#include "text/CharTables.h"
#include "search/Search.h"
#include "search/ui/BatchSearchCfgForm.h"
#include "search/ui/SearchTemplateDlg.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"
#include "support/ModalDriver.h"
#include "support/ui/FrameTest.h"
#include "support/ui/TestDesktop.h"

namespace {

// Counts matches from each position onward, so overlapping ones count too: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

// Drives the batch search through the real dialog and compares the file it writes, byte for byte,
// with what the batch logic writes when called directly. The question for the file and the
// concordance window are replaced by hooks, which also record how they were called. Each test gets
// a new program, a new dialog and the two small texts from init().
class BatchSearchFileTest : public TProgramTest {
    Q_OBJECT

    std::unique_ptr<TSearchTemplateDlg> dialog;

    std::string Path(const std::string& name) const { return desktop->Folder.File(name); }

    void AddText(const std::string& name, const std::string& text) { QVERIFY(desktop->AddText(name, text)); }

    // Runs the search command with the dialog answered as a user would: batch search of lines,
    // saved to a file or not, appended or not.
    void RunCommand(const std::vector<std::string>& lines, bool saveToFile, bool append, TSearchCommandHooks hooks) {
        // One entry per line of the batch box. A line can hold several patterns: "cat, dog" is
        // searched as "cat" and "dog".
        program->SearchDialog.TextBatchPatterns = lines;
        // SearchCommand() blocks while the dialog is open, so the clicks are queued first and run
        // inside the dialog's event loop.
        QTimer::singleShot(0, dialog.get(), [this, saveToFile, append] {
            // click() behaves like the user's mouse and emits clicked(), which setChecked() does
            // not.
            dialog->BatchBox->click();
            if (saveToFile) dialog->SaveToFileBox->click();
            if (append) dialog->AppendBox->setChecked(true);
            dialog->OkButton->click();
            // Never leave the test waiting on a dialog that refused.
            if (dialog->isVisible()) dialog->reject();
        });
        SearchCommand(*program, *dialog, true, hooks, nullptr);
    }

    // What the batch logic writes for the same patterns.
    std::string LogicOutput(const std::vector<std::string>& patterns) {
        TSearchRec request;
        request.Patterns = patterns;
        request.PatternNames = patterns;
        // Takes the case setting from the configuration, as the request is built by hand here and
        // not by the dialog.
        request.SearchFlags = program->Config.IgnoreCase ? 0 : sfCaseSensitive;
        TSearch search(*program);
        std::string errorText;
        TErrorStage stage = TErrorStage::None;
        search.PrepareSearch(request, errorText, stage);
        // A file of its own, so the output under test is not overwritten.
        const std::string name = Path("logic.txt");
        RunBatchSearchToFile(*program, search, name, false, program->SearchDialog.SaveOutputOptions);
        return ReadWholeFile(name);
    }

private slots:
    void init() {
        OpenProgram();
        dialog = std::make_unique<TSearchTemplateDlg>(*program);
        // The two texts hold "cat" three times and "dog" twice, the numbers the first test counts.
        AddText("a.txt", "The cat sat on the mat.\r\nA dog and a cat.\r\n");
        AddText("b.txt", "No cat here, only a dog.\r\n");
    }

    void cleanup() {
        // The dialog was built on the program, so it has to go before the program does.
        dialog.reset();
        CloseProgram();
    }

    void savedBatchWritesWhatTheLogicWrites_data() {
        // The sort key travels through the data table as a plain int, which Qt Test can store
        // without registering the enum; the test casts it back.
        QTest::addColumn<int>("firstKey");
        QTest::newRow("as found") << int(skNone);
        QTest::newRow("sorted by the hit") << 0;
    }

    void savedBatchWritesWhatTheLogicWrites() {
        QFETCH(int, firstKey);
        program->Config.BatchFirstKey = static_cast<TSortKey>(firstKey);
        program->SearchDialog.SaveOutputOptions.ShowFileNames = true;
        const std::string output = Path("out.txt");
        TSearchCommandHooks hooks;
        // Starts with the opposite of the expected value, so the check also fails if the hook was
        // not called.
        bool confirmAsked = false;
        hooks.ChooseBatchFile = [&](QWidget*, bool confirmOverwrite) {
            confirmAsked = confirmOverwrite;
            return output;
        };
        RunCommand({"cat, dog"}, true, false, hooks);

        QVERIFY(messages.Errors().empty());
        QVERIFY(confirmAsked);
        // The running flag must be lowered again after a finished search, and likewise after one
        // that failed or was cancelled.
        QVERIFY(!program->Busy.SearchRunning);
        const std::string written = ReadWholeFile(output);
        // Hits are written between double square brackets, so words in the surrounding context are
        // not counted.
        QCOMPARE(Count(written, "[[cat]]"), 3);
        QCOMPARE(Count(written, "[[dog]]"), 2);
        QCOMPARE(written, LogicOutput({"cat", "dog"}));
    }

    // Appending does not endanger what is in the file, so the file question is asked without the
    // request to confirm overwriting.
    void appendedBatchKeepsTheFileAndAsksNothing() {
        const std::string output = Path("out.txt");
        std::ofstream(output, std::ios::binary) << "earlier\r\n";
        TSearchCommandHooks hooks;
        // Starts as true, so the false checked below must have come from the hook.
        bool confirmAsked = true;
        hooks.ChooseBatchFile = [&](QWidget*, bool confirmOverwrite) {
            confirmAsked = confirmOverwrite;
            return output;
        };
        RunCommand({"dog"}, true, true, hooks);

        QVERIFY(!confirmAsked);
        // The new output follows the old content directly, with no separator between them.
        QCOMPARE(ReadWholeFile(output), "earlier\r\n" + LogicOutput({"dog"}));
    }

    void fileThatCannotBeWrittenIsReported() {
        // The folder "missing" is not created, so opening the file for writing fails.
        const std::string output = Path("missing/out.txt");
        TSearchCommandHooks hooks;
        hooks.ChooseBatchFile = [&](QWidget*, bool) { return output; };
        RunCommand({"cat"}, true, false, hooks);

        // Comparing the whole list also shows that the failure is reported once and not once per
        // pattern.
        QCOMPARE(messages.Errors(), std::vector<std::string>{"Unable to open file: " + output + "."});
        QVERIFY(!program->Busy.SearchRunning);
    }

    void cancelledFileDialogSearchesNothing() {
        TSearchCommandHooks hooks;
        // An empty name is how the file question reports Cancel. It must end the command quietly,
        // without an error for a file that could not be opened.
        hooks.ChooseBatchFile = [](QWidget*, bool) { return std::string(); };
        RunCommand({"cat"}, true, false, hooks);
        QVERIFY(messages.Errors().empty());
        QVERIFY(!program->Busy.SearchRunning);
    }

    void batchWithoutFileGoesToOneWindow() {
        TSearchCommandHooks hooks;
        std::vector<TSearchRec> requests;
        bool batch = false;
        // Collects the requests in place of opening a concordance window, so the test can count
        // them.
        hooks.RunInWindow = [&](const TSearchRec& request, bool isBatch, bool) {
            requests.push_back(request);
            batch = isBatch;
        };
        hooks.ChooseBatchFile = [](QWidget*, bool) -> std::string {
            // qFail() is called directly because the QFAIL macro ends in a plain return, which
            // does not compile in a function that returns a string.
            QTest::qFail("no file is asked for", __FILE__, __LINE__);
            return {};
        };
        RunCommand({"cat, dog", "mat"}, false, false, hooks);

        QCOMPARE(requests.size(), std::size_t(1));
        QVERIFY(batch);
        // The patterns of all lines end up in one flat list, in the order typed: "cat, dog" and
        // "mat" give three patterns in one request.
        QCOMPARE(requests[0].Patterns, (std::vector<std::string>{"cat", "dog", "mat"}));
    }

    void suppressBoxesNeverAllTicked_data() {
        // The three columns are positions in the array of boxes in the test: 0 for tags, 1 for
        // part of speech, 2 for words.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("disabled");
        QTest::newRow("tags, part of speech") << 0 << 1 << 2;
        QTest::newRow("tags, words") << 0 << 2 << 1;
        QTest::newRow("words, part of speech") << 2 << 1 << 0;
    }

    // The rule is kept by disabling: once two boxes are ticked, the third cannot be clicked. In
    // the first row, ticking 0 and 1 disables 2, and unticking 0 enables it again.
    void suppressBoxesNeverAllTicked() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, disabled);
        TBatchSearchCfgForm form(*program);
        QCheckBox* boxes[3] = {form.TagsBox, form.PartOfSpeechBox, form.WordsBox};
        boxes[first]->click();
        for (QCheckBox* box : boxes) QVERIFY(box->isEnabled());
        boxes[second]->click();
        for (int i = 0; i < 3; ++i) QCOMPARE(boxes[i]->isEnabled(), i != disabled);
        boxes[first]->click();
        for (QCheckBox* box : boxes) QVERIFY(box->isEnabled());
    }

    // The form has a working copy beside the configuration. Cancel leaves the configuration alone
    // but keeps the copy, so the tick is still there at the next showing; OK writes the copy to
    // the configuration.
    void batchOptionsOkStoresCancelKeepsTheWorkingCopy() {
        TBatchSearchCfgForm form(*program);
        form.PrepareShow();
        form.TagsBox->click();
        form.reject();
        QVERIFY(!program->Config.BatchSuppressTags);
        form.PrepareShow();
        QVERIFY(form.TagsBox->isChecked());

        form.accept();
        QVERIFY(program->Config.BatchSuppressTags);

        // Options read from the settings replace the working copy.
        program->Config.BatchSuppressTags = false;
        program->Config.BatchSuppressWords = true;
        // The configuration has now changed behind the form's back, and in that case PrepareShow()
        // takes its values over the form's own.
        form.PrepareShow();
        QVERIFY(!form.TagsBox->isChecked());
        QVERIFY(form.WordsBox->isChecked());
    }

    // The form's "&Context type..." dialog reaches the sentence options on its own, whoever
    // made the form.
    void batchContextTypeOpensTheSentenceOptions() {
        // Three dialogs are nested here: the form, the context options and the sentence options.
        // Every answer has to be set up before the click that opens its dialog, because that click
        // does not return until the dialog is closed.
        TBatchSearchCfgForm form(*program);
        form.PrepareShow();
        bool sentenceOptionsShown = false;
        // Declared outside the handler so that its result can still be checked after the handler
        // has returned.
        std::unique_ptr<TModalDriver> inner;
        TModalDriver driver;
        driver.Expect("TContextOptionsDlg", [&](QWidget* widget) {
            // The cast relies on the driver having matched this class name.
            auto* options = static_cast<TContextOptionsDlg*>(widget);
            options->TypeBox->setFocus();
            // A key press changes the box as a user would and emits activated(), which setting the
            // index from code does not.
            QTest::keyClick(options->TypeBox, Qt::Key_End);  // "Sentence"
            QVERIFY(options->OptionsButton->isVisible());
            inner = std::make_unique<TModalDriver>();
            inner->Expect("TSentCfgDlg", [&](QWidget* sentence) {
                sentenceOptionsShown = true;
                static_cast<QDialog*>(sentence)->reject();
            });
            QTest::mouseClick(options->OptionsButton, Qt::LeftButton);
            // Closes the context dialog once the sentence dialog is gone; without this the click
            // on ContextTypeButton would not return.
            options->reject();
        });
        form.ContextTypeButton->click();
        QVERIFY(driver.AllAnswered());
        // The pointer is still null if the outer handler did not run or stopped early, so it is
        // tested before it is used.
        QVERIFY(inner && inner->Unexpected.isEmpty());
        QVERIFY(sentenceOptionsShown);
    }
};

QTEST_MAIN(BatchSearchFileTest)
#include "BatchSearchFileTest.moc"
