/*
 * Tests the director's screen fit, its frame loop and the clock and application hooks tied to it.
 * The screen test resets the shared director by hand, while the others get a fresh one with a
 * running scene from the fixture. Frames are stepped explicitly, so elapsed time is a matter of
 * counting: 60 frames are one second.
 */
#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Application.h"
#include "engine/platform/Clock.h"

namespace {

// The design width stays 480 and the height follows the window: 720 x 1280 gives a scale of 720 /
// 480 = 1.5 and a height of 1280 / 1.5 = 853.333.
TEST(DirectorScreen, FixedWidthFit) {
    Director& d = Director::instance();
    d.reset();
    struct Case {
        Size window;
        float scale;
        Size design;
    };
    const Case cases[] = {{{480, 800}, 1, {480, 800}},
                          {{720, 1280}, 1.5f, {480, 853.333f}},
                          {{1080, 1920}, 2.25f, {480, 853.333f}},
                          {{240, 320}, 0.5f, {480, 640}}};
    for (const Case& c : cases) {
        d.setWindowSize(c.window);
        EXPECT_FLOAT_EQ(d.contentScale(), c.scale);
        EXPECT_FLOAT_EQ(d.designSize().width, c.design.width);
        EXPECT_NEAR(d.designSize().height, c.design.height, 1e-3f);
        EXPECT_EQ(d.visibleOrigin(), Vec2(0, 0));
        EXPECT_EQ(d.visibleSize(), d.designSize());
    }
    d.setWindowSize({720, 1280});
    // The window counts y downwards from the top and the design upwards from the bottom, so y 0
    // becomes the full height, and x is 360 / 1.5 = 240.
    Vec2 p = d.windowToDesign({360, 0});  // top middle of the window
    EXPECT_FLOAT_EQ(p.x, 240);
    EXPECT_NEAR(p.y, 853.333f, 1e-3f);
    d.reset();
}

using DirectorFrames = EngineTest;

TEST_F(DirectorFrames, PauseStopsTimeButNotHooks) {
    Director& d = Director::instance();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    std::vector<float> hookDeltas;
    // The hook writes to a local vector, so it has to be removed before the test returns.
    int id = d.addFrameHook([&](float dt) { hookDeltas.push_back(dt); });
    frames(30);
    d.pause();
    frames(30);
    EXPECT_NEAR(n->position().x, 30, 1e-3f);
    d.resume();
    frames(30);
    EXPECT_NEAR(n->position().x, 60, 1e-3f);
    // 30 frames before, during and after the pause: the hook was called in all 90, while the
    // action moved in only 60 of them.
    EXPECT_EQ(hookDeltas.size(), 90u);
    EXPECT_FLOAT_EQ(hookDeltas[0], 1.0f / 60.0f);
    d.removeFrameHook(id);
    frames(1);
    EXPECT_EQ(hookDeltas.size(), 90u);
}

TEST_F(DirectorFrames, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    Node* kept = Node::create();
    scene->addChild(kept);
    Node* loose = Node::create();
    // This reference is what remains once the pool lets go of its own at the end of the frame, so
    // the count drops to 1 and the object survives for the checks.
    loose->retain();
    EXPECT_TRUE(AutoreleasePool::instance().contains(loose));
    frames(1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    EXPECT_EQ(loose->referenceCount(), 1u);
    EXPECT_EQ(kept->referenceCount(), 1u);  // only its parent
    loose->release();
}

TEST_F(DirectorFrames, ClockSetByTestsAndAdvancedByFrames) {
    Clock::set(1000);
    EXPECT_EQ(Clock::now(), 1000);
    frames(120);
    EXPECT_EQ(Clock::now(), 1000);  // fixed until told otherwise
    Clock::setAdvanceWithFrames(true);
    // The first whole second is complete only at frame 60; after 59 the clock must not have moved.
    frames(59);
    EXPECT_EQ(Clock::now(), 1000);
    frames(1);
    EXPECT_EQ(Clock::now(), 1001);
    // 2100 seconds of frames: any small error per frame would add up here and miss 1001 + 2100 =
    // 3101.
    frames(2100 * 60);
    EXPECT_EQ(Clock::now(), 3101);
    // The clock is shared by the whole process, so it goes back to system time.
    Clock::useSystemTime();
    EXPECT_NEAR(static_cast<double>(Clock::now()), static_cast<double>(std::time(nullptr)), 2.0);
}

class TestApp : public Application {
public:
    // True for the first launch only, so the test's single call also shows that nothing launched
    // the app earlier.
    bool launched() override { return ++launches == 1; }
    void enteredBackground() override { Director::instance().pause(); }
    void enteringForeground() override { Director::instance().resume(); }
    int launches = 0;
};

TEST_F(DirectorFrames, ApplicationHooksReachTheGame) {
    // Constructing the application is enough to make it the current one; the hooks are then called
    // through the base pointer, as a host would.
    TestApp app;
    EXPECT_EQ(Application::current(), &app);
    Application* host = Application::current();
    EXPECT_TRUE(host->launched());
    host->enteredBackground();
    EXPECT_TRUE(Director::instance().isPaused());
    host->enteringForeground();
    EXPECT_FALSE(Director::instance().isPaused());
}

}  // namespace
