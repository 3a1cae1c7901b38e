/*
 * Checks the two ways a dialog can take over a screen: holds, which stop time for a part of the
 * node tree, and modal roots, which keep new touches inside one. A hold lasts as long as its
 * token, so the tests follow tokens through release, move, scope end and the loss of their Holds
 * object. The touch test sends touches straight to the dispatcher and runs no frames, while the
 * clock test counts frames to show that no time passes while held.
 */
#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Holds.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"

namespace {

using HoldsTest = EngineTest;

// The listener's history is compared only at the end, so every step in between must keep at least
// one hold alive; otherwise extra changes would appear in it.
TEST(Holds, EachTokenReleasesItsOwnReasonOnlyAndOnce) {
    Holds holds;
    std::vector<bool> changes;
    holds.onChange([&](bool held) { changes.push_back(held); });
    Holds::Token dialog = holds.hold("pause dialog");
    Holds::Token entrance = holds.hold("boss entrance");
    EXPECT_EQ(holds.reasons(), (std::vector<std::string>{"pause dialog", "boss entrance"}));

    entrance.release();
    entrance.release();                      // again: the dialog's hold stays
    EXPECT_TRUE(holds.held());
    EXPECT_EQ(holds.reasons(), (std::vector<std::string>{"pause dialog"}));
    EXPECT_FALSE(entrance.active());

    Holds::Token moved = std::move(dialog);  // a move carries the hold, it does not double it
    EXPECT_FALSE(dialog.active());
    // The emptied token no longer owns the hold, so releasing it must not end the one that moved
    // on.
    dialog.release();
    EXPECT_TRUE(holds.held());
    {
        Holds::Token scoped = holds.hold("prompt");
    }                                        // destroyed: released
    EXPECT_EQ(holds.count(), 1u);
    // The new hold is taken before the old one is dropped, so the count goes 1, 2, 1 and never
    // reaches zero; the listener hears nothing.
    moved = holds.hold("exit question");     // assigning over a token releases what it held
    EXPECT_EQ(holds.reasons(), (std::vector<std::string>{"exit question"}));
    moved.release();
    EXPECT_FALSE(holds.held());
    EXPECT_EQ(changes, (std::vector<bool>{true, false})) << "told only at none -> some -> none";
}

TEST(Holds, ATokenOutlivingItsHoldsDoesNothing) {
    Holds::Token token;
    {
        Holds holds;
        token = holds.hold("dialog kept past its screen");
    }
    // The token learns that its Holds is gone, so release() does not reach into a destroyed
    // object.
    EXPECT_FALSE(token.active());
    token.release();   // no crash, nothing to release
}

// A node that counts its timer's calls, its update and an action's steps.
class Clocked : public Node {
public:
    static Clocked* create() { return initAndAutorelease(new Clocked); }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
    int ticks = 0, updates = 0;
};

// Both nodes get a one-second timer, a per-frame update and a one-second move, so all three kinds
// of clock are checked. Only bubble lies under the hold without a node in between that keeps
// running.
TEST_F(HoldsTest, AHeldNodeStopsTheClockOfItsWholeSubtreeButNotOfANodeThatKeepsRunning) {
    Node* level = Node::create();
    scene->addChild(level);
    Clocked* bubble = Clocked::create();        // two levels down, like a bubble on the board
    Node* board = Node::create();
    level->addChild(board);
    board->addChild(bubble);
    Node* host = Node::create();                // a dialog's host on the held level
    // Set on the host alone; the dialog below it is exempt because the setting covers the children
    // too.
    host->setKeepsRunning(true);
    level->addChild(host);
    Clocked* dialog = Clocked::create();
    host->addChild(dialog);
    for (Clocked* n : {bubble, dialog}) {
        n->scheduleOnce(Callback<float>(n, &Clocked::tick), 1.0f);
        n->scheduleUpdate();
        n->runAction(MoveBy::create(1.0f, {60, 0}));
    }

    frames(30);
    // The token has to be kept in a variable: a temporary would release the hold at the end of the
    // statement.
    Holds::Token pause = level->holds().hold("pause dialog");
    EXPECT_FALSE(bubble->canProcess());
    EXPECT_TRUE(dialog->canProcess());
    // The values at the moment of the hold, after 30 frames, to compare with after it.
    const int updates = bubble->updates;
    const float x = bubble->position().x;
    frames(300);                                // five seconds held
    EXPECT_EQ(bubble->updates, updates);
    EXPECT_FLOAT_EQ(bubble->position().x, x);
    EXPECT_EQ(bubble->ticks, 0) << "the one-second timer does not run out while held";
    // The dialog's own second ran out during the hold, as if there were none.
    EXPECT_EQ(dialog->ticks, 1);
    EXPECT_FLOAT_EQ(dialog->position().x, 60);

    pause.release();
    // 30 frames ran before the hold, so the timer is due at 30 + 30. After 29 more it must not
    // have fired; the next one completes it.
    frames(29);
    EXPECT_EQ(bubble->ticks, 0);
    frames(1);
    EXPECT_EQ(bubble->ticks, 1) << "the timer had half its time left";
    EXPECT_FLOAT_EQ(bubble->position().x, 60);
    EXPECT_EQ(bubble->updates, updates + 30);
}

// A layer that claims every touch and notes what it was told.
class ProbeLayer : public Layer {
public:
    static ProbeLayer* create(std::vector<std::string>* log, std::string name, int priority) {
        auto* layer = initAndAutorelease(new ProbeLayer);
        layer->log = log;
        layer->setName(std::move(name));
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        return layer;
    }
    // Returning true claims the touch: no other layer sees this began, and the ended of the same
    // touch comes back here.
    bool touchBegan(const Touch&) override {
        log->push_back(name() + ".began");
        return true;
    }
    void touchEnded(const Touch&) override { log->push_back(name() + ".ended"); }
    std::vector<std::string>* log = nullptr;
};

// Lower numbers are asked first, so by priority alone lowerButton at -9999 would take every touch.
// The modal roots have to overrule that for new touches, without cutting off one that is already
// claimed.
TEST_F(HoldsTest, OnlyTheTopModalRootOnStageTakesNewTouchesWhateverThePriorities) {
    std::vector<std::string> log;
    TouchDispatcher& d = Director::instance().touchDispatcher();
    ProbeLayer* hud = ProbeLayer::create(&log, "hud", -128);
    scene->addChild(hud);
    // Sent without a touch id, while the next finger passes 1, so the dispatcher can keep the two
    // touches apart.
    d.dispatch(TouchPhase::Began, {1, 1});           // a finger already down on the hud
    Node* lower = Node::create();                    // a dialog beneath, with a button at -9999
    scene->addChild(lower);
    lower->addChild(ProbeLayer::create(&log, "lowerButton", -9999));
    Node* top = Node::create();
    scene->addChild(top);
    ProbeLayer* backdrop = ProbeLayer::create(&log, "topBackdrop", -1000);
    top->addChild(backdrop);
    auto* inner = Node::create();
    top->addChild(inner);
    ProbeLayer* button = ProbeLayer::create(&log, "topButton", -1001);
    inner->addChild(button);

    // The root pushed last is the top one, so the order of these two lines decides which dialog
    // gets the touches.
    d.pushModalRoot(lower);
    d.pushModalRoot(top);
    d.dispatch(TouchPhase::Began, {2, 2}, 1);
    d.dispatch(TouchPhase::Ended, {2, 2}, 1);
    d.dispatch(TouchPhase::Ended, {1, 1});           // the claimed touch still ends where it began
    EXPECT_EQ(log, (std::vector<std::string>{"hud.began", "topButton.began", "topButton.ended", "hud.ended"}));

    log.clear();
    // With the button out of play the touch goes to the next layer inside the same root, here the
    // backdrop at -1000.
    button->setTouchEnabled(false);
    d.dispatch(TouchPhase::Began, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"topBackdrop.began"})) << "the backdrop, not the dialog beneath";
    d.dispatch(TouchPhase::Ended, {2, 2});

    log.clear();
    // Top is removed from the scene but not popped, so the dispatcher has to skip a root that is
    // off stage. No frame has run since it was created, so the autorelease pool still keeps it
    // alive for popModalRoot below.
    top->removeFromParent();                         // off stage: the root beneath rules again
    d.dispatch(TouchPhase::Began, {2, 2});
    d.dispatch(TouchPhase::Ended, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"lowerButton.began", "lowerButton.ended"}));
    EXPECT_EQ(d.modalRoot(), lower);

    log.clear();
    // Popping works for a root that is off stage, too.
    d.popModalRoot(top);
    d.popModalRoot(lower);
    d.popModalRoot(lower);                           // not set: nothing
    // With both roots gone the hud is eligible again, yet lowerButton still wins, -9999 against
    // -128.
    d.dispatch(TouchPhase::Began, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"lowerButton.began"})) << "no root: priorities alone";
    d.dispatch(TouchPhase::Ended, {2, 2});
}

}  // namespace
