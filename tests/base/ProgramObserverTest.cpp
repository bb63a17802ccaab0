// The observer list: who hears a notification, in which order, and what changes to the list
// during a notification do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/ProgramObserver.h"

namespace {

// Writes "<name>:<text>" to a shared log for each status text it hears; an optional action runs
// after that, to change the list while the notification is under way.
class TLogObserver : public IProgramObserver {
public:
    TLogObserver(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void ShowStatusText(const std::string& text) override {
        log.push_back(name + ":" + text);
        if (OnStatus) OnStatus();
    }
    void FileHitsDropped(int index) override { log.push_back(name + ":drop " + std::to_string(index)); }

    std::function<void()> OnStatus;

private:
    std::string name;
    std::vector<std::string>& log;
};

class ProgramObserverTest : public ::testing::Test {
public:  // the table's changes below reach them too
    std::vector<std::string> log;
    TObserverList list;
    TLogObserver a{"a", log}, b{"b", log}, c{"c", log};
};

TEST_F(ProgramObserverTest, EveryObserverHearsInRegistrationOrderUntilRemoved) {
    list.Notify(&IProgramObserver::ShowStatusText, "nobody");
    EXPECT_TRUE(log.empty());

    list.Add(&b);
    list.Add(&a);
    list.Add(&b);  // a second registration keeps the first place
    list.Add(nullptr);
    list.Notify(&IProgramObserver::ShowStatusText, "one");
    list.Notify(&IProgramObserver::FileHitsDropped, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:one", "a:one", "b:drop 3", "a:drop 3"}));

    // A method an observer does not override is the do-nothing default.
    list.Notify(&IProgramObserver::CorpusSizeChanged);

    log.clear();
    list.Remove(&b);
    list.Remove(&c);  // never registered: nothing happens
    list.Notify(&IProgramObserver::ShowStatusText, "two");
    EXPECT_EQ(log, std::vector<std::string>{"a:two"});
    EXPECT_FALSE(list.Contains(&b));
    EXPECT_TRUE(list.Contains(&a));
}

TEST_F(ProgramObserverTest, ChangesDuringANotification) {
    struct TCase {
        const char* Name;
        std::function<void(ProgramObserverTest&)> Change;  // run by b when it hears the first text
        std::vector<std::string> First, Second;
    };
    const std::vector<TCase> cases = {
        {"b removes itself", [](ProgramObserverTest& t) { t.list.Remove(&t.b); }, {"a:1", "b:1", "c:1"}, {"a:2", "c:2"}},
        {"b removes the next one, which is not called", [](ProgramObserverTest& t) { t.list.Remove(&t.c); }, {"a:1", "b:1"}, {"a:2", "b:2"}},
        {"b removes the one before it", [](ProgramObserverTest& t) { t.list.Remove(&t.a); }, {"a:1", "b:1", "c:1"}, {"b:2", "c:2"}},
        {"b removes everyone",
         [](ProgramObserverTest& t) {
             for (TLogObserver* o : {&t.a, &t.b, &t.c}) t.list.Remove(o);
         },
         {"a:1", "b:1"},
         {}},
        {"b removes and adds back a, which moves to the end",
         [](ProgramObserverTest& t) {
             t.list.Remove(&t.a);
             t.list.Add(&t.a);
         },
         {"a:1", "b:1", "c:1"},
         {"b:2", "c:2", "a:2"}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        log.clear();
        for (TLogObserver* o : {&a, &b, &c}) list.Remove(o);
        for (TLogObserver* o : {&a, &b, &c}) list.Add(o);
        bool changed = false;
        b.OnStatus = [&] {
            if (changed) return;
            changed = true;
            test.Change(*this);
        };
        list.Notify(&IProgramObserver::ShowStatusText, "1");
        EXPECT_EQ(log, test.First);
        log.clear();
        list.Notify(&IProgramObserver::ShowStatusText, "2");
        EXPECT_EQ(log, test.Second);
    }
}

TEST_F(ProgramObserverTest, OneAddedDuringANotificationHearsFromTheNextOne) {
    list.Add(&a);
    a.OnStatus = [this] { list.Add(&b); };
    list.Notify(&IProgramObserver::ShowStatusText, "1");
    EXPECT_EQ(log, std::vector<std::string>{"a:1"});
    a.OnStatus = nullptr;
    list.Notify(&IProgramObserver::ShowStatusText, "2");
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "b:2"}));
}

TEST_F(ProgramObserverTest, ANestedNotificationKeepsTheOuterOneSafe) {
    // a's status text makes a second notification, during which b goes; the outer notification
    // then does not reach b either, and the list is compact again afterwards.
    list.Add(&a);
    list.Add(&b);
    a.OnStatus = [this] {
        a.OnStatus = nullptr;
        b.OnStatus = [this] { list.Remove(&b); };
        list.Notify(&IProgramObserver::ShowStatusText, "inner");
    };
    list.Notify(&IProgramObserver::ShowStatusText, "outer");
    EXPECT_EQ(log, (std::vector<std::string>{"a:outer", "a:inner", "b:inner"}));
    log.clear();
    list.Add(&b);
    b.OnStatus = nullptr;
    list.Notify(&IProgramObserver::ShowStatusText, "after");
    EXPECT_EQ(log, (std::vector<std::string>{"a:after", "b:after"}));
}

}  // namespace
