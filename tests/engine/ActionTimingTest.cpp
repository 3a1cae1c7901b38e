/*
 * Pins down on which frame an action ends or a call-back fires, where the float sum of 1/60 s
 * steps could easily slip by one. The tests note the director's frame count when the action is
 * started and compare later counts with it, so the results do not depend on how many frames ran
 * before. Recorder supplies the call-back targets and keeps what they receive; sequences, repeats,
 * speed changes, tags and nodes off stage are each checked by running exact numbers of frames.
 */
#include <cmath>
#include <functional>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"

namespace {

class Recorder : public Node {
public:
    static Recorder* create() { return initAndAutorelease(new Recorder); }
    // Stores the director's running frame number; the tests subtract the number at the start to
    // get frames since then.
    void mark() { marks.push_back(Director::instance().frameCount()); }
    void markNode(Node* n) { nodes.push_back(n); }
    // nodes grows with both this form and markNode, datas only with this one, so the indexes of
    // the two lists need not match.
    void markData(Node* n, void* data) {
        nodes.push_back(n);
        datas.push_back(data);
    }
    std::vector<std::uint64_t> marks;
    std::vector<Node*> nodes;
    std::vector<void*> datas;
};

using ActionTiming = EngineTest;

// Adding 1/60 eighteen times in floats need not give exactly 0.3. The move must neither finish on
// frame 17 nor need a nineteenth frame for a tiny remainder.
TEST_F(ActionTiming, ThreeTenthsOfASecondMoveEndsOnFrame18) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveTo::create(0.3f, {300, 0}));
    std::uint64_t start = Director::instance().frameCount();
    frames(17);
    EXPECT_LT(n->position().x, 300.0f);
    // 17 of 18 frames done, so x is about 283.33.
    EXPECT_NEAR(n->position().x, 300.0f * 17 / 18, 0.01f);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(Director::instance().frameCount() - start, 18u);
    EXPECT_FLOAT_EQ(n->position().x, 300.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, SequenceStepsFollowWithoutLosingAFrame) {
    Recorder* r = Recorder::create();
    scene->addChild(r);
    // Two 0.3 s moves then a call-back: the second move ends on frame 36, the call-back with it.
    r->runAction(Sequence::create({MoveBy::create(0.3f, {60, 0}), MoveBy::create(0.3f, {0, 60}),
                                   CallBack::create(Callback<>(r, &Recorder::mark))}));
    std::uint64_t start = Director::instance().frameCount();
    frames(18);
    EXPECT_FLOAT_EQ(r->position().x, 60.0f);
    EXPECT_FLOAT_EQ(r->position().y, 0.0f);
    // One frame into the second move y is 60 / 18 = 3.33; a sequence that spent a frame on
    // changing steps would still show 0.
    frames(1);
    EXPECT_NEAR(r->position().y, 60.0f / 18, 0.01f);  // the second step moved on frame 19 already
    frames(17);
    // An assert, because marks[0] is read next and would not exist if the call-back had not run.
    ASSERT_EQ(r->marks.size(), 1u);
    EXPECT_EQ(r->marks[0] - start, 36u);
    EXPECT_FLOAT_EQ(r->position().y, 60.0f);
}

// Runs the call-back shapes in one sequence: node only, node with a data pointer, and a plain
// lambda. data and plain live on this stack frame, so the sequence has to be over before the test
// returns.
TEST_F(ActionTiming, CallBackForms) {
    Recorder* r = Recorder::create();
    scene->addChild(r);
    int data = 7;
    int plain = 0;
    r->runAction(Sequence::create({CallBack::create(Callback<Node*>(r, &Recorder::markNode)),
                                   Delay::create(0.1f),
                                   CallBack::create(Callback<Node*, void*>(r, &Recorder::markData), &data),
                                   CallBack::create([&] { ++plain; })}));
    frames(1);
    ASSERT_EQ(r->nodes.size(), 1u);  // instant steps at the start run in the first frame
    // The 0.1 s delay takes 6 frames, and both call-backs behind it are instant, so they run
    // without a frame between them.
    frames(6);
    ASSERT_EQ(r->nodes.size(), 2u);
    EXPECT_EQ(r->nodes[1], r);
    EXPECT_EQ(r->datas[0], &data);
    EXPECT_EQ(plain, 1);
}

