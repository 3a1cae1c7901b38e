/*
 * Checks how the director changes scenes, by the order in which their hooks run. Each test scene
 * carries a child that writes lines such as "a.enter" into the fixture's journal; a test asks for
 * a change, steps the director by frames, and takes the journal to compare it. Changes wait for
 * the next step, except that popping the last scene ends the director at once. Durations are
 * counted in ticks of 60 per second, so 0.5 s is 30 ticks.
 */
#include "EngineFixture.h"
#include "engine/scene/Transition.h"

#include <algorithm>

namespace {

class SceneStack : public ::testing::Test {
protected:
    // The director is shared by the whole process, so a scene left from another test would add to
    // the stack size and the hooks.
    void SetUp() override { Director::instance().reset(); }
    // The journal nodes point into this fixture, so their scenes have to be gone before it is
    // destroyed.
    void TearDown() override { Director::instance().reset(); }

    // A scene whose hooks (and its child's) go into the journal.
    Scene* journalScene(const std::string& name) {
        Scene* s = Scene::create();
        s->addChild(JournalNode::create(&journal, name));
        return s;
    }
    // Empties the journal as it hands it over, so the next comparison sees only what happened
    // since.
    std::vector<std::string> take() {
        auto j = journal;
        journal.clear();
        return j;
    }
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(SceneStack, PushReplacePopTakeEffectNextFrame) {
    Director& d = Director::instance();
    Scene* a = journalScene("a");
    d.runWithScene(a);
    EXPECT_EQ(d.runningScene(), nullptr);
    d.mainLoopStep();
    EXPECT_EQ(d.runningScene(), a);
    EXPECT_EQ(take(), (Lines{"a.enter", "a.enterFinished"}));

    Scene* b = journalScene("b");
    // The covered scene gets its full exit before the new one enters, yet stays on the stack,
    // hence the size of 2.
    d.pushScene(b);
    d.mainLoopStep();
    EXPECT_EQ(d.sceneStackSize(), 2u);
    EXPECT_EQ(take(), (Lines{"a.exitStarting", "a.exit", "b.enter", "b.enterFinished"}));

    Scene* c = journalScene("c");
    // Only the top scene is exchanged: the size stays 2 and `a` beneath gets no hook.
    d.replaceScene(c);
    d.mainLoopStep();
    EXPECT_EQ(d.sceneStackSize(), 2u);
    EXPECT_EQ(take(), (Lines{"b.exitStarting", "b.exit", "c.enter", "c.enterFinished"}));

    d.popScene();
    d.mainLoopStep();
    EXPECT_EQ(d.runningScene(), a);
    EXPECT_EQ(take(), (Lines{"c.exitStarting", "c.exit", "a.enter", "a.enterFinished"}));
    EXPECT_FALSE(d.ended());
    // No step follows: with nothing beneath to go back to, the director has ended right away.
    d.popScene();
    EXPECT_TRUE(d.ended());
}

// Replacing all scenes lets go of those beneath the running one too (they were sent away when
// covered), directly and through a transition; the last pop then ends the director.
TEST_F(SceneStack, ReplacingAllScenesLetsGoOfThoseBeneath) {
    for (bool transition : {false, true}) {
        SCOPED_TRACE(transition ? "through a transition" : "directly");
        Director& d = Director::instance();
        d.reset();
        Scene* a = journalScene("a");
        a->retain();   // kept, to see it let go
        d.runWithScene(a);
        d.mainLoopStep();
        d.pushScene(journalScene("b"));
        d.mainLoopStep();
        take();
        Scene* c = journalScene("c");
        // The cast gives both branches of the conditional the same type.
        d.replaceAllScenes(transition ? static_cast<Scene*>(CrossFadeTransition::create(0.1f, c)) : c);
        // The fade of 0.1 s takes 6 ticks, so 10 frames also cover the handover to `c`.
        d.runFrames(transition ? 10 : 1);
        EXPECT_EQ(d.runningScene(), c);
        EXPECT_EQ(d.sceneStackSize(), 1u);
        const Lines lines = take();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "b.exit"), lines.end());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == 'a'; }), 0)
            << "the scene beneath was sent away when it was covered";
        EXPECT_EQ(a->referenceCount(), 1u) << "only the test holds the scene beneath";
        // Must come after the count is read, since this drops the last reference.
        a->release();
        d.popScene();
        EXPECT_TRUE(d.ended());
    }
}

