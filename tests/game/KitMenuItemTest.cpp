/*
 * A menu item is pressed by touch while its scale and its press count are watched. The fixture
 * puts one item in a menu on the running scene, a test queues touches on the Director, and
 * frames() then lets them be handled and the scale animation advance. An activation comes back as
 * a call into the fixture's counter.
 */
#include "GameMenuItemSprite.h"
#include "KitFixture.h"
#include "engine/actions/Action.h"

namespace {

struct Presses {
    int count = 0;
    void pressed(Ref*) { ++count; }
};

class MenuItems : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        item = GameMenuItemSprite::create(boxNode(80, 40), boxNode(80, 40), Callback<Ref*>(&presses, &Presses::pressed));
        ASSERT_NE(item, nullptr);
        Menu* menu = Menu::create({item});
        menu->setPosition(240, 400);   // the item's centre
        scene->addChild(menu);
        frames(1);
    }
    Presses presses;
    GameMenuItemSprite* item = nullptr;
};

TEST_F(MenuItems, GrowsWhilePressedAndShrinksBackOnRelease) {
    Director::instance().queueTouch(TouchPhase::Began, {240, 400});
    frames(1);
    EXPECT_NE(item->actionByTag(GameMenuItemSprite::kPressActionTag), nullptr);
    frames(6);   // 0.1 s
    EXPECT_FLOAT_EQ(item->scale(), 1.2f);
    EXPECT_EQ(presses.count, 0);

    Director::instance().queueTouch(TouchPhase::Ended, {240, 400});
    frames(1);
    EXPECT_EQ(presses.count, 1);   // activation is the menu's, unchanged
    frames(6);
    EXPECT_FLOAT_EQ(item->scale(), 1.0f);
    EXPECT_EQ(item->actionByTag(GameMenuItemSprite::kPressActionTag), nullptr);
}

TEST_F(MenuItems, MovingOffShrinksBackWithoutActivating) {
    Director::instance().queueTouch(TouchPhase::Began, {240, 400});
    frames(3);   // half-way up
    // The 80 by 40 item centred on (240, 400) spans 200 to 280 and 380 to 420, so (20, 20) is well
    // outside it.
    Director::instance().queueTouch(TouchPhase::Moved, {20, 20});
    frames(8);
    EXPECT_FLOAT_EQ(item->scale(), 1.0f);
    Director::instance().queueTouch(TouchPhase::Ended, {20, 20});
    frames(1);
    EXPECT_EQ(presses.count, 0);
    EXPECT_FLOAT_EQ(item->scale(), 1.0f);
}

}  // namespace
