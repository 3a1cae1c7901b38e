/*
 * Runs engine actions on nodes in a headless scene and checks how the node looks after a set
 * number of frames. Time moves only through frames(n), at 1/60 s a frame, so a 0.5 s action is
 * halfway after 15 frames and over after 30. One table feeds a loop that checks each action and
 * its clone; the later tests watch an ease overshoot, the calls a custom action gets, call-backs
 * that stop or remove their own node, and frame animation. The autorelease pool empties as frames
 * run, so an object needed for longer has to be retained or owned by something else.
 */
#include <cmath>
#include <functional>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/SpriteFrame.h"

namespace {

using ActionKinds = EngineTest;

// The node properties an action can change here, taken together so that a case also fails when an
// action disturbs a property it should leave alone.
struct Look {
    Vec2 position;
    float scaleX, scaleY, rotation, skewX, skewY;
    int opacity;
};

Look lookOf(const Node* n) {
    return {n->position(), n->scaleX(), n->scaleY(), n->rotation(), n->skewX(), n->skewY(), n->opacity()};
}

// Positions and angles get a wider tolerance than scales because their values are larger; what
// names the case in the failure message.
void expectLook(const Look& got, const Look& want, const std::string& what) {
    EXPECT_NEAR(got.position.x, want.position.x, 1e-3f) << what;
    EXPECT_NEAR(got.position.y, want.position.y, 1e-3f) << what;
    EXPECT_NEAR(got.scaleX, want.scaleX, 1e-4f) << what;
    EXPECT_NEAR(got.scaleY, want.scaleY, 1e-4f) << what;
    EXPECT_NEAR(got.rotation, want.rotation, 1e-3f) << what;
    EXPECT_NEAR(got.skewX, want.skewX, 1e-3f) << what;
    EXPECT_NEAR(got.skewY, want.skewY, 1e-3f) << what;
    // Opacity is a whole number and is compared exactly, so rounding counts: FadeIn from 100 is at
    // 177.5 halfway and has to show 178.
    EXPECT_EQ(got.opacity, want.opacity) << what;
}

// Every action, from the same starting node (at (10, 20), scale 2, rotation 350, opacity 100):
// where it is halfway and at the end.
TEST_F(ActionKinds, HalfwayAndEndStates) {
    struct Case {
        std::string what;
        // A factory rather than a ready action, so that each action is made just before its node
        // runs it and not while the table is built, many frames earlier. The 0.5 s is the running
        // time on the node: the Speed case wraps a 1 s move at double speed.
        std::function<Action*()> make;  // all 0.5 s long
        Look half, end;
    };
    // Rotation 350 makes RotateTo 10 cross the full turn: the short way is +20, so the node passes
    // 360 and ends at 370, not wrapped back to 10.
    const Look s{{10, 20}, 2, 2, 350, 0, 0, 100};
    // Copies the starting look and lets the case edit only what its action changes; every field
    // left out is thereby expected to keep its starting value.
    auto with = [&](std::function<void(Look&)> f) {
        Look l = s;
        f(l);
        return l;
    };
    // Some halfway values by hand. EaseIn with rate 2 has done 0.5 squared = 0.25 of the move, so
    // x is 10 + 25 = 35; EaseOut has done the square root of 0.5. BackOutEase is already past its
    // goal at 1.0877, so scale 2 going to 1 shows 0.9123. The two-hop jump touches down between
    // its hops, which is the starting look again. A Repeat round of 0.125 s is 7.5 frames, so the
    // half frame left over has to carry into the next round for x to be 30 after 15 frames.
    const Case cases[] = {
        {"MoveTo", [] { return MoveTo::create(0.5f, {110, 20}); }, with([](Look& l) { l.position = {60, 20}; }),
         with([](Look& l) { l.position = {110, 20}; })},
        {"MoveBy", [] { return MoveBy::create(0.5f, {0, -40}); }, with([](Look& l) { l.position = {10, 0}; }),
         with([](Look& l) { l.position = {10, -20}; })},
        {"JumpBy", [] { return JumpBy::create(0.5f, {100, 0}, 30, 1); }, with([](Look& l) { l.position = {60, 50}; }),
         with([](Look& l) { l.position = {110, 20}; })},
        {"JumpTo two hops", [] { return JumpTo::create(0.5f, {10, 20}, 30, 2); }, s, s},
        {"BezierBy", [] { return BezierBy::create(0.5f, {{0, 80}, {80, 80}, {80, 0}}); },
         with([](Look& l) { l.position = {50, 80}; }), with([](Look& l) { l.position = {90, 20}; })},
        {"BezierTo", [] { return BezierTo::create(0.5f, {{10, 100}, {90, 100}, {90, 20}}); },
         with([](Look& l) { l.position = {50, 80}; }), with([](Look& l) { l.position = {90, 20}; })},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 1); }, with([](Look& l) { l.scaleX = l.scaleY = 1.5f; }),
         with([](Look& l) { l.scaleX = l.scaleY = 1; })},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 2, 0.5f); },
         with([](Look& l) { l.scaleX = 3; l.scaleY = 1.5f; }), with([](Look& l) { l.scaleX = 4; l.scaleY = 1; })},
        {"RotateTo the short way", [] { return RotateTo::create(0.5f, 10); },
         with([](Look& l) { l.rotation = 360; }), with([](Look& l) { l.rotation = 370; })},
        {"RotateTo half a turn on", [] { return Sequence::create({RotateTo::create(0.25f, 530), RotateTo::create(0.25f, 710)}); },
         with([](Look& l) { l.rotation = 530; }), with([](Look& l) { l.rotation = 710; })},
        {"RotateBy", [] { return RotateBy::create(0.5f, -90); }, with([](Look& l) { l.rotation = 305; }),
         with([](Look& l) { l.rotation = 260; })},
        {"SkewTo", [] { return SkewTo::create(0.5f, 20, -10); },
         with([](Look& l) { l.skewX = 10; l.skewY = -5; }), with([](Look& l) { l.skewX = 20; l.skewY = -10; })},
        {"SkewBy", [] { return SkewBy::create(0.5f, 10, 10); },
         with([](Look& l) { l.skewX = 5; l.skewY = 5; }), with([](Look& l) { l.skewX = 10; l.skewY = 10; })},
        {"FadeTo", [] { return FadeTo::create(0.5f, 200); }, with([](Look& l) { l.opacity = 150; }),
         with([](Look& l) { l.opacity = 200; })},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, with([](Look& l) { l.opacity = 178; }),
         with([](Look& l) { l.opacity = 255; })},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, with([](Look& l) { l.opacity = 50; }),
         with([](Look& l) { l.opacity = 0; })},
        {"Delay", [] { return Delay::create(0.5f); }, s, s},
        {"Parallel", [] { return Parallel::create({MoveBy::create(0.25f, {20, 0}), FadeTo::create(0.5f, 0)}); },
         with([](Look& l) { l.position = {30, 20}; l.opacity = 50; }),
         with([](Look& l) { l.position = {30, 20}; l.opacity = 0; })},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.125f, {10, 0}), 4); },
         with([](Look& l) { l.position = {30, 20}; }), with([](Look& l) { l.position = {50, 20}; })},
        {"Speed", [] { return Speed::create(MoveBy::create(1, {100, 0}), 2); },
         with([](Look& l) { l.position = {60, 20}; }), with([](Look& l) { l.position = {110, 20}; })},
        {"EaseIn", [] { return EaseIn::create(MoveBy::create(0.5f, {100, 0}), 2); },
         with([](Look& l) { l.position = {35, 20}; }), with([](Look& l) { l.position = {110, 20}; })},
        {"EaseOut", [] { return EaseOut::create(MoveBy::create(0.5f, {100, 0}), 2); },
         with([](Look& l) { l.position = {10 + 100 * std::sqrt(0.5f), 20}; }),
         with([](Look& l) { l.position = {110, 20}; })},
        {"EaseInOut", [] { return EaseInOut::create(MoveBy::create(0.5f, {100, 0}), 2); },
         with([](Look& l) { l.position = {60, 20}; }), with([](Look& l) { l.position = {110, 20}; })},
        {"SineInOutEase", [] { return SineInOutEase::create(MoveBy::create(0.5f, {100, 0})); },
         with([](Look& l) { l.position = {60, 20}; }), with([](Look& l) { l.position = {110, 20}; })},
        {"BackOutEase", [] { return BackOutEase::create(ScaleTo::create(0.5f, 1)); },
         with([](Look& l) { l.scaleX = l.scaleY = 2 - 1.0876975f; }),
         with([](Look& l) { l.scaleX = l.scaleY = 1; })},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setPosition(s.position);
        // One value sets both axes, which is enough because the starting look has equal scaleX and
        // scaleY.
        n->setScale(s.scaleX);
        n->setRotation(s.rotation);
        n->setOpacity(static_cast<unsigned char>(s.opacity));
        scene->addChild(n);
        Action* a = c.make();
        // Cloned before the original runs, so the copy is taken from an action that has no target
        // or progress yet.
        Action* copy = a->clone();
        // The copy waits through 30 frames before it is used, and the autorelease pool is emptied
        // during them; this reference keeps it alive until runAction below.
        copy->retain();
        n->runAction(a);
        // 15 frames are 0.25 s, half of each case.
        frames(15);
        expectLook(lookOf(n), c.half, c.what + " halfway");
        frames(15);
        expectLook(lookOf(n), c.end, c.what + " at the end");
        // An action has to be gone in the very frame it ends, not one frame later.
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.what;
        // A clone replays the same change from the node's present state.
        Node* m = Node::create();
        // The second node needs the same starting state, since the relative actions (MoveBy,
        // ScaleBy, RotateBy) reach c.end only from there.
        m->setPosition(s.position);
        m->setScale(s.scaleX);
        m->setRotation(s.rotation);
        m->setOpacity(static_cast<unsigned char>(s.opacity));
        scene->addChild(m);
        m->runAction(copy);
        // Balances the retain above; from here the running action is kept alive by whatever runs
        // it, not by the test.
        copy->release();
        frames(30);
        expectLook(lookOf(m), c.end, c.what + " clone");
        // Both nodes leave the scene so that no case runs with the nodes of earlier ones still on
        // stage.
        n->removeFromParent();
        m->removeFromParent();
    }
}

