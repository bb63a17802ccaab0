// Pictures of the main window and of the program's own dialogs (message boxes, the input line,
// the progress dialogs, the About box, the corpus-file dialog), each saved as a PNG file into a
// folder, for checking their look without a person at the screen. The dialogs are shown without
// waiting and closed again. User-interface thread only.
#pragma once

#include <QString>

class Program;
class TFrameForm;

// Saves "main-window.png" and one picture per dialog into folder (made when missing); true when
// every picture was saved.
bool TakeScreenshots(TFrameForm& frame, Program& program, const QString& folder);
