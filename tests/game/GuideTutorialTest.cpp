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
    EXPECT_FALSE(scene->getIsFalling());         // until a guide is dismissed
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
