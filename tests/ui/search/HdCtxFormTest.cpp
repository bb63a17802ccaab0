// "Headings/Contexts Search": the controls following the two boxes, the heading list and its
// preselection, the choices handed to the search, and the pattern histories.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/Program.h"
#include "search/ui/HdCtxForm.h"
#include "support/TestFolder.h"

// Drives the real THdCtxForm through its child controls, looked up by object name, and reads the
// outcome from the form's getters or from program->Headings, which form and test share. init gives
// each test a fresh Program on a temporary folder. The headings, last heading and histories have
// to be in the Program before the form is constructed or PrepareShow is called, since the boxes
// are filled at those points. Accepting the form carries the patterns the other way, into the
// histories. Each form is a local of its test, so it is gone before cleanup releases the Program.
class HdCtxFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutHeadingsHeadingSearchIsOff();
    void controlsFollowTheBoxes();
    void lastHeadingIsPreselected();
    void patternBoxesKeepHistories();

private:
    template <typename T>
    T* Child(THdCtxForm& form, const char* name) {
        // A wrong name or a wrong control type gives null here. qFatal ends the whole run, because
        // QVERIFY contains a plain return and cannot be used in a function that returns a value.
        T* child = form.findChild<T*>(name);
        if (!child) qFatal("no control %s", name);
        return child;
    }

    std::unique_ptr<TTestFolder> folder;
    // Declared after folder so that it is destroyed first: the Program holds that folder's path
    // for all three of its folders.
    std::unique_ptr<Program> program;
};

void HdCtxFormTest::init() {
    folder = std::make_unique<TTestFolder>();
    const std::string path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
}

void HdCtxFormTest::cleanup() {
    // The Program goes before the folder it was opened on, the reverse of the order in init.
    program.reset();
    folder.reset();
}

void HdCtxFormTest::withoutHeadingsHeadingSearchIsOff() {
    THdCtxForm form(*program, nullptr);
    auto* heading = Child<QCheckBox>(form, "HeadingCheck");
    QVERIFY(!heading->isEnabled());
    QVERIFY(!Child<QComboBox>(form, "HeadingCombo")->isEnabled());
    QVERIFY(!form.HeadingSearch());
    // focusWidget() names the last child given focus even while the form is not shown, so no
    // show() is needed. With heading search disabled the focus goes to the context box.
    QCOMPARE(form.focusWidget(), static_cast<QWidget*>(Child<QCheckBox>(form, "ContextCheck")));
    // Closed with "Close" and shown again with context search ticked: the left pattern.
    Child<QCheckBox>(form, "ContextCheck")->setChecked(true);
    // Puts the focus where pressing "Close" leaves it, so the next check proves that PrepareShow
    // sets the focus anew.
    Child<QPushButton>(form, "CloseBtn")->setFocus();
    form.PrepareShow();
    QCOMPARE(form.focusWidget(), static_cast<QWidget*>(Child<QComboBox>(form, "LeftPattern")));
}

