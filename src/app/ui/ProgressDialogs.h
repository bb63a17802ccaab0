// The two progress dialogs on screen, as the logic's TProgressForm and TDoubleProgressForm.
//
// Both stay on top of other windows, have no close box, and are shown without blocking: the
// operation that owns one calls ProcessEvents at its progress points, which keeps every window
// responsive and delivers the Cancel buttons, and polls CancelRequest. Esc presses "Cancel"; the
// buttons are pressed by a click only, never by Return or a space.
//
// TQtProgressForm: a fixed-width text line, a gauge (0..100 unless the caller sets a range), and
// either "Cancel" with an empty italic extra line, or "Cancel" and "Cancel All" without it.
// TQtDoubleProgressForm: action line, sub-task line and gauge, main line and gauge, the extra line,
// "Cancel" and "Details >>"; below the main part four detail strips with bold values. Its height
// is the main part's, plus the search-options strip and each strip the caller made visible while
// the details are shown.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QPointer>

#include <map>
#include <string>

#include "base/ProgressForms.h"

class Program;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class TQtProgressForm : public QDialog, public TProgressForm {
    Q_OBJECT
public:
    static constexpr int ProgressLabelWidth = 361;

    TQtProgressForm(const Program* program, bool twoButtons, QWidget* centreOn = nullptr);

    void SetCaption(const std::string& text) override;
    void SetProgressLabel(const std::string& text) override;
    void SetSpecialText(const std::string& text) override;
    void SetRange(int minimum, int maximum) override;
    void SetPosition(int position) override;
    void Show() override;
    void Hide() override;
    void ProcessEvents() override;
    int CancelRequest() const override { return cancelRequest; }
    void SetCancelRequest(int value) override { cancelRequest = value; }

    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* SpecialText = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* CancelAllButton = nullptr;  // null with one button

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const Program* program;
    QPointer<QWidget> centreOn;
    int cancelRequest = 0;
};

class TQtDoubleProgressForm : public QDialog, public TDoubleProgressForm {
    Q_OBJECT
public:
    TQtDoubleProgressForm(const Program* program, QWidget* centreOn = nullptr);

    void SetCaption(const std::string& text) override;
    void SetActionLabel(const std::string& text) override;
    void SetSubProgressLabel(const std::string& text) override;
    void SetSubProgress(int position, int maximum) override;
    void SetProgressLabel(const std::string& text) override;
    void SetProgress(int position, int maximum) override;
    void SetSpecialText(const std::string& text) override;
    void ShowDetailsButton(bool shown) override;
    void SetStripVisible(TProgressStrip strip, bool visible) override;
    void SetDetail(const std::string& label, const std::string& value) override;
    void Show() override;
    void Hide() override;
    void ProcessEvents() override;
    int CancelRequest() const override { return cancelRequest; }
    void SetCancelRequest(int value) override { cancelRequest = value; }

    bool DetailsShown() const { return detailsShown; }
    void ToggleDetails();
    // The client heights the dialog takes: the main part alone, and one strip.
    int MainPartHeight() const;
    int StripHeight(TProgressStrip strip) const;
    // The bold value beside a strip's label, or null for an unknown label.
    QLabel* DetailValue(const std::string& label) const;

    QLabel* ActionLabel = nullptr;
    QLabel* SubProgressLabel = nullptr;
    QProgressBar* SubProgressBar = nullptr;
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* SpecialText = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DetailsButton = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildStrip(const char* const* labels, int count);
    void FitHeight();

    const Program* program;
    QPointer<QWidget> centreOn;
    QWidget* mainPart = nullptr;
    QWidget* strips[4] = {};
    bool stripWanted[4] = {true, false, false, false};
    std::map<std::string, QLabel*> detailValues;
    bool detailsShown = false;
    int cancelRequest = 0;
};

// The desktop program's progress dialogs, centred on the given window.
class TQtProgressFactory : public IProgressFactory {
public:
    TQtProgressFactory(const Program& program, QWidget* centreOn) : program(program), centreOn(centreOn) {}

    std::unique_ptr<TProgressForm> CreateProgressDialog(bool twoButtons) override;
    std::unique_ptr<TDoubleProgressForm> CreateDoubleProgressDialog() override;

private:
    const Program& program;
    QPointer<QWidget> centreOn;
};
