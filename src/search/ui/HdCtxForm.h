// "Headings/Contexts Search": the dialog that holds the choices of a restricted search, read by
// the search dialog when its headings/contexts box is ticked: heading search with the chosen
// heading and the heading pattern, context search with the left and right patterns. It is made
// once at start; the choices last for the run (the two check boxes start unticked) and the pattern
// histories live in the program's heading settings. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "base/FontSetting.h"

class Program;
class QCheckBox;
class QComboBox;
class QPushButton;

class THdCtxForm : public QDialog {
    Q_OBJECT
public:
    THdCtxForm(Program& program, QWidget* parent);

    // Shows the dialog modally until "Close".
    void Execute();
    // What showing does first: the heading list is refilled and the controls follow the boxes.
    void PrepareShow();
    // After the settings are read: each pattern box shows the first entry of its history.
    void SettingsRead();
    // The pattern boxes take the dialog text font.
    void ApplySystemFont(const TFontSpec& font);

    // The choices as the search takes them.
    bool HeadingSearch() const;
    std::string HeadingName() const;
    std::string HeadingPattern() const;
    bool ContextSearch() const;
    std::string LeftPattern() const;
    std::string RightPattern() const;

    // Opens the headings configuration ("&Edit..."); when empty a headings dialog is made for the
    // occasion.
    std::function<void()> ShowHeadings;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillHeadings();
    void UpdateControls();
    void EditHeadings();
    void PlaceFocus();
    void PushAllHistories();

    Program& program;
    QCheckBox* headingCheck;
    QComboBox* headingCombo;
    QPushButton* headingEditBtn;
    QComboBox* headingPattern;
    QCheckBox* contextCheck;
    QComboBox* leftPattern;
    QComboBox* rightPattern;
    QPushButton* closeBtn;
};