// The end state alone cannot tell this ease from a plain one, so the position is sampled on every
// frame and the largest x is kept.
TEST_F(ActionKinds, BackOutOvershootsBeforeSettling) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(BackOutEase::create(MoveTo::create(0.5f, {100, 0})));
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        most = std::max(most, n->position().x);
    }
    // The curve peaks about 10% past the goal, near x = 110; the limit of 105 leaves room for the
    // peak falling between two frames.
    EXPECT_GT(most, 105.0f);
    // The last update has to land on the goal itself, with nothing of the overshoot left.
    EXPECT_FLOAT_EQ(n->position().x, 100.0f);
}

// A custom interval action: records what the manager asked of it.
class Probe : public IntervalAction {
public:
    // The log is borrowed, not owned: it has to outlive the action, and any clone too, because
    // clone() hands on the same pointer.
    static Probe* create(float d, std::vector<std::string>* log) {
        auto* p = new Probe(d);
        p->log_ = log;
        p->autorelease();
        return p;
    }
    // The base class still does its own start, and likewise its own stop below; the overrides only
    // add a log entry.
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        log_->push_back("start");
    }
    // The progress is reduced to "finished" or "not yet", so the tests can compare whole lists of
    // calls without comparing fractions.
    void update(float t) override { log_->push_back(t >= 1 ? "t=1" : "t"); }
    void stop() override {
        log_->push_back("stop");
        IntervalAction::stop();
    }
    Action* clone() const override { return create(duration_, log_); }