void HdCtxFormTest::controlsFollowTheBoxes() {
    // One heading is enough to enable the heading box. It has to be added before the form is
    // built, as the previous test shows what an empty list does.
    program->Headings.Headings.Add("Title", {"<t>", "</t>", "<b>", "</b>"});
    THdCtxForm form(*program, nullptr);
    auto* heading = Child<QCheckBox>(form, "HeadingCheck");
    auto* context = Child<QCheckBox>(form, "ContextCheck");
    QVERIFY(heading->isEnabled());
    QVERIFY(!heading->isChecked() && !context->isChecked());  // both start unticked
    // Looked up as QWidget because the loop needs no more than isEnabled(); the name is passed as
    // the message to tell which control failed.
    for (const char* name : {"HeadingCombo", "HeadingPattern", "LeftPattern", "RightPattern"})
        QVERIFY2(!form.findChild<QWidget*>(name)->isEnabled(), name);
    QVERIFY(!Child<QPushButton>(form, "HeadingEditBtn")->isEnabled());

    heading->setChecked(true);
    QVERIFY(Child<QComboBox>(form, "HeadingPattern")->isEnabled());
    QVERIFY(Child<QPushButton>(form, "HeadingEditBtn")->isEnabled());
    // The two boxes work independently: ticking the heading box must leave the context patterns
    // disabled.
    QVERIFY(!Child<QComboBox>(form, "LeftPattern")->isEnabled());
    context->setChecked(true);
    QVERIFY(Child<QComboBox>(form, "RightPattern")->isEnabled());

    Child<QComboBox>(form, "HeadingPattern")->setEditText("war");
    Child<QComboBox>(form, "LeftPattern")->setEditText("begin");
    QVERIFY(form.HeadingSearch());
    QVERIFY(form.ContextSearch());
    // Nothing was chosen in the heading list, so this is its preselected and sole entry.
    QCOMPARE(form.HeadingName(), std::string("Title"));
    QCOMPARE(form.HeadingPattern(), std::string("war"));
    QCOMPARE(form.LeftPattern(), std::string("begin"));
    // An empty right pattern comes back as an empty string and does not switch context search off.
    QCOMPARE(form.RightPattern(), std::string());
}

void HdCtxFormTest::lastHeadingIsPreselected() {
    program->Headings.Headings.Add("Title", {"<t>", "</t>", "<b>", "</b>"});
    program->Headings.Headings.Add("Chapter", {"<c>", "</c>", "<p>", "</p>"});
    // The last heading is matched without regard to case, and the box shows the stored spelling.
    // "Chapter" is the second entry, so falling back to the first one would fail the check below.
    program->Headings.LastHeading = "chapter";
    THdCtxForm form(*program, nullptr);
    QCOMPARE(Child<QComboBox>(form, "HeadingCombo")->currentText(), QString("Chapter"));

    // Headings edited meanwhile: the list is refilled, an unknown last heading selects the first.
    program->Headings.Headings.Add("Body", {"<x>", "</x>", "<y>", "</y>"});
    program->Headings.LastHeading = "Gone";
    form.PrepareShow();
    // Three entries prove that the list was cleared first: appending to the two already there
    // would give five.
    QCOMPARE(Child<QComboBox>(form, "HeadingCombo")->count(), 3);
    QCOMPARE(Child<QComboBox>(form, "HeadingCombo")->currentIndex(), 0);
    QCOMPARE(program->Headings.LastHeading, std::string("Gone"));  // never changed here
}

void HdCtxFormTest::patternBoxesKeepHistories() {
    // Histories run from newest to oldest, and the box takes its text from the front entry.
    program->Headings.LeftHistory = {"once", "twice"};
    THdCtxForm form(*program, nullptr);
    auto* left = Child<QComboBox>(form, "LeftPattern");
    QCOMPARE(left->currentText(), QString("once"));  // the first history entry
    QCOMPARE(left->count(), 2);
    QCOMPARE(left->lineEdit()->maxLength(), 255);

    form.show();
    Child<QCheckBox>(form, "ContextCheck")->setChecked(true);
    // Accepting trims the pattern before comparing it with the history. " twice " becomes "twice",
    // which is already the second entry, so it moves to the front and the list stays at two
    // entries instead of growing to three.
    left->setEditText(" twice ");
    Child<QComboBox>(form, "RightPattern")->setEditText("end");
    form.accept();
    QCOMPARE(program->Headings.LeftHistory, (std::vector<std::string>{"twice", "once"}));
    QCOMPARE(program->Headings.RightHistory, std::vector<std::string>{"end"});
    // A search that is off and has no pattern must not leave an empty entry in its history.
    QVERIFY(program->Headings.HeadingHistory.empty());
    QCOMPARE(form.LeftPattern(), std::string("twice"));
}

// The class with Q_OBJECT is defined in a .cpp, so the generated .moc has to be included after it;
// without it the link fails on the meta-object symbols.
QTEST_MAIN(HdCtxFormTest)
#include "HdCtxFormTest.moc"
