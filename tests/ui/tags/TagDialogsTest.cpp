// The tag dialogs and the commands behind them: "Tag Settings" stores on OK only, wraps the page
// delimiter and re-wraps the tracked tags; a new page delimiter discards the page indexes, changed
// tracked tags discard the tracked-tag indexes (a new name alone does not), a new part-of-speech
// form resets the word counts; "&Collect Tag Information" collects what is missing and the status
// bar shows the word total; the Info window shows a hit's values.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <memory>

#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "app/ui/StatusPanels.h"
#include "corpus/CorpusRegistry.h"
#include "support/FakeMessages.h"
#include "support/ModalDriver.h"
#include "support/TestFolder.h"
#include "tags/TagInformation.h"
#include "tags/ui/TagCfgDialog.h"
#include "tags/ui/TagInfoForm.h"
#include "tags/ui/WordTagsCfgDialog.h"

// Works on the dialogs that the main window owns, in one of two ways. A test either calls Load,
// edits child widgets and calls OkClicked itself, or it runs the real command while a TModalDriver
// acts inside the modal dialog. Dialogs opened from within these dialogs are replaced by assigning
// a function such as RunTagDialog, which fills the inner dialog and reports whether it was
// accepted. The outcome is read from the program's Config and TrackedTags, and from the registry
// entries whose indexes and word counts depend on them.
class TagDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void okStoresTheSettingsAndWrapsThePageDelimiter();
    void cancelStoresNothing();
    void newTagCharactersRewrapTheTrackedTags();
    void changesDiscardTheIndexesTheyMakeObsolete();
    void aNewPartOfSpeechFormResetsWordCounts();
    void collectTagInformationFillsTheStatusBar();
    void infoWindowShowsTheHitsValues();

private:
    // Writes the bytes unchanged, so sizes and offsets worked out from the string hold for the
    // file as well. The stream is closed before the function returns, and the full name can go
    // straight to LoadCorpusFiles.
    std::string Text(const std::string& name, const std::string& bytes) {
        std::string file = path + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    template <typename T>
    T* Child(QWidget& dialog, const char* name) {
        return dialog.findChild<T*>(name);
    }
    // Runs "&Normal Tags ..." with edit applied to the dialog, then OK.
    void RunNormalTags(const std::function<void(TTagCfgDialog&)>& edit) {
        TModalDriver driver;
        // Has to be set up before the command starts, because the command does not return until
        // its dialog is closed. The handler must therefore end by closing it, here through
        // OkClicked.
        driver.Expect("TTagCfgDialog", [&](QWidget* widget) {
            auto* dialog = static_cast<TTagCfgDialog*>(widget);
            edit(*dialog);
            dialog->OkClicked();
        });
        NormalTagsCommand(*program, *frame->TagCfgDialog);
        // Fails when the command came back without ever opening the expected dialog; otherwise the
        // edit would be skipped unnoticed.
        QVERIFY(driver.AllAnswered());
    }

    std::unique_ptr<TTestFolder> folder;
    std::string path;
    std::unique_ptr<Program> program;
    std::unique_ptr<TFrameForm> frame;
    TFakeMessages messages;
};

void TagDialogsTest::init() {
    folder = std::make_unique<TTestFolder>();
    path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
    // The tests count on the default '<' and '>' around tags, no page delimiter and no
    // part-of-speech form.
    program->Config.SetDefaults();
    frame = std::make_unique<TFrameForm>(*program, std::vector<std::string>{});
    // Must come before any test uses TagCfgDialog or WordTagsCfgDialog, which are reached through
    // the frame.
    frame->CreateDialogs();
    messages = TFakeMessages();
    // Replaces only the message part of the user interface; the progress part stays as it is at
    // this point.
    program->SetUserInterface(&messages, program->Ui.Progress);
}

void TagDialogsTest::cleanup() {
    // The frame refers to the program and the program's paths lie in the folder, so they are
    // released in that order.
    frame.reset();
    program.reset();
    folder.reset();
}

