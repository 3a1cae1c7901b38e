/*
 * Checks what the TweenUtil effects put on a layer: places, sizes, opacity, pictures, sounds,
 * callbacks and how long the nodes stay. Each test gets a new layer and a sound recorder from the
 * fixture, starts an effect, looks at its nodes at once, then steps the clock with frames(), 60 to
 * the second, and looks again. Rules with several thresholds are tables walked by a loop. The
 * effects remove their own nodes, so a node pointer is good only until then.
 */
#include <functional>
#include <vector>

#include "NumberLabelSprite.h"
#include "Session.h"
#include "TweenFixture.h"
#include "TweenUtil.h"

namespace {

using Effects = TweenTest;

struct BannerCase {
    void (*play)(Node* layer, Vec2 point, int count);
    int count;
    const char* frame;   // null: nothing shown
    const char* sound;
};

// A combo banner needs a count of 2; its picture follows the count up to con10, while its sound
// stops rising at 5, so 9 gives con9 with sound_connect5. A chain banner needs 5, and its picture
// number is half the count rounded down, less one, at most 5: 7 gives 3 - 1 = 2, and 30 gives
// link5.
TEST_F(Effects, ComboAndChainBannerLevels) {
    auto con = &TweenUtil::conEffect;
    auto link = &TweenUtil::linkEffect;
    const BannerCase cases[] = {
        {con, 0, nullptr, nullptr},
        {con, 1, nullptr, nullptr},
        {con, 2, "con2.png", "sound_connect2.mp3"},
        {con, 3, "con3.png", "sound_connect3.mp3"},
        {con, 4, "con4.png", "sound_connect4.mp3"},
        {con, 5, "con5.png", "sound_connect5.mp3"},
        {con, 9, "con9.png", "sound_connect5.mp3"},
        {con, 10, "con10.png", "sound_connect5.mp3"},
        {con, 15, "con10.png", "sound_connect5.mp3"},
        {link, 4, nullptr, nullptr},
        {link, 5, "link1.png", "sound_link1.mp3"},
        {link, 6, "link2.png", "sound_link2.mp3"},
        {link, 7, "link2.png", "sound_link2.mp3"},
        {link, 8, "link3.png", "sound_link3.mp3"},
        {link, 9, "link3.png", "sound_link3.mp3"},
        {link, 10, "link4.png", "sound_link4.mp3"},
        {link, 11, "link4.png", "sound_link4.mp3"},
        {link, 12, "link5.png", "sound_link5.mp3"},
        {link, 30, "link5.png", "sound_link5.mp3"},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.play == con ? "combo " : "chain ") << c.count);
        layer->removeAllChildren();
        AudioService::instance().clearRecords();
        c.play(layer, {100, 300}, c.count);
        if (!c.frame) {
            EXPECT_EQ(layer->childCount(), 0u);
            EXPECT_TRUE(soundsPlayed().empty());
            // A silent row ends here: it has no child to look at, and building a std::string from
            // its null sound would be undefined.
            continue;
        }
        ASSERT_EQ(layer->childCount(), 1u);
        EXPECT_EQ(frameOf(layer->children()[0]), c.frame);
        EXPECT_FLOAT_EQ(layer->children()[0]->scale(), 0.2f);
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{c.sound});
    }
}

TEST_F(Effects, ChainBannerStandsInTheScreenCentre) {
    TweenUtil::linkEffect(layer, {10, 10}, 6);
    EXPECT_EQ(layer->children()[0]->position(), Vec2(240, 400));
}

// The place varies within a range, so both sides are tried twenty times. A burst on the left keeps
// its height and shifts in x only; one at (400, 900) also comes down to a y from 600 to just under
// 700.
TEST_F(Effects, ComboBannerStandsLeftOrRightAndComesDownFromAboveTheScreen) {
    for (int i = 0; i < 20; ++i) {
        layer->removeAllChildren();
        TweenUtil::conEffect(layer, {100, 300}, 3);
        Vec2 left = layer->children()[0]->position();
        EXPECT_EQ(left.y, 300);
        EXPECT_GE(left.x, 120);
        EXPECT_LT(left.x, 260);

        layer->removeAllChildren();
        TweenUtil::conEffect(layer, {400, 900}, 3);
        Vec2 right = layer->children()[0]->position();
        EXPECT_GE(right.y, 600);
        EXPECT_LT(right.y, 700);
        EXPECT_GE(right.x, 220);
        EXPECT_LT(right.x, 360);
    }
}

