/*
 * Checks which handlers hear a touch, in what order, and what happens when a callback changes the
 * handlers or the scene. Began is offered by priority, smallest number first; a handler that
 * returns true gets the later phases of that touch and, if registered as swallowing, keeps it from
 * those behind. Probes write their calls to a shared log that is compared as a whole, so missing,
 * extra and misplaced calls all show. dispatch delivers at once, while queueTouch waits for the
 * next main loop step.
 */
#include "EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"

namespace {

struct Probe : TouchHandler {
    Probe(std::vector<std::string>* log, std::string name, bool claim) : log(log), name(std::move(name)), claim(claim) {}
    bool touchBegan(const Touch&) override {
        log->push_back(name + ".began");
        return claim;
    }
    void touchMoved(const Touch&) override { log->push_back(name + ".moved"); }
    void touchEnded(const Touch&) override { log->push_back(name + ".ended"); }
    void touchCancelled(const Touch&) override { log->push_back(name + ".cancelled"); }
    std::vector<std::string>* log;
    std::string name;
    bool claim;
};

using Touches = EngineTest;

TEST_F(Touches, ButtonBeforeBackdropBeforeLayerAndSwallowing) {
    std::vector<std::string> log;
    Probe layer(&log, "layer", true), backdrop(&log, "backdrop", true), button(&log, "button", false);
    TouchDispatcher& d = Director::instance().touchDispatcher();
    d.addHandler(&layer, 0, true);
    d.addHandler(&backdrop, -1000, true);
    d.addHandler(&button, -9999, true);
    // The button declines, the backdrop claims and swallows: the layer never hears of it.
    d.dispatch(TouchPhase::Began, {10, 10});
    // Moved and Ended go only to those that claimed the Began, so the button, though first in
    // order, has no further entries.
    d.dispatch(TouchPhase::Moved, {12, 10});
    d.dispatch(TouchPhase::Ended, {12, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"button.began", "backdrop.began", "backdrop.moved", "backdrop.ended"}));
}

TEST_F(Touches, NonSwallowingClaimersShareTheTouch) {
    std::vector<std::string> log;
    Probe a(&log, "a", true), b(&log, "b", true);
    TouchDispatcher& d = Director::instance().touchDispatcher();
    // b swallows and stands ahead of a, so a hears neither the Began nor the Cancelled, although a
    // itself does not swallow.
    d.addHandler(&b, 0, true);
    d.addHandler(&a, 0, false);  // same priority as b: b registered first, so b is served first
    d.dispatch(TouchPhase::Began, {0, 0});
    d.dispatch(TouchPhase::Cancelled, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "b.cancelled"}));
    log.clear();
    // At -1 a stands ahead of b. It claims without swallowing, so b is offered the touch too, and
    // both get its end in the same order.
    d.addHandler(&a, -1, false);
    d.dispatch(TouchPhase::Began, {0, 0});
    d.dispatch(TouchPhase::Ended, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "b.began", "a.ended", "b.ended"}));
}

TEST_F(Touches, CancelAllEndsEveryClaimedTouchAndUnknownTouchesAreIgnored) {
    std::vector<std::string> log;
    Probe a(&log, "a", true);
    TouchDispatcher& d = Director::instance().touchDispatcher();
    d.addHandler(&a, 0, true);
    // The last argument tells touches apart. Touch 4 has no claimer, as no Began came for it, so
    // its Moved reaches nobody.
    d.dispatch(TouchPhase::Moved, {0, 0}, 4);  // never began
    d.dispatch(TouchPhase::Began, {0, 0}, 1);
    d.dispatch(TouchPhase::Began, {5, 5}, 2);
    d.cancelAll();
    d.dispatch(TouchPhase::Ended, {0, 0}, 1);  // already over
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.began", "a.cancelled", "a.cancelled"}));
    log.clear();
    d.setEnabled(false);
    d.dispatch(TouchPhase::Began, {0, 0}, 3);
    EXPECT_TRUE(log.empty());
}

