#include "BossScene.h"
#include "GameMarkLayer.h"

namespace {
const Vec2 kOnTheBoard{246, 500};

class GuideScene : public BossScene {
protected:
    void SetUp() override {
        BossScene::SetUp();
        std::vector<PromptGuide>& guides = Session::sharedSession()->getGameConfig().promptData.promptGuides;
        for (int id : {20, 21, 22, 23}) guides.push_back({id, 100 + id, 300, 0, 40, ""});
        makeBoard({"3 3 3 3 3 3 3 3 3"});
        ASSERT_NE(scene->putShootBubble(BubbleBasic1), nullptr);
        scene->createPrepareBubble(scene->getPrepareStartX(), scene->getPrepareStartY(), BubbleBasic2);
    }

    Node* hud() const { return scene->getMarkLayer(); }
    // The id of the guide on screen, 0 when none shows.
    int guideShown() const {
        Node* marker = hud()->childByTag(103);
        if (!marker) return 0;
        auto* record = static_cast<const PromptGuide*>(marker->userData());
        return record ? record->id : -1;
    }
    void releaseAt(Vec2 at) {
        release(at);
        Director::instance().runFrames(1);
    }
};
}  // namespace

TEST_F(GuideScene, TheSwapGuideTakesOnlyATapOnThePrepareBubbleAndLeadsToTheNext) {
    WriteData* save = WriteData::instance();
    save->prompt = {20, 21};
    scene->guide();
    ASSERT_EQ(guideShown(), 22);
    ASSERT_NE(hud()->childByTag(104), nullptr);   // the arrow
    EXPECT_FALSE(scene->getIsFalling());

    // A tap on the board does nothing at all: no guide dismissed, no shot.
    releaseAt(kOnTheBoard);
    Director::instance().runFrames(10);
    EXPECT_EQ(guideShown(), 22);
    EXPECT_FALSE(scene->getIsShoot());
    EXPECT_EQ(scene->getRunningBubble(), nullptr);
    ASSERT_NE(scene->getLoadedBubble(), nullptr);
    EXPECT_EQ(scene->getLoadedBubble()->getBubbleType(), BubbleBasic1);
    EXPECT_FALSE(save->isPrompt(22));

    // A tap on the prepare bubble: recorded, the bubbles swap, guide 23 follows at once.
    releaseAt({scene->getPrepareStartX(), scene->getPrepareStartY()});
    EXPECT_TRUE(save->isPrompt(22));
    EXPECT_EQ(scene->getLoadedBubble()->getBubbleType(), BubbleBasic2);
    EXPECT_EQ(scene->getPrepareBubble()->getBubbleType(), BubbleBasic1);
    EXPECT_EQ(guideShown(), 23);
    EXPECT_EQ(hud()->childByTag(104), nullptr);   // only guide 22 has the arrow
    EXPECT_FALSE(scene->getIsFalling());

    // Guide 23 goes with any touch, which then fires as usual.
    releaseAt(kOnTheBoard);
    EXPECT_EQ(guideShown(), 0);
    EXPECT_EQ(hud()->childByTag(200), nullptr);
    EXPECT_TRUE(save->isPrompt(23));
    EXPECT_TRUE(scene->getIsFalling());
    Director::instance().runFrames(5);
    EXPECT_TRUE(scene->getIsShoot());
}

TEST_F(GuideScene, GuidesComeInOrderAndNotAtAllOnceSeen) {
    const struct {
        std::vector<int> seen;
        int shown;
    } cases[] = {{{}, 20}, {{20}, 21}, {{20, 22}, 21}, {{20, 21, 22}, 23}, {{20, 21, 22, 23}, 0}};
    for (const auto& c : cases) {
        SetUp();
        WriteData::instance()->prompt = c.seen;
        scene->guide();
        EXPECT_EQ(guideShown(), c.shown);
    }
}

TEST_F(GuideScene, AGuideShownTwiceOrTakenByThePropsBarGoesAway) {
    WriteData::instance()->prompt = {};
    scene->guide();
    ASSERT_EQ(guideShown(), 20);
    EXPECT_FALSE(scene->getIsFalling());
    scene->guide();                              // the next loading with the guide still up
    EXPECT_EQ(guideShown(), 0);
    EXPECT_FALSE(WriteData::instance()->isPrompt(20));
    // Nothing is left to dismiss, so the descent is as it was before the first guide (here: off,
    // the fixture's board was not falling yet).
    EXPECT_FALSE(scene->getIsFalling());
    scene->guide();
    ASSERT_EQ(guideShown(), 20);
    scene->removeGuide();                        // a prop was used
    EXPECT_EQ(guideShown(), 0);
    EXPECT_TRUE(scene->getIsFalling());

    // A guide id without a record shows nothing and leaves the board falling.
    scene->addGuide(24, "res/bg/jiantou.png");
    EXPECT_EQ(guideShown(), 0);
    EXPECT_EQ(hud()->childByTag(104), nullptr);
    EXPECT_TRUE(scene->getIsFalling());
}

// A second guide arriving while one shows takes both away; the board must not be left standing
// with nothing on screen to dismiss.
namespace {
struct SecondGuide {
    const char* name;
    std::vector<int> seen;
    int first, second;   // 0: the tutorial's next guide, else a props bar guide
};
const SecondGuide kSecondGuides[] = {
    {"TutorialGuideShownAgainAtTheNextLoading", {}, 0, 0},
    {"PropUnlockedDuringATutorialGuide", {}, 0, 24},
    {"TwoPropsUnlockedOneAfterTheOther", {20, 21, 22, 23}, 24, 25},
};
class SecondGuideScene : public GuideScene, public ::testing::WithParamInterface<SecondGuide> {};
}  // namespace

TEST_P(SecondGuideScene, LeavesTheBoardFalling) {
    const SecondGuide& c = GetParam();
    PromptData& data = Session::sharedSession()->getGameConfig().promptData;
    // No picture prompt may pause the level while the board falls here; the lists come back after.
    struct Restore {
        PromptData& data;
        PromptData saved = data;
        ~Restore() { data = saved; }
    } restore{data};
    data.promptNewBalls.clear();
    data.promptProps.clear();
    data.promptShootBalls.clear();
    for (int id : {24, 25}) data.promptGuides.push_back({id, 200, 300, 0, 40, ""});
    auto show = [&](int id) { id == 0 ? scene->guide() : scene->addGuide(id, "res/bg/jiantou.png"); };

    // The board is falling when the first guide comes.
    WriteData::instance()->prompt = {};
    scene->guide();
    scene->removeGuide();
    ASSERT_TRUE(scene->getIsFalling());
    WriteData::instance()->prompt = c.seen;

    show(c.first);
    ASSERT_NE(guideShown(), 0);
    EXPECT_FALSE(scene->getIsFalling());
    show(c.second);
    EXPECT_EQ(guideShown(), 0);
    EXPECT_EQ(hud()->childByTag(104), nullptr);
    EXPECT_TRUE(scene->getIsFalling());

    // The board really moves on the next frame, and a tap on the board keeps it falling.
    const float before = scene->getMainShootLayer()->position().y;
    Director::instance().runFrames(1);
    EXPECT_LT(scene->getMainShootLayer()->position().y, before);
    releaseAt(kOnTheBoard);
    EXPECT_TRUE(scene->getIsFalling());
}

INSTANTIATE_TEST_SUITE_P(WhileOneShows, SecondGuideScene, ::testing::ValuesIn(kSecondGuides),
                         [](const auto& info) { return std::string(info.param.name); });
