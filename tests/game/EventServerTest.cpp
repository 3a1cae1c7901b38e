// The event bus: dispatch order, (un)subscription inside handlers, nested events, helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EventHandlerHelper.h"
#include "EventServer.h"

namespace {

// Ids far from the game's own, so the shared singleton holds nothing else for them.
constexpr int kA = 100;
// A second id, so that tests can show one id's subscribers staying out of another's dispatch, or
// fire one event from inside the other's.
constexpr int kB = 101;

// The tests' shared log, one entry per Recorder call in call order. It outlives each test, hence
// the clear in SetUp.
std::vector<std::string> calls;

struct Recorder : EventHandler {
    explicit Recorder(std::string name) : name(std::move(name)) {}
    std::string name;
    std::function<void(Recorder&, int)> onEvent;  // extra behaviour inside the handler
    void OnEvent(int eventId, void* data, int extra) override {
        // An entry reads name:id:value:extra, so "b:100:7:3" is b called for id 100 with a pointer
        // to 7 and extra 3. Data must point to an int or be null, which is logged as -1.
        calls.push_back(name + ":" + std::to_string(eventId) + ":" +
                        std::to_string(data ? *static_cast<int*>(data) : -1) + ":" + std::to_string(extra));
        // The hook runs after the entry is logged, so entries from a nested event follow that of
        // the handler that fired it.
        if (onEvent) {
            onEvent(*this, eventId);
        }
    }
};

class EventServerTest : public ::testing::Test {
protected:
    // This empties the log but not the server, a singleton that lives on between tests.
    // Subscriptions go when the local recorders are destroyed, so handlers must not outlive their
    // test.
    void SetUp() override { calls.clear(); }
    EventServer& server = *EventServer::Instance();
};

TEST_F(EventServerTest, DeliversInRegistrationOrderWithPayload) {
    Recorder a("a"), b("b"), other("other");
    // b registers before a although it is constructed after it, so the expected order can come
    // only from registration.
    EXPECT_TRUE(b.registerEvent(kA));
    EXPECT_TRUE(a.registerEvent(kA));
    EXPECT_TRUE(other.registerEvent(kB));
    int value = 7;
    server.fireEvent(kA, &value, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:100:7:3", "a:100:7:3"}));
    EXPECT_FALSE(server.registerEvent(kA, nullptr));
}

TEST_F(EventServerTest, RegisteringTwiceKeepsOneSubscription) {
    Recorder a("a");
    a.registerEvent(kA);
    a.registerEvent(kA);
    server.fireEvent(kA, nullptr, 0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(server.subscriptionCount(kA), 1u);
}

TEST_F(EventServerTest, UnregisterFailsForUnknownSubscriptions) {
    Recorder a("a"), b("b");
    EXPECT_FALSE(a.unregisterEvent(kA));  // nobody on the id
    b.registerEvent(kA);
    EXPECT_FALSE(a.unregisterEvent(kA));  // the id has others, not this handler
    EXPECT_TRUE(b.unregisterEvent(kA));
    EXPECT_FALSE(b.unregisterEvent(kA));
    EXPECT_EQ(server.subscriptionCount(kA), 0u);  // freed at once outside a dispatch
}

TEST_F(EventServerTest, HandlerUnregisteringItselfIsSkippedAndFreedAfterDispatch) {
    Recorder a("a"), b("b");
    a.onEvent = [&](Recorder& self, int id) {
        self.unregisterEvent(id);
        b.unregisterEvent(id);  // also a later one in the same list
        EXPECT_EQ(server.subscriptionCount(id), 2u);  // still held while dispatching
    };
    a.registerEvent(kA);
    b.registerEvent(kA);
    server.fireEvent(kA, nullptr, 0);
    // A second event proves that the removals last: a handler still live on the list would add
    // another entry to the log.
    server.fireEvent(kA, nullptr, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:100:-1:0"}));
    EXPECT_EQ(server.subscriptionCount(kA), 0u);
    EXPECT_EQ(server.dispatchDepth(), 0);
}

TEST_F(EventServerTest, HandlerRegisteredDuringDispatchIsCalledInIt) {
    Recorder a("a"), late("late");
    // The new subscriber lands behind a in the list being walked, so the walk must cope with a
    // list that grows under it.
    a.onEvent = [&](Recorder&, int id) { late.registerEvent(id); };
    a.registerEvent(kA);
    server.fireEvent(kA, nullptr, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:100:-1:0", "late:100:-1:0"}));
}

TEST_F(EventServerTest, UnsubscribeThenResubscribeInOneDispatchLeavesOneLiveEntry) {
    Recorder a("a"), b("b");
    a.onEvent = [&](Recorder&, int id) {
        b.unregisterEvent(id);
        b.registerEvent(id);
    };
    a.registerEvent(kA);
    b.registerEvent(kA);
    server.fireEvent(kA, nullptr, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:100:-1:0", "b:100:-1:0"}));
    EXPECT_EQ(server.subscriptionCount(kA), 2u);
    // With the hook gone, the second event shows the list as the first one left it. A stale entry
    // of b brought back to life would log b twice.
    a.onEvent = nullptr;
    calls.clear();
    server.fireEvent(kA, nullptr, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:100:-1:0", "b:100:-1:0"}));
}

TEST_F(EventServerTest, NestedDispatchPurgesOnlyWhenTheOutermostEnds) {
    Recorder outer("outer"), inner("inner");
    // Inner leaves both ids during the kB event, so the kA walk that is still under way must skip
    // it too: the log holds no "inner:101" twin for id 100.
    inner.onEvent = [&](Recorder& self, int) { self.unregisterEventAll(); };
    outer.onEvent = [&](Recorder&, int) {
        server.fireEvent(kB, nullptr, 1);
        EXPECT_EQ(server.dispatchDepth(), 1);
        EXPECT_EQ(server.subscriptionCount(kB), 1u);  // inner is marked, not freed
    };
    outer.registerEvent(kA);
    inner.registerEvent(kB);
    inner.registerEvent(kA);
    server.fireEvent(kA, nullptr, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:100:-1:0", "inner:101:-1:1"}));
    EXPECT_EQ(server.subscriptionCount(kB), 0u);
    EXPECT_EQ(server.subscriptionCount(kA), 1u);
}

TEST_F(EventServerTest, FiringAnUnheardIdKeepsDepthAtZero) {
    // If this event left the depth raised, the unregister below would merely mark its entry, as
    // during a dispatch, and the count would stay at 1.
    server.fireEvent(12345, nullptr, 0);
    EXPECT_EQ(server.dispatchDepth(), 0);
    Recorder a("a");
    a.registerEvent(kA);
    a.unregisterEvent(kA);
    EXPECT_EQ(server.subscriptionCount(kA), 0u);
}

TEST_F(EventServerTest, DestroyedHandlerIsNeverCalled) {
    {
        Recorder gone("gone");
        // The handler dies at the end of this block, and its subscription must go with it, or the
        // next event would call through a dangling pointer.
        gone.registerEvent(kA);
    }
    server.fireEvent(kA, nullptr, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(server.subscriptionCount(kA), 0u);

    // A handler deleted by an earlier handler of the same dispatch.
    Recorder killer("killer");
    auto* victim = new Recorder("victim");
    victim->registerEvent(kA);
    killer.onEvent = [&](Recorder&, int) { delete victim; victim = nullptr; };
    killer.registerEvent(kA);
    // The victim registered first and would run before the killer. Removing and adding it again
    // puts it behind, so it is deleted while its turn is still to come.
    EventServer::Instance()->unregisterEvent(kA, victim);
    victim->registerEvent(kA);  // now after the killer
    server.fireEvent(kA, nullptr, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer:100:-1:0"}));
    EXPECT_EQ(server.subscriptionCount(kA), 1u);
}

// Listens to two ids through two helpers.
struct TwoEvents : EventHandlerHelper<kA>, EventHandlerHelper<kB> {
    TwoEvents() {
        // Both bases have a registerEvent, so the call must name the base it means; unqualified it
        // would be ambiguous.
        EventHandlerHelper<kA>::registerEvent(kA);
        EventHandlerHelper<kB>::registerEvent(kB);
    }
    std::vector<std::string> got;
    // The id arrives as a type, so overload resolution picks the function without a switch. Data
    // must point to an int: unlike Recorder, these overloads have no case for null.
    void OnEvent(Int2Type<kA>, void* data, int) override { got.push_back("A" + std::to_string(*static_cast<int*>(data))); }
    void OnEvent(Int2Type<kB>, void* data, int) override { got.push_back("B" + std::to_string(*static_cast<int*>(data))); }
};

TEST_F(EventServerTest, HelpersRouteEachIdToItsOwnOverload) {
    TwoEvents listener;
    int one = 1, two = 2;
    server.fireEvent(kA, &one, 0);
    server.fireEvent(kB, &two, 0);
    EXPECT_EQ(listener.got, (std::vector<std::string>{"A1", "B2"}));
    // Each helper is its own subscriber: the kA helper is not on kB's list.
    EXPECT_FALSE(static_cast<EventHandlerHelper<kA>&>(listener).unregisterEvent(kB));
    EXPECT_EQ(server.subscriptionCount(kA), 1u);
    EXPECT_EQ(server.subscriptionCount(kB), 1u);
}

}  // namespace