private:
    using IntervalAction::IntervalAction;
    std::vector<std::string>* log_ = nullptr;
};

// 0.05 s is 3 frames, so the updates come at one third, two thirds and 1, and stop follows in
// order. The other 2 of the 5 frames show that nothing is called after stop.
TEST_F(ActionKinds, CustomActionsGetStartUpdatesAndStop) {
    std::vector<std::string> log;
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Probe::create(0.05f, &log));
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "t", "t", "t=1", "stop"}));
    log.clear();
    n->runAction(Probe::create(1, &log));
    frames(1);
    // Cut off after 1 of its 60 frames, the action still gets its stop but no update at 1. No
    // action that points at the local log is left running either.
    n->stopAllActions();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "t", "stop"}));
}

// Gives the call-backs member functions to call that act on the node whose sequence is running at
// that moment; marks counts the steps that were reached after that.
class Stopper : public Node {
public:
    static Stopper* create() { return initAndAutorelease(new Stopper); }
    void stopAll() { stopAllActions(); }
    // The scene may hold the last reference, so nothing may touch this object after the call.
    void leave() { removeFromParent(); }
    void mark() { ++marks; }
    int marks = 0;
};

// Both sequences put a mark step right after the step that ends them. It would follow in the same
// frame, so the sequence has to notice in the middle of its step that it was stopped.
TEST_F(ActionKinds, CallBacksMayStopOrRemoveTheirOwnNode) {
    Stopper* a = Stopper::create();
    scene->addChild(a);
    a->runAction(Sequence::create({CallBack::create(Callback<>(a, &Stopper::stopAll)),
                                   CallBack::create(Callback<>(a, &Stopper::mark))}));
    // A second action beside the sequence: stopAll has to end this one as well as the one it is
    // called from.
    a->runAction(MoveBy::create(1, {10, 0}));
    frames(2);
    EXPECT_EQ(a->marks, 0);
    EXPECT_EQ(a->numberOfRunningActions(), 0u);

    Stopper* b = Stopper::create();
    scene->addChild(b);
    // The delay is 6 frames, so b leaves well within the 10 frames run below.
    b->runAction(Sequence::create({Delay::create(0.1f), CallBack::create(Callback<>(b, &Stopper::leave)),
                                   CallBack::create(Callback<>(b, &Stopper::mark))}));
    frames(10);  // b is removed (and freed) from inside its own sequence
    // Only the scene is asked, since b may no longer exist; the one child left is a.
    EXPECT_EQ(scene->childCount(), 1u);
}

