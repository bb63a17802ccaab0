// The string list a TStringsView shows. The view never owns it and asks only for the items it lays
// out, so an implementation may build each text on demand. Count may grow while a worker thread
// indexes the list; the view reads it only on the user-interface thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TSVStrings {
public:
    virtual ~TSVStrings() = default;
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
};

// A list held in memory.
class TSVStringVector : public TSVStrings {
public:
    TSVStringVector() = default;
    explicit TSVStringVector(std::vector<std::string> items) : Items(std::move(items)) {}
    int Count() const override { return static_cast<int>(Items.size()); }
    std::string Get(int index) const override { return Items.at(static_cast<size_t>(index)); }

    std::vector<std::string> Items;
};

// A list whose count and items come from the owner's functions: the adapter through which a window
// shows a list of the program's logic (hits, lines of a corpus text) without that list knowing the
// view.
class TSVFunctionStrings : public TSVStrings {
public:
    TSVFunctionStrings(std::function<int()> count, std::function<std::string(int)> get)
        : CountFn(std::move(count)), GetFn(std::move(get)) {}
    int Count() const override { return CountFn ? CountFn() : 0; }
    std::string Get(int index) const override { return GetFn ? GetFn(index) : std::string(); }

private:
    std::function<int()> CountFn;
    std::function<std::string(int)> GetFn;
};
