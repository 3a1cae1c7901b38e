/*
 * Checks on which frames scheduled callbacks run, and with what delta, while the director is
 * stepped by hand. A Ticker is a node whose callbacks note the frame they ran on, counted from its
 * start; the tests schedule them through the node or straight through the Scheduler, advance with
 * frames(n) and compare the lists. The expected numbers rest on 60 frames a second, so an interval
 * of 0.1 s is 6 frames.
 */
#include "EngineFixture.h"
#include "engine/base/Scheduler.h"

namespace {

// A node whose timers note the frame they ran on.
class Ticker : public Node {
public:
    static Ticker* create() { return initAndAutorelease(new Ticker); }
    // Gives 1 on the first step after start was taken. A Ticker made without makeTicker keeps
    // start at 0 and so notes the director's own count.
    std::uint64_t frame() const { return Director::instance().frameCount() - start; }
    void tick(float dt) {
        if (journal) journal->push_back(name());
        ticks.push_back(frame());
        deltas.push_back(dt);
    }
    void once(float) { onces.push_back(frame()); }
    void selfRemoving(float) {
        ticks.push_back(frame());
        // The Callback is built anew from the same object and method, and the timer is found by
        // those, so no handle has to be kept.
        unschedule(Callback<float>(this, &Ticker::selfRemoving));
    }
    void adder(float) {
        ticks.push_back(frame());
        unschedule(Callback<float>(this, &Ticker::adder));
        schedule(Callback<float>(this, &Ticker::tick), 0);
    }
    void update(float) override { updates.push_back(frame()); }
    std::uint64_t start = 0;
    std::vector<std::uint64_t> ticks, onces, updates;
    std::vector<float> deltas;
    std::vector<std::string>* journal = nullptr;
};

using Schedules = EngineTest;

Ticker* makeTicker(Scene* scene) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->start = Director::instance().frameCount();
    return t;
}

TEST_F(Schedules, IntervalRepeatAndDelay) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<std::uint64_t> frames;  // frames (after scheduling) the callback runs on, within 40
    };
    const Case cases[] = {
        {0.1f, 2, 0, {6, 12, 18}},                     // 3 calls in all
        {0.25f, Scheduler::kRepeatForever, 0, {15, 30}},
        {0.1f, 1, 0.5f, {30, 36}},                     // first after the delay, then by interval
        {0, 3, 0, {1, 2, 3, 4}},                       // every frame
    };
    for (const Case& c : cases) {
        Director::instance().reset();
        Scene* s = Scene::create();
        Director::instance().runWithScene(s);
        // This step comes before makeTicker reads the frame count, so it is not part of the 40
        // frames.
        Director::instance().mainLoopStep();
        Ticker* t = makeTicker(s);
        t->schedule(Callback<float>(t, &Ticker::tick), c.interval, c.repeat, c.delay);
        frames(40);
        EXPECT_EQ(t->ticks, c.frames) << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
    }
}

TEST_F(Schedules, RunOnceAndUnscheduleInsideItsOwnCallback) {
    Ticker* t = makeTicker(scene);
    t->scheduleOnce(Callback<float>(t, &Ticker::once), 0.2f);
    t->schedule(Callback<float>(t, &Ticker::selfRemoving), 0.05f);
    frames(30);
    // 0.2 s is 12 frames and 0.05 s is 3; a removal that failed would leave 6, 9 and so on in
    // ticks.
    EXPECT_EQ(t->onces, (std::vector<std::uint64_t>{12}));
    EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{3}));
    EXPECT_FALSE(t->isScheduled(Callback<float>(t, &Ticker::once)));
    EXPECT_FALSE(t->isScheduled(Callback<float>(t, &Ticker::selfRemoving)));
}

