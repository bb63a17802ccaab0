// Recording fakes of the user-interface interfaces, for the logic's tests and the Qt tests alike.
// TFakeMessages records every message box in order and answers questions from queues (then from a
// default answer), so that no test ever waits on a real message box;
// TFakeMainWindow counts the main window's notifications; TFakeProgressFactory hands out progress
// dialogs that record their texts and can be told to request a cancel after a number of progress
// points. Single-threaded, like the user interface they stand in for.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/FontSetting.h"
#include "base/Messages.h"
#include "base/ProgramObserver.h"
#include "base/ProgressForms.h"

enum class TMessageKind {
    Error,
    Warning,
    Info,
    YesNo,
    OkCancel,
    Input
};

struct TRecordedMessage {
    TMessageKind Kind;
    std::string Text;   // for InputLine: the prompt
    std::string Title;  // for InputLine: the window title
};

class TFakeMessages : public IMessages {
public:
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool InputLine(const std::string& title, const std::string& prompt, const TFontSpec& font,
                   std::string& text) override;

    // Texts of one kind, in the order shown.
    std::vector<std::string> Texts(TMessageKind kind) const;
    std::vector<std::string> Errors() const { return Texts(TMessageKind::Error); }
    std::vector<std::string> Warnings() const { return Texts(TMessageKind::Warning); }
    std::vector<std::string> Questions() const;  // YesNo and OkCancel texts
    // Every message as "kind: text" ("error: ", "warning: ", "info: ", "yes/no: ", "ok/cancel: ",
    // and "input: title / prompt"), in the order shown.
    std::vector<std::string> Shown() const;
    void Clear() { Messages.clear(); }

    std::vector<TRecordedMessage> Messages;

    // Answers to the next questions; when a queue is empty the default answer is given.
    std::deque<bool> YesNoAnswers;
    std::deque<bool> OkCancelAnswers;
    bool DefaultYesNo = false;
    bool DefaultOkCancel = false;
    // InputLine: the texts typed (an empty queue answers "Cancel" and leaves the text unchanged).
    std::deque<std::string> InputAnswers;
};

// Records what the program tells its observers, as the main window would hear it.
class TFakeMainWindow : public IProgramObserver {
public:
    void ShowStatusText(const std::string& text) override { StatusTexts.push_back(text); }
    void CorpusSizeChanged() override { ++SizeChanges; }
    void UpdateChildCommands() override { ++CommandRefreshes; }
    void TagSettingsChanged() override { ++TagSettingChanges; }
    void UrlLoadStarted(const std::string& url, std::int32_t) override { UrlsStarted.push_back(url); }
    void UrlLoadProgress(const std::string&, std::int32_t) override { ++UrlProgressCalls; }
    void UrlLoadEnded(const std::string& url) override { UrlsEnded.push_back(url); }
    void ProcessEvents() override { ++EventPumps; }
    void CloseChildWindows(int kind) override { ClosedKinds.push_back(kind); }
    void CloseAllChildWindows() override { ++AllChildClosings; }
    void ShowCorpusText(const std::string& name, bool minimized) override {
        TextsShown.push_back(name);
        if (minimized) ++MinimizedShows;
    }
    void CloseCorpusText(const std::string& name) override { TextsClosed.push_back(name); }
    void FileHitsDropped(int index) override { DroppedFiles.push_back(index); }
    void DistributionsOutdated() override { ++DistributionRefreshes; }
    void CorpusWordListOutdated() override { ++WordListDiscards; }
    void SystemFontChanged(const TFontSpec& font) override { SystemFonts.push_back(font); }

    std::vector<std::string> StatusTexts;
    int SizeChanges = 0;
    int CommandRefreshes = 0;
    int TagSettingChanges = 0;
    std::vector<std::string> UrlsStarted;
    int UrlProgressCalls = 0;
    std::vector<std::string> UrlsEnded;
    int EventPumps = 0;
    std::vector<int> ClosedKinds;
    int AllChildClosings = 0;
    std::vector<std::string> TextsShown;
    int MinimizedShows = 0;
    std::vector<std::string> TextsClosed;
    std::vector<int> DroppedFiles;
    int DistributionRefreshes = 0;
    int WordListDiscards = 0;
    std::vector<TFontSpec> SystemFonts;
};

// What the fake progress dialogs record; shared by all dialogs of one factory.
struct TProgressLog {
    std::vector<std::string> Captions;
    std::vector<std::string> Labels;  // progress, action and sub-progress labels
    std::vector<std::string> SpecialTexts;
    int ProcessEventsCalls = 0;
    int DialogsCreated = 0;
};

class TFakeProgressFactory : public IProgressFactory {
public:
    std::unique_ptr<TProgressForm> CreateProgressDialog(bool twoButtons) override;
    std::unique_ptr<TDoubleProgressForm> CreateDoubleProgressDialog() override;

    // When > 0: a dialog's CancelRequest turns to CancelValue after that many ProcessEvents calls.
    int CancelAfterEvents = 0;
    int CancelValue = 1;
    std::shared_ptr<TProgressLog> Log = std::make_shared<TProgressLog>();
};
