// The search dialog without showing it modally: the checks of OK with their exact messages and
// questions, batch lists split and checked with the editor opened on the refused pattern, the
// layouts and the batch controls, and the pattern histories in the dialog and in the settings.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <deque>
#include <memory>

#include "app/Program.h"
#include "text/CharTables.h"
#include "search/ui/SearchTemplateDlg.h"
#include "settings/IniFile.h"
#include "app/SettingsFile.h"
#include "support/FakeMessages.h"
#include "support/ui/FrameTest.h"
#include "support/ui/TestDesktop.h"

namespace {

// One call of the pattern editor: the list it was given and the selection.
struct TEditorCall {
    // A copy of the list as it was at the call, since the hook receives it by reference and tests
    // replace it later.
    std::vector<std::string> Lines;
    // Character offset into the lines taken as one text, where each line break counts as two
    // characters. Start and Length both 0 mean that nothing is selected.
    int Start = 0;
    int Length = 0;
};

}  // namespace

// The dialog is never run modally. A test sets the controls, calls Ok and looks at three places:
// the messages recorded by the fake interface, the request from FillSearchRequest, and the options
// and histories left in the Program. PrepareShow comes first in each use, with true for the
// advanced layout and false for the simple one.
class SearchTemplateDlgTest : public TProgramTest {
    Q_OBJECT

    std::unique_ptr<TSearchTemplateDlg> dialog;
    std::vector<TEditorCall> editorCalls;

    void Type(const QString& text) { dialog->PatternBox->setEditText(text); }
    bool Ok() {
        // Several tests press OK more than once on the same dialog. Without this reset a refused
        // accept() would leave the earlier Accepted in place and look like a success.
        dialog->setResult(QDialog::Rejected);
        dialog->accept();
        return dialog->result() == QDialog::Accepted;
    }
    void ChooseBatch() {
        dialog->BatchBox->setChecked(true);
        // setChecked() does not emit clicked(), so the handler is called by hand, after the box
        // has its new state. The tests do the same with SyntaxClicked and SaveToFileToggled.
        dialog->BatchToggled();
    }

private slots:
    void init() {
        OpenProgram();
        dialog = std::make_unique<TSearchTemplateDlg>(*program);
        editorCalls.clear();
        // Records the call and returns false, as if the editor had been cancelled, so no modal
        // window opens and the list stays as the dialog passed it.
        dialog->EditPatterns = [this](std::vector<std::string>& lines, int start, int length) {
            editorCalls.push_back({lines, start, length});
            return false;
        };
    }

    void cleanup() {
        // The dialog was built on *program, so it has to go before the Program is closed.
        dialog.reset();
        CloseProgram();
    }

