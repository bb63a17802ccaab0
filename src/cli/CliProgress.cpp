/*
 * Turns progress calls from long jobs into a single status line on standard error. The factory
 * picks the dialog kind: silent ones when the line is not wanted, otherwise forms that keep the
 * latest label, numbers and extra text and compose the line from them. Each form owns its own
 * status line, which limits how often it is redrawn and remembers how wide the last text was.
 * Nothing is drawn until a form has been shown, and hiding or destroying it blanks the line.
 */
#include "cli/CliProgress.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/SilentProgress.h"

namespace {

// The carriage return goes back only to the start of the current terminal row, so a text that
// wrapped could not be overwritten; 79 leaves the last column of an 80-column terminal free.
constexpr std::size_t LineWidth = 79;
constexpr std::int64_t RedrawMilliseconds = 100;

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    // The steady clock is used because a change of the system time must not stall or hurry the
    // redraws.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One status line on standard error, overwritten in place.
class TStatusLine {
public:
    // A text that comes too soon after the last drawn one is dropped, not queued, so the line may
    // lag until the next call; force skips that wait.
    void Draw(const std::string& text, bool force) {
        std::int64_t now = NowMilliseconds();
        if (!force && now - lastDraw < RedrawMilliseconds) return;
        lastDraw = now;
        std::string line = text.substr(0, LineWidth);
        std::size_t width = line.size();
        // Blanks cover the tail of a longer previous text: 10 characters after 14 get 4 blanks.
        // The width remembered is still 10, since those 4 columns are now empty.
        if (width < drawnWidth) line.append(drawnWidth - width, ' ');
        drawnWidth = width;
        std::fprintf(stderr, "\r%s", line.c_str());
        std::fflush(stderr);
    }
    // Does nothing when no text is on screen, so the destructor after Hide writes nothing more.
    // The second carriage return leaves the cursor in the first column for whatever is printed
    // next.
    void Erase() {
        if (drawnWidth == 0) return;
        std::fprintf(stderr, "\r%s\r", std::string(drawnWidth, ' ').c_str());
        std::fflush(stderr);
        drawnWidth = 0;
    }

private:
    // Starts one interval in the past so that the first text is not held back.
    std::int64_t lastDraw = -RedrawMilliseconds;
    std::size_t drawnWidth = 0;
};

// Rounds down and stays within 0 to 100: 1999 of 2000 gives "99%". An empty or negative range
// gives an empty text instead of a division by zero.
std::string Percent(long long position, long long maximum) {
    if (maximum <= 0) return "";
    long long value = position * 100 / maximum;
    if (value < 0) value = 0;
    if (value > 100) value = 100;
    return std::to_string(value) + "%";
}

// The search's double dialog: "Scanning NAME...", the corpus percentage, words/sec.
class TCliDoubleProgressForm : public TSilentDoubleProgressForm {
public:
    ~TCliDoubleProgressForm() override { line.Erase(); }
    void SetSubProgressLabel(const std::string& text) override {
        fileLabel = text;
        Redraw(false);
    }
    void SetProgress(int position, int maximum) override {
        corpusPosition = position;
        corpusMaximum = maximum;
        Redraw(false);
    }
    void SetSpecialText(const std::string& text) override {
        special = text;
        Redraw(false);
    }
    void Show() override { shown = true; }
    void Hide() override {
        shown = false;
        line.Erase();
    }

private:
    // The setters store their value even while the form is hidden, so the first redraw after Show
    // already has all of them.
    void Redraw(bool force) {
        if (!shown) return;
        std::string text = fileLabel;
        std::string percent = Percent(corpusPosition, corpusMaximum);
        if (!percent.empty()) text += "  " + percent;
        if (!special.empty()) text += "  " + special;
        line.Draw(text, force);
    }

    TStatusLine line;
    bool shown = false;
    std::string fileLabel;
    std::string special;
    long long corpusPosition = 0;
    long long corpusMaximum = 0;
};

// The single dialog (saving a sorted output): its caption and percentage.
class TCliProgressForm : public TSilentProgressForm {
public:
    ~TCliProgressForm() override { line.Erase(); }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetRange(int minimum, int maximum) override {
        low = minimum;
        high = maximum;
    }
    // A dialog with a label (counting words: "Scanning NAME...") shows it in place of the caption,
    // with the words/sec text after the percentage.
    void SetProgressLabel(const std::string& text) override { label = text; }
    void SetSpecialText(const std::string& text) override { special = text; }
    // Only a new position draws; the caption, label and special text wait for it. The percentage
    // is relative to the range: position 30 in 20 to 60 is 10 of 40, "25%".
    void SetPosition(int position) override {
        if (!shown) return;
        std::string text = (label.empty() ? caption : label) + "  " + Percent(position - low, high - low);
        if (!special.empty()) text += "  " + special;
        line.Draw(text, false);
    }
    void Show() override { shown = true; }
    void Hide() override {
        shown = false;
        line.Erase();
    }

private:
    TStatusLine line;
    bool shown = false;
    std::string caption, label, special;
    long long low = 0;
    long long high = 100;
};

}  // namespace

// The choice of buttons is ignored, as a status line has none.
std::unique_ptr<TProgressForm> TCliProgressFactory::CreateProgressDialog(bool) {
    if (!showLine) return std::make_unique<TSilentProgressForm>();
    return std::make_unique<TCliProgressForm>();
}

std::unique_ptr<TDoubleProgressForm> TCliProgressFactory::CreateDoubleProgressDialog() {
    if (!showLine) return std::make_unique<TSilentDoubleProgressForm>();
    return std::make_unique<TCliDoubleProgressForm>();
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
