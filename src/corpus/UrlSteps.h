// TUrlSteps: hands the steps of download workers to the thread that owns their streams. A worker
// calls Run and blocks until the owning thread has run the step in RunPending (or until the step's
// stream cancels its steps because it is being destroyed). The owner thread is the user-interface
// thread of the desktop program, or the command loop of kwixel-cli, which calls RunPending
// whenever it waits. Wake, when set, is called (on the worker's thread) after a step is queued, so
// that an event loop can call RunPending soon.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class TUrlSteps {
public:
    // Runs step on the owner thread for owner's worker; false (step not run) once owner has been
    // cancelled.
    bool Run(const void* owner, const std::function<void()>& step);
    // Owner thread: runs the steps queued so far, waiting up to wait for the first one. Returns
    // the number of steps run.
    int RunPending(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Owner thread: drops owner's queued steps and refuses its later ones; its blocked worker
    // returns from Run. Forget lets owner's address be used again by a new stream.
    void Cancel(const void* owner);
    void Forget(const void* owner);
    void SetWake(std::function<void()> wake);

private:
    struct TStep {
        const void* Owner;
        const std::function<void()>* Step;
        bool* Done;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<TStep> queue;
    std::deque<const void*> cancelled;
    std::function<void()> wake;
};