// The banner grows from 0.2 to 2, settles at 1 and only then fades, so opacity is still full after
// 42 frames. The last look is at 2.2 s, inside the 5 s the node stays on the layer.
TEST_F(Effects, ComboBannerGrowsShrinksAndFades) {
    TweenUtil::conEffect(layer, {100, 300}, 2);
    Node* banner = layer->children()[0];
    frames(24);   // 0.4 s
    EXPECT_FLOAT_EQ(banner->scale(), 2.0f);
    frames(18);   // 0.3 s
    EXPECT_FLOAT_EQ(banner->scale(), 1.0f);
    EXPECT_EQ(banner->opacity(), 255);
    frames(90);   // 1.5 s
    EXPECT_EQ(banner->opacity(), 0);
}

struct ScoreCase {
    Vec2 burst;
    bool shown;
    Vec2 at;
};

// The rows fit these limits: x below 100 moves right by 150, x above 540 moves left by 150, y
// above 750 moves down by 150, and y above 900 shows nothing. So (50, 780) becomes (200, 630),
// while 100, 540 and 750 themselves stay put.
TEST_F(Effects, FloatingScoreIsPulledInFromTheEdges) {
    const ScoreCase cases[] = {
        {{50, 780}, true, {200, 630}},  {{50, 950}, false, {}},       {{300, 901}, false, {}},
        {{300, 900}, true, {300, 750}}, {{600, 100}, true, {450, 100}}, {{99, 750}, true, {249, 750}},
        {{100, 751}, true, {100, 601}}, {{540, 200}, true, {540, 200}}, {{240, 400}, true, {240, 400}},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.burst.x << "," << c.burst.y);
        Vec2 at;
        EXPECT_EQ(TweenUtil::scoreAwayPosition(c.burst, at), c.shown);
        if (c.shown) EXPECT_EQ(at, c.at);
    }
    layer->removeAllChildren();
    TweenUtil::scoreAway(layer, 250, 0.7f, {240, 400});
    ASSERT_EQ(layer->childCount(), 1u);
    auto* label = dynamic_cast<NumberLabelSprite*>(layer->children()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->position(), Vec2(240, 400));
    EXPECT_EQ(label->getValue(), 250);
    EXPECT_EQ(label->getDigitFormat(), "ss_%d.png");
    EXPECT_EQ(label->childCount(), 3u);
}

// A big drop: the scores of one spot step up and down out of each other's way, stay below the
// head-up display, are not shown at all where no place is left, and free their places once
// they have faded.
TEST_F(Effects, FloatingScoresOfABigDropStayApartAndBelowTheTopBar) {
    layer->removeAllChildren();
    frames(60);   // places taken by earlier tests are free again
    std::vector<Rect> boxes;
    for (int i = 0; i < 40; ++i) TweenUtil::scoreAway(layer, 1200 + i, 0.7f, {240, 400});
    ASSERT_GE(layer->childCount(), 10u);
    EXPECT_LT(layer->childCount(), 40u) << "some had no free place";
    const float screenTop = Session::sharedSession()->getScreenHeight();
    for (Node* child : layer->children()) {
        auto* label = static_cast<NumberLabelSprite*>(child);
        const Rect digits = label->digitsBox();
        // The digits' box is measured from the label's lower left corner, while position is its
        // centre, so half the content size is taken off first.
        Rect box(label->position().x - label->contentSize().width / 2 + digits.minX(),
                 label->position().y - label->contentSize().height / 2 + digits.minY(), digits.size.width,
                 digits.size.height);
        EXPECT_LE(box.maxY(), screenTop - 90) << label->getValue();
        // The current box joins the list only after this loop, so each pair is compared once and
        // no label with itself.
        for (const Rect& other : boxes)
            EXPECT_FALSE(other.intersects(box)) << label->getValue() << " at " << box.minY() << " and " << other.minY();
        boxes.push_back(box);
    }
    // Near the top, a score starts low enough to be read.
    layer->removeAllChildren();
    frames(60);
    TweenUtil::scoreAway(layer, 500, 0.7f, {240, screenTop - 60});
    ASSERT_EQ(layer->childCount(), 1u);
    EXPECT_LE(layer->children()[0]->position().y, screenTop - 100);
    // Gone, its place is free again.
    frames(60);
    TweenUtil::scoreAway(layer, 600, 0.7f, {240, 400});
    // The faded score is still a child, as it stays for 5 s, so the new one is taken from the back
    // of the list.
    EXPECT_EQ(layer->children().back()->position(), Vec2(240, 400));
}

