// IProgramObserver: what the program tells the windows that show its state, the one way the logic
// reports a change to the user interface. Every method has a do-nothing default, so an observer
// overrides only what it shows. The program keeps its observers in a TObserverList and calls each
// of them, in the order they registered, on the user-interface thread; a call is handled before it
// returns. kwixel-cli and most tests register no observer.
//
// TObserverList: the registered observers. Registering an observer twice keeps the first place.
// An observer may register or unregister observers (itself included) while a notification runs:
// one removed is not called again, one added is called from the next notification on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TFontSpec;

class IProgramObserver {
public:
    virtual ~IProgramObserver() = default;

    // The hint panel's text; empty: its default text.
    virtual void ShowStatusText(const std::string& /*text*/) {}
    virtual void CorpusSizeChanged() {}
    // The busy state or the command rules may have changed: menus and child windows follow.
    virtual void UpdateChildCommands() {}
    virtual void TagSettingsChanged() {}
    virtual void UrlLoadStarted(const std::string& /*url*/, std::int32_t /*expected*/) {}
    virtual void UrlLoadProgress(const std::string& /*url*/, std::int32_t /*received*/) {}
    virtual void UrlLoadEnded(const std::string& /*url*/) {}
    // A long operation lets the user interface catch up.
    virtual void ProcessEvents() {}
    // The program's title text changed for a busy operation and should be shown at once.
    virtual void BusyCaptionChanged(const std::string& /*title*/) {}
    // The program's title text (the main window's caption) changed.
    virtual void TitleTextChanged(const std::string& /*title*/) {}
    // A long operation starts (true) or ends (false): the busy mouse cursor.
    virtual void BusyCursor(bool /*busy*/) {}
    // The system font (the program's SystemFontValue) changed: the text boxes of dialogs take it.
    virtual void SystemFontChanged(const TFontSpec& /*font*/) {}

    // Close the child windows of one kind (ChildKind numbers), or all of them (unloading the
    // corpus).
    virtual void CloseChildWindows(int /*kind*/) {}
    virtual void CloseAllChildWindows() {}
    // Bring the text's viewer forward, or open one; close the viewer of a text that goes.
    virtual void ShowCorpusText(const std::string& /*name*/, bool /*minimized*/) {}
    virtual void CloseCorpusText(const std::string& /*name*/) {}
    // Corpus entry index was removed: its hits go, later file indexes move down by one.
    virtual void FileHitsDropped(int /*index*/) {}
    // The corpus changed: distributions are drawn again from it.
    virtual void DistributionsOutdated() {}
    // The cached word list of the whole corpus is no longer valid.
    virtual void CorpusWordListOutdated() {}
    // The concordance fonts or the context-window size changed: concordance windows follow.
    virtual void ConcordanceFontsChanged() {}
    virtual void ContextWindowSizeChanged() {}
};

class TObserverList {
public:
    TObserverList() = default;
    TObserverList(const TObserverList&) = delete;
    TObserverList& operator=(const TObserverList&) = delete;

    void Add(IProgramObserver* observer) {
        if (!observer || std::find(observers.begin(), observers.end(), observer) != observers.end()) return;
        observers.push_back(observer);
    }

    void Remove(IProgramObserver* observer) {
        auto found = std::find(observers.begin(), observers.end(), observer);
        if (found == observers.end() || !observer) return;
        if (depth > 0) *found = nullptr;  // compacted when the outermost notification ends
        else observers.erase(found);
    }

    bool Contains(const IProgramObserver* observer) const {
        return observer && std::find(observers.begin(), observers.end(), observer) != observers.end();
    }

    // Calls (observer.*method)(arguments...) on every observer.
    template <class... Parameters, class... Arguments>
    void Notify(void (IProgramObserver::*method)(Parameters...), Arguments&&... arguments) {
        ForEach([&](IProgramObserver& observer) { (observer.*method)(arguments...); });
    }

    // Calls visit(observer) on every observer, with the same rules as Notify.
    template <class Visit>
    void ForEach(Visit&& visit) {
        TDepth scope(*this);
        const std::size_t count = observers.size();
        for (std::size_t i = 0; i < count; ++i)
            if (IProgramObserver* observer = observers[i]) visit(*observer);
    }

private:
    struct TDepth {
        TObserverList& list;
        explicit TDepth(TObserverList& list) : list(list) { ++list.depth; }
        ~TDepth() {
            if (--list.depth == 0)
                list.observers.erase(std::remove(list.observers.begin(), list.observers.end(), nullptr),
                                     list.observers.end());
        }
    };

    std::vector<IProgramObserver*> observers;
    int depth = 0;
};
