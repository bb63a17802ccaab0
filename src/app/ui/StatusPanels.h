// Two panels of the main window's status bar that do more than show a text.
//
// TClockPanel shows the time of day in the system's short time format (no seconds); Refresh puts
// the current time in, and a click on the panel does the same.
//
// TURLStatusPanel shows one box per running URL download, in the order the downloads started,
// laid out and sized by TURLInfoBoxes: a navy box with a maroon bar rising from the bottom as the
// download progresses, or a bold yellow "?" when its length is unknown, and the download's hint
// as the box's tool tip. The panel hides itself while there is no box.
// User-interface thread only.
#pragma once

#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "app/UrlInfoBoxes.h"

class Program;

// The system's short time format with no seconds.
QString ClockTimeFormat();

class TClockPanel : public QLabel {
    Q_OBJECT
public:
    explicit TClockPanel(QWidget* parent = nullptr);
    void Refresh();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// One download box; it paints what its TURLInfoBox says.
class TURLBoxWidget : public QWidget {
    Q_OBJECT
public:
    explicit TURLBoxWidget(QWidget* parent) : QWidget(parent) {}
    void SetBox(const TURLInfoBox& value) { box = value; update(); }
    const TURLInfoBox& Box() const { return box; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TURLInfoBox box;
};

class TURLStatusPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 184;

    TURLStatusPanel(const Program& program, QWidget* parent = nullptr);

    // The three download notifications; a URL without a box changes nothing.
    void Started(const std::string& url, std::int32_t expected);
    void Progress(const std::string& url, std::int32_t received);
    void Ended(const std::string& url);

    const TURLInfoBoxes& Boxes() const { return boxes; }
    const std::vector<TURLBoxWidget*>& BoxWidgets() const { return widgets; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rebuild();
    void LayOut();
    void UpdateBox(std::size_t index);

    const Program& program;
    TURLInfoBoxes boxes;
    std::vector<TURLBoxWidget*> widgets;
};
