// The booster store: effects chosen for the next level.
#include <gtest/gtest.h>

#include <string>

#include "GameConfig.h"
#include "StrengthData.h"

namespace {

// The store is shared between tests but is handed the address of a list inside this fixture's
// config. TearDown therefore passes nullptr before config is destroyed, so that the store does not
// keep a dangling pointer.
class StrengthDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.readFile((std::string(ORBFLICK_FIXTURES) + "/datalayer/gameConfig.txt").c_str()));
        store->setStrengthItems(&config.strengthData);
        store->clearStrengthEffect();
    }
    void TearDown() override {
        store->clearStrengthEffect();
        store->setStrengthItems(nullptr);
    }
    // Fixture boosters: 1 and 3 feed the bomb effect (values 1 and 4) for bubble kind 30;
    // 2 feeds steel (2) for kind 33; 4 feeds colourful (2) for kind 20.
    GameConfig config;
    StrengthData* store = StrengthData::sharedStaticData();
};

// Boosters 1 and 3 give 1 + 4 = 5. Clearing item 3 takes its 4 off and leaves 1; clearing item 1
// brings the sum to 0, which erases the entry. The argument is the booster's item number, not the
// effect.
TEST_F(StrengthDataTest, EffectsOfOneKindAddUpAndClearByItem) {
    EXPECT_TRUE(store->strengthItem(1));
    EXPECT_TRUE(store->strengthItem(3));
    EXPECT_EQ(store->getStrengthEffect(StrengthEffectBomb), 5);
    store->clearStrengthEffect(3);
    EXPECT_EQ(store->getStrengthEffect(StrengthEffectBomb), 1);
    store->clearStrengthEffect(1);
    EXPECT_FALSE(store->haveStrengthEffect(StrengthEffectBomb));
    EXPECT_EQ(store->effects().count(StrengthEffectBomb), 0u);  // the entry is gone at 0
}

TEST_F(StrengthDataTest, EntryGoesWhenItFallsBelowOne) {
    store->addStrengthEffect(StrengthEffectSteel, 1);  // less than booster 2 adds
    // Booster 2 takes off 2 from the 1 stored, giving -1; the entry is erased and not kept as a
    // negative sum.
    store->clearStrengthEffect(2);
    EXPECT_EQ(store->effects().count(StrengthEffectSteel), 0u);
}

TEST_F(StrengthDataTest, NeverAddedEffectIsZeroAndInactive) {
    EXPECT_EQ(store->getStrengthEffect(StrengthEffectWave), 0);
    EXPECT_FALSE(store->haveStrengthEffect(StrengthEffectWave));
    EXPECT_FALSE(store->haveStrengthEffect(static_cast<BubbleType>(30)));
    // A lookup with the map's operator[] would have left zero entries behind.
    EXPECT_TRUE(store->effects().empty());  // asking creates nothing
}

TEST_F(StrengthDataTest, SharedBubbleKindRecordsTheFirstBooster) {
    EXPECT_TRUE(store->strengthBubble(static_cast<BubbleType>(30)));
    EXPECT_EQ(store->getStrengthEffect(StrengthEffectBomb), 1);  // booster 1, not 3
    EXPECT_TRUE(store->haveStrengthEffect(static_cast<BubbleType>(30)));
    EXPECT_FALSE(store->haveStrengthEffect(static_cast<BubbleType>(33)));
    EXPECT_EQ(store->getStrengthItem(static_cast<BubbleType>(30))->Item, 1);
}

TEST_F(StrengthDataTest, UnknownItemsChangeNothing) {
    // Booster 4 puts one known entry in the store, so the calls below can be seen to leave it as
    // it was.
    store->strengthItem(4);
    EXPECT_FALSE(store->strengthItem(99));
    // The cast names the overload that takes a StrengthItem pointer.
    EXPECT_FALSE(store->strengthItem(static_cast<const StrengthItem*>(nullptr)));
    EXPECT_FALSE(store->strengthBubble(static_cast<BubbleType>(1)));
    store->clearStrengthEffect(99);
    EXPECT_EQ(store->effects(), (std::map<int, int>{{StrengthEffectColourful, 2}}));
    EXPECT_EQ(store->getStrengthItemByItem(99), nullptr);
    // Without an argument every effect goes, whichever booster added it.
    store->clearStrengthEffect();
    EXPECT_TRUE(store->effects().empty());
}

}  // namespace
