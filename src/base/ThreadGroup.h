// TThreadGroup: threads started for one piece of work and waited for together. The destructor
// joins every thread still running, also when an error leaves the scope that started them, so no
// thread outlives what it works on. Belongs to the thread that starts the others.
#pragma once

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

// How many threads the machine runs at once (its cores), at least 1.
inline unsigned MachineThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

class TThreadGroup {
public:
    TThreadGroup() = default;
    ~TThreadGroup() { JoinAll(); }
    TThreadGroup(const TThreadGroup&) = delete;
    TThreadGroup& operator=(const TThreadGroup&) = delete;

    // Runs work on a thread of its own.
    void Start(std::function<void()> work) { threads.emplace_back(std::move(work)); }
    // Waits until every thread started has ended.
    void JoinAll() {
        for (std::thread& thread : threads)
            if (thread.joinable()) thread.join();
        threads.clear();
    }

private:
    std::vector<std::thread> threads;
};