void TagDialogsTest::okStoresTheSettingsAndWrapsThePageDelimiter() {
    TTagCfgDialog& dialog = *frame->TagCfgDialog;
    // Takes the current settings into the dialog. The same dialog object is used again and again,
    // so each round begins with Load to drop what was typed before.
    dialog.Load();
    auto* relative = Child<QCheckBox>(dialog, "RelativeLinesCB");
    // Numbering lines relative to a page needs the pages, so this box follows the one for showing
    // pages.
    QVERIFY(!relative->isEnabled());
    Child<QCheckBox>(dialog, "ShowPagesCB")->setChecked(true);
    QVERIFY(relative->isEnabled());
    relative->setChecked(true);
    Child<QCheckBox>(dialog, "ShowLinesCB")->setChecked(true);
    // The spaces go and the tag characters are put around the rest: "  pb " becomes "<pb>".
    Child<QLineEdit>(dialog, "PageDelimiterEdit")->setText("  pb ");
    dialog.OkClicked();
    QCOMPARE(program->Config.PageSeparator, std::string("<pb>"));
    QVERIFY(program->Config.ShowPages && program->Config.ShowLines && program->Config.RelativeLines);
    // Only page and line settings were edited, and those must not count as a change of the tracked
    // tags.
    QVERIFY(!dialog.TrackedTagsChanged());

    // '<pb>' stays as it is; with tag stop "#" a typed 'pb' becomes '<pb#'.
    dialog.Load();
    dialog.OkClicked();
    QCOMPARE(program->Config.PageSeparator, std::string("<pb>"));
    // Set in the configuration before Load, because the dialog takes the character from there when
    // it wraps the delimiter.
    program->Config.TagStop = '#';
    dialog.Load();
    Child<QLineEdit>(dialog, "PageDelimiterEdit")->setText("pb");
    dialog.OkClicked();
    QCOMPARE(program->Config.PageSeparator, std::string("<pb#"));

    // "#" cannot open a tag.
    dialog.Load();
    Child<QLineEdit>(dialog, "TagStartEdit")->setText("#");
    dialog.OkClicked();
    // The refused character is not stored, and the old one stays in force.
    QCOMPARE(program->Config.TagStart, static_cast<unsigned char>('<'));
    // Compares the whole record, so it also shows that the earlier uses of OK in this test said
    // nothing.
    QCOMPARE(messages.Shown(), (std::vector<std::string>{"info: Tag start could not be \" \"."}));
}

void TagDialogsTest::cancelStoresNothing() {
    // Gives the dialog a tag to remove, set before the dialog is run.
    program->TrackedTags = {MakeWatchedTag("speaker", "<sp>", "</sp>")};
    TModalDriver driver;
    driver.Expect("TTagCfgDialog", [](QWidget* widget) {
        auto* dialog = static_cast<TTagCfgDialog*>(widget);
        dialog->findChild<QLineEdit*>("PageDelimiterEdit")->setText("<page>");
        dialog->findChild<QCheckBox*>("ShowLinesCB")->setChecked(true);
        dialog->RemoveTag();
        // Leaves by Cancel after a text, a check box and the tag list have all been changed, so
        // each kind of change is tested for leaking into the program.
        dialog->reject();
    });
    // Queued before the dialog is run, because the handler does its work inside
    // RunTagSettingsDialog.
    messages.YesNoAnswers = {true};
    QVERIFY(!frame->TagCfgDialog->RunTagSettingsDialog());
    QVERIFY(driver.AllAnswered());
    QCOMPARE(program->Config.PageSeparator, std::string());
    QVERIFY(!program->Config.ShowLines);
    // The tag removed in the dialog is still in the program's list.
    QCOMPARE(program->TrackedTags.size(), std::size_t(1));
}

