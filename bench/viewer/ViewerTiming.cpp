// Times the corpus text window on a large text: the plain Brown texts repeated 20 times (made once
// in build/bench-data/brown-x20.txt, as bench/timing.sh makes it). Reports, offscreen:
//   first screen  - from opening the window until its first screen of lines is laid out,
//   whole index   - until the background line index is complete,
//   last line     - scrolling to the last line afterwards, and how many lines that built,
// and, without a window, the line index alone over the same text.
// Usage: ViewerTiming [TEXT]   (a text of your own instead of the Brown corpus)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/Program.h"
#include "app/SettingsFile.h"
#include "concordance/ui/FullTextForm.h"
#include "corpus/BufStream.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/FileStrings.h"
#include "platform/Folders.h"
#include "widgets/StringsView.h"

namespace {

std::string MakeBrownTimes20() {
    const QString data = QString(KWIXEL_SOURCE_DIR) + "/build/bench-data";
    const QString corpus = data + "/brown-x20.txt";
    if (QFileInfo(corpus).size() > 0) return corpus.toStdString();
    const QDir plain(QString(KWIXEL_SOURCE_DIR) + "/data/brown/plain");
    const QStringList names = plain.entryList({"*.txt"}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "ViewerTiming: no sample corpus at %s (run scripts/setup.sh)\n",
                     qPrintable(plain.path()));
        std::exit(1);
    }
    QDir().mkpath(data);
    const std::string part = (corpus + ".part").toStdString();
    {
        std::ofstream out(part, std::ios::binary);
        for (int round = 0; round < 20; ++round)
            for (const QString& name : names) {
                std::ifstream in(plain.filePath(name).toStdString(), std::ios::binary);
                out << in.rdbuf();
            }
    }
    std::rename(part.c_str(), corpus.toStdString().c_str());
    return corpus.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string text = argc > 1 ? argv[1] : MakeBrownTimes20();
    const std::string temp = TempFolder();
    Program program(TProgramFolders{temp, temp, temp});
    ResetFonts(program);
    program.Registry->LoadCorpusFiles({text});
    if (program.Registry->Count() != 1) {
        std::fprintf(stderr, "ViewerTiming: cannot load %s\n", text.c_str());
        return 1;
    }
    std::printf("text: %s, %.1f MB\n", text.c_str(), QFileInfo(QString::fromStdString(text)).size() / 1e6);

    // The line index alone.
    {
        CorpusEntry& entry = program.Registry->Entry(0);
        TBufStream reader(*entry.Stream, program.Config.WordDelimiterSet());
        QElapsedTimer clock;
        clock.start();
        TFileStrings lines(*entry.Stream, reader, nullptr, nullptr, temp);
        while (!lines.Completed()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::printf("line index alone: %d lines in %.1f ms\n", lines.GetCount(), clock.nsecsElapsed() / 1e6);
    }

    QElapsedTimer clock;
    clock.start();
    TFullTextForm form(program, text);
    form.resize(1000, 700);
    form.show();
    TStringsView& view = *form.TextWindow;
    while (!(view.ScreenFull() && view.LastVisibleIndex() > 0) && !form.Printable())
        QCoreApplication::processEvents();
    const double firstScreen = clock.nsecsElapsed() / 1e6;
    const int firstLines = view.LastVisibleIndex() + 1;
    while (!form.Printable()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    const double wholeIndex = clock.nsecsElapsed() / 1e6;
    const int count = form.Lines()->GetCount();

    int built = 0;
    view.OnFormatItem = [&, previous = view.OnFormatItem](TStringsView& control, QPaintDevice* device, int index,
                                                          std::string& line, TSVFormatArray& format,
                                                          TSVLabelInfo& label) {
        ++built;
        previous(control, device, index, line, format, label);
    };
    QElapsedTimer scroll;
    scroll.start();
    view.ScrollTo(count - 1);
    view.repaint();
    QCoreApplication::processEvents();
    const double lastLine = scroll.nsecsElapsed() / 1e6;
    const int builtForScroll = built;
    built = 0;
    QElapsedTimer single;
    single.start();
    const std::string last = form.Lines()->Get(count - 1);
    const double oneLine = single.nsecsElapsed() / 1e6;

    std::printf("first screen: %d lines shown after %.1f ms (index still running: %s)\n", firstLines, firstScreen,
                firstScreen < wholeIndex ? "yes" : "no");
    std::printf("whole index: %d lines after %.1f ms\n", count, wholeIndex);
    std::printf("scroll to the last line: %.2f ms, %d line texts built for the screen; Get(last) alone %.3f ms "
                "(%zu bytes)\n",
                lastLine, builtForScroll, oneLine, last.size());
    return 0;
}
