// "Set Search Parameters" driven through its controls: numbers clamped on OK, digits-only fields,
// the word-range rule, the equal-character error keeping the dialog open, the tag delimiter taken
// out of the word delimiters, "Revert to default", the context controls and the box histories.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/Program.h"
#include "tagset/ConcordConfig.h"
#include "search/ui/ConcordConfigDlg.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

// Fills in the controls of the parameter dialog, presses OK, Cancel or Revert, and compares the
// fields, the program's configuration and the messages shown. init() gives each test default
// settings and a dialog already prepared and visible. PrepareShow() copies the configuration into
// the fields and OkClicked() copies them back, so a test that closes the dialog and goes on must
// call PrepareShow() again.
class ConcordConfigDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void numbersAreClampedOnOk_data();
    void numbersAreClampedOnOk();
    void numericFieldsTakeOnlyDigits();
    void upperWordCountFollowsTheLower();
    void wrongEqualCharactersKeepTheDialogOpen();
    void tagDelimiterIsRemovedFromTheDelimiters();
    void revertRestoresTheDefaultsOfItsFields();
    void contextControlsFollowTypeAndPermission();
    void boxesKeepTheirHistories();

private:
    // Finds a control by its object name and type. A wrong name or type ends the whole run through
    // qFatal(), so callers use the pointer without checking it.
    template <typename T>
    T* Child(const char* name) {
        T* child = dialog->findChild<T*>(name);
        if (!child) qFatal("no control %s", name);
        return child;
    }

    std::unique_ptr<TTestFolder> folder;
    std::unique_ptr<Program> program;
    TFakeMessages messages;
    std::unique_ptr<TConcordConfigDlg> dialog;
};

void ConcordConfigDlgTest::init() {
    folder = std::make_unique<TTestFolder>();
    const std::string path = folder->Folder();
    // The three program folders are all the same temporary one, which keeps the test away from a
    // user's own settings.
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
    messages = TFakeMessages();
    program->SetUserInterface(&messages, nullptr);
    program->Config.SetDefaults();
    // A value of its own for the hits field, so the test can tell "kept what was stored" from "set
    // to a limit".
    program->Config.MaximumHits = 700;
    dialog = std::make_unique<TConcordConfigDlg>(*program, nullptr);
    // Comes after the configuration is set, since it fills the fields from it. True lets the user
    // change the context controls.
    dialog->PrepareShow(true);
    dialog->show();
}

// Released in the reverse order of creation, because the dialog was built on the program and the
// program on the folder.
void ConcordConfigDlgTest::cleanup() {
    dialog.reset();
    program.reset();
    folder.reset();
}

// Text that is no number falls back to the stored value, here 700. Numbers outside the range move
// to the nearest limit: hits start at 1, the frequency ends at 16000, and a context in characters
// runs from 15 to 1000.
void ConcordConfigDlgTest::numbersAreClampedOnOk_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hits not a number") << "MaxSearchHitsEdit"
                                       << "abc"
                                       << "700";
    QTest::newRow("hits zero") << "MaxSearchHitsEdit"
                               << "0"
                               << "1";
    QTest::newRow("hits kept") << "MaxSearchHitsEdit"
                               << "2500"
                               << "2500";
    QTest::newRow("frequency too big") << "FrequencyofHitsEdit"
                                       << "20000"
                                       << "16000";
    QTest::newRow("frequency empty") << "FrequencyofHitsEdit"
                                     << ""
                                     << "1";
    QTest::newRow("characters too few") << "ContextSizeEdit"
                                        << "5"
                                        << "15";
    QTest::newRow("characters too many") << "ContextSizeEdit"
                                         << "99999"
                                         << "1000";
}

void ConcordConfigDlgTest::numbersAreClampedOnOk() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto* edit = Child<QLineEdit>(field.toLatin1().constData());
    edit->setText(typed);
    dialog->OkClicked();
    // The corrected number is written back into the field as well as into the configuration, so
    // "20000" reads "16000" after OK.
    QCOMPARE(edit->text(), shown);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const ConcordConfig& config = program->Config;
    if (field == "MaxSearchHitsEdit") QCOMPARE(config.MaximumHits, shown.toUInt());
    if (field == "FrequencyofHitsEdit") QCOMPARE(config.FrequencyOfHits, shown.toInt());
    // The context size is kept separately for each context type; position 0 is the type selected
    // by default.
    if (field == "ContextSizeEdit") QCOMPARE(config.Context.Sizes[0], shown.toInt());
}