void TagDialogsTest::newTagCharactersRewrapTheTrackedTags() {
    TTagCfgDialog& dialog = *frame->TagCfgDialog;
    dialog.Load();
    // Takes the place of the inner modal dialog. It still goes through OkClicked and returns the
    // real result, so the inner dialog's own checks decide whether the tag is taken.
    dialog.RunTagDialog = [](TEditWatchTagsDlg& tag) {
        tag.Fill("speaker", "speaker", "/speaker", false);
        tag.OkClicked();
        return tag.result() == QDialog::Accepted;
    };
    // Calls the function assigned just above, so each AddTag needs its RunTagDialog set first.
    dialog.AddTag();
    dialog.RunTagDialog = [](TEditWatchTagsDlg& tag) {
        // The last argument makes this a Cocoa tag, which has a bare letter as its start and no
        // stop string.
        tag.Fill("act", "A", "", true);
        tag.OkClicked();
        return tag.result() == QDialog::Accepted;
    };
    dialog.AddTag();
    // A second tag named like the first in other case is refused.
    dialog.RunTagDialog = [](TEditWatchTagsDlg& tag) {
        tag.Fill("Speaker", "<s>", "</s>", false);
        tag.OkClicked();
        return tag.result() == QDialog::Accepted;
    };
    dialog.AddTag();
    QCOMPARE(messages.Shown(), (std::vector<std::string>{"info: Duplicated tag name."}));

    auto* start = Child<QLineEdit>(dialog, "TagStartEdit");
    auto* stop = Child<QLineEdit>(dialog, "TagStopEdit");
    start->setText("[");
    // setText does not emit editingFinished, which Qt sends only when the user leaves the field or
    // presses Enter. Without this line the dialog would not learn of the new character in time to
    // re-wrap the tags.
    emit start->editingFinished();
    stop->setText("]");
    emit stop->editingFinished();
    dialog.OkClicked();
    QVERIFY(dialog.TrackedTagsChanged());
    // Two and not three: the refused duplicate was not added.
    QCOMPARE(program->TrackedTags.size(), std::size_t(2));
    // The tag was entered as plain "speaker" and wrapped with the characters valid then; now only
    // those outer characters are exchanged, and the slash in the stop string stays.
    QCOMPARE(program->TrackedTags[0].Start, std::string("[speaker]"));
    QCOMPARE(program->TrackedTags[0].Stop, std::string("[/speaker]"));
    // A Cocoa start carries no tag characters of its own, so the change passes it by.
    QCOMPARE(program->TrackedTags[1].Start, std::string("A"));
    QVERIFY(program->TrackedTags[1].Cocoa);
    QCOMPARE(program->Config.TagStart, static_cast<unsigned char>('['));
}

