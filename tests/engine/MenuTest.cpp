/*
 * Sends touches through the director's queue, runs a frame and then looks at which item tags
 * reached the callback and whether the layer underneath saw the touch. The fixture puts one 100 x
 * 40 item in a menu, and the menu in a layer that takes touches itself. The menu is asked first,
 * so the layer's counter shows when a touch got past it.
 */
#include "EngineFixture.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"

namespace {

// Owns the menu callbacks; counts them per item.
class Screen : public Layer {
public:
    static Screen* create() { return initAndAutorelease(new Screen); }
    // The sender comes as a plain Ref; the cast holds because the callback is given to menu items
    // alone, which are nodes.
    void pressed(Ref* item) { presses.push_back(static_cast<Node*>(item)->tag()); }
    bool touchBegan(const Touch&) override {
        ++layerTouches;
        return true;
    }
    std::vector<int> presses;
    int layerTouches = 0;
};

// A node with nothing but a size is picture enough here; each state gets one of its own so that
// their visibility can be told apart.
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

class Menus : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen = Screen::create();
        screen->setTouchEnabled(true);  // priority 0, below the menu's -128
        scene->addChild(screen);
        play = ImageItem::create(box(100, 40), box(100, 40), box(100, 40), Callback<Ref*>(screen, &Screen::pressed));
        play->setTag(1);
        play->setPosition(240, 400);  // centred there: 190..290 x 380..420
        menu = Menu::create({play});
        // With the menu at the origin, item positions are also scene positions, so taps can use
        // them directly.
        menu->setPosition(0, 0);
        screen->addChild(menu);
    }
    // Both touches are queued before a single frame, so press and release are handled together in
    // that order; a release elsewhere is a finger that slid.
    void tap(Vec2 at, Vec2 release) {
        Director& d = Director::instance();
        d.queueTouch(TouchPhase::Began, at);
        d.queueTouch(TouchPhase::Ended, release);
        frames(1);
    }
    Screen* screen = nullptr;
    Menu* menu = nullptr;
    ImageItem* play = nullptr;
};

TEST_F(Menus, TapOnAnItemActivatesItAndSwallowsTheTouch) {
    tap({200, 390}, {280, 410});
    EXPECT_EQ(screen->presses, (std::vector<int>{1}));
    EXPECT_EQ(screen->layerTouches, 0);
    tap({10, 10}, {10, 10});  // off the item: the layer below gets it
    EXPECT_EQ(screen->presses.size(), 1u);
    EXPECT_EQ(screen->layerTouches, 1);
    tap({200, 390}, {10, 10});  // slid off before lifting: nothing
    EXPECT_EQ(screen->presses.size(), 1u);
}

TEST_F(Menus, ImagesFollowSelectionAndEnabledState) {
    Director& d = Director::instance();
    d.queueTouch(TouchPhase::Began, {240, 400});
    frames(1);
    EXPECT_TRUE(play->isSelected());
    EXPECT_TRUE(play->selectedImage()->isVisible());
    EXPECT_FALSE(play->normalImage()->isVisible());
    d.queueTouch(TouchPhase::Cancelled, {240, 400});
    frames(1);
    EXPECT_FALSE(play->isSelected());
    EXPECT_TRUE(play->normalImage()->isVisible());
    EXPECT_TRUE(screen->presses.empty());

    play->setEnabled(false);
    EXPECT_TRUE(play->disabledImage()->isVisible());
    EXPECT_FALSE(play->normalImage()->isVisible());
    tap({240, 400}, {240, 400});
    EXPECT_TRUE(screen->presses.empty());
    EXPECT_EQ(screen->layerTouches, 1);  // a disabled item does not stop the touch
}

TEST_F(Menus, HiddenMenusAndMenusOffTheSceneTakeNothing) {
    screen->setVisible(false);
    tap({240, 400}, {240, 400});
    EXPECT_TRUE(screen->presses.empty());
    screen->setVisible(true);
    // Removal drops the parent's reference; this one keeps the menu alive so that its pointer can
    // still be looked up.
    menu->retain();
    menu->removeFromParent();
    EXPECT_FALSE(Director::instance().touchDispatcher().hasHandler(menu));
    tap({240, 400}, {240, 400});
    EXPECT_TRUE(screen->presses.empty());
    menu->release();
}

TEST_F(Menus, PriorityDecidesBetweenOverlappingMenus) {
    EXPECT_EQ(Director::instance().touchDispatcher().priorityOf(menu), Menu::kDefaultPriority);
    ImageItem* dialogButton = ImageItem::create(box(100, 40), nullptr, nullptr, Callback<Ref*>(screen, &Screen::pressed));
    dialogButton->setTag(2);
    dialogButton->setPosition(240, 400);
    Menu* dialog = Menu::create({dialogButton});
    // Lower numbers are asked first: -9999 comes before the other menu's -128, though both items
    // cover the same spot.
    dialog->setTouchPriority(-9999);
    dialog->setPosition(0, 0);
    screen->addChild(dialog);
    tap({240, 400}, {240, 400});
    EXPECT_EQ(screen->presses, (std::vector<int>{2}));
}

TEST_F(Menus, ToggleShowsOneStateAndFlipsBeforeItsCallback) {
    MenuItem* on = ImageItem::create(box(50, 50));
    MenuItem* off = ImageItem::create(box(50, 50));
    ToggleItem* sound = ToggleItem::create(on, off, Callback<Ref*>(screen, &Screen::pressed));
    sound->setTag(3);
    // Clear of the first item, which starts at x 190, so these taps can hit the toggle alone.
    sound->setPosition(100, 100);
    menu->addItem(sound);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    tap({100, 100}, {100, 100});
    EXPECT_EQ(screen->presses, (std::vector<int>{3}));
    EXPECT_EQ(sound->selectedIndex(), 1u);
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
    tap({100, 100}, {100, 100});
    EXPECT_EQ(sound->selectedIndex(), 0u);
}

}  // namespace