TEST_F(Schedules, ScheduledFromInsideACallbackStartsNextFrame) {
    Ticker* t = makeTicker(scene);
    t->schedule(Callback<float>(t, &Ticker::adder), 0, 0);
    frames(3);
    // adder on frame 1, then tick from frame 2 on (not again in frame 1)
    EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(Schedules, DeltaIsTheTimeSinceTheLastCallAndUpdatesRunEveryFrame) {
    Ticker* t = makeTicker(scene);
    t->schedule(Callback<float>(t, &Ticker::tick), 0.5f);
    t->scheduleUpdate();
    frames(60);
    ASSERT_EQ(t->ticks.size(), 2u);
    // The callback gets the whole half second since it was scheduled, not the 1/60 s of the frame
    // it runs on.
    EXPECT_NEAR(t->deltas[0], 0.5f, 1e-4f);
    EXPECT_EQ(t->updates.size(), 60u);
    t->unscheduleUpdate();
    frames(2);
    EXPECT_EQ(t->updates.size(), 60u);
}

TEST_F(Schedules, PausedTargetsStandStillAndResumeWhereTheyWere) {
    Ticker* t = makeTicker(scene);
    t->schedule(Callback<float>(t, &Ticker::tick), 0.5f);
    frames(20);
    t->pause();
    frames(100);
    EXPECT_TRUE(t->ticks.empty());
    t->resume();
    frames(10);
    // 20 frames before the pause and 10 after it make up the 30 of the interval. The director's
    // count went on through the 100 paused ones, hence 20 + 100 + 10.
    EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{130}));

    // What is scheduled while paused waits too, also across leaving and re-entering the scene.
    t->pause();
    t->scheduleOnce(Callback<float>(t, &Ticker::once), 0);
    t->retain();
    t->removeFromParent(false);
    scene->addChild(t);
    t->release();
    frames(5);
    EXPECT_TRUE(t->onces.empty());
    t->resume();
    frames(1);
    EXPECT_EQ(t->onces.size(), 1u);
}

TEST_F(Schedules, NodesOffTheSceneAreSilentAndCleanupDropsTheirTimers) {
    Ticker* t = Ticker::create();
    // Nothing else would hold the node, which has no parent yet, once the pool lets go during the
    // frames below.
    t->retain();
    t->schedule(Callback<float>(t, &Ticker::tick), 0);
    frames(5);
    EXPECT_TRUE(t->ticks.empty());
    scene->addChild(t);
    frames(1);
    EXPECT_EQ(t->ticks.size(), 1u);
    t->removeFromParent(false);  // kept: paused, not dropped
    EXPECT_TRUE(t->isScheduled(Callback<float>(t, &Ticker::tick)));
    scene->addChild(t);
    t->removeFromParent(true);
    EXPECT_FALSE(t->isScheduled(Callback<float>(t, &Ticker::tick)));
    t->release();
}

TEST_F(Schedules, UpdatePriorityOrderAndKeyedFunctions) {
    Scheduler& s = Director::instance().scheduler();
    std::vector<std::string> order;
    Ticker* a = makeTicker(scene);
    Ticker* b = makeTicker(scene);
    a->setName("a");
    b->setName("b");
    a->journal = b->journal = &order;
    s.schedule([&](float) { order.push_back("late"); }, a, "late", 0);
    // Smaller numbers run first, so b at -5 comes before a at 5. tick serves as the update
    // callback because it writes the node's name to the journal.
    s.scheduleUpdate(a, Callback<float>(a, &Ticker::tick), 5);
    s.scheduleUpdate(b, Callback<float>(b, &Ticker::tick), -5);
    // Interval 0 with one repeat gives two calls, so key appears in the first two frames and is
    // missing from the third, while late goes on.
    s.schedule([&](float) { order.push_back("key"); }, b, "key", 0, 1);
    frames(3);
    // Updates by priority (b before a although scheduled later), then timers in order.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "late", "key", "b", "a", "late", "key", "b", "a", "late"}));
    EXPECT_TRUE(s.isScheduled(a, "late"));
    EXPECT_FALSE(s.isScheduled(b, "key"));
    s.unschedule(a, "late");
    EXPECT_FALSE(s.isScheduled(a, "late"));
}

}  // namespace
