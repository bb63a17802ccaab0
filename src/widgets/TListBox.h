// TTListBox: a list box that shows tab characters as column stops. It keeps 20 tab stops, numbered
// 1..20, stored in dialog units (a quarter of the dialog base width, the average character width
// of the list box's font), so the columns follow the font. Stops are read and set in pixels; the
// stops 1..k in force are those up to the highest one that is not 0. Past the last stop in force,
// tabs advance to the next multiple of 32 dialog units. User-interface thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QListWidget>
#include <QString>

#include "base/Errors.h"

// A tab stop number outside 1..20.
class ETabStopRangeError : public EKwixelError {
public:
    ETabStopRangeError() : EKwixelError("Invalid tab stop index") {}
};

class TTListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int MaxTabStops = 20;
    using TTextConverter = std::function<QString(const std::string&)>;

    explicit TTListBox(QWidget* parent = nullptr);

    // Stop i (1..20) in pixels, to the nearest pixel.
    int TabStop(int index) const;
    // Stores p pixels as the nearest number of dialog units.
    void SetTabStop(int index, int pixels);
    // The stops in force (1..k), in pixels.
    std::vector<int> TabStopPixels() const;
    // Where the text after the next tab starts, for text that has reached x pixels.
    int NextTabPosition(int x) const;

    // Adds an 8-bit line of the current code page; Latin-1 until a converter is set.
    void SetTextConverter(TTextConverter converter) { Converter = std::move(converter); }
    void AddLine(const std::string& line);

private:
    int BaseWidth() const;
    static void CheckIndex(int index);

    std::array<int, MaxTabStops> Stops{};  // dialog units
    int StopsInForce = 0;
    TTextConverter Converter;
};
