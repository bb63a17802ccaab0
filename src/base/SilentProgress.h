// Progress dialogs that show nothing and are never cancelled; the default of a Program with no
// user interface, and a base for fakes.
#pragma once

#include "base/ProgressForms.h"

// What both silent dialogs do alike: never shown, no events to pump, and a cancel request that
// is only what was set.
template <class TForm>
class TSilentForm : public TForm {
public:
    void SetCaption(const std::string&) override {}
    void SetProgressLabel(const std::string&) override {}
    void SetSpecialText(const std::string&) override {}
    void Show() override {}
    void Hide() override {}
    void ProcessEvents() override {}
    int CancelRequest() const override { return cancel; }
    void SetCancelRequest(int value) override { cancel = value; }

private:
    int cancel = 0;
};

class TSilentProgressForm : public TSilentForm<TProgressForm> {
public:
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
};

class TSilentDoubleProgressForm : public TSilentForm<TDoubleProgressForm> {
public:
    void SetActionLabel(const std::string&) override {}
    void SetSubProgressLabel(const std::string&) override {}
    void SetSubProgress(int, int) override {}
    void SetProgress(int, int) override {}
    void ShowDetailsButton(bool) override {}
    void SetStripVisible(TProgressStrip, bool) override {}
    void SetDetail(const std::string&, const std::string&) override {}
};

class TSilentProgressFactory : public IProgressFactory {
public:
    std::unique_ptr<TProgressForm> CreateProgressDialog(bool) override {
        return std::make_unique<TSilentProgressForm>();
    }
    std::unique_ptr<TDoubleProgressForm> CreateDoubleProgressDialog() override {
        return std::make_unique<TSilentDoubleProgressForm>();
    }
};
