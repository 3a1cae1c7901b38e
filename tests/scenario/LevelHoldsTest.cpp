// The level's pause as a set of reasons, and the top dialog as the only receiver of touches,
// played through real taps on the headless director.
#include "AlertDialog.h"
#include "ExitDialog.h"
#include "GameApplication.h"
#include "GameJumpLayer.h"
#include "GameMarkLayer.h"
#include "LevelScene.h"
#include "PauseDialog.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace leveltest {
namespace {

constexpr Vec2 kAimUp{246, 600};   // straight above the shooter

class LevelHolds : public LevelScene {
protected:
    Vec2 pauseButton() const {
        Sprite* title = scene->getMarkLayer()->getTitleSprite();
        const Size t = title->contentSize();
        return title->convertToWorldSpace({t.width - 30, t.height / 2 + 8});
    }
    PauseDialog* openPause() {
        tap(pauseButton());
        frames(20);   // slid in
        return scene->getMarkLayer()->getPauseDialog();
    }
    // A panel button of the pause dialog, in world space.
    static Vec2 onPanel(PauseDialog* dialog, Vec2 local) { return dialog->getPanel()->convertToWorldSpace(local); }
    static Vec2 home(PauseDialog* dialog) { return onPanel(dialog, {80, 80}); }
    static Vec2 play(PauseDialog* dialog) {
        return onPanel(dialog, {dialog->getPanel()->contentSize().width / 2, 135});
    }
    static ExitDialog* backKey() {
        nativeExitApp();
        frames(15);   // scaled in
        return ExitDialog::openDialog();
    }
    // Where a button's menu sits (a menu's position is its item's centre).
    static Vec2 centre(Node* menu) { return menu->parent()->convertToWorldSpace(menu->position()); }
    // The board stands still for `n` frames.
    void expectStill(int n, const char* why) {
        const float y = board->position().y;
        frames(n);
        EXPECT_FLOAT_EQ(board->position().y, y) << why;
        EXPECT_FALSE(scene->getIsEnd()) << why;
    }
};

TEST_F(LevelHolds, BackKeyOverThePauseDialogThenCancelLeavesTheLevelPausedAndHomeBeneathDead) {
    startLevel();
    playUntilGo();
    PauseDialog* pause = openPause();
    ASSERT_NE(pause, nullptr);
    ExitDialog* exit = backKey();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(scene->holds().reasons(), (std::vector<std::string>{"pause dialog", "exit question"}));

    tap(home(pause));   // Home of the pause dialog lies beneath the exit screen
    EXPECT_TRUE(PopLayerFactory::isPopUp(pause)) << "nothing beneath the exit screen reacts";
    EXPECT_EQ(scene->getMarkLayer()->getExitDialog(), nullptr) << "no leave-the-level question";

    tap(centre(exit->getCancelButton()));
    EXPECT_EQ(ExitDialog::openDialog(), nullptr);
    EXPECT_EQ(scene->holds().reasons(), (std::vector<std::string>{"pause dialog"}));
    expectStill(600, "ten seconds under the pause dialog after cancel: the board stays");

    tap(play(pause));
    EXPECT_FALSE(PopLayerFactory::isPopUp(pause));
    EXPECT_FALSE(scene->getIsPause());
    const float y = board->position().y;
    frames(2);
    EXPECT_LT(board->position().y, y) << "play goes on";
}

TEST_F(LevelHolds, BackKeyOverAPromptThenCancelLeavesThePromptHoldingAndItsButtonBeneathDead) {
    startLevel();
    playUntilGo();
    scene->showPromptDialog(1, 1);
    frames(15);
    AlertDialog* prompt = scene->getPromptDialog();
    ASSERT_NE(prompt, nullptr);
    const Vec2 gotIt = centre(prompt->getPositiveMenu());
    ExitDialog* exit = backKey();
    ASSERT_NE(exit, nullptr);
    tap(gotIt);
    EXPECT_NE(scene->getPromptDialog(), nullptr) << "the prompt's button beneath the exit screen is dead";
    tap(centre(exit->getCancelButton()));
    EXPECT_EQ(scene->holds().reasons(), (std::vector<std::string>{"prompt"}));
    expectStill(120, "still held by the prompt");
    tap(gotIt);
    EXPECT_EQ(scene->getPromptDialog(), nullptr);
    EXPECT_FALSE(scene->getIsPause());
}

TEST_F(LevelHolds, BackgroundAndForegroundWithADialogOpenLeaveTheDialogsHold) {
    startLevel();
    playUntilGo();
    PauseDialog* pause = openPause();
    ASSERT_NE(pause, nullptr);
    GameApplication app;
    app.enteredBackground();
    frames(30);
    app.enteringForeground();
    EXPECT_EQ(scene->holds().reasons(), (std::vector<std::string>{"pause dialog"}));
    expectStill(120, "the foreground does not undo the dialog's pause");
}

TEST_F(LevelHolds, AnIceFreezeKeepsItsTimeLeftUnderEightSecondsOfPause) {
    startLevel();
    playUntilGo();
    ASSERT_NE(scene->putShootBubble(BubbleIce), nullptr);
    tap(kAimUp);
    ASSERT_TRUE(runUntil([this] { return scene->getIsIce(); }, 120));
    frames(60);   // one of its six seconds gone
    PauseDialog* pause = openPause();
    ASSERT_NE(pause, nullptr);
    frames(8 * 60);
    EXPECT_TRUE(scene->getIsIce()) << "the freeze does not melt under the pause dialog";
    tap(play(pause));
    ASSERT_FALSE(scene->getIsPause());
    frames(4 * 60 - 30);
    EXPECT_TRUE(scene->getIsIce()) << "about four and a half seconds were left";
    frames(2 * 60);
    EXPECT_FALSE(scene->getIsIce());
}

// Once the key is taken the level is decided: a prop tapped spends nothing, the pause button
// opens nothing, no prompt or guide appears, and home within the jingle brings the menu music
// back at its full volume.
TEST_F(LevelHolds, ADecidedLevelTakesNoPropPauseOrPromptAndHomeRestoresTheMusic) {
    WriteData::instance()->activeProp(31, 2, false);   // two bombs
    startLevel();
    playUntilGo();
    const Vec2 bombSlot = scene->getPropsBar()->getPanelLayer()->convertToWorldSpace({40, 45});
    scene->keyDeal();
    tap(bombSlot);
    EXPECT_EQ(WriteData::instance()->getPropNum(31), 2) << "no bomb spent for nothing";
    tap(pauseButton());
    EXPECT_EQ(scene->getMarkLayer()->getPauseDialog(), nullptr);
    scene->showPromptDialog(1, 1);
    EXPECT_EQ(scene->getPromptDialog(), nullptr);
    scene->addGuide(1, nullptr);
    EXPECT_FALSE(scene->isGuideShowing());
    tap(kAimUp);
    EXPECT_EQ(scene->getRunningBubble(), nullptr) << "no shot";
    EXPECT_TRUE(PopLayerFactory::openDialogs().empty());

    frames(95);   // the results: the jingle turns the music down
    ASSERT_NE(scene->getSuccessDialog(), nullptr);
    EXPECT_FLOAT_EQ(AudioService::instance().musicVolume(), 0);
    scene->homeCallBack();
    EXPECT_FLOAT_EQ(AudioService::instance().musicVolume(), 1) << "home within the jingle";
}

}  // namespace
}  // namespace leveltest