    // Qt Test finds the rows by the name of the test plus "_data", so the two functions have to be
    // renamed together. init and cleanup run for every row.
    void refusedSearchTermsKeepTheDialogWithTheMessage_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("message");
        // The refused characters are listed after the line break: "end." yields just the full
        // stop.
        QTest::newRow("delimiter") << "end."
                                   << "The following characters in the search term are invalid:\r\n.";
        // "@" has to stand between two words, as in the dialog's own example "made @ mind". This
        // row and the next cover its two ends.
        QTest::newRow("range at start") << "@ of"
                                        << "You cannot begin or end a search term with @";
        QTest::newRow("range at end") << "made @"
                                      << "You cannot begin or end a search term with @";
        QTest::newRow("double range") << "a @@ b"
                                      << "You cannot specify @@ in the search term";
    }

    void refusedSearchTermsKeepTheDialogWithTheMessage() {
        QFETCH(QString, pattern);
        QFETCH(QString, message);
        dialog->PrepareShow(false);
        Type(pattern);
        QVERIFY(!Ok());
        QCOMPARE(messages.Errors(), std::vector<std::string>{message.toStdString()});
        // A pattern refused with an error must not also raise a question.
        QVERIFY(messages.Questions().empty());
    }

    void emptySearchTermIsRefusedWithoutMessage() {
        dialog->PrepareShow(false);
        // Spaces are trimmed away, which leaves an empty term: OK is refused, but silently.
        Type("   ");
        QVERIFY(!Ok());
        QVERIFY(messages.Errors().empty());
    }

    void tagSyntaxAcceptsTheSeparatorOnlyWithPartOfSpeechTags() {
        dialog->PrepareShow(true);
        dialog->TagSyntaxButton->setChecked(true);
        dialog->SyntaxClicked();
        // The "&" separates a word from its tag. The same text is refused and then accepted below,
        // with nothing changed but the Program's setting.
        Type("run&VB");
        QVERIFY(!Ok());
        QCOMPARE(messages.Errors(),
                 std::vector<std::string>{"You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first."});

        messages.Clear();
        // Set without another PrepareShow, so the second OK proves that the check reads the
        // setting at the time of pressing.
        program->Config.WordTag = wtEmbedded;
        QVERIFY(Ok());
        QVERIFY(messages.Errors().empty());
        TSearchRec request;
        dialog->FillSearchRequest(request);
        QCOMPARE(request.Syntax, sxTag);
        QCOMPARE(request.Patterns, std::vector<std::string>{"run&VB"});
        // OK also stores the chosen syntax in the Program, split over two flags of which tag
        // syntax sets this one.
        QVERIFY(program->Config.TagSearch);
        QVERIFY(!program->Config.RegularExpressions);
    }

    void skippingCharactersAskBeforeTheSearch() {
        program->Config.SkippingChars = "-=";
        dialog->PrepareShow(false);
        dialog->SkipEqualBox->setChecked(true);
        // Two skipping characters are configured, but "e-mail" contains just one of them, so the
        // question lists "-" and not "=".
        const std::string question = "There are skipping characters in the search term:\r\n-\r\nContinue anyway?";

        Type("e-mail");
        // The reply has to be queued before OK is pressed. No keeps the dialog open; the second
        // press asks again, which makes two questions in all.
        messages.YesNoAnswers = {false};
        QVERIFY(!Ok());
        QCOMPARE(messages.Questions(), std::vector<std::string>{question});

        messages.YesNoAnswers = {true};
        QVERIFY(Ok());
        QCOMPARE(messages.Questions().size(), std::size_t(2));
        TSearchRec request;
        dialog->FillSearchRequest(request);
        // Continuing leaves the "-" in the pattern. The request carries the skipping characters
        // separately, with the flag that turns them on.
        QCOMPARE(request.Patterns, std::vector<std::string>{"e-mail"});
        QVERIFY(request.HasFlag(sfSkipEqual));
        QCOMPARE(request.SkipCharsText, std::string("-="));
        // The options are the dialog's once OK was pressed.
        QVERIFY(program->Config.UseSkipEqualChars);
    }

    void optionsReachTheRequestAndTheProgram() {
        dialog->PrepareShow(false);
        dialog->IgnoreCaseBox->setChecked(false);
        dialog->SentenceModeBox->setChecked(true);
        Type("  thr?w  ");
        QVERIFY(Ok());
        TSearchRec request;
        dialog->FillSearchRequest(request);
        QCOMPARE(request.Patterns, std::vector<std::string>{"thr?w"});
        // Compared as a whole, so any further flag would fail the test. The first one is inverted:
        // clearing "ignore case" is what sets sfCaseSensitive.
        QCOMPARE(request.SearchFlags, std::uint8_t(sfCaseSensitive | sfSentenceMode));
        QVERIFY(!program->Config.IgnoreCase);
        QVERIFY(program->Config.SentenceMode);
    }

    void batchPatternsAreSplitAndChecked() {
        dialog->PrepareShow(true);
        ChooseBatch();
        // A comma separates patterns within a line. The blank second line stays in the list shown
        // by the editor, so it counts towards the selection's offset.
        program->SearchDialog.TextBatchPatterns = {"  colo%r, thr?w", "", "a @ of, end."};
        QVERIFY(!Ok());
        QCOMPARE(messages.Errors(),
                 std::vector<std::string>{"The following characters in the search pattern are invalid:\r\n."});
        // The editor shows the stripped list with the refused pattern selected.
        QCOMPARE(editorCalls.size(), std::size_t(1));
        QCOMPARE(editorCalls[0].Lines, (std::vector<std::string>{"colo%r, thr?w", "", "a @ of, end."}));
        QCOMPARE(editorCalls[0].Start, 13 + 2 + 0 + 2 + 8);
        QCOMPARE(editorCalls[0].Length, 4);

        program->SearchDialog.TextBatchPatterns = {"colo%r, thr?w"};
        QVERIFY(Ok());
        TSearchRec request;
        dialog->FillSearchRequest(request);
        // One line gives two patterns, with the space after the comma removed. In this case the
        // names are the patterns themselves.
        QCOMPARE(request.Patterns, (std::vector<std::string>{"colo%r", "thr?w"}));
        QCOMPARE(request.PatternNames, request.Patterns);
    }

    void regularExpressionBatchLineIsOnePattern() {
        dialog->PrepareShow(true);
        dialog->RegExpSyntaxButton->setChecked(true);
        dialog->SyntaxClicked();
        ChooseBatch();
        // The line that gave two patterns in text syntax gives one here: in a regular expression
        // the comma is an ordinary character. Each syntax reads its own batch list.
        program->SearchDialog.GrepBatchPatterns = {"colo%r, thr?w"};
        QVERIFY(Ok());
        TSearchRec request;
        dialog->FillSearchRequest(request);
        QCOMPARE(request.Patterns, std::vector<std::string>{"colo%r, thr?w"});
        // The text list is not the one searched.
        QVERIFY(program->SearchDialog.TextBatchPatterns.empty());
    }

    void batchWithoutPatternsOpensTheEditor_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no lines") << QStringList();
        QTest::newRow("blank lines") << QStringList{"  ", ""};
        // Splitting leaves nothing but blank pieces, and these are dropped, so the list counts as
        // empty although its line is not.
        QTest::newRow("only commas") << QStringList{" , ,"};
    }

    void batchWithoutPatternsOpensTheEditor() {
        QFETCH(QStringList, lines);
        dialog->PrepareShow(true);
        ChooseBatch();
        for (const QString& line : lines) program->SearchDialog.TextBatchPatterns.push_back(line.toStdString());
        QVERIFY(!Ok());
        // An empty batch list is answered by opening the editor, with no message and nothing
        // selected, rather than by an error.
        QVERIFY(messages.Errors().empty());
        QCOMPARE(editorCalls.size(), std::size_t(1));
        QCOMPARE(editorCalls[0].Start, 0);
        QCOMPARE(editorCalls[0].Length, 0);
    }

    void layoutsAndTheExamplesLine() {
        program->Config.RegularExpressions = true;
        // The simple layout searches as text even when regular expressions are the stored choice.
        // That choice is kept and shows again once the dialog opens in the advanced layout below.
        dialog->PrepareShow(false);
        QCOMPARE(dialog->windowTitle(), QString("Text Search"));
        QVERIFY(!dialog->AdvancedShown());
        // The dialog is not shown in this test, so isVisible() would be false for all its
        // controls. isHidden() tells whether a control was hidden explicitly.
        QVERIFY(!dialog->AdvancedButton->isHidden());
        QCOMPARE(dialog->CurrentSyntax(), sxText);
        QCOMPARE(dialog->ExamplesLabel->text(), QString("e.g. \"colo%r\", \"a * of\", \"thr?w\", or \"made @ mind\""));

        dialog->ToggleAdvanced();
        QCOMPARE(dialog->windowTitle(), QString("Advanced Search"));
        QCOMPARE(dialog->AdvancedButton->text(), QString("<< Simp&le"));

        dialog->PrepareShow(true);
        // Opened as advanced, the dialog offers no way back to the simple layout; the button
        // belongs to the other way of opening it.
        QVERIFY(dialog->AdvancedButton->isHidden());
        QCOMPARE(dialog->CurrentSyntax(), sxRegExp);
        dialog->TagSyntaxButton->setChecked(true);
        dialog->SyntaxClicked();
        QCOMPARE(dialog->ExamplesLabel->text(), QString("e.g. \"computer& &NNS\", \"run&VBN &N\""));

        // Hiding the panel goes back to text syntax.
        dialog->PrepareShow(false);
        dialog->ToggleAdvanced();
        dialog->TagSyntaxButton->setChecked(true);
        dialog->ToggleAdvanced();
        QCOMPARE(dialog->windowTitle(), QString("Text Search"));
        QCOMPARE(dialog->CurrentSyntax(), sxText);
    }

    void batchAndSaveToFileControls() {
        // Set before PrepareShow, which derives the state of the append box from it.
        program->SearchDialog.CanAppend = false;
        dialog->PrepareShow(true);
        // Saving to a file is tied to batch mode, so outside it the box is disabled.
        QVERIFY(!dialog->SaveToFileBox->isEnabled());
        QVERIFY(!dialog->AppendBox->isEnabled());

        ChooseBatch();
        QCOMPARE(dialog->PatternLabel->text(), QString("Press \"Edit\" to edit or \"Import\" to load search patterns"));
        QVERIFY(dialog->PatternBox->isHidden());
        QVERIFY(!dialog->EditPatternsButton->isHidden());
        // The batch options need both batch mode and saving to a file: disabled here with the
        // first alone, enabled below with both.
        QVERIFY(!dialog->BatchOptionsButton->isEnabled());
        QVERIFY(dialog->SaveToFileBox->isEnabled());

        dialog->SaveToFileBox->setChecked(true);
        dialog->SaveToFileToggled();
        // This choice reaches the Program as soon as the box changes, without waiting for OK.
        QVERIFY(program->SearchDialog.SaveToFile);
        QVERIFY(dialog->BatchOptionsButton->isEnabled());
        QVERIFY(dialog->SaveOptionsButton->isEnabled());
        // CanAppend is still false; here it is saving to a file that makes appending possible.
        QVERIFY(dialog->AppendBox->isEnabled());
        dialog->AppendBox->setChecked(true);

        // Leaving batch mode takes saving to a file and appending to it along.
        dialog->BatchBox->setChecked(false);
        dialog->BatchToggled();
        QCOMPARE(dialog->PatternLabel->text(), QString("Enter &pattern to search for:"));
        // Clearing the boxes matters as much as disabling them: a tick left in a disabled box
        // would still be read as a choice.
        QVERIFY(!dialog->SaveToFileBox->isChecked());
        QVERIFY(!dialog->SaveToFileBox->isEnabled());
        QVERIFY(!program->SearchDialog.SaveToFile);
        QVERIFY(!dialog->AppendBox->isChecked());
        QVERIFY(!dialog->AppendBox->isEnabled());
    }

    void appendFollowsTheCommandsChoice() {
        program->SearchDialog.CanAppend = true;
        dialog->PrepareShow(true);
        // With CanAppend set, appending is offered without batch mode or a file. The box starts
        // unticked, and OK stores the answer in AppendSearch.
        QVERIFY(dialog->AppendBox->isEnabled());
        QVERIFY(!dialog->AppendBox->isChecked());
        dialog->AppendBox->setChecked(true);
        Type("thr?w");
        QVERIFY(Ok());
        QVERIFY(program->SearchDialog.AppendSearch);
    }

    void historiesFollowTheSyntax() {
        dialog->PrepareShow(true);
        Type("thr?w");
        QVERIFY(Ok());
        Type("colo%r");
        QVERIFY(Ok());
        dialog->RegExpSyntaxButton->setChecked(true);
        dialog->SyntaxClicked();
        // The regular expression history is still empty, so switching the syntax must clear the
        // text left from the text search.
        QCOMPARE(dialog->PatternBox->currentText(), QString());
        Type("colou?r");
        QVERIFY(Ok());

        QCOMPARE(program->SearchDialog.SearchHistory, (std::vector<std::string>{"colo%r", "thr?w"}));
        QCOMPARE(program->SearchDialog.GrepHistory, std::vector<std::string>{"colou?r"});
        dialog->TextSyntaxButton->setChecked(true);
        dialog->SyntaxClicked();
        // Switching back brings the newest entry of that syntax's own history; "colou?r" must not
        // appear among its two entries.
        QCOMPARE(dialog->PatternBox->currentText(), QString("colo%r"));
        QCOMPARE(dialog->PatternBox->count(), 2);
        // A known pattern used again moves to the top.
        Type("thr?w");
        QVERIFY(Ok());
        // The order is swapped and the length stays two, so reusing a pattern adds no duplicate.
        QCOMPARE(program->SearchDialog.SearchHistory, (std::vector<std::string>{"thr?w", "colo%r"}));
    }

    void historiesInTheSettingsFile() {
        const std::string path = QString::fromStdString(desktop->Folder.Path()).toStdString() + "/KWIXPRO.INI";
        {
            // The inner block ends this TIniFile before the path is opened again, so the second
            // object cannot share its state and has to read the file.
            TIniFile file(path);
            // Plants an entry beyond the two that are written below. It has to be gone afterwards,
            // or a shortened history would leave old patterns in the file.
            file.WriteString("SearchHistory", "Search9", "stale");
            program->SearchDialog.SearchHistory = {"thr?w", "colo%r"};
            program->SearchDialog.GrepHistory = {"colou?r"};
            program->SearchDialog.TagHistory = {};
            WriteConfigInfo(*program, file);
            file.UpdateFile();
            QVERIFY(!file.ValueExists("SearchHistory", "Search9"));
        }
        // A second Program starts with none of the histories set above, so what it holds after
        // ReadConfigInfo came from the file.
        Program reread(program->Folders);
        TIniFile file(path);
        ReadConfigInfo(reread, file);
        QCOMPARE(reread.SearchDialog.SearchHistory, (std::vector<std::string>{"thr?w", "colo%r"}));
        QCOMPARE(reread.SearchDialog.GrepHistory, std::vector<std::string>{"colou?r"});
        // An empty history has to come back empty, not as a list holding one empty pattern.
        QVERIFY(reread.SearchDialog.TagHistory.empty());

        // The dialog shows what was read when it is shown next.
        program->SearchDialog = reread.SearchDialog;
        dialog->PrepareShow(false);
        QCOMPARE(dialog->PatternBox->currentText(), QString("thr?w"));
    }
};

QTEST_MAIN(SearchTemplateDlgTest)
#include "SearchTemplateDlgTest.moc"
