// The standard menu buttons and the guide marker built from sprite frames.
#include <gtest/gtest.h>

#include <string>

#include "GameConfig.h"
#include "GameMenuItemSprite.h"
#include "UIGameMenuButton.h"
#include "Util.h"
#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {

// Records both callback shapes: onClick for menu items, onTouch for the widget button. It is a
// fixture member, and gtest builds a new fixture for each test, so the counts start at zero. The
// sender is kept as a plain pointer, for comparison only.
struct Clicks : Ref {
    int count = 0;
    Ref* last = nullptr;
    std::vector<WidgetTouch> touches;
    void onClick(Ref* sender) {
        ++count;
        last = sender;
    }
    void onTouch(Widget*, WidgetTouch event) { touches.push_back(event); }
};

class UtilMenuTest : public ::testing::Test {
protected:
    // The search path goes in first because the sheet is named relative to it. A failed ASSERT
    // here keeps the test body from running without frames.
    void SetUp() override {
        FileUtil::instance().addSearchPath(std::string(ORBFLICK_FIXTURES) + "/datalayer/");
        ASSERT_TRUE(SpriteFrameCache::instance().addSheet("sheets/ui.plist"));
    }
    // The caches and the pool are shared by the whole process, so whatever one test leaves in them
    // would reach the next.
    void TearDown() override {
        AnimationCache::instance().clear();
        SpriteFrameCache::instance().clear();
        AutoreleasePool::instance().drain();
    }
    // Hands back the cached object itself, so the tests compare pictures by pointer.
    SpriteFrame* frame(const char* name) { return SpriteFrameCache::instance().frame(name); }
    Clicks clicks;
};

TEST_F(UtilMenuTest, MenuOfOneGrowingButton) {
    Menu* menu = Util::createMenuByFrameName("btn_n.png", "btn_p.png", makeCallback(&clicks, &Clicks::onClick), -9999);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->touchPriority(), -9999);
    ASSERT_EQ(menu->childCount(), 1u);
    // The checked cast proves the item's class; a plain image item would give null here.
    auto* item = dynamic_cast<GameMenuItemSprite*>(menu->children()[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<Sprite*>(item->normalImage())->displayFrame(), frame("btn_n.png"));
    EXPECT_EQ(static_cast<Sprite*>(item->selectedImage())->displayFrame(), frame("btn_p.png"));
    // Fires the callback without a touch; the sender must be the item, not the menu around it.
    item->activate();
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.last, item);

    // One missing picture makes the whole call return null rather than a menu with half a button.
    EXPECT_EQ(Util::createMenuByFrameName("btn_n.png", "missing.png", {}, 0), nullptr);
}

TEST_F(UtilMenuTest, ToggleOfTwoFrames) {
    ToggleItem* toggle = Util::createToggleMenuItemByFrameName("btn_n.png", "btn_p.png",
                                                               makeCallback(&clicks, &Clicks::onClick));
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(toggle->items().size(), 2u);
    const char* frames[] = {"btn_n.png", "btn_p.png"};
    // Each state uses one frame for both its normal and its selected image, so a press changes
    // nothing by itself; only the step to the other state swaps the picture.
    for (int i = 0; i < 2; ++i) {
        auto* state = dynamic_cast<ImageItem*>(toggle->items()[i]);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(static_cast<Sprite*>(state->normalImage())->displayFrame(), frame(frames[i]));
        EXPECT_EQ(static_cast<Sprite*>(state->selectedImage())->displayFrame(), frame(frames[i]));
    }
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    // One activation moves the index from 0 to 1 and reports a single click.
    toggle->activate();
    EXPECT_EQ(toggle->selectedIndex(), 1u);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(Util::createToggleMenuItemByFrameName("missing.png", "btn_p.png", {}), nullptr);
}

TEST_F(UtilMenuTest, WidgetButtonWithThreePictures) {
    UIGameMenuButton* button = Util::createUIMenu("btn_n.png", "btn_p.png", "fresh_1.png",
                                                  makeCallback(&clicks, &Clicks::onTouch), TextureSource::Frame);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isTouchable());
    EXPECT_EQ(button->shownPicture()->displayFrame(), frame("btn_n.png"));
    // A touch that begins shows the second picture and reports exactly one event.
    button->handleTouchBegan(Touch{});
    EXPECT_EQ(button->shownPicture()->displayFrame(), frame("btn_p.png"));
    EXPECT_EQ(clicks.touches, (std::vector<WidgetTouch>{WidgetTouch::Began}));
    // Dimmed in mid-press, the button must fall back to its third picture when the touch is
    // cancelled, not to the normal one.
    button->setBright(false);
    button->handleTouchCancelled(Touch{});
    EXPECT_EQ(button->shownPicture()->displayFrame(), frame("fresh_1.png"));

    EXPECT_EQ(Util::createUIMenu("btn_n.png", "missing.png", "", {}, TextureSource::Frame), nullptr);
    EXPECT_EQ(Util::createUIMenu("btn_n.png", "btn_p.png", "", {}, TextureSource::File), nullptr);  // not files
}

TEST_F(UtilMenuTest, GuideMarker) {
    EXPECT_EQ(Util::createFreshForSprite(nullptr), nullptr);
    // Registered before the marker is made, which then shows the first of these frames and has one
    // action running.
    ASSERT_TRUE(AnimationCache::instance().addFromFrames("fresh", {"fresh_1.png", "fresh_2.png"}, 0.3f));
    PromptGuide guide;
    guide.x = 120;
    guide.y = 340;
    Sprite* marker = Util::createFreshForSprite(&guide);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->displayFrame(), frame("fresh_1.png"));
    EXPECT_FLOAT_EQ(marker->position().x, 120.0f);
    EXPECT_FLOAT_EQ(marker->position().y, 340.0f);
    // The marker carries the guide's address, not a copy, so the guide has to live as long as
    // anyone reads it through the marker.
    EXPECT_EQ(marker->userData(), &guide);
    EXPECT_EQ(marker->numberOfRunningActions(), 1u);
}

}  // namespace