void ConcordConfigDlgTest::numericFieldsTakeOnlyDigits() {
    for (const char* name : {"MaxSearchHitsEdit", "FrequencyofHitsEdit", "ContextSizeEdit", "WordMatchLoEdit"}) {
        auto* edit = Child<QLineEdit>(name);
        edit->clear();
        // Traced: "1a-2 " leaves "12", Backspace makes it "1", and the "x" is dropped. Editing
        // keys must still get through the filter that stops letters.
        QTest::keyClicks(edit, "1a-2 ");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "x");
        QCOMPARE(edit->text(), QString("1"));
    }
    // Other fields take any character.
    auto* wildcard = Child<QLineEdit>("Char0orMore");
    wildcard->clear();
    QTest::keyClicks(wildcard, "#");
    QCOMPARE(wildcard->text(), QString("#"));
}

// The upper word count may not be less than the lower one, and the fields enforce this while they
// are being edited, before OK.
void ConcordConfigDlgTest::upperWordCountFollowsTheLower() {
    auto* lower = Child<QLineEdit>("WordMatchLoEdit");
    auto* upper = Child<QLineEdit>("WordMatchHiEdit");
    QCOMPARE(lower->text(), QString("2"));
    QCOMPARE(upper->text(), QString("5"));
    lower->setText("4");
    upper->setText("3");
    // 3 lies below the lower count 4, so the field is raised to 4 at once.
    QCOMPARE(upper->text(), QString("4"));
    dialog->OkClicked();
    QCOMPARE(int(program->Config.MatchWordsLo), 4);
    QCOMPARE(int(program->Config.MatchWordsHi), 4);

    // Raising the lower count over the upper one drags the upper count along.
    dialog->PrepareShow(true);
    lower->setText("7");
    // The stored range was 4 to 4; a lower count of 7 takes the upper one with it.
    QCOMPARE(upper->text(), QString("7"));
}

void ConcordConfigDlgTest::wrongEqualCharactersKeepTheDialogOpen() {
    auto* equal = Child<QComboBox>("EqualBox");
    // Two equal signs in a row are not a valid group, while "a=b;" below is accepted as one.
    equal->setEditText("a==b");
    Child<QLineEdit>("MaxSearchHitsEdit")->setText("42");
    dialog->OkClicked();
    QCOMPARE(messages.Shown(), std::vector<std::string>{"error: Wrong \"equal characters\" syntax"});
    QVERIFY(dialog->isVisible());
    // An editable combo box can hand the focus to its inner line edit, so either of them counts as
    // the box having it.
    QVERIFY(dialog->focusWidget() == equal || dialog->focusWidget() == equal->lineEdit());
    // What was stored before the equal characters stays stored.
    QCOMPARE(program->Config.MaximumHits, 42u);
    // The faulty text is stored too; the error keeps the dialog open but does not undo what OK has
    // written so far.
    QCOMPARE(program->Config.EqualChars, std::string("a==b"));

    messages.Clear();
    equal->setEditText("a=b;");
    dialog->OkClicked();
    QVERIFY(messages.Shown().empty());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(program->Config.EqualCharGroups.size(), std::size_t(1));
}

// With embedded tags the tag delimiter has to stay part of the word, or the word would be cut off
// from its tag. OK therefore takes it out of the word delimiters, here "._," to ".,", and tells
// the user without refusing.
void ConcordConfigDlgTest::tagDelimiterIsRemovedFromTheDelimiters() {
    program->Config.WordTag = wtEmbedded;
    program->Config.wTagDelimiter = '_';
    Child<QComboBox>("WordCharBox")->setEditText("._,");
    dialog->OkClicked();
    QCOMPARE(messages.Shown(), std::vector<std::string>{"info: \"_\" is tag delimiter and can't be a word delimiter.\r"
                                                        "Symbol will be deleted from word delimiters."});
    QCOMPARE(program->Config.NonWordChars, std::string(".,"));
    // Showing the dialog again proves that the shortened text comes from the configuration.
    dialog->PrepareShow(true);
    QCOMPARE(Child<QComboBox>("WordCharBox")->currentText(), QString(".,"));
}

