/*
 * Exercises the process-wide event bus and the registry of named functions. Listeners append their
 * name to a list owned by the running test and reached through the global calls pointer, so that
 * order and number of calls can be compared as strings. The bus outlives each test, so a test has
 * to leave it without listeners for the stop event, and TearDown checks that. Covered are the
 * order of calls, how a listener is matched for removal, changes made during a broadcast,
 * destroyed owners, differing parameter types and exceptions.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "foundation/EventCenter.h"

using namespace engine;

namespace {

// Set to the fixture's log in SetUp and null again after TearDown, so the listeners below must not
// be called outside a bus test.
std::vector<std::string>* calls = nullptr;

// A listener that lives on a game object, so its owner can be destroyed while still registered.
// Each handler leaves its own mark: for id "A", OnStop writes "A", OnOther "A.other" and OnInt(5)
// "A5".
struct Listener : Behaviour {
    RW_COMPONENT(Listener, Behaviour)
    std::string id;
    void OnStop() { calls->push_back(id); }
    void OnOther() { calls->push_back(id + ".other"); }
    void OnInt(int v) { calls->push_back(id + std::to_string(v)); }
};

// An owner that is no engine object. It is registered by its bare address, so a test has to remove
// it before the local variable goes out of scope.
struct Plain {
    std::string id;
    void OnStop() { calls->push_back(id); }
};

void FreeStop() { calls->push_back("free"); }

class EventBus : public ::testing::Test {
protected:
    std::vector<std::string> log;
    void SetUp() override {
        World::Reset();
        calls = &log;
    }
    void TearDown() override {
        // The bus is process-wide: every test removes what it added.
        World::Reset();
        // Fails the very test that left a listener behind, before a later one can trip over it.
        EXPECT_FALSE(EventCenter::HasEvent(MyEventType::stop));
        calls = nullptr;
    }
    Listener* Make(const std::string& id) {
        auto* l = GameObject::Create(id)->AddComponent<Listener>();
        l->id = id;
        return l;
    }
};

TEST_F(EventBus, BroadcastWithoutListenersDoesNothing) {
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(EventCenter::HasEvent(MyEventType::stop));
}

TEST_F(EventBus, CallsInOrderOfAdditionAndRemovesByIdentity) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    EventCenter::AddListener(MyEventType::stop, CallBack(a, &Listener::OnStop));
    EventCenter::AddListener(MyEventType::stop, CallBack(b, &Listener::OnStop));
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    // A listener made anew from the same object and method removes the earlier one.
    EventCenter::RemoveListener(MyEventType::stop, CallBack(a, &Listener::OnStop));
    log.clear();
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    // Another method of the same object is another listener.
    EventCenter::RemoveListener(MyEventType::stop, CallBack(b, &Listener::OnOther));
    EXPECT_EQ(EventCenter::ListenerCount(MyEventType::stop), 1u);
    EventCenter::RemoveListener(MyEventType::stop, CallBack(b, &Listener::OnStop));
    // Removing the last listener takes the event type itself out of the table.
    EXPECT_FALSE(EventCenter::HasEvent(MyEventType::stop));
}

TEST_F(EventBus, AddedTwiceRemovedOnceStillRunsOnce) {
    Plain p{"P"};
    EventCenter::AddListener(MyEventType::stop, CallBack(&p, &Plain::OnStop));
    // No check for duplicates is made: the pair is stored twice, called twice, and each removal
    // takes away one entry.
    EventCenter::AddListener(MyEventType::stop, CallBack(&p, &Plain::OnStop));
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_EQ(log.size(), 2u);
    EventCenter::RemoveListener(MyEventType::stop, CallBack(&p, &Plain::OnStop));
    log.clear();
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_EQ(log, (std::vector<std::string>{"P"}));
    EventCenter::RemoveListener(MyEventType::stop, CallBack(&p, &Plain::OnStop));
    EventCenter::RemoveListener(MyEventType::stop, CallBack(&p, &Plain::OnStop));  // none left: nothing
    EXPECT_FALSE(EventCenter::HasEvent(MyEventType::stop));
}

TEST_F(EventBus, ChangesDuringABroadcastWaitForTheNextOne) {
    Plain late{"late"};
    // Changes the list from inside the broadcast that is calling it: puts late at the end and
    // takes itself out.
    struct Adder {
        Plain* late;
        void Add() {
            calls->push_back("adder");
            EventCenter::AddListener(MyEventType::stop, CallBack(late, &Plain::OnStop));
            EventCenter::RemoveListener(MyEventType::stop, CallBack(this, &Adder::Add));
        }
    } adder{&late};
    EventCenter::AddListener(MyEventType::stop, CallBack(&adder, &Adder::Add));
    EventCenter::AddListener(MyEventType::stop, CallBack(&FreeStop));
    EventCenter::Broadcast(MyEventType::stop);
    // The broadcast keeps to the list as it stood at the start, so late is not called yet, and
    // free is not skipped although the entry before it was removed.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "free"}));
    log.clear();
    EventCenter::Broadcast(MyEventType::stop);
    // Both changes have now taken effect: adder is gone and late stands behind free.
    EXPECT_EQ(log, (std::vector<std::string>{"free", "late"}));
    EventCenter::RemoveListener(MyEventType::stop, CallBack(&FreeStop));
    EventCenter::RemoveListener(MyEventType::stop, CallBack(&late, &Plain::OnStop));
    EXPECT_FALSE(EventCenter::HasEvent(MyEventType::stop));
}

TEST_F(EventBus, DestroyedOwnersAreDroppedNeverCalled) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    EventCenter::AddListener(MyEventType::stop, CallBack(a, &Listener::OnStop));
    EventCenter::AddListener(MyEventType::stop, CallBack(b, &Listener::OnStop));
    // Destroyed without removing its listener first, as happens to objects that go away with their
    // scene.
    DestroyImmediate(a->gameObject());
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    // Only B is left: the entry of the destroyed owner is gone from the table and was not merely
    // passed over.
    EXPECT_EQ(EventCenter::ListenerCount(MyEventType::stop), 1u);
    // A scene reload destroys the last one: the type leaves the table at the next broadcast.
    World::Reset();
    log.clear();
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(EventCenter::HasEvent(MyEventType::stop));
}

TEST_F(EventBus, AListenerOfAnotherKindLogsAndIsSkipped) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    // Registration accepts listeners of different parameter types under one event; the mismatch
    // shows only when a broadcast reaches them.
    EventCenter::AddListener(MyEventType::stop, CallBackT<int>(a, &Listener::OnInt));
    EventCenter::AddListener(MyEventType::stop, CallBack(b, &Listener::OnStop));
    LogCapture capture;
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_TRUE(capture.Contains("广播事件错误：事件stop对应委托具有不同的类型"));
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    log.clear();
    // The int broadcast is the mirror image: now B has the wrong kind and is left out, while A
    // receives the 5.
    EventCenter::Broadcast(MyEventType::stop, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"A5"}));
    // Removing needs the same kind: a parameterless listener does not remove the typed one.
    EventCenter::RemoveListener(MyEventType::stop, CallBack(a, &Listener::OnStop));
    EXPECT_EQ(EventCenter::ListenerCount(MyEventType::stop), 2u);
    EventCenter::RemoveListener(MyEventType::stop, CallBackT<int>(a, &Listener::OnInt));
    EventCenter::RemoveListener(MyEventType::stop, CallBack(b, &Listener::OnStop));
    EXPECT_FALSE(EventCenter::HasEvent(MyEventType::stop));
}

TEST_F(EventBus, AThrowingListenerIsLoggedAndTheOthersRun) {
    struct Thrower {
        // The exception has to be caught inside the broadcast: if it got out, the test would fail
        // and FreeStop, next in line, would not run.
        void Throw() { throw std::runtime_error("listener failed"); }
    } t;
    EventCenter::AddListener(MyEventType::stop, CallBack(&t, &Thrower::Throw));
    EventCenter::AddListener(MyEventType::stop, CallBack(&FreeStop));
    LogCapture capture;
    EventCenter::Broadcast(MyEventType::stop);
    EXPECT_TRUE(capture.Contains("listener failed"));
    EXPECT_EQ(log, (std::vector<std::string>{"free"}));
    // t is a local variable, so its listener must be off the bus before the test returns.
    EventCenter::RemoveListener(MyEventType::stop, CallBack(&t, &Thrower::Throw));
    EventCenter::RemoveListener(MyEventType::stop, CallBack(&FreeStop));
}

TEST(MyEventManagerTest, TheFirstRegistrationOfANameStays) {
    // Static because the registered function stays in the registry after the test ends, and the
    // string it writes to has to live as long.
    static std::string ran;
    ran.clear();  // the registry is the process's: a repeated run finds the first registration still there
    MyEventManager::AddFun("go", [] { ran += "first"; });
    // Ignored without replacing the first function, so "go" still runs "first"; the unknown name
    // below does nothing.
    MyEventManager::AddFun("go", [] { ran += "second"; });
    MyEventManager::DoFun("go");
    MyEventManager::DoFun("missing");
    EXPECT_EQ(ran, "first");
}

}  // namespace
