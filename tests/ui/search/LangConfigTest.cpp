// "Select language": the installed languages with the current one selected, choosing a language,
// and the dialog text font handed on by OK but not by a double click.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/Program.h"
#include "text/CharTables.h"
#include "text/Language.h"
#include "search/ui/LangConfig.h"
#include "support/TestFolder.h"

// Runs TLangConfig against a fresh Program and follows two separate paths through it. A language
// is picked in the list, accepted by OK or a double click, and reported by TakeSelectedLanguage,
// after which the Program holds the new identifier. A font comes from the AskFont hook, shows in
// the label at once, and reaches the Program and its observers when OK is pressed. PrepareShow
// reads the Program's current state into the dialog, so it has to be called after a change there
// and before the dialog is used again.
class LangConfigTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsInstalledLanguagesWithTheCurrentSelected();
    void choosingSerbianGivesItsFirstIdentifier();
    void theSameLanguageIsNoChange();
    void okHandsOnTheFontButDoubleClickDoesNot();

private:
    QListWidget* List() { return dialog->findChild<QListWidget*>("LangsList"); }
    // QVERIFY2 returns from this helper alone. A missing language marks the test as failed, but
    // the calling test goes on with the old selection.
    void Select(const QString& name) {
        const QList<QListWidgetItem*> found = List()->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        List()->setCurrentItem(found.first());
    }

    std::unique_ptr<TTestFolder> folder;
    std::unique_ptr<Program> program;
    // Declared after program, whose reference it was given, so that it is destroyed before it;
    // cleanup keeps the same order.
    std::unique_ptr<TLangConfig> dialog;
    // Hears the system fonts the dialog applies.
    struct TFontObserver : IProgramObserver {
        std::vector<TFontSpec> Fonts;
        void SystemFontChanged(const TFontSpec& font) override { Fonts.push_back(font); }
    } observer;
    // Bound to the observer's list, so it has to stay below observer: members are initialised in
    // the order of their declaration.
    std::vector<TFontSpec>& applied = observer.Fonts;
};

void LangConfigTest::init() {
    folder = std::make_unique<TTestFolder>();
    const std::string path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
    // The observer lives as long as the test object and is used by all tests, so fonts heard in an
    // earlier one have to be dropped.
    applied.clear();
    program->AddObserver(&observer);
    dialog = std::make_unique<TLangConfig>(*program, nullptr);
    dialog->PrepareShow();
    dialog->show();
}

void LangConfigTest::cleanup() {
    dialog.reset();
    program.reset();
    folder.reset();
}

void LangConfigTest::listShowsInstalledLanguagesWithTheCurrentSelected() {
    QCOMPARE(List()->count(), int(InstalledLanguages().size()));
    // With fewer than two entries the loop below would compare nothing and pass.
    QVERIFY(List()->count() > 1);
    // Comparing each neighbouring pair proves the order of the whole list. QString's <= compares
    // character codes, not the sorting rules of a locale.
    for (int i = 1; i < List()->count(); ++i) QVERIFY(List()->item(i - 1)->text() <= List()->item(i)->text());
    QCOMPARE(List()->currentItem()->text(), QString("English (United States)"));

    // A language without a name in the table: the first entry is selected.
    program->LanguageId = 0x7777;
    dialog->PrepareShow();
    QCOMPARE(List()->currentRow(), 0);
}

void LangConfigTest::choosingSerbianGivesItsFirstIdentifier() {
    Select("Serbian");
    dialog->OkClicked();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // True means that the language differs from the one before, here 0x0409 replaced by 0x0C1A.
    QVERIFY(dialog->TakeSelectedLanguage());
    QCOMPARE(program->LanguageId, std::uint16_t(0x0C1A));
    // The tables were rebuilt for it: Cyrillic letters of its code page.
    QCOMPARE(program->CharTables->LanguageId(), std::uint16_t(0x0C1A));
    QCOMPARE(program->CharTables->CodePage(), std::string("windows-1251"));
}

void LangConfigTest::theSameLanguageIsNoChange() {
    // Accepts the row that PrepareShow selected. The result is an accepted dialog but no change,
    // so a caller must go by TakeSelectedLanguage and not by the dialog's result.
    dialog->OkClicked();
    QVERIFY(!dialog->TakeSelectedLanguage());
    QCOMPARE(program->LanguageId, std::uint16_t(0x0409));
}

void LangConfigTest::okHandsOnTheFontButDoubleClickDoesNot() {
    auto* label = dialog->findChild<QLabel*>("FontLabel");
    QCOMPARE(label->text(), QString::fromStdString(program->SystemFontValue.Name));
    // Takes the place of the font dialog: it fills in the font and returns true for "chosen".
    dialog->AskFont = [](QFont& font) {
        font = QFont("DejaVu Serif", 13);
        font.setBold(true);
        return true;
    };
    dialog->findChild<QPushButton*>("FontBtn")->click();
    QCOMPARE(label->text(), QString("DejaVu Serif"));
    // Choosing a font changes the label but is not yet applied; that waits for OK.
    QVERIFY(applied.empty());

    // A double click accepts the language only.
    Select("Polish");
    // Emits the list's signal directly, which spares the test from having to find the item's
    // position for a mouse event.
    emit List()->itemDoubleClicked(List()->currentItem());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(applied.empty());
    QVERIFY(dialog->TakeSelectedLanguage());
    QCOMPARE(program->LanguageId, std::uint16_t(0x0415));

    dialog->PrepareShow();
    dialog->AskFont = [](QFont& font) {
        font = QFont("DejaVu Serif", 13);
        font.setBold(true);
        return true;
    };
    dialog->findChild<QPushButton*>("FontBtn")->click();
    dialog->OkClicked();
    // Name, size and style arrive as one change, not as one notification for each.
    QCOMPARE(applied.size(), std::size_t(1));
    QCOMPARE(program->SystemFontValue.Name, std::string("DejaVu Serif"));
    QCOMPARE(program->SystemFontValue.Size, 13);
    QCOMPARE(program->SystemFontValue.StyleBits, int(TFontSpec::Bold));
    QCOMPARE(program->SystemFontValue.Charset, SystemFont().Charset);  // what Qt does not carry stays
}

QTEST_MAIN(LangConfigTest)
#include "LangConfigTest.moc"