// Every field is first moved away from its default, so those Revert resets can be told from those
// it leaves alone.
void ConcordConfigDlgTest::revertRestoresTheDefaultsOfItsFields() {
    Child<QLineEdit>("MaxSearchHitsEdit")->setText("9");
    Child<QLineEdit>("Char0or1")->setText("#");
    Child<QLineEdit>("CharWordMatch")->setText("~");
    Child<QLineEdit>("WordMatchLoEdit")->setText("8");
    Child<QLineEdit>("TagSearchEdit")->setText("|");
    Child<QComboBox>("WordCharBox")->setEditText(".");
    Child<QComboBox>("SkippingBox")->setEditText("");
    Child<QComboBox>("EqualBox")->setEditText("a=b");
    Child<QPushButton>("Revert")->click();
    QCOMPARE(Child<QLineEdit>("CharWordMatch")->text(), QString("@"));
    QCOMPARE(Child<QLineEdit>("WordMatchLoEdit")->text(), QString("2"));
    QCOMPARE(Child<QLineEdit>("WordMatchHiEdit")->text(), QString("5"));
    QCOMPARE(Child<QLineEdit>("TagSearchEdit")->text(), QString("&"));
    QCOMPARE(Child<QComboBox>("WordCharBox")->currentText(), QString(DefaultNonWordChars));
    QCOMPARE(Child<QComboBox>("SkippingBox")->currentText(), QString("-="));
    QCOMPARE(Child<QComboBox>("EqualBox")->currentText(), QString());
    // Not its business: maximum hits and the other wildcards.
    QCOMPARE(Child<QLineEdit>("MaxSearchHitsEdit")->text(), QString("9"));
    QCOMPARE(Child<QLineEdit>("Char0or1")->text(), QString("#"));
    // Nothing is stored before OK.
    QCOMPARE(program->Config.WildCard0or1, OptChar('%'));
}

// Index 0 and 1 have a size, each with its own stored value and limits; index 3 replaces the size
// field with the button for the sentence options.
void ConcordConfigDlgTest::contextControlsFollowTypeAndPermission() {
    auto* type = Child<QComboBox>("ContextTypeCombo");
    auto* size = Child<QLineEdit>("ContextSizeEdit");
    auto* options = Child<QPushButton>("FullSentOpts");
    QCOMPARE(size->text(), QString("40"));
    QVERIFY(!options->isVisible());
    type->setCurrentIndex(1);
    QCOMPARE(size->text(), QString("8"));  // the record's size of that type
    size->setText("99");
    dialog->OkClicked();
    QCOMPARE(int(program->Config.Context.Type), 1);
    // The limit depends on the type: 99 would be allowed for characters but is cut to 40 for
    // words.
    QCOMPARE(program->Config.Context.Sizes[1], 40);  // words: at most 40

    dialog->PrepareShow(true);
    // OK has hidden the dialog, and a control inside a hidden window reports isVisible() as false,
    // so the checks below need it shown again.
    dialog->show();
    type->setCurrentIndex(3);
    QVERIFY(!size->isVisible());
    QVERIFY(!Child<QLabel>("ContextSizeLabel")->isVisible());
    QVERIFY(options->isVisible());

    // False locks the context controls alone; the other search parameters can still be edited.
    dialog->PrepareShow(false);
    QVERIFY(!type->isEnabled());
    QVERIFY(!size->isEnabled());
    QVERIFY(Child<QLineEdit>("MaxSearchHitsEdit")->isEnabled());
}

// The histories are updated whenever the dialog closes, even by Cancel, while the configuration
// changes on OK alone.
void ConcordConfigDlgTest::boxesKeepTheirHistories() {
    auto* delimiters = Child<QComboBox>("WordCharBox");
    auto* skipping = Child<QComboBox>("SkippingBox");
    QCOMPARE(skipping->currentText(), QString("-="));  // the record's text at the first showing
    program->SearchOptionsHistory.NonWordChars = {".,;", ".,"};
    dialog->PrepareShow(true);
    delimiters->setEditText("  .,  ");
    skipping->setEditText("'");
    dialog->reject();  // closing by any means applies the rule to all three boxes
    // The blanks are trimmed, and ".,", which was already second in the list, moves to the front
    // without appearing twice.
    QCOMPARE(program->SearchOptionsHistory.NonWordChars, (std::vector<std::string>{".,", ".,;"}));
    QCOMPARE(program->SearchOptionsHistory.SkippingChars, std::vector<std::string>{"'"});
    // The equal characters box was empty, and an empty text is not added to a history.
    QVERIFY(program->SearchOptionsHistory.EqualChars.empty());
    QCOMPARE(program->Config.SkippingChars, std::string("-="));  // Cancel stores nothing

    // The skipping box keeps its own text; the delimiter box shows the record again.
    dialog->PrepareShow(true);
    QCOMPARE(skipping->currentText(), QString("'"));
    QCOMPARE(delimiters->currentText(), QString(DefaultNonWordChars));
    // Both history entries are offered in the list, though the text shown comes from the
    // configuration.
    QCOMPARE(delimiters->count(), 2);
}

QTEST_MAIN(ConcordConfigDlgTest)
#include "ConcordConfigDlgTest.moc"
