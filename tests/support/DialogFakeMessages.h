// A message sink for the Qt dialog tests, which cannot link the GoogleTest helpers: records every
// message box as "kind: text" and answers questions and input lines from queues (then No/Cancel),
// so that no test ever waits on a real message box. Header only; user-interface thread.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/Messages.h"

class TDialogFakeMessages : public IMessages {
public:
    void ShowError(const std::string& text) override { Shown.push_back("error: " + text); }
    void ShowWarning(const std::string& text) override { Shown.push_back("warning: " + text); }
    void ShowInfo(const std::string& text) override { Shown.push_back("info: " + text); }
    bool AskYesNo(const std::string& text) override {
        Shown.push_back("yes/no: " + text);
        return Next(YesNoAnswers);
    }
    bool AskOkCancel(const std::string& text) override {
        Shown.push_back("ok/cancel: " + text);
        return Next(OkCancelAnswers);
    }
    bool InputLine(const std::string& title, const std::string& prompt, const TFontSpec&, std::string& text) override {
        Shown.push_back("input: " + title + " / " + prompt);
        if (InputAnswers.empty()) return false;
        text = InputAnswers.front();
        InputAnswers.pop_front();
        return true;
    }

    std::vector<std::string> Shown;
    std::deque<bool> YesNoAnswers;
    std::deque<bool> OkCancelAnswers;
    std::deque<std::string> InputAnswers;

private:
    static bool Next(std::deque<bool>& answers) {
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