// One drift lifts the label by 2 in 0.3 s. The digits are nodes of their own, so their opacity is
// checked besides the label's.
TEST_F(Effects, FloatingScoreDriftsAndFadesWithItsDigits) {
    TweenUtil::scoreAway(layer, 7, 0.7f, {240, 400});
    auto* label = dynamic_cast<NumberLabelSprite*>(layer->children()[0]);
    frames(36);   // two drifts
    EXPECT_EQ(label->position(), Vec2(240, 404));
    frames(12);
    EXPECT_EQ(label->opacity(), 0);
    EXPECT_EQ(label->children()[0]->opacity(), 0);
}

// The edge itself, y 800, still counts as on the screen; one above it creates no node.
TEST_F(Effects, ParticlesAreSkippedAboveTheScreenAndGoWhenBurntOut) {
    TweenUtil::particleEffect(layer, {100, 801});
    EXPECT_EQ(layer->childCount(), 0u);
    TweenUtil::particleEffect(layer, {100, 800});
    ASSERT_EQ(layer->childCount(), 1u);
    EXPECT_EQ(layer->children()[0]->tag(), 1);
    EXPECT_EQ(layer->children()[0]->position(), Vec2(100, 800));
    // Emits for 0.5 s (the description says 2 s); its particles live 0.5 s.
    frames(framesFor(1.1f));
    EXPECT_EQ(layer->childCount(), 0u);
}

struct LifetimeCase {
    const char* name;
    std::function<void(Node*)> play;
    float lifetime;   // seconds until the last node is gone
};

// Every self-removing effect leaves the layer as it found it, and not before its time.
TEST_F(Effects, NothingIsLeftBehindAfterTheLifetime) {
    const LifetimeCase cases[] = {
        {"scoreAway", [](Node* l) { TweenUtil::scoreAway(l, 30, 0.7f, {200, 200}); }, 5},
        {"conEffect", [](Node* l) { TweenUtil::conEffect(l, {200, 200}, 4); }, 5},
        {"linkEffect", [](Node* l) { TweenUtil::linkEffect(l, {200, 200}, 8); }, 5},
        {"collGoldEff", [](Node* l) { TweenUtil::collGoldEff(l, {100, 100}, {400, 700}, 0.9f, {}); }, 5},
        {"collKeyEff", [](Node* l) { TweenUtil::collKeyEff(l, "key.png", {100, 100}, {480, 800}); }, 4},
        {"bombEffect", [](Node* l) { TweenUtil::bombEffect(l, {200, 200}); }, 5},
        {"lightningEffect", [](Node* l) { TweenUtil::lightningEffect(l, {200, 200}); }, 5},
        {"bossSpitBallEffect", [](Node* l) { TweenUtil::bossSpitBallEffect(l, {200, 200}); }, 0.8f},
        {"bossSpitBallSkillEffect", [](Node* l) { TweenUtil::bossSpitBallSkillEffect(l, {200, 200}); }, 0.8f},
        {"seaWaveAmi", [](Node* l) { TweenUtil::seaWaveAmi(l, {240, -95}, {240, 300}, 0.3f, {}); }, 0.3f},
        {"addHpEffect", [](Node* l) { TweenUtil::addHpEffect(l, {240, 500}, {}, 0.3f); }, 0.9f},
        {"reduceHpEffect", [](Node* l) { TweenUtil::reduceHpEffect(l, {240, 500}, {}, 0); }, 0.6f},
        {"floatMsg", [](Node* l) {
             TweenUtil::floatMsg(l, {300, 500}, "hello", nullptr, 300, 2, 28, {255, 246, 0}, {203, 62, 13});
         }, 5},
        {"floatMsg on a panel", [](Node* l) {
             TweenUtil::floatMsg(l, {300, 500}, "hello", "test/ct.png", 300, 2, 28, {107, 63, 1}, {203, 62, 13});
         }, 2},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer->removeAllChildren();
        c.play(layer);
        EXPECT_GT(layer->childCount(), 0u);
        // The window is narrow: for 0.3 s, framesFor gives 18, so the effect must still be there
        // after 15 frames and gone after 20. For 5 s the two looks are at 297 and 302.
        frames(framesFor(c.lifetime) - 3);
        EXPECT_GT(layer->childCount(), 0u) << "gone too early";
        frames(5);
        EXPECT_EQ(layer->childCount(), 0u);
    }
}