// The time left over from one round has to pass into the next. If every round began a frame late,
// the marks would fall on 15, 31 and 47, and the fourth would miss the 61 frames run here.
TEST_F(ActionTiming, ForeverKeepsTheRhythmAcrossRounds) {
    Recorder* r = Recorder::create();
    scene->addChild(r);
    // A round of 0.25 s = 15 frames; ticks at frames 15, 30, 45, 60.
    r->runAction(Forever::create(Sequence::create({Delay::create(0.25f), CallBack::create(Callback<>(r, &Recorder::mark))})));
    std::uint64_t start = Director::instance().frameCount();
    frames(61);
    ASSERT_EQ(r->marks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(r->marks[i] - start, 15u * (i + 1)) << i;
    // Four full rounds do not finish the action.
    EXPECT_EQ(r->numberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, RepeatAndSpeedKeepTheFrameCount) {
    struct Case {
        const char* what;
        std::function<Action*(Recorder*)> make;
        std::vector<std::uint64_t> marks;  // frames the call-back runs on
    };
    // Waits d seconds and then marks the frame; the wrappers in the table repeat it or change its
    // speed.
    auto tickEvery = [](Recorder* r, float d) {
        return Sequence::create({Delay::create(d), CallBack::create(Callback<>(r, &Recorder::mark))});
    };
    // At 60 frames a second 0.1 s is 6 frames. Double speed makes that 3, half speed 12.
    const Case cases[] = {
        {"repeat 3 x 0.1 s", [&](Recorder* r) { return Repeat::create(tickEvery(r, 0.1f), 3); }, {6, 12, 18}},
        {"repeat of a 0.05 s step", [&](Recorder* r) { return Repeat::create(tickEvery(r, 0.05f), 4); }, {3, 6, 9, 12}},
        {"double speed", [&](Recorder* r) { return Speed::create(Repeat::create(tickEvery(r, 0.1f), 2), 2); }, {3, 6}},
        {"half speed forever", [&](Recorder* r) { return Speed::create(Forever::create(tickEvery(r, 0.1f)), 0.5f); },
         {12, 24, 36}},
    };
    for (const Case& c : cases) {
        Recorder* r = Recorder::create();
        scene->addChild(r);
        r->runAction(c.make(r));
        std::uint64_t start = Director::instance().frameCount();
        // Long enough for every expected mark and short enough that the endless case stops at 36;
        // its next would be 48.
        frames(40);
        std::vector<std::uint64_t> got;
        // Turns absolute frame numbers into frames since the start, so one table fits every case
        // wherever the director's count stands.
        for (auto m : r->marks) got.push_back(m - start);
        EXPECT_EQ(got, c.marks) << c.what;
        r->removeFromParent();
    }
}

// Two actions run side by side, so that stopping one by its tag can be seen to leave the other
// alone. The lookups work before a single frame has run.
TEST_F(ActionTiming, TagsFindAndStopActions) {
    Node* n = Node::create();
    scene->addChild(n);
    Action* a = MoveBy::create(1, {10, 0});
    a->setTag(5);
    Action* b = RotateBy::create(1, 90);
    b->setTag(6);
    n->runAction(a);
    n->runAction(b);
    EXPECT_EQ(n->actionByTag(5), a);
    EXPECT_EQ(n->actionByTag(6), b);
    EXPECT_EQ(n->actionByTag(7), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    n->stopActionByTag(5);
    EXPECT_EQ(n->actionByTag(5), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frames(30);
    // The move was stopped before its first frame, so x never changed, while the rotation did 30
    // of its 60 frames: 45 of 90 degrees.
    EXPECT_FLOAT_EQ(n->position().x, 0.0f);
    EXPECT_NEAR(n->rotation(), 45.0f, 0.01f);
}

// While the node is off stage its action must not use up any time: the 10 frames before addChild
// would otherwise cover all 6 of the move.
TEST_F(ActionTiming, ActionsWaitUntilTheNodeRuns) {
    Node* n = Node::create();
    n->runAction(MoveTo::create(0.1f, {10, 0}));
    frames(10);
    EXPECT_FLOAT_EQ(n->position().x, 0.0f);
    scene->addChild(n);
    // Exactly the 6 frames of a 0.1 s move, counted from when the node joined the scene.
    frames(6);
    EXPECT_FLOAT_EQ(n->position().x, 10.0f);
}

}  // namespace
