/*
 * Checks the longer TweenUtil scenes, guide markers, the boss entrance and snowfall, and the press
 * animation of a widget button. The guide tests read their data from the shared Session, which the
 * fixture fills with three entries and restores afterwards. The tests start an effect, find its
 * nodes by tag or order and, where it moves, step the clock at 60 frames a second to see where it
 * ends.
 */
#include "BubbleSprite.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "TweenFixture.h"
#include "TweenUtil.h"
#include "UIGameMenuButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Widget.h"

namespace {

class Guides : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        addFrame("fresh_1.png", 30, 30);
        addFrame("fresh_2.png", 30, 30);
        AnimationCache::instance().addFromFrames("fresh", {"fresh_1.png", "fresh_2.png"}, 0.3f);
        addPicture("res/bg/fresh_bg.png", 30, 30);
        // This is a reference into the shared Session, so the edits below are what showFreshGuide
        // looks up. The real list is saved first and put back in TearDown, or later tests would
        // see these three guides.
        auto& guides = Session::sharedSession()->getGameConfig().promptData.promptGuides;
        saved = guides;
        guides.clear();
        guides.push_back(PromptGuide{31, 100, 200, 10, 40, "Tap to replay"});
        guides.push_back(PromptGuide{28, 300, 400, 0, 0, ""});
        guides.push_back(PromptGuide{29, 240, 250, 20, 0, "Tap the waiting bubble to swap it with the loaded one"});
    }
    void TearDown() override {
        Session::sharedSession()->getGameConfig().promptData.promptGuides = saved;
        TweenTest::TearDown();
    }
    std::vector<PromptGuide> saved;
};

// The marker stands on the guide's own point, (100, 200). Only the panel adds the guide's offset
// and the two arguments: 100 + 10 + 5 = 115 and 200 + 40 - 5 = 235.
TEST_F(Guides, AGuideWithTextShowsTheMarkerAndAPulsingPanel) {
    Node* marker = TweenUtil::showFreshGuide(layer, 31, 5, -5);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->parent(), layer);
    EXPECT_EQ(marker->tag(), 103);
    EXPECT_EQ(marker->zOrder(), 100);
    EXPECT_EQ(marker->position(), Vec2(100, 200));
    ASSERT_NE(marker->userData(), nullptr);
    EXPECT_EQ(static_cast<PromptGuide*>(marker->userData())->id, 31);

    Node* panel = layer->childByTag(200);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->zOrder(), 99);
    EXPECT_EQ(panel->position(), Vec2(115, 235));
    ASSERT_EQ(panel->childCount(), 1u);
    Node* text = panel->children()[0];
    EXPECT_FLOAT_EQ(panel->contentSize().width, text->contentSize().width + 20);
    // The pulse runs on the text, not on the panel; 200 here is an action tag, looked up apart
    // from the panel's node tag of the same number.
    EXPECT_NE(text->actionByTag(200), nullptr);
    frames(180);
    EXPECT_NEAR(text->scale(), 0.9f, 0.001f);
}

TEST_F(Guides, AHintWiderThanTheScreenWrapsAndStaysOnIt) {
    ASSERT_NE(TweenUtil::showFreshGuide(layer, 29, 0, 0), nullptr);
    auto* panel = layer->childByTag(200);
    ASSERT_NE(panel, nullptr);
    auto* text = dynamic_cast<Label*>(panel->children()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->lines().size(), 1u);
    const Rect box = panel->worldBoundingBox();
    const float width = Session::sharedSession()->getScreenWidth();
    EXPECT_GE(box.minX(), 0);
    EXPECT_LE(box.maxX(), width);
}

TEST_F(Guides, WithoutTextOnlyTheMarkerAndWithoutAGuideNothing) {
    EXPECT_NE(TweenUtil::showFreshGuide(layer, 28, 0, 0), nullptr);
    EXPECT_EQ(layer->childCount(), 1u);
    layer->removeAllChildren();
    // Id 99 is in none of the three entries.
    EXPECT_EQ(TweenUtil::showFreshGuide(layer, 99, 0, 0), nullptr);
    EXPECT_EQ(layer->childCount(), 0u);
}

