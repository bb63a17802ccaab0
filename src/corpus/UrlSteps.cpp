/*
 * Passes a step from a worker to the owner thread and blocks the worker until the step has run or
 * its owner is cancelled. One mutex guards the queue, the cancelled list and the wake function.
 * Steps and the wake function are called without it.
 */
#include "corpus/UrlSteps.h"

#include <algorithm>

bool TUrlSteps::Run(const void* owner, const std::function<void()>& step) {
    std::function<void()> wakeNow;
    bool done = false;
    std::unique_lock<std::mutex> lock(mutex);
    auto isCancelled = [&] { return std::find(cancelled.begin(), cancelled.end(), owner) != cancelled.end(); };
    if (isCancelled()) return false;
    // The queue holds pointers to the caller's step and to the local done flag, not copies.
    queue.push_back({owner, &step, &done});
    wakeNow = wake;
    changed.notify_all();
    // Called unlocked, so a wake function that itself enters RunPending does not deadlock.
    if (wakeNow) {
        lock.unlock();
        wakeNow();
        lock.lock();
    }
    changed.wait(lock, [&] { return done || isCancelled(); });
    return done;
}

int TUrlSteps::RunPending(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex);
    if (queue.empty() && wait.count() > 0) changed.wait_for(lock, wait, [&] { return !queue.empty(); });
    int count = 0;
    while (!queue.empty()) {
        TStep step = queue.front();
        queue.pop_front();
        lock.unlock();
        // The worker is blocked in Run until Done is set, so the step and its flag stay valid.
        try {
            (*step.Step)();
        } catch (...) {
            // Steps report their own errors; nothing may pass to the event loop.
        }
        lock.lock();
        *step.Done = true;
        ++count;
        // Workers and the owner thread wait on the same condition, so waking just one could pick
        // the wrong one.
        changed.notify_all();
    }
    return count;
}

void TUrlSteps::Cancel(const void* owner) {
    std::lock_guard<std::mutex> lock(mutex);
    queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const TStep& s) { return s.Owner == owner; }),
                queue.end());
    cancelled.push_back(owner);
    changed.notify_all();
}

void TUrlSteps::Forget(const void* owner) {
    std::lock_guard<std::mutex> lock(mutex);
    cancelled.erase(std::remove(cancelled.begin(), cancelled.end(), owner), cancelled.end());
}

void TUrlSteps::SetWake(std::function<void()> newWake) {
    std::lock_guard<std::mutex> lock(mutex);
    wake = std::move(newWake);
}
