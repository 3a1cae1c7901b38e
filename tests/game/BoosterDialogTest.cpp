// The booster dialog before a level: ticking takes the price at once, unticking and closing give
// it back, locked boosters cannot be ticked, and the start keeps what was bought.
#include "MetaFixture.h"

#include "ChapterScene.h"
#include "ChapterStrengthLayer.h"
#include "GameScene.h"
#include "engine/ui/CheckBox.h"

using metatest::MetaTest;

namespace {
// Level 8 offers the score (item 1, 300 gold), bomb (item 2, 200) and steel (item 3, 200)
// boosters; ice (item 4) and the rest are locked there.
constexpr int kLevel = 8;
constexpr int kScore = 1, kBomb = 2, kSteel = 3, kIce = 4;

class BoosterTest : public MetaTest {
protected:
    ChapterStrengthLayer* openDialog(int level, int gold) {
        progressTo(9, 3, 1);
        WriteData::instance()->x_gold = gold;
        Session::sharedSession()->setSelectedSmallLevel(level);
        scene = ChapterScene::create();
        Director::instance().runWithScene(scene);
        frames(1);
        scene->showStrendthWindow();
        frames(30);   // on stage, its entrance over
        return scene->getStrengthLayer();
    }
    static void tap(Widget* widget) {
        const Size size = widget->contentSize();
        const Vec2 at = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        Director::instance().queueTouch(TouchPhase::Began, at);
        frames(1);
        Director::instance().queueTouch(TouchPhase::Ended, at);
        frames(1);
    }
    static int gold() { return WriteData::instance()->x_gold; }
    static int effect(int e) { return StrengthData::sharedStaticData()->getStrengthEffect(StrengthEffect(e)); }

    ChapterScene* scene = nullptr;
};
}  // namespace

TEST_F(BoosterTest, ABoosterDearerThanTheGoldHeldStaysUnticked) {
    ChapterStrengthLayer* dialog = openDialog(kLevel, 250);
    ASSERT_NE(dialog, nullptr);
    CheckBox* score = dialog->getCheckBox(kScore);
    ASSERT_NE(score, nullptr);
    tap(score);
    EXPECT_FALSE(score->isSelected());
    EXPECT_EQ(gold(), 250);
    EXPECT_EQ(dialog->getGoldSpent(), 0);
    EXPECT_TRUE(StrengthData::sharedStaticData()->effects().empty());
    // One it can pay for is taken, with its effect.
    tap(dialog->getCheckBox(kBomb));
    EXPECT_TRUE(dialog->getCheckBox(kBomb)->isSelected());
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(effect(2), 1);
}

TEST_F(BoosterTest, GoldComesBackOnUntickAndOnClose) {
    ChapterStrengthLayer* dialog = openDialog(kLevel, 1000);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getCheckBox(kScore));
    tap(dialog->getCheckBox(kBomb));
    EXPECT_EQ(gold(), 500);
    EXPECT_EQ(effect(7), 10);
    EXPECT_EQ(effect(2), 1);
    // A tap on the row unticks its box and gives its price back at once.
    tap(dialog->getRowButton(1));
    EXPECT_FALSE(dialog->getCheckBox(kBomb)->isSelected());
    EXPECT_EQ(gold(), 700);
    EXPECT_EQ(effect(2), 0);
    tap(dialog->getCheckBox(kSteel));
    EXPECT_EQ(gold(), 500);
    dialog->close();   // both still ticked come back, the unticked one not twice
    EXPECT_EQ(gold(), 1000);
    EXPECT_TRUE(StrengthData::sharedStaticData()->effects().empty());
    EXPECT_FALSE(scene->isStrendthWindowShown());
    const std::string saved = metatest::readFile(WriteData::savePath());
    EXPECT_NE(saved.find("\"x_gold\":1000,"), std::string::npos);
}

TEST_F(BoosterTest, TheCloseButtonRefundsAfterItsAnimation) {
    ChapterStrengthLayer* dialog = openDialog(kLevel, 1000);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getCheckBox(kScore));
    EXPECT_EQ(gold(), 700);
    tap(dialog->getCloseButton());
    ASSERT_TRUE(runUntil([this] { return !scene->isStrendthWindowShown(); }, 90));
    EXPECT_EQ(gold(), 1000);
}

TEST_F(BoosterTest, ALockedBoosterCannotBeTicked) {
    ChapterStrengthLayer* dialog = openDialog(kLevel, 1000);
    ASSERT_NE(dialog, nullptr);
    CheckBox* ice = dialog->getCheckBox(kIce);
    ASSERT_NE(ice, nullptr);
    EXPECT_FALSE(ice->isBright());   // it shows the lock
    tap(ice);
    tap(dialog->getRowButton(3));
    EXPECT_FALSE(ice->isSelected());
    EXPECT_EQ(gold(), 1000);
    EXPECT_TRUE(StrengthData::sharedStaticData()->effects().empty());
}

TEST_F(BoosterTest, StartTakesALifeOnceAndKeepsWhatWasBought) {
    ChapterStrengthLayer* dialog = openDialog(kLevel, 1000);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getCheckBox(kScore));
    Widget* start = dialog->getStartButton();
    ASSERT_NE(start, nullptr);
    dialog->startCallBack(start, WidgetTouch::Began);
    dialog->startCallBack(start, WidgetTouch::Began);   // a second press while starting
    EXPECT_TRUE(dialog->isStarting());
    EXPECT_EQ(WriteData::instance()->x_HP, 4);
    ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 180));
    EXPECT_EQ(WriteData::instance()->x_HP, 4);
    EXPECT_EQ(effect(7), 10);
    EXPECT_EQ(gold(), 700);
    EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), kLevel);
    EXPECT_EQ(ChapterSceneManager::instance()->getChapterScene(), nullptr);
}

TEST_F(BoosterTest, NoLifeLeftTheStartDoesNothing) {
    ChapterStrengthLayer* dialog = openDialog(kLevel, 1000);
    ASSERT_NE(dialog, nullptr);
    WriteData::instance()->x_HP = 0;
    dialog->startCallBack(dialog->getStartButton(), WidgetTouch::Began);
    frames(90);
    EXPECT_FALSE(dialog->isStarting());
    EXPECT_EQ(running<GameScene>(), nullptr);
}

// The hint of a booster is shown at the first level that offers it, and once.
TEST_F(BoosterTest, ABoosterHintIsMarkedShownOnlyWhereTheBoosterIsNew) {
    const int scoreHint = ChapterStrengthLayer::kFirstBoosterHint + 0;   // the score booster's row
    openDialog(3, 1000);   // offered at level 2 already
    EXPECT_FALSE(WriteData::instance()->isPrompt(scoreHint));
    restart();
    openDialog(2, 1000);   // the first level that offers it
    EXPECT_TRUE(WriteData::instance()->isPrompt(scoreHint));
}

TEST(BoosterTexts, FormatsFromTheStringTableAreFilledWithoutPrintf) {
    EXPECT_EQ(ChapterStrengthLayer::fillTexts("%s: %s", {"Bomb", "wider"}), "Bomb: wider");
    EXPECT_EQ(ChapterStrengthLayer::fillTexts("%s taken back", {"Score"}), "Score taken back");
    EXPECT_EQ(ChapterStrengthLayer::fillTexts("%s %s %n%d 100%%", {"a"}), "a  %n%d 100%");
}
