// kwixel-screenshots: the desktop program that saves pictures of its windows and dialogs into the
// folder named first and ends; the other arguments are the desktop program's own (corpus files).
// Built apart from the desktop program, which does not carry the picture code.
#include <QCoreApplication>

#include <cstdio>

#include "app/ui/KwixelApplication.h"
#include "app/ui/FrameForm.h"
#include "app/ui/Screenshots.h"
#include "search/ui/DialogSupport.h"

int main(int argc, char** argv) {
    TKwixelApplication application(argc, argv);
    TStartOptions options = ParseStartOptions(application.arguments());
    if (options.Parameters.empty()) {
        std::fprintf(stderr, "usage: kwixel-screenshots FOLDER [CORPUS FILE|URL]...\n");
        return 2;
    }
    const QString folder = FileNameToQString(options.Parameters.front());
    options.Parameters.erase(options.Parameters.begin());
    return RunKwixel(application, options, [folder](TFrameForm& frame, Program& program) {
        if (frame.FirstActivationPending()) frame.Activate();
        TakeScreenshots(frame, program, folder);
        QCoreApplication::quit();  // pictures only: nothing is written
    });
}