// The looks are at 45, 118 and 121 frames, the last two on either side of the 2 s at which the
// callback comes. The picture starts at x -120, its own width left of the edge, and ends at (240,
// 420), the middle of the shade's box: 480 / 2 and 20 + 800 / 2.
TEST_F(Guides, BossEntranceComesInAndClearsAwayAfterTwoSeconds) {
    addFrame("101.png", 120, 100);
    BubbleSprite* boss = BubbleSprite::create(BubbleBoss1);
    ASSERT_NE(boss, nullptr);
    struct Done {
        int count = 0;
        void done() { ++count; }
    } done;
    layer->setContentSize({480, 800});
    TweenUtil::bossEnterEffectStart(layer, boss, Callback<>(&done, &Done::done));
    for (int tag : {TweenUtil::kBossShadeTag, TweenUtil::kBossHaloTag, TweenUtil::kBossRingTag,
                    TweenUtil::kBossPictureTag})
        EXPECT_NE(layer->childByTag(tag), nullptr) << tag;
    Node* picture = layer->childByTag(TweenUtil::kBossPictureTag);
    EXPECT_EQ(frameOf(picture), "101.png");
    EXPECT_EQ(picture->zOrder(), 1000);
    EXPECT_EQ(picture->position(), Vec2(-120, 400));
    EXPECT_EQ(layer->childByTag(TweenUtil::kBossShadeTag)->worldBoundingBox(), Rect(0, 20, 480, 800));
    frames(framesFor(0.75f));
    EXPECT_EQ(picture->position(), Vec2(240, 420));
    frames(framesFor(1.25f) - 2);
    EXPECT_EQ(done.count, 0);
    frames(3);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(layer->childCount(), 0u);
}

TEST_F(Guides, SnowFallsOverTheScreenButBeneathItsDialogs) {
    TweenUtil::snowy(layer);
    ASSERT_EQ(layer->childCount(), 1u);
    auto* snow = dynamic_cast<ParticleSystem*>(layer->children()[0]);
    ASSERT_NE(snow, nullptr);
    EXPECT_LT(snow->zOrder(), PopLayerFactory::kModalZOrder);
    EXPECT_LT(snow->zOrder(), PopLayerFactory::kPlainZOrder);
    EXPECT_FLOAT_EQ(snow->config().life, 3);
    // At this rate a full set of particles is emitted in the 3 s that one of them lives.
    EXPECT_FLOAT_EQ(snow->config().emissionRate, snow->totalParticles() / 3.0f);
    EXPECT_EQ(snow->position(), Vec2(480, 815));
    EXPECT_FLOAT_EQ(snow->config().startColor.r, 0.9f);
}

struct Events {
    std::vector<WidgetTouch> seen;
    void touched(Widget*, WidgetTouch event) { seen.push_back(event); }
};

TEST_F(Guides, WidgetButtonGrowsWhilePressedAndShrinksBeforeItsHandler) {
    WidgetGroup* group = WidgetGroup::create(-128);
    scene->addChild(group);
    UIGameMenuButton* button = UIGameMenuButton::create();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->loadTextures("test/ct.png", "test/ct.png", "", TextureSource::File));
    button->setTouchEnabled(true);
    Events events;
    button->setTouchListener(Callback<Widget*, WidgetTouch>(&events, &Events::touched));
    button->setPosition(240, 400);
    group->addChild(button);
    frames(1);

    Director::instance().queueTouch(TouchPhase::Began, {240, 400});
    frames(7);
    EXPECT_FLOAT_EQ(button->scale(), 1.1f);
    Director::instance().queueTouch(TouchPhase::Ended, {240, 400});
    frames(1);
    // One frame after the release the listener has both events while the press action is still
    // running, so it does not wait for the button to be back at size 1.
    EXPECT_EQ(events.seen, (std::vector<WidgetTouch>{WidgetTouch::Began, WidgetTouch::Ended}));
    EXPECT_NE(button->actionByTag(UIGameMenuButton::kPressActionTag), nullptr);
    frames(6);
    EXPECT_FLOAT_EQ(button->scale(), 1.0f);
}

}  // namespace
