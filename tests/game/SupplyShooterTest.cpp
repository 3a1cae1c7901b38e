// The shooter's two bubbles: where each new one comes from, the jump into the shooter, the swap,
// and props replacing the loaded bubble.
#include "SpecialScene.h"

namespace {
StrengthItem booster(int item, BubbleType type, StrengthEffect effect, int value) {
    StrengthItem s;
    s.Item = item;
    s.bubbleType = type;
    s.StrengthEffect = effect;
    s.EffectValue = value;
    return s;
}

// The booster store is given this table's address, so the table has to outlive every scene that
// uses it.
const std::vector<StrengthItem> kBoosters = {
    booster(1, BubbleBomb, StrengthEffectBomb, 1),
    booster(2, BubbleSteel, StrengthEffectSteel, 2),
    booster(3, BubbleIce, StrengthEffectIce, 3),
};

// With no record for any level the supply gets no special kinds, so what the shot list does not
// decide is drawn from the board's colours alone.
const std::vector<tagRate> kNoRates;
}  // namespace

// Adds the booster and rate tables to the special scene. Both live in shared objects that outlast
// a test, so they are set after the base set-up and removed before the base tear-down. restart()
// calls these overrides too, so every case of a table gets them afresh, and a test's own rates or
// boosters must be set after it.
class SupplyScene : public SpecialScene {
protected:
    void SetUp() override {
        SpecialScene::SetUp();
        StrengthData::sharedStaticData()->setStrengthItems(&kBoosters);
        RateGenerator::getDefault()->setRateConfig(&kNoRates);
    }
    void TearDown() override {
        StrengthData::sharedStaticData()->setStrengthItems(nullptr);
        RateGenerator::getDefault()->setRateConfig(nullptr);
        SpecialScene::TearDown();
    }

    Vec2 prepareStart() const { return {scene->getPrepareStartX(), scene->getPrepareStartY()}; }
    Vec2 shootStart() const { return {scene->getShootStartX(), scene->getShootStartY()}; }
    // 0 stands for an empty place, so a missing bubble shows up as a failed comparison and not as
    // a crash.
    static int kindOf(const BubbleSprite* b) { return b ? int(b->getBubbleType()) : 0; }

    // Both shooter bubbles in place, as when play starts.
    void fillShooter() {
        // Uses up two entries of the shot list: the first bubble jumps into the shooter and the
        // second comes up behind it. The jump is over within 0.35 s and the rise within another
        // 0.35 s, which makes the 0.7 s below. A list of {4, 7, 2} ends with 4 loaded, 7 prepared
        // and 2 still waiting.
        scene->createPrepareBubble(prepareStart().x, prepareStart().y);
        scene->loadShootBubble();
        runSeconds(0.7f);
    }
};

TEST_F(SupplyScene, TheShotListComesFirstThenTheWeightedDraw) {
    struct Case {
        const char* what;
        bool bombBooster;
        std::vector<int> served;
    };
    // Colour 6 is the only colour on screen, so every random choice is 6.
    const Case cases[] = {
        {"without boosters", false, {5, 6, 31, 6, 6}},
        {"the bomb comes boosted", true, {5, 6, 61, 6, 6}},
    };
    for (const auto& c : cases) {
        restart();
        // The first row is left empty because it hangs above the visible part of the board;
        // colours there would not count for the draw.
        makeBoard({". . . . . . . . .", "6 6 . . . . . . ."});
        // Has to come after restart(), which empties the store, and before the bubbles are made,
        // since a bomb is turned into its boosted kind as it is created.
        if (c.bombBooster) setEffect(StrengthEffectBomb, 1);
        // A 0 in the list asks for a random bubble in that place. So 5 is served, then a drawn 6,
        // then the bomb as 31 or 61, and once the list is empty the last two are drawn as well.
        scene->getShotQueue() = {5, 0, 31};
        std::vector<int> served;
        for (size_t i = 0; i < c.served.size(); ++i) {
            scene->createPrepareBubble(prepareStart().x, prepareStart().y);
            served.push_back(kindOf(scene->getPrepareBubble()));
        }
        EXPECT_EQ(served, c.served) << c.what;
        EXPECT_TRUE(scene->getShotQueue().empty()) << c.what;
        EXPECT_EQ(countPlays("sound_bombAppear"), 1) << c.what;
        // Each new prepare bubble replaced the last one on the props-bar layer.
        EXPECT_EQ(shooterBubbles(), 1) << c.what;
    }
}

