// The two progress dialogs as the logic sees them. A long operation creates one through
// IProgressFactory, sets its texts and bars, calls ProcessEvents at its progress points (the
// desktop program pumps its event loop there) and polls CancelRequest. User-interface thread only.
#pragma once

#include <memory>
#include <string>

class TProgressForm {
public:
    virtual ~TProgressForm() = default;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetProgressLabel(const std::string& text) = 0;
    virtual void SetSpecialText(const std::string& text) = 0;
    virtual void SetRange(int minimum, int maximum) = 0;  // 0..100 by default
    virtual void SetPosition(int position) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Lets the user interface process pending events (repaints, the Cancel buttons).
    virtual void ProcessEvents() = 0;
    // 0 nothing pressed, 1 "Cancel", 2 "Cancel All".
    virtual int CancelRequest() const = 0;
    virtual void SetCancelRequest(int value) = 0;
};

// The detail strips of the double progress dialog.
enum class TProgressStrip {
    SearchOptions,
    CharacterOptions,
    Heading,
    Context
};

class TDoubleProgressForm {
public:
    virtual ~TDoubleProgressForm() = default;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetActionLabel(const std::string& text) = 0;
    virtual void SetSubProgressLabel(const std::string& text) = 0;
    virtual void SetSubProgress(int position, int maximum) = 0;
    virtual void SetProgressLabel(const std::string& text) = 0;
    virtual void SetProgress(int position, int maximum) = 0;
    virtual void SetSpecialText(const std::string& text) = 0;
    virtual void ShowDetailsButton(bool shown) = 0;
    virtual void SetStripVisible(TProgressStrip strip, bool visible) = 0;
    // One value of a strip, by its label ("Search:", "Ignore case:", ...).
    virtual void SetDetail(const std::string& label, const std::string& value) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ProcessEvents() = 0;
    virtual int CancelRequest() const = 0;  // 0 or 1
    virtual void SetCancelRequest(int value) = 0;
};

class IProgressFactory {
public:
    virtual ~IProgressFactory() = default;
    virtual std::unique_ptr<TProgressForm> CreateProgressDialog(bool twoButtons) = 0;
    virtual std::unique_ptr<TDoubleProgressForm> CreateDoubleProgressDialog() = 0;
};