TEST_F(ActionKinds, ShowHideAndRemoveSelf) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create({Hide::create(), Delay::create(0.1f), Show::create()}));
    // Hide is an instant step at the start of the sequence, so it takes effect in the first frame.
    frames(1);
    EXPECT_FALSE(n->isVisible());
    // The 0.1 s delay is 6 frames, and with the frame above 7 have run, enough for Show to have
    // followed.
    frames(6);
    EXPECT_TRUE(n->isVisible());
    n->runAction(Sequence::create({Delay::create(0.1f), RemoveSelf::create()}));
    frames(6);
    // RemoveSelf runs in the frame the delay ends, the sixth. The node is not used after that.
    EXPECT_EQ(scene->childCount(), 0u);
}

// A stand-in for a sprite: shows one frame at a time.
class FrameNode : public Node, public FrameDisplay {
public:
    static FrameNode* create() { return initAndAutorelease(new FrameNode); }
    // Every call is logged, even one that shows the same frame again, so the list reveals needless
    // calls as well as wrong ones. A null frame is logged as "-".
    void setDisplayFrame(SpriteFrame* f) override {
        frame = f;
        shown.push_back(f ? f->name() : "-");
    }
    SpriteFrame* displayFrame() const override { return frame; }
    // A bare pointer without a reference: something else has to keep the frame alive while it is
    // shown.
    SpriteFrame* frame = nullptr;
    std::vector<std::string> shown;
};

SpriteFrame* namedFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrame::create(nullptr, Rect(0, 0, 10, 10));
    f->setName(name);
    return f;
}

TEST_F(ActionKinds, FrameAnimationShowsEachFrameForItsDelayAndRestores) {
    SpriteFrame* first = namedFrame("idle");
    // "idle" is needed again when the animation restores it 36 frames later, and FrameNode does
    // not retain it.
    first->retain();
    std::vector<SpriteFrame*> frames3 = {namedFrame("f1"), namedFrame("f2"), namedFrame("f3")};
    FrameNode* n = FrameNode::create();
    scene->addChild(n);
    n->setDisplayFrame(first);
    // Drops the "idle" logged by the setup call, leaving only what the animation shows.
    n->shown.clear();
    // 0.1 s a frame (6 frames at 60 fps), twice round, then back to "idle".
    n->runAction(FrameAnimation::create(Animation::create(frames3, 0.1f, 2, true)));
    std::vector<std::string> perFrame;
    // 3 frames of 6 steps each, twice round, are 36 steps.
    for (int i = 0; i < 36; ++i) {
        frames(1);
        perFrame.push_back(n->frame->name());
    }
    // Seven entries for 36 steps: the node is told only when the picture changes, plus once for
    // the restore.
    EXPECT_EQ(n->shown, (std::vector<std::string>{"f1", "f2", "f3", "f1", "f2", "f3", "idle"}));
    // Indexes start at 0, so entry 4 is the state after 5 frames, the last before the change.
    EXPECT_EQ(perFrame[4], "f1");
    EXPECT_EQ(perFrame[5], "f2");    // frame 6 = 0.1 s
    EXPECT_EQ(perFrame[34], "f3");
    EXPECT_EQ(perFrame[35], "idle");  // 0.6 s: done and restored
    first->release();
}

}  // namespace
