// How many threads of this process carry a name (the name a thread gave itself, as the system
// lists it), so that a test can see a worker thread end.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

inline int ThreadsNamed(const std::string& threadName) {
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == threadName) ++count;
    }
    return count;
}