TEST_F(SupplyScene, TheDrawUsesTheColoursOnScreenAndTheBoostedRates) {
    const int level = scene->getLevelId();
    const std::vector<tagRate> rates = {
        [level] {
            tagRate r;
            r.startSmallID = level;
            r.endSmallID = level;
            r.baseRate = {1};
            // Both entries of each list are equal, so the expected rates do not depend on which
            // index the two visible colours select.
            r.vectSepBubbleRate = {{25, {10, 10}}, {26, {4, 4}}, {31, {2, 2}}};
            return r;
        }(),
    };
    RateGenerator::getDefault()->setRateConfig(&rates);
    // Row 1 sits above the top bar and is not on screen; rows 2 and 3 are.
    makeBoard({"7 7 7 7 7 7 7 7 7", "3 3 4 . . . . . .", "3 25 . . . . . . ."});
    // setEffect empties the store first, so the second booster is added directly; a second
    // setEffect would drop this one.
    setEffect(StrengthEffectColourful, 3);
    StrengthData::sharedStaticData()->addStrengthEffect(StrengthEffectRainbow, 2);
    scene->makeSpecialBubbleRate();
    EXPECT_EQ(scene->getVisibleColours(), (std::vector<BubbleType>{BubbleBasic3, BubbleBasic4}));
    const std::vector<BallRate>& got = scene->getSpecialRates();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, BubbleColourful);
    // The entry 10 is 0.1, times the booster's 3. The rainbow's 4 likewise becomes 0.04 * 2 =
    // 0.08.
    EXPECT_FLOAT_EQ(got[0].rate, 0.3f);
    EXPECT_EQ(got[1].type, BubbleRainbow);
    EXPECT_FLOAT_EQ(got[1].rate, 0.08f);
    EXPECT_EQ(got[2].type, BubbleBomb);
    EXPECT_FLOAT_EQ(got[2].rate, 0.02f);  // no booster multiplies other kinds
}

TEST_F(SupplyScene, ThePrepareBubbleJumpsIntoTheShooterAndANewOneComesUp) {
    scene->getShotQueue() = {4, 7};
    scene->createPrepareBubble(prepareStart().x, prepareStart().y);
    BubbleSprite* first = scene->getPrepareBubble();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position(), prepareStart());

    scene->loadShootBubble();
    runSeconds(0.15f);
    EXPECT_EQ(scene->getLoadedBubble(), nullptr) << "nothing to fire during the jump";
    EXPECT_GT(first->position().y, prepareStart().y);
    runSeconds(0.2f);
    // The same object moves from the pad to the shooter; it is not replaced by a new bubble of its
    // kind.
    EXPECT_EQ(scene->getLoadedBubble(), first);
    EXPECT_EQ(first->position(), shootStart());
    EXPECT_FLOAT_EQ(first->scaleX(), 1.0f);
    BubbleSprite* second = scene->getPrepareBubble();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getBubbleType(), BubbleBasic7);
    EXPECT_LT(second->position().y, prepareStart().y) << "comes up from below the screen";
    EXPECT_EQ(countPlays("sound_nexBallJumpUp"), 1);
    runSeconds(0.35f);
    EXPECT_EQ(second->position(), prepareStart());
}

TEST_F(SupplyScene, EveryFlightSendsThePrepareBubbleToTheShooter) {
    makeBoard({"1 1 1 1 1 1 1 1 1"});
    scene->getShotQueue() = {2, 3, 5};
    fillShooter();
    ASSERT_EQ(kindOf(scene->getLoadedBubble()), 2);
    release(kStraightUp);
    ASSERT_TRUE(runTurn());
    // Longer than the 0.35 s in which a jump is finished, so 3 has arrived and 5, the last entry,
    // has taken its place on the pad.
    runSeconds(0.4f);
    EXPECT_EQ(kindOf(scene->getLoadedBubble()), 3);
    EXPECT_EQ(kindOf(scene->getPrepareBubble()), 5);
    EXPECT_EQ(kindAt(2, 5), 2);
}

TEST_F(SupplyScene, TheSwapExchangesTheTwoBubbles) {
    scene->getShotQueue() = {4, 7};
    fillShooter();
    BubbleSprite* loaded = scene->getLoadedBubble();
    BubbleSprite* prepare = scene->getPrepareBubble();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(prepare, nullptr);
    // The release point decides what happens: on the pad it swaps, and no shot starts, as the last
    // check confirms. The two roles have changed after 0.1 s, while the bubbles need until 0.4 s
    // to reach their places.
    release(prepareStart());  // a tap on the prepare pad
    runSeconds(0.1f);
    EXPECT_EQ(scene->getLoadedBubble(), prepare);
    EXPECT_EQ(scene->getPrepareBubble(), loaded);
    runSeconds(0.3f);
    EXPECT_EQ(prepare->position(), shootStart());
    EXPECT_EQ(loaded->position(), prepareStart());
    EXPECT_FALSE(scene->getIsShoot());
}

// With only the pad filled the swap must leave both places as they are, and not move the one
// bubble across.
TEST_F(SupplyScene, TheSwapNeedsBothBubbles) {
    scene->getShotQueue() = {4};
    scene->createPrepareBubble(prepareStart().x, prepareStart().y);
    BubbleSprite* prepare = scene->getPrepareBubble();
    scene->swapBubblePostion();
    EXPECT_EQ(scene->getPrepareBubble(), prepare);
    EXPECT_EQ(scene->getLoadedBubble(), nullptr);
}