struct Calls {
    int count = 0;
    void done() { ++count; }
};

struct CallbackCase {
    const char* name;
    std::function<void(Node*, Callback<>)> play;
    float when;
};

TEST_F(Effects, CallbacksComeWhenTheEffectArrives) {
    const CallbackCase cases[] = {
        {"collGoldEff", [](Node* l, Callback<> cb) { TweenUtil::collGoldEff(l, {0, 0}, {300, 600}, 0.9f, cb); }, 0.9f},
        {"seaWaveAmi", [](Node* l, Callback<> cb) { TweenUtil::seaWaveAmi(l, {0, 0}, {0, 300}, 0.3f, cb); }, 0.3f},
        {"addHpEffect", [](Node* l, Callback<> cb) { TweenUtil::addHpEffect(l, {0, 0}, cb, 0.3f); }, 0.9f},
        {"reduceHpEffect", [](Node* l, Callback<> cb) { TweenUtil::reduceHpEffect(l, {0, 0}, cb, 0.4f); }, 1.0f},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer is not cleared between rows, and a coin stays on it for 5 s, so each row
        // counts in an object of its own.
        Calls calls;
        c.play(layer, Callback<>(&calls, &Calls::done));
        frames(framesFor(c.when) - 2);
        EXPECT_EQ(calls.count, 0);
        frames(3);
        EXPECT_EQ(calls.count, 1);
    }
}

// The coin makes three backward turns, -1080 degrees, in 0.9 s. A steady spin would stand at -540
// half way; the check there asks only for more than one turn.
TEST_F(Effects, CoinSpinsAlongItsCurveToTheTarget) {
    TweenUtil::collGoldEff(layer, {100, 100}, {400, 700}, 0.9f, {});
    Node* coin = layer->children()[0];
    EXPECT_EQ(frameOf(coin), "gold.png");
    frames(framesFor(0.45f));
    EXPECT_LT(coin->rotation(), -360);
    frames(framesFor(0.45f));
    EXPECT_EQ(coin->position(), Vec2(400, 700));
    EXPECT_FLOAT_EQ(coin->rotation(), -1080);
}

// The fixture's pictures are 30 high, so the rises are 60 and 120. The last look is one frame
// before 0.6 s, because the reduce node is gone by then; a steady rise would be short by 60 / 36,
// about 1.7, and 120 / 36, about 3.3, which the tolerances allow.
TEST_F(Effects, LivesRiseByTwiceOrFourTimesTheirHeight) {
    TweenUtil::addHpEffect(layer, {240, 500}, {}, 0);
    TweenUtil::reduceHpEffect(layer, {100, 500}, {}, 0);
    Node* add = layer->childByTag(10000);
    Node* reduce = layer->childByTag(10001);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(reduce, nullptr);
    EXPECT_EQ(frameOf(add), "add_hp.png");
    EXPECT_EQ(frameOf(reduce), "reduce_hp.png");
    EXPECT_EQ(add->zOrder(), 10000);
    EXPECT_EQ(reduce->zOrder(), 10001);
    frames(framesFor(0.6f) - 1);
    EXPECT_NEAR(add->position().y, 500 + 2 * 30, 2);
    EXPECT_NEAR(reduce->position().y, 500 + 4 * 30, 4);
}

