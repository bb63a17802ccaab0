/*
 * Records message boxes and progress dialogs instead of showing them, and supplies the replies a
 * test has prepared. Each message goes into one list in call order, and the query methods filter
 * or format that list afterwards. Questions take their reply from a queue, one per call. Progress
 * forms write their texts to a log shared with the factory that made them, while each keeps its
 * own count of event passes and raises a cancel request once that count reaches the set number.
 */
#include "support/FakeMessages.h"

namespace {

// Uses up one answer per call. With a queue of {false} and a fallback of true, the first question
// gets false and every later one true.
bool TakeAnswer(std::deque<bool>& queue, bool fallback) {
    if (queue.empty()) return fallback;
    bool answer = queue.front();
    queue.pop_front();
    return answer;
}

// Counts progress points and turns cancelled after the configured number of them.
struct TCancelCounter {
    // Shared with the factory, so the texts can still be read after the form is destroyed.
    std::shared_ptr<TProgressLog> Log;
    // The factory fills the first three fields by position, so their order must stay as it is.
    // Zero here means the counter never cancels by itself.
    int After = 0;
    int Value = 1;
    // Counts this form's event passes only, whereas ProcessEventsCalls in the log adds up those of
    // all forms.
    int Seen = 0;
    int Cancel = 0;

    void Tick() {
        ++Log->ProcessEventsCalls;
        ++Seen;
        // With After 3, the first two passes leave Cancel alone and the third sets it. Later
        // passes set it again, so a request reset through SetCancelRequest returns at the next
        // pass.
        if (After > 0 && Seen >= After) Cancel = Value;
    }
};

// What the single and the double progress form record alike: captions, labels and special
// texts go to the shared log; each event pass is a progress point of the cancel counter.
template <class TForm>
class TFakeForm : public TForm {
public:
    explicit TFakeForm(TCancelCounter counter) : counter(std::move(counter)) {}
    void SetCaption(const std::string& text) override { counter.Log->Captions.push_back(text); }
    void SetProgressLabel(const std::string& text) override { counter.Log->Labels.push_back(text); }
    void SetSpecialText(const std::string& text) override { counter.Log->SpecialTexts.push_back(text); }
    void Show() override {}
    void Hide() override {}
    void ProcessEvents() override { counter.Tick(); }
    // Reading does not advance the count: code that polls this without calling ProcessEvents will
    // not see the configured cancel.
    int CancelRequest() const override { return counter.Cancel; }
    void SetCancelRequest(int value) override { counter.Cancel = value; }

protected:
    TCancelCounter counter;
};

class TFakeProgressForm : public TFakeForm<TProgressForm> {
public:
    using TFakeForm::TFakeForm;
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
};

class TFakeDoubleProgressForm : public TFakeForm<TDoubleProgressForm> {
public:
    using TFakeForm::TFakeForm;
    // Action and sub-progress labels join the progress labels in one list, which keeps their order
    // but not which label was set.
    void SetActionLabel(const std::string& text) override { counter.Log->Labels.push_back(text); }
    void SetSubProgressLabel(const std::string& text) override { counter.Log->Labels.push_back(text); }
    void SetSubProgress(int, int) override {}
    void SetProgress(int, int) override {}
    void ShowDetailsButton(bool) override {}
    void SetStripVisible(TProgressStrip, bool) override {}
    void SetDetail(const std::string&, const std::string&) override {}
};

}  // namespace

void TFakeMessages::ShowError(const std::string& text) { Messages.push_back({TMessageKind::Error, text, {}}); }
void TFakeMessages::ShowWarning(const std::string& text) { Messages.push_back({TMessageKind::Warning, text, {}}); }
void TFakeMessages::ShowInfo(const std::string& text) { Messages.push_back({TMessageKind::Info, text, {}}); }

bool TFakeMessages::AskYesNo(const std::string& text) {
    // Recorded before the answer is taken, so a question answered by default is listed too.
    Messages.push_back({TMessageKind::YesNo, text, {}});
    return TakeAnswer(YesNoAnswers, DefaultYesNo);
}

bool TFakeMessages::AskOkCancel(const std::string& text) {
    Messages.push_back({TMessageKind::OkCancel, text, {}});
    return TakeAnswer(OkCancelAnswers, DefaultOkCancel);
}

bool TFakeMessages::InputLine(const std::string& title, const std::string& prompt, const TFontSpec&,
                              std::string& text) {
    // The prompt is stored as the text and the title separately, so Texts(TMessageKind::Input)
    // returns prompts.
    Messages.push_back({TMessageKind::Input, prompt, title});
    // An empty queue acts as Cancel and leaves the caller's text as it was. A queued empty string
    // is different: it is accepted and clears the text.
    if (InputAnswers.empty()) return false;
    text = InputAnswers.front();
    InputAnswers.pop_front();
    return true;
}

std::vector<std::string> TFakeMessages::Texts(TMessageKind kind) const {
    std::vector<std::string> result;
    for (const auto& message : Messages)
        if (message.Kind == kind) result.push_back(message.Text);
    return result;
}

// One pass over both kinds keeps them in the order asked, which joining two Texts results would
// lose.
std::vector<std::string> TFakeMessages::Questions() const {
    std::vector<std::string> result;
    for (const auto& message : Messages)
        if (message.Kind == TMessageKind::YesNo || message.Kind == TMessageKind::OkCancel)
            result.push_back(message.Text);
    return result;
}

std::vector<std::string> TFakeMessages::Shown() const {
    std::vector<std::string> result;
    for (const auto& message : Messages) {
        // There is no default branch, so a new message kind needs its own case here or it is left
        // out of the result.
        switch (message.Kind) {
        case TMessageKind::Error: result.push_back("error: " + message.Text); break;
        case TMessageKind::Warning: result.push_back("warning: " + message.Text); break;
        case TMessageKind::Info: result.push_back("info: " + message.Text); break;
        case TMessageKind::YesNo: result.push_back("yes/no: " + message.Text); break;
        case TMessageKind::OkCancel: result.push_back("ok/cancel: " + message.Text); break;
        case TMessageKind::Input: result.push_back("input: " + message.Title + " / " + message.Text); break;
        }
    }
    return result;
}

std::unique_ptr<TProgressForm> TFakeProgressFactory::CreateProgressDialog(bool) {
    ++Log->DialogsCreated;
    // The cancel settings are copied at creation: changing them on the factory affects only
    // dialogs made later, and each dialog starts counting from zero.
    return std::make_unique<TFakeProgressForm>(TCancelCounter{Log, CancelAfterEvents, CancelValue});
}

std::unique_ptr<TDoubleProgressForm> TFakeProgressFactory::CreateDoubleProgressDialog() {
    ++Log->DialogsCreated;
    return std::make_unique<TFakeDoubleProgressForm>(TCancelCounter{Log, CancelAfterEvents, CancelValue});
}