// Removes itself (and registers a newcomer) while a touch is being dispatched.
struct SelfRemover : Probe {
    using Probe::Probe;
    // Must be set before the first Began, which passes it to addHandler.
    Probe* newcomer = nullptr;
    bool touchBegan(const Touch& t) override {
        Probe::touchBegan(t);
        Director::instance().touchDispatcher().removeHandler(this);
        Director::instance().touchDispatcher().addHandler(newcomer, -50, true);
        return false;
    }
};

TEST_F(Touches, RegisteringAndRemovingDuringDispatch) {
    std::vector<std::string> log;
    SelfRemover remover(&log, "remover", false);
    Probe newcomer(&log, "newcomer", true), last(&log, "last", false);
    remover.newcomer = &newcomer;
    TouchDispatcher& d = Director::instance().touchDispatcher();
    d.addHandler(&remover, -100, true);
    d.addHandler(&last, 100, true);
    d.dispatch(TouchPhase::Began, {0, 0});
    d.dispatch(TouchPhase::Ended, {0, 0});
    // At -50 the newcomer belongs between the other two, yet it is not offered the touch that was
    // under way when it registered; last still is. Nobody claimed, so the Ended leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"remover.began", "last.began"}));
    log.clear();
    d.dispatch(TouchPhase::Began, {0, 0});
    // The next Began does find the newcomer, which claims and swallows, so last is not asked.
    EXPECT_EQ(log, (std::vector<std::string>{"newcomer.began"}));
    EXPECT_FALSE(d.hasHandler(&remover));
}

// A layer that claims every touch and keeps what it saw.
class TapLayer : public Layer {
public:
    static TapLayer* create() { return initAndAutorelease(new TapLayer); }
    bool touchBegan(const Touch& t) override {
        seen.push_back(t.location);
        return true;
    }
    void touchEnded(const Touch& t) override { seen.push_back(t.location); }
    std::vector<Vec2> seen;
};

TEST_F(Touches, LayersRegisterWhileRunningAndQueuedTouchesArriveNextFrame) {
    TapLayer* layer = TapLayer::create();
    // Off the scene this only marks the layer; it is registered with the dispatcher when it enters
    // the running scene.
    layer->setTouchEnabled(true);
    TouchDispatcher& d = Director::instance().touchDispatcher();
    EXPECT_FALSE(d.hasHandler(layer));
    scene->addChild(layer);
    EXPECT_TRUE(d.hasHandler(layer));
    Director::instance().queueTouch(TouchPhase::Began, {100, 200});
    Director::instance().queueTouch(TouchPhase::Ended, {110, 210});
    EXPECT_TRUE(layer->seen.empty());
    frames(1);
    ASSERT_EQ(layer->seen.size(), 2u);
    EXPECT_EQ(layer->seen[1], Vec2(110, 210));
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(d.hasHandler(layer));
    layer->release();
}

// Closes itself when tapped, the way a dialog does.
class ClosingLayer : public Layer {
public:
    static ClosingLayer* create() { return initAndAutorelease(new ClosingLayer); }
    bool touchBegan(const Touch&) override { return true; }
    void touchEnded(const Touch&) override {
        removeFromParent();
        closed = true;  // still alive here: the dispatcher holds it for the call
    }
    bool closed = false;
};

TEST_F(Touches, AHandlerMayRemoveItselfFromTheScene) {
    ClosingLayer* dialog = ClosingLayer::create();
    dialog->setTouchEnabled(true);
    dialog->setTouchPriority(-1000);
    scene->addChild(dialog);
    frames(1);  // the pool lets go: only the scene holds the dialog now
    // A count of one while registered shows that the dispatcher's list takes no reference. The
    // removal in touchEnded thus gives up the last one apart from the dispatcher's hold during the
    // call.
    EXPECT_EQ(dialog->referenceCount(), 1u);
    TouchDispatcher& d = Director::instance().touchDispatcher();
    d.dispatch(TouchPhase::Began, {1, 1});
    d.dispatch(TouchPhase::Ended, {1, 1});
    // Asks the scene and not the dialog, which may be gone once dispatch has returned.
    EXPECT_EQ(scene->childCount(), 0u);
}

}  // namespace