void TagDialogsTest::changesDiscardTheIndexesTheyMakeObsolete() {
    // Set before loading, because the tracked-tag index is made while the file is loaded.
    program->TrackedTags = {MakeWatchedTag("speaker", "<sp>", "</sp>")};
    program->Registry->LoadCorpusFiles({Text("a.txt", "<sp>Kent</sp> one\n<pb> two\n")});
    CorpusEntry& entry = program->Registry->Entry(0);
    // The names are copied now, since they are needed after the indexes are discarded, to check
    // that the files are gone from the disk too.
    const std::string pageFile = entry.PageIndex.FileName, tagFile = entry.TrackedTagIndex.FileName;
    QVERIFY(!pageFile.empty() && !tagFile.empty());

    // A new name alone keeps the tracked-tag index.
    RunNormalTags([](TTagCfgDialog& dialog) {
        dialog.RunTagDialog = [](TEditWatchTagsDlg& tag) {
            // Start and stop are the same as before and only the name differs, so the positions in
            // the index still hold.
            tag.Fill("who", "<sp>", "</sp>", false);
            tag.OkClicked();
            return true;
        };
        dialog.EditTag();
    });
    QCOMPARE(program->TrackedTags[0].Name, std::string("who"));
    QVERIFY(entry.TrackedTagIndex.Present() && entry.PageIndex.Present());

    // Typed as "pb" and stored as "<pb>" where there was no delimiter before. The page index and
    // its file go, but the tags it has nothing to do with keep theirs.
    RunNormalTags([](TTagCfgDialog& dialog) { dialog.findChild<QLineEdit*>("PageDelimiterEdit")->setText("pb"); });
    QVERIFY(!entry.PageIndex.Present());
    QVERIFY(!QFile::exists(QString::fromStdString(pageFile)));
    QVERIFY(entry.TrackedTagIndex.Present());
    // One missing index is enough for the registry to report that information has to be collected.
    QVERIFY(program->Registry->NeedsTagInfo());

    RunNormalTags([](TTagCfgDialog& dialog) {
        dialog.RunTagDialog = [](TEditWatchTagsDlg& tag) {
            // New start and stop strings would be found at other places in the text, so the old
            // index cannot be kept.
            tag.Fill("who", "<speaker>", "</speaker>", false);
            tag.OkClicked();
            return true;
        };
        dialog.EditTag();
    });
    QVERIFY(!entry.TrackedTagIndex.Present());
    QVERIFY(!QFile::exists(QString::fromStdString(tagFile)));
    // Line positions depend on neither the page delimiter nor the tags, so this index outlasts all
    // three commands.
    QVERIFY(entry.LineIndex.Present());
}

void TagDialogsTest::aNewPartOfSpeechFormResetsWordCounts() {
    program->Registry->LoadCorpusFiles({Text("a.txt", "dog_NN runs_VBZ\n")});
    // With no part-of-speech form set, "dog_NN" and "runs_VBZ" count as one word each.
    QCOMPARE(program->Registry->Entry(0).WordCount, 2);
    QVERIFY(program->CorpusWordTotal > 0);
    // Does for the part-of-speech command what RunNormalTags does for the tag settings: the edit
    // and OK happen inside the modal dialog.
    auto run = [this](const std::function<void(TWordTagsCfgDialog&)>& edit) {
        TModalDriver driver;
        driver.Expect("TWordTagsCfgDialog", [&](QWidget* widget) {
            auto* dialog = static_cast<TWordTagsCfgDialog*>(widget);
            edit(*dialog);
            dialog->OkClicked();
        });
        PosTagsCommand(*program, *frame->WordTagsCfgDialog);
        QVERIFY(driver.AllAnswered());
    };
    // Meta-tags alone change nothing counted.
    run([](TWordTagsCfgDialog& dialog) {
        dialog.RunMetaTagDialog = [](TEditMetaTagsDlg& meta) {
            // The text is split at commas, each part is trimmed and empty parts are dropped, so "
            // NN , NNS,, NP " gives NN, NNS and NP.
            meta.Fill("NOUN", " NN , NNS,, NP ");
            meta.OkClicked();
            return true;
        };
        dialog.AddMetaTag();
    });
    QCOMPARE(program->Config.MetaTags.size(), std::size_t(1));
    QCOMPARE(program->Config.MetaTags[0].Patterns, (std::vector<std::string>{"NN", "NNS", "NP"}));
    QCOMPARE(program->Registry->Entry(0).WordCount, 2);

    // "Outside Word" without a start string keeps the dialog open.
    TWordTagsCfgDialog& dialog = *frame->WordTagsCfgDialog;
    dialog.Load();
    dialog.findChild<QCheckBox*>("OutsideCB")->setChecked(true);
    // The two forms exclude each other, so ticking one must leave the other clear.
    QVERIFY(!dialog.findChild<QCheckBox*>("EmbeddedCB")->isChecked());
    dialog.OkClicked();
    // The refused OK has stored nothing, not even the choice of form.
    QCOMPARE(program->Config.WordTag, wtNone);

    run([](TWordTagsCfgDialog& dialog) { dialog.findChild<QCheckBox*>("EmbeddedCB")->setChecked(true); });
    QCOMPARE(program->Config.WordTag, wtEmbedded);
    // The count is set to zero, not worked out again on the spot, and the total goes with it. Zero
    // here means not yet counted, which is why the registry asks for collection below.
    QCOMPARE(program->Registry->Entry(0).WordCount, 0);
    QCOMPARE(program->CorpusWordTotal, std::int64_t(0));
    QVERIFY(program->Registry->NeedsTagInfo());
}

