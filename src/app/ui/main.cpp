// The desktop program: corpus files (or a workspace file first) named on the command line.
#include "app/ui/KwixelApplication.h"
#include "platform/WorkspaceType.h"
#include "search/ui/DialogSupport.h"

int main(int argc, char** argv) {
    TKwixelApplication application(argc, argv);
    RegisterWorkspaceType(FileNameFromQString(QCoreApplication::applicationFilePath()));
    return RunKwixel(application, ParseStartOptions(application.arguments()));
}
