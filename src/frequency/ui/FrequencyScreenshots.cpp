/*
 * Brings up the frequency windows and dialogs one after another and saves a picture of each.
 * Main-window pictures go through GrabFrame, which maximizes the current child and lets the event
 * loop run before grabbing; dialogs go through the caller's save function. The order matters: the
 * two collocation pictures and the collocation dialog need the concordance opened first, and the
 * word lists follow. A failed picture makes the result false but does not stop the run.
 */
#include "frequency/ui/FrequencyScreenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>

#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "concordance/ui/ConcordanceCommands.h"
#include "concordance/SortKeys.h"
#include "concordance/ui/AdvancedSortDlg.h"
#include "concordance/ui/ConcordanceForm.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/ui/FreqConfigDlg.h"
#include "frequency/ui/FrequencyCommands.h"
#include "frequency/ui/ViewStopListDlg.h"
#include "search/SearchRec.h"

namespace {

// Five rounds rather than one, since handling an event can post others, such as layout and paint
// requests. This blocks for at least 5 x 20 = 100 ms per call.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

bool GrabFrame(TFrameForm& frame, const QDir& dir, const char* name) {
    // With no child window open, the frame is grabbed as it stands.
    if (QMdiSubWindow* active = frame.MdiArea->currentSubWindow()) active->showMaximized();
    frame.UpdateCommands();
    Settle();
    return frame.grab().save(dir.filePath(QString(name) + ".png"));
}

}  // namespace

bool SaveFrequencyScreenshots(TFrameForm& frame, Program& program, const QDir& dir,
                              const std::function<bool(QWidget&, const char*)>& save) {
    // A registry without corpora leaves nothing to picture, which counts as success.
    if (program.Registry->Count() == 0) return true;
    TFrequencyCommands& commands = *frame.Frequency;
    bool ok = true;
    // A concordance with enough hits for full columns.
    TSearchRec request;
    request.Patterns = {"mind"};
    request.PatternNames = {"mind"};
    // A null form skips the three collocation pictures without making the result false.
    if (TConcordanceForm* concordance = RunSearchCommand(program, frame.MdiArea, nullptr, request, false)) {
        frame.RunCommand(TCommandId::CollocateFrequency);
        // The call stands to the left of "&& ok", here and below, so that short-circuiting cannot
        // skip it after an earlier failure.
        ok = GrabFrame(frame, dir, "collocates") && ok;
        // The advanced collocation of the same hits by first left word and search term, and its dialog.
        commands.AdvancedCollocDlg->Load(TAdvancedSortSettings{2, 3, 7, false, false, false, "", false, "0"});
        ok = save(*commands.AdvancedCollocDlg, "advanced-collocation-dialog") && ok;
        commands.ShowCollocationResult(*concordance, {{skLeft1, false}, {skSearchTerm, false}}, 0);
        ok = GrabFrame(frame, dir, "advanced-collocation") && ok;
    }
    frame.RunCommand(TCommandId::CorpusFrequencyOrder);
    ok = GrabFrame(frame, dir, "word-list-frequency") && ok;
    frame.RunCommand(TCommandId::CorpusAlphabeticalOrder);
    ok = GrabFrame(frame, dir, "word-list-alphabetical") && ok;

    commands.CreateDialogs();
    commands.FreqConfigDlg->Load();
    ok = save(*commands.FreqConfigDlg, "frequency-options") && ok;
    // The sample words go into the program's own stop list and stay there after the run; a list
    // that already has words is shown unchanged. This has to come before Open, which copies the
    // words into the dialog.
    if (program.StopList.Words.empty()) program.StopList.Words = {"a", "an", "and", "of", "the", "to"};
    // Open only fills the dialog. Execute would also start its modal loop and hold up the run
    // until someone closed it.
    commands.StopListDlg->Open(program.FreqOptions.IgnoreCase);
    ok = save(*commands.StopListDlg, "stop-list") && ok;
    return ok;
}
