/*
 * Starts the desktop program, runs its event loop and takes it down again in a fixed order.
 * RunKwixel creates the program state before the main window and so destroys it after, since the
 * window holds a reference to it. Exceptions leaving an event handler are caught in notify and
 * passed to the window for as long as the loop runs.
 */
#include "app/ui/KwixelApplication.h"

#include <QMessageBox>
#include <QTimer>

#include <memory>

#include "app/ExceptionPolicy.h"
#include "app/Program.h"
#include "app/SettingsFile.h"
#include "app/ui/FrameForm.h"
#include "platform/Folders.h"
#include "search/ui/DialogSupport.h"

TKwixelApplication::TKwixelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKwixelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (ExceptionHandler) ExceptionHandler(std::current_exception());
        return false;
    }
}

TStartOptions ParseStartOptions(const QStringList& arguments) {
    TStartOptions options;
    // Index 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        options.Parameters.push_back(FileNameFromQString(arguments[i]));
    }
    return options;
}

namespace {

void ShowStartFailure() {
    QMessageBox box(QMessageBox::Critical, StartFailureCaption, StartFailureText, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

int RunKwixel(TKwixelApplication& application, const TStartOptions& options, const TAfterStart& afterStart) {
    Program program(ComputeProgramFolders());
    ResetFonts(program);
    application.setApplicationName(Program::ProductTitle);

    std::unique_ptr<TFrameForm> frame;
    try {
        frame = std::make_unique<TFrameForm>(program, options.Parameters);
        frame->CreateDialogs();
    } catch (...) {
        // Removes a window whose dialogs could not be created before the failure box appears.
        frame.reset();
        ShowStartFailure();
        return 1;
    }
    application.ExceptionHandler = [&frame](std::exception_ptr error) {
        if (frame) frame->HandleException(error);
    };

    frame->show();
    // The frame is the timer's context object, so the call is dropped if the frame is gone by
    // then.
    if (afterStart) QTimer::singleShot(500, frame.get(), [&] { afterStart(*frame, program); });
    const int result = application.exec();
    // The handler refers to the local frame, so it is cleared before the frame is destroyed.
    application.ExceptionHandler = nullptr;
    frame.reset();
    return result;
}
