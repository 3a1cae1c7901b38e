/*
 * A row of slots has a filled picture lying over each empty one, and the value says how many
 * filled ones show. Lowering the value on the running scene fades the surplus ones out and sinks
 * them, and raising it brings them back up into place; lowering it off the running scene hides
 * them at once. The fixture registers the pictures, and home() and below() give the two ends of
 * the movement.
 */
#include "KitFixture.h"
#include "StarLabelSprite.h"

namespace {

class StarLabels : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        addPicture("test/slots.png", 200, 40);
        addFrame("full.png", 30, 20);
        addFrame("empty.png", 30, 20);
    }
    StarLabelSprite* make(int slots) {
        StarLabelSprite* label = StarLabelSprite::create("test/slots.png", slots, "full.png", "empty.png", 5);
        EXPECT_NE(label, nullptr);
        return label;
    }
    // Home of slot i: offset 5, 30 wide, 20 high.
    static Vec2 home(int i) { return {5 + 30.0f * i + 15, 10}; }
    // Forty points under home(i): slot 3 rests at (110, 10) and sinks to (110, -30).
    static Vec2 below(int i) { return {5 + 30.0f * i + 15, 10 - 40}; }
};

TEST_F(StarLabels, SlotsStandInARowWithHiddenFilledPicturesOnTop) {
    StarLabelSprite* label = make(3);
    ASSERT_EQ(label->getFullSprites().size(), 3u);
    // Three slots with an empty and a filled picture each.
    EXPECT_EQ(label->childCount(), 6u);
    EXPECT_EQ(label->getValue(), 0);
    for (int i = 0; i < 3; ++i) {
        Sprite* full = label->getFullSprites()[i];
        EXPECT_EQ(full->position(), home(i));
        EXPECT_FALSE(full->isVisible());
        EXPECT_EQ(full->zOrder(), StarLabelSprite::kFilledZOrder);
        EXPECT_EQ(label->childByTag(i), full);
    }
    label->AddStar();
    EXPECT_EQ(label->getFullSprites().size(), 4u);
    EXPECT_EQ(label->getFullSprites()[3]->position(), home(3));
}

TEST_F(StarLabels, ValueIsClampedToTheSlots) {
    StarLabelSprite* label = make(3);
    label->setValue(5, false);
    EXPECT_EQ(label->getValue(), 3);
    for (Sprite* full : label->getFullSprites()) {
        EXPECT_TRUE(full->isVisible());
        EXPECT_EQ(full->opacity(), 255);
        EXPECT_FLOAT_EQ(full->scale(), 1.0f);
    }
}

TEST_F(StarLabels, LoweringAnimatesTheEmptiedSlotsAwayOnARunningScene) {
    StarLabelSprite* label = make(5);
    scene->addChild(label);
    label->setValue(5, false);
    // The animated change updates the value at once; the pictures follow over the next frames.
    label->setValue(3, true);
    EXPECT_EQ(label->getValue(), 3);
    const auto& full = label->getFullSprites();
    // Read before a frame has run: the emptied pictures are still visible at home, with their
    // opacity already set to 1.
    for (int i : {3, 4}) {
        EXPECT_TRUE(full[i]->isVisible());
        EXPECT_EQ(full[i]->opacity(), 1);
        EXPECT_EQ(full[i]->position(), home(i));
    }
    frames(12);   // 0.2 s: swollen
    EXPECT_FLOAT_EQ(full[3]->scale(), 2.0f);
    frames(12);   // 0.4 s: faded and sunk
    for (int i : {3, 4}) {
        EXPECT_FALSE(full[i]->isVisible());
        EXPECT_EQ(full[i]->position(), below(i));
        EXPECT_EQ(full[i]->numberOfRunningActions(), 0u);
    }
    for (int i : {0, 1, 2}) {
        EXPECT_TRUE(full[i]->isVisible());
        EXPECT_EQ(full[i]->position(), home(i));
        EXPECT_EQ(full[i]->numberOfRunningActions(), 0u);
    }
}

TEST_F(StarLabels, RaisingDropsTheNewSlotsInFromBelow) {
    StarLabelSprite* label = make(5);
    scene->addChild(label);
    label->setValue(3, false);
    label->setValue(5, true);
    const auto& full = label->getFullSprites();
    // The start mirrors the end of the lowering: double size, transparent and 40 points below,
    // though already visible so that the fade-in can be seen.
    for (int i : {3, 4}) {
        EXPECT_TRUE(full[i]->isVisible());
        EXPECT_EQ(full[i]->opacity(), 0);
        EXPECT_FLOAT_EQ(full[i]->scale(), 2.0f);
        EXPECT_EQ(full[i]->position(), below(i));
    }
    frames(12);   // faded in
    EXPECT_EQ(full[3]->opacity(), 255);
    frames(12);   // grown into place
    for (int i : {3, 4}) {
        EXPECT_EQ(full[i]->position(), home(i));
        EXPECT_FLOAT_EQ(full[i]->scale(), 1.0f);
        EXPECT_TRUE(full[i]->isVisible());
    }
    EXPECT_EQ(label->getValue(), 5);
}

TEST_F(StarLabels, EmptyingOffTheRunningSceneHidesAtOnce) {
    StarLabelSprite* label = make(3);
    label->setValue(3, false);
    // The label was not added to a scene, so although animation is asked for, slots 1 and 2 must
    // be hidden without a frame having run.
    label->setValue(1, true);
    EXPECT_TRUE(label->getFullSprites()[0]->isVisible());
    EXPECT_FALSE(label->getFullSprites()[1]->isVisible());
    EXPECT_FALSE(label->getFullSprites()[2]->isVisible());
    EXPECT_EQ(label->getFullSprites()[1]->numberOfRunningActions(), 0u);
}

TEST_F(StarLabels, ActiveIgnoresSlotsThatDoNotExist) {
    StarLabelSprite* label = make(2);
    // With two slots the valid indices are 0 and 1, so 2 is just past the end.
    label->Active(2, true, false);
    label->Active(-1, true, false);
    for (Sprite* full : label->getFullSprites()) EXPECT_FALSE(full->isVisible());
}

}  // namespace