void TagDialogsTest::collectTagInformationFillsTheStatusBar() {
    program->Registry->Hooks.CollectTagInfo = nullptr;  // as after "Cancel All" at loading
    // 14 and 10 bytes with their line ends, 24 together. Without the hook the words are not
    // counted, so the status bar has only the size to show.
    program->Registry->LoadCorpusFiles({Text("a.txt", "one two three\n"), Text("b.txt", "four five\n")});
    frame->UpdateSizeDisplay();
    QCOMPARE(frame->FileSizeWindow->text(), QString("24 bytes"));
    // Commands are enabled or disabled when this is called, so it comes before each look at
    // isEnabled().
    frame->UpdateCommands();
    QVERIFY(frame->Action(TCommandId::CollectTagInfo)->isEnabled());
    // Makes collecting possible again after the hook was taken away above; it must come before the
    // command is triggered.
    InstallTagInformation(*program);
    frame->Action(TCommandId::CollectTagInfo)->trigger();
    QCOMPARE(program->CorpusWordTotal, std::int64_t(5));
    // Three words and two. The test does not call UpdateSizeDisplay again, so the command itself
    // has to refresh the panel.
    QCOMPARE(frame->FileSizeWindow->text(), QString("5 words"));
    frame->UpdateCommands();
    // Nothing is missing any more, so the command has no work left to offer.
    QVERIFY(!frame->Action(TCommandId::CollectTagInfo)->isEnabled());
    QVERIFY(messages.Shown().empty());
}

void TagDialogsTest::infoWindowShowsTheHitsValues() {
    // The first tag has no name, which makes the grid show its start string as the label; the
    // second is a Cocoa tag whose value stands inside the tag itself.
    program->TrackedTags = {MakeWatchedTag("", "<speaker>", "</speaker>"), MakeWatchedTag("act", "A", "")};
    const std::string text = "<A 1>\n<speaker>Kent</speaker>\nsecond line\n";
    program->Registry->LoadCorpusFiles({Text("play.txt", text)});
    TTagInfoForm form(*program, 0, static_cast<std::int64_t>(text.find("second")), "second", nullptr);
    QCOMPARE(form.MatchLabel->text(), QString("second"));
    QCOMPARE(form.FileLabel->text(), QString::fromStdString(path + "play.txt"));
    QCOMPARE(form.LineLabel->text(), QString("3"));
    QCOMPARE(form.PageLabel->text(), QString("N/A"));  // no page delimiter
    // Without pages there is no page start to count lines from.
    QCOMPARE(form.RelativeLineLabel->text(), QString("N/A"));
    QCOMPARE(form.TagsGrid->rowCount(), 2);
    QCOMPARE(form.TagsGrid->item(0, 0)->text(), QString("<speaker>"));
    // The tag was closed on the line before the hit, yet it is shown: the nearest one that came
    // earlier counts, not only one that encloses the hit.
    QCOMPARE(form.TagsGrid->item(0, 1)->text(), QString("<speaker>Kent</speaker>"));
    QCOMPARE(form.TagsGrid->item(1, 1)->text(), QString("<A 1>"));

    // Offset 0 lies before the first speaker tag, so there is no earlier value to show.
    TTagInfoForm before(*program, 0, 0, "x", nullptr);
    QCOMPARE(before.TagsGrid->item(0, 1)->text(), QString("N/A"));
}

QTEST_MAIN(TagDialogsTest)
#include "TagDialogsTest.moc"
