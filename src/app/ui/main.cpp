// The desktop program: corpus files (or a workspace file first) named on the command line.
#include "app/ui/KwixelApplication.h"

int main(int argc, char** argv) {
    TKwixelApplication application(argc, argv);
    return RunKwixel(application, ParseStartOptions(application.arguments()));
}