TEST_F(SupplyScene, APropMayBeLoadedOnlyWhenNothingLikeItIs) {
    struct Case {
        const char* what;
        bool ready;
        int loaded;  // 0: nothing loaded
        BubbleType prop;
        bool allowed;
    };
    const Case cases[] = {
        {"a bomb over a colour", true, 1, BubbleBomb, true},
        {"a bomb over a bomb", true, 31, BubbleBomb, false},
        {"a bomb over a boosted bomb", true, 61, BubbleBomb, false},
        {"steel over a bomb", true, 31, BubbleSteel, true},
        {"ice over boosted ice", true, 59, BubbleIce, false},
        {"before the level is ready", false, 1, BubbleBomb, false},
        {"with nothing loaded", true, 0, BubbleBomb, false},
    };
    // The plain and the boosted kind count as alike, so 31 and 61 both refuse a bomb and 59
    // refuses ice, while steel may replace a bomb.
    for (const auto& c : cases) {
        restart();
        scene->setIsReady(c.ready);
        if (c.loaded) {
            // Puts the bubble straight into the shooter, with no jump to wait for.
            ASSERT_NE(scene->putShootBubble(BubbleType(c.loaded)), nullptr);
        }
        EXPECT_EQ(scene->canUserPropBubble(c.prop), c.allowed) << c.what;
    }
}

TEST_F(SupplyScene, NoPropDuringAFlight) {
    makeBoard({"1 1 1 1 1 1 1 1 1"});
    scene->setIsReady(true);
    scene->getShotQueue() = {2, 3};
    fillShooter();
    release(kStraightUp);
    runSeconds(0.1f);
    ASSERT_TRUE(scene->getIsShoot());
    EXPECT_FALSE(scene->canUserPropBubble(BubbleBomb));
    scene->createPropBubble(BubbleBomb);
    // The fired bubble has left the shooter and the next has not arrived, so a prop that was
    // wrongly accepted would show up here.
    EXPECT_EQ(scene->getLoadedBubble(), nullptr);
}

TEST_F(SupplyScene, APropReplacesTheLoadedBubbleAndComesBoostedWithItsBooster) {
    struct Case {
        BubbleType prop;
        StrengthEffect booster;
        int loadedKind;
        const char* sound;
    };
    const Case cases[] = {
        {BubbleBomb, StrengthEffectNone, 31, "sound_bombAppear"},
        {BubbleBomb, StrengthEffectBomb, 61, "sound_bombAppear"},
        {BubbleSteel, StrengthEffectSteel, 60, "sound_arrowAppear"},
        {BubbleIce, StrengthEffectIce, 59, "sound_iceAppear"},
        {BubbleIce, StrengthEffectNone, 29, "sound_iceAppear"},
    };
    for (const auto& c : cases) {
        restart();
        scene->setIsReady(true);
        scene->getShotQueue() = {4, 7, 2};
        fillShooter();
        // Filling the shooter may play sounds of its own; only those of the prop are to be
        // counted.
        AudioService::instance().clearRecords();
        setEffect(c.booster, c.booster == StrengthEffectNone ? 0 : 1);
        BubbleSprite* prepare = scene->getPrepareBubble();
        scene->createPropBubble(c.prop);
        EXPECT_EQ(kindOf(scene->getLoadedBubble()), c.loadedKind) << int(c.prop);
        EXPECT_EQ(scene->getLoadedBubble()->position(), shootStart());
        EXPECT_EQ(scene->getPrepareBubble(), prepare);
        // The prop takes nothing from the shot list: 4 and 7 went into the shooter, and 2 is still
        // there.
        EXPECT_EQ(scene->getShotQueue(), (std::vector<int>{2}));
        EXPECT_EQ(countPlays(c.sound), 1) << int(c.prop);
        // The prop and the prepare bubble; a third would mean that the replaced one was still on
        // the layer.
        EXPECT_EQ(shooterBubbles(), 2) << "the colour bubble it replaced is gone";
    }
}

TEST_F(SupplyScene, LoadingTheSamePropAgainChangesNothing) {
    scene->setIsReady(true);
    scene->getShotQueue() = {4, 7};
    fillShooter();
    scene->createPropBubble(BubbleSteel);
    BubbleSprite* steel = scene->getLoadedBubble();
    scene->createPropBubble(BubbleSteel);
    // Pointers are compared because a second steel bubble would have the same kind.
    EXPECT_EQ(scene->getLoadedBubble(), steel);
}

TEST_F(SupplyScene, PropsUsedAreTalliedByKind) {
    EXPECT_TRUE(scene->UserPropBubble(BubbleBomb, 1));
    EXPECT_TRUE(scene->UserPropBubble(BubbleIce, 2));
    EXPECT_TRUE(scene->UserPropBubble(BubbleBomb, 3));
    using Tally = std::vector<std::pair<BubbleType, int>>;
    // One entry for each kind, in order of first use, with the amounts added up: 1 + 3 = 4 bombs.
    EXPECT_EQ(scene->getPropUseList(), (Tally{{BubbleBomb, 4}, {BubbleIce, 2}}));
}
