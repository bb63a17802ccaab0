// The pictures of the frequency windows and dialogs for the screenshot run: the corpus word list
// in both orders, the collocate window and an advanced collocation of a concordance (with its
// dialog), the options dialog and the stop list editor. User-interface thread only.
#pragma once

#include <functional>

class Program;
class QDir;
class QWidget;
class TFrameForm;

// save(widget, name) shows the widget, grabs it into name.png and hides it again.
bool SaveFrequencyScreenshots(TFrameForm& frame, Program& program, const QDir& dir,
                              const std::function<bool(QWidget&, const char*)>& save);