// The shake moves the whole scene, not the layer. It must end exactly at the origin, since an
// offset left over would shift everything drawn in the scene.
TEST_F(Effects, BombShakesTheSceneBackIntoPlaceAndPlaysItsSound) {
    TweenUtil::bombEffect(layer, {200, 300});
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound_bomb.mp3"});
    Node* blast = layer->children()[0];
    EXPECT_EQ(frameOf(blast), "010001.png");
    EXPECT_EQ(blast->zOrder(), 1);
    frames(8);   // the 0.12 s frames move on
    EXPECT_EQ(frameOf(blast), "010002.png");
    EXPECT_NE(scene->position(), Vec2(0, 0));
    frames(12);
    EXPECT_EQ(scene->position(), Vec2(0, 0));
}

// The bolt stands at x 240 whatever the burst's x, and its y is capped at 650: 780 becomes 650,
// and 500 stays.
TEST_F(Effects, LightningStaysBelowTheTopOfTheField) {
    TweenUtil::lightningEffect(layer, {30, 780});
    TweenUtil::lightningEffect(layer, {30, 500});
    EXPECT_EQ(layer->children()[0]->position(), Vec2(240, 650));
    EXPECT_EQ(layer->children()[1]->position(), Vec2(240, 500));
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"sound_bomb.mp3", "sound_bomb.mp3"}));
    // Three runs of its two 0.1 s frames, then a 0.2 s fade.
    frames(36);
    EXPECT_EQ(layer->children()[0]->opacity(), 255);
    frames(13);
    EXPECT_EQ(layer->children()[0]->opacity(), 0);
}

// The second message with tag 300 takes the first one's place. The panel is sized from its label,
// 40 wider and 20 higher, and the label sits 5 above the middle.
TEST_F(Effects, AFloatingMessageOnAPanelReplacesTheOneWithItsTag) {
    TweenUtil::floatMsg(layer, {300, 500}, "first", "test/ct.png", 300, 2, 28, {107, 63, 1}, {203, 62, 13});
    TweenUtil::floatMsg(layer, {300, 500}, "second", "test/ct.png", 300, 2, 28, {107, 63, 1}, {203, 62, 13});
    ASSERT_EQ(layer->childCount(), 1u);
    Node* panel = layer->children()[0];
    EXPECT_EQ(panel->tag(), 300);
    EXPECT_EQ(panel->position(), Vec2(300, 500));
    ASSERT_EQ(panel->childCount(), 1u);
    Node* label = panel->children()[0];
    EXPECT_FLOAT_EQ(panel->contentSize().width, label->contentSize().width + 40);
    EXPECT_FLOAT_EQ(panel->contentSize().height, label->contentSize().height + 20);
    EXPECT_EQ(label->position(), Vec2(panel->contentSize().width / 2, panel->contentSize().height / 2 + 5));
}

// The place varies, so it is tried ten times. From (20, 300), x grows by 200 plus less than 40 and
// y drops by 40 plus less than 40, so 260 is excluded for x but allowed for y.
TEST_F(Effects, AFloatingMessageKeepsClearOfTheLowerLeft) {
    for (int i = 0; i < 10; ++i) {
        layer->removeAllChildren();
        TweenUtil::floatMsg(layer, {20, 300}, "tip", nullptr, 300, 5, 28, {255, 246, 0}, {203, 62, 13});
        Vec2 at = layer->children()[0]->position();
        EXPECT_GE(at.x, 220);
        EXPECT_LT(at.x, 260);
        EXPECT_LE(at.y, 260);
        EXPECT_GT(at.y, 220);
    }
}

TEST_F(Effects, TheKeyFliesToTheCentreOfItsHalo) {
    TweenUtil::collKeyEff(layer, "key.png", {100, 100}, {480, 800});
    ASSERT_EQ(layer->childCount(), 2u);
    Node* halo = layer->children()[0];
    Node* key = layer->children()[1];
    EXPECT_EQ(frameOf(halo), "ww2.png");
    EXPECT_EQ(halo->opacity(), 0);
    frames(12);
    EXPECT_EQ(key->position(), Vec2(240, 400));
    EXPECT_FLOAT_EQ(key->scale(), 1.5f);
    frames(18);
    EXPECT_FLOAT_EQ(halo->scale(), 0.9f);
    EXPECT_EQ(halo->opacity(), 255);
}

}  // namespace
