/*
 * Checks with real taps that a dialog's backdrop takes touches by priority: the screen's button
 * below it gets nothing, the button of the dialog on it still works, and the screen answers again
 * once the backdrop is gone.
 */
#include "DialogLayer.h"
#include "GameMenuItemSprite.h"
#include "KitFixture.h"

namespace {

struct Presses {
    int count = 0;
    void pressed(Ref*) { ++count; }
};

using Backdrop = KitTest;

// A screen's button (-128) under a backdrop (-1000) and a dialog button (-9999) above it.
TEST_F(Backdrop, SwallowsTouchesMeantForTheScreenBeneathButNotTheDialogsButtons) {
    Presses screenButton, dialogButton;
    Menu* screenMenu = Menu::create({GameMenuItemSprite::create(boxNode(100, 100), nullptr,
                                                                Callback<Ref*>(&screenButton, &Presses::pressed))});
    screenMenu->setPosition(100, 100);
    scene->addChild(screenMenu);

    DialogLayer* backdrop = DialogLayer::create(Color4(0, 0, 0, 127), 480, 800);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->fillColor(), Color4(0, 0, 0, 127));
    backdrop->setTouchPriority(-1000);
    scene->addChild(backdrop, 999);

    Menu* dialogMenu = Menu::create({GameMenuItemSprite::create(boxNode(100, 100), nullptr,
                                                                Callback<Ref*>(&dialogButton, &Presses::pressed))});
    // Lower numbers are asked first, so this menu sees a touch before the backdrop at -1000 can
    // swallow it.
    dialogMenu->setTouchPriority(-9999);
    dialogMenu->setPosition(300, 300);
    backdrop->addChild(dialogMenu);
    frames(1);

    tap({100, 100});
    EXPECT_EQ(screenButton.count, 0);
    tap({300, 300});
    EXPECT_EQ(dialogButton.count, 1);

    backdrop->removeFromParent();
    frames(1);
    // The same tap as the first one now counts, which shows that it was the backdrop that held it
    // back before.
    tap({100, 100});
    EXPECT_EQ(screenButton.count, 1);
}

}  // namespace