TEST_F(SceneStack, TransitionHooksComeInOrderAndOnTime) {
    Director& d = Director::instance();
    d.runWithScene(journalScene("old"));
    d.mainLoopStep();
    take();
    Scene* fresh = journalScene("new");
    d.replaceScene(TurnOffTilesTransition::create(0.5f, fresh));
    d.mainLoopStep();  // the transition starts: one tick of its 30 has passed
    EXPECT_EQ(take(), (Lines{"old.exitStarting", "new.enter"}));
    EXPECT_FALSE(d.touchDispatcher().isEnabled());
    // 1 + 28 = 29 ticks, one short of the end: until then the old scene has not exited and the new
    // one has not finished entering.
    d.runFrames(28);
    EXPECT_TRUE(take().empty());
    d.mainLoopStep();  // the 30th tick: 0.5 s
    EXPECT_EQ(take(), (Lines{"old.exit", "new.enterFinished"}));
    d.mainLoopStep();
    EXPECT_EQ(d.runningScene(), fresh);
    EXPECT_EQ(d.sceneStackSize(), 1u);
    EXPECT_TRUE(d.touchDispatcher().isEnabled());
    d.runFrames(5);
    EXPECT_TRUE(take().empty());  // no hook twice
}

TEST_F(SceneStack, ATransitionCutShortSendsBothScenesAway) {
    Director& d = Director::instance();
    d.runWithScene(journalScene("old"));
    d.mainLoopStep();
    // The fade lasts 60 ticks and only 10 are run. The journal taken after them holds the hooks of
    // its start, which the comparison below leaves out.
    d.replaceScene(CrossFadeTransition::create(1, journalScene("mid")));
    d.runFrames(10);
    take();
    Scene* last = journalScene("last");
    d.replaceScene(last);  // before the cross-fade is over
    d.mainLoopStep();
    // The old scene still gets the exit it was owed. The middle one is sent away without an
    // enterFinished, as its entry was never completed.
    EXPECT_EQ(take(), (Lines{"old.exit", "mid.exitStarting", "mid.exit", "last.enter", "last.enterFinished"}));
    EXPECT_EQ(d.runningScene(), last);
    EXPECT_EQ(d.sceneStackSize(), 1u);
    // Longer than the whole fade, so a transition still running unseen would show up in the
    // journal.
    d.runFrames(70);
    EXPECT_TRUE(take().empty());
}

TEST_F(SceneStack, PageTurnBackwardOnAPushAndPopBack) {
    Director& d = Director::instance();
    Scene* home = journalScene("home");
    d.runWithScene(home);
    d.mainLoopStep();
    take();
    auto* turn = PageTurnTransition::create(0.5f, journalScene("grid"), true);
    EXPECT_TRUE(turn->backward());
    d.pushScene(turn);
    // 30 ticks for the page turn and one more frame for the grid scene to take the transition's
    // place on the stack.
    d.runFrames(31);
    EXPECT_EQ(take(), (Lines{"home.exitStarting", "grid.enter", "home.exit", "grid.enterFinished"}));
    EXPECT_EQ(d.sceneStackSize(), 2u);
    // The pop itself has no transition, so a single step sends the grid away and brings home back.
    d.popScene();
    d.mainLoopStep();
    EXPECT_EQ(d.runningScene(), home);
    EXPECT_EQ(take(), (Lines{"grid.exitStarting", "grid.exit", "home.enter", "home.enterFinished"}));
}

}  // namespace
