// The desktop program's application object and its start. TKwixelApplication hands every
// exception that escapes an event handler to the program's handler instead of letting it end the
// process. RunKwixel builds the program's state, creates the main window and the long-lived
// dialogs, and runs the event loop; a failure while creating them ends the program with the
// start failure box. User-interface thread only.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TKwixelApplication : public QApplication {
public:
    TKwixelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Receives what escaped; when empty the exception is dropped.
    std::function<void(std::exception_ptr error)> ExceptionHandler;
};

struct TStartOptions {
    std::vector<std::string> Parameters;  // corpus files, or a workspace file first
};

// The options from the application's arguments (the toolkit's own already taken out): the
// parameters in order.
TStartOptions ParseStartOptions(const QStringList& arguments);

class Program;
class TFrameForm;

// Runs once, shortly after the main window is shown and the event loop has started (the
// screenshot program takes its pictures here).
using TAfterStart = std::function<void(TFrameForm& frame, Program& program)>;

int RunKwixel(TKwixelApplication& application, const TStartOptions& options, const TAfterStart& afterStart = {});
