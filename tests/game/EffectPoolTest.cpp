#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BubbleSprite.h"
#include "EffectPool.h"
#include "NumberLabelSprite.h"
#include "TweenFixture.h"
#include "engine/base/Holds.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ParticleSystem.h"

namespace {

// A w x h picture with a pattern in every pixel (colour and alpha), so that a picture drawn a
// fraction of a unit off, in another colour or opacity gives other pixels.
SDL_Surface* patterned(int w, int h, int seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint8 px[4] = {Uint8(x * 7 + seed), Uint8(y * 11 + seed * 3), Uint8(x * y + seed), Uint8(128 + (x + y) % 128)};
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, px, 4);
        }
    return s;
}

void addPatternedFrame(const std::string& name, int w, int h, int seed) {
    Texture* texture = TextureCache::instance().add("patterned:" + name, patterned(w, h, seed));
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, float(w), float(h)), false, {}, Size(float(w), float(h)));
    frame->setName(name);
    SpriteFrameCache::instance().addFrame(name, frame);
}

class EffectPoolTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        TextureCache::instance().add("test/ct.png", patterned(120, 40, 1));
        for (int d = 0; d <= 9; ++d) addPatternedFrame("ss_" + std::to_string(d) + ".png", 16, 24, 10 + d);
        addPatternedFrame("3.png", 52, 52, 30);
        addPatternedFrame("4.png", 52, 52, 40);
        renderer.reset(SdlRenderer::createSoftware(480, 800));
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        renderer.reset();
        TweenTest::TearDown();
    }

    // A landing's effects, as the level screen makes them: two floating scores, two particle
    // bursts, a drop copy jumping and fading, a burst copy waiting for its turn.
    static void landing(EffectPool& pool, Node* on) {
        TweenUtil::forgetShownScores();
        pool.scoreAway(on, 120, {100.5f, 300.25f});
        pool.scoreAway(on, 3400, {300, 500});
        pool.particleEffect(on, {200, 400});
        pool.particleEffect(on, {250.5f, 420});
        BubbleSprite* drop = pool.dropCopy(BubbleType(3), {150.7f, 610.2f});
        ASSERT_NE(drop, nullptr);
        on->addChild(drop);
        pool.dropJump(drop, 0.3f, 20);
        BubbleSprite* burst = pool.burstCopy(BubbleType(4), {220, 330});
        ASSERT_NE(burst, nullptr);
        on->addChild(burst);
    }

    // The layer drawn alone into the 480 x 800 picture: its pixels.
    std::vector<Uint8> drawn(Node* what) {
        renderer->beginFrame(Color4(0, 0, 0, 255));
        what->visit(*renderer, Transform::identity());
        renderer->endFrame();
        SDL_Surface* s = renderer->surface();
        std::vector<Uint8> pixels;
        for (int y = 0; y < s->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            pixels.insert(pixels.end(), row, row + s->w * 4);
        }
        return pixels;
    }

    std::unique_ptr<SdlRenderer> renderer;
};

// The second landing's effects come from the nodes of the first (left dirty on purpose in
// between) and draw exactly what a landing with new nodes draws, at every moment shown.
TEST_F(EffectPoolTest, ReusedEffectNodesDrawWhatNewOnesDraw) {
    const int moments[] = {1, 9, 20};   // frames after the landing: rising, mid-jump, fading
    std::vector<std::vector<Uint8>> fresh;
    {
        EffectPool pool;
        Layer* first = Layer::create();
        scene->addChild(first);
        landing(pool, first);
        int at = 0;
        for (int m : moments) {
            frames(m - at);
            at = m;
            fresh.push_back(drawn(first));
        }
        first->removeFromParent();
    }

    EffectPool pool;
    Layer* layer = Layer::create();
    scene->addChild(layer);
    landing(pool, layer);
    std::vector<Node*> used(layer->children().begin(), layer->children().end());
    ASSERT_EQ(used.size(), 6u);
    const std::size_t labels = pool.labels(), emitters = pool.emitters(), copies = pool.copies();
    // The turn plays out: the burst copy leaves as its bubble bursts, the rest goes by itself.
    layer->children().back()->removeFromParent();
    frames(6 * 60);
    ASSERT_EQ(layer->childCount(), 0u);
    // Left as no new node is: moved, turned, scaled, tinted, faded, hidden, tagged, renamed,
    // flipped, showing another value, holding particles of another draw.
    for (Node* n : used) {
        n->setPosition(7, 9);
        n->setRotation(33);
        n->setScale(2.5f);
        n->setSkewX(4);
        n->setColor({255, 0, 0});
        n->setOpacity(9);
        n->setVisible(false);
        n->setTag(99);
        n->setName("used");
        if (auto* label = dynamic_cast<NumberLabelSprite*>(n)) label->setValue(7);
        if (auto* bubble = dynamic_cast<BubbleSprite*>(n)) bubble->setFlipX(true);
        if (auto* particles = dynamic_cast<ParticleSystem*>(n)) {
            particles->resetSystem();
            particles->update(0.2f);
            ASSERT_GT(particles->particleCount(), 0u);
        }
    }

    landing(pool, layer);
    EXPECT_EQ(pool.labels(), labels) << "the labels were reused";
    EXPECT_EQ(pool.emitters(), emitters) << "the emitters were reused";
    EXPECT_EQ(pool.copies(), copies) << "the copies were reused";
    for (Node* n : layer->children())
        EXPECT_NE(std::find(used.begin(), used.end(), n), used.end()) << "a node of the first landing";
    int at = 0;
    for (std::size_t i = 0; i < std::size(moments); ++i) {
        frames(moments[i] - at);
        at = moments[i];
        SCOPED_TRACE(testing::Message() << moments[i] << " frames after the landing");
        EXPECT_TRUE(drawn(layer) == fresh[i]) << "the same pixels as new nodes";
    }
}

// Effects still showing keep their nodes: a second landing at once gets nodes of its own.
TEST_F(EffectPoolTest, EffectsStillShowingAreNotTakenFromUnderThem) {
    EffectPool pool;
    landing(pool, layer);
    frames(3);
    landing(pool, layer);
    EXPECT_EQ(layer->childCount(), 12u);
    EXPECT_EQ(pool.labels(), 4u);
    EXPECT_EQ(pool.emitters(), 4u);
    EXPECT_EQ(pool.copies(), 4u);
}

}  // namespace

namespace {

// A nudge's motion run again on another bubble goes where that bubble's nudge goes, frame by
// frame, as a new motion would.
TEST_F(EffectPoolTest, AMotionRunAgainFollowsItsNewEnds) {
    EffectPool pool;
    Node* first = Node::create();
    layer->addChild(first);
    first->setPosition(10, 10);
    pool.moveAndBack(first, 0.1f, {10, 10}, {20, 10});
    frames(30);
    ASSERT_EQ(first->position(), Vec2(10, 10));

    Node* again = Node::create();
    Node* fresh = Node::create();
    for (Node* n : {again, fresh}) {
        layer->addChild(n);
        n->setPosition(100, 100);
    }
    pool.moveAndBack(again, 0.1f, {100, 100}, {104.5f, 130.25f});
    TweenUtil::MoveBy(fresh, 0.1f, {100, 100}, {104.5f, 130.25f});
    EXPECT_EQ(pool.motions(), 1u) << "the first motion was run again";
    for (int f = 1; f <= 20; ++f) {
        frames(1);
        ASSERT_EQ(again->position(), fresh->position()) << "frame " << f;
    }
    EXPECT_EQ(again->position(), Vec2(100, 100));
}

}  // namespace

namespace {

// A kind of bubble of its own (as the boss and the key are).
class OtherBubble : public BubbleSprite {
public:
    static OtherBubble* make() { return createOfKind<OtherBubble>(BubbleType(4)); }
};

// A board bubble carried over as its own display copy draws exactly what a copy made for it
// draws, however the board had left it, now and as the frames go by: waiting to burst, and
// jumping and fading as a drop.
TEST_F(EffectPoolTest, ABoardBubbleMadeItsOwnCopyDrawsWhatACopyDraws) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "a drop" : "a burst");
        Layer* board = Layer::create();
        board->setPosition(3.5f, -20.25f);
        scene->addChild(board);
        BubbleSprite* bubble = BubbleSprite::create(BubbleType(4), 200, 300, 5, 6);
        ASSERT_NE(bubble, nullptr);
        board->addChild(bubble);
        // Left as a board bubble may be: turned, scaled, tinted, faded, tagged, flipped,
        // searched, in the middle of a nudge.
        bubble->setRotation(12);
        bubble->setScale(1.7f);
        bubble->setSkewY(3);
        bubble->setColor({0, 255, 0});
        bubble->setOpacity(100);
        bubble->setTag(5);
        bubble->setName("board");
        bubble->setFlipX(true);
        bubble->setIsSearch(true);
        TweenUtil::MoveBy(bubble, 0.2f, {200, 300}, {210, 290});
        frames(3);
        ASSERT_TRUE(EffectPool::canBeOwnCopy(*bubble));

        EffectPool pool;
        const Vec2 at = bubble->convertToWorldSpace() + Vec2(0.6f, 0.3f);
        Layer* carried = Layer::create();
        scene->addChild(carried);
        {
            Retained<BubbleSprite> kept(bubble);
            bubble->removeFromParent();
            ASSERT_TRUE(EffectPool::becomeCopy(*bubble, at));
            carried->addChild(bubble);
        }
        EXPECT_EQ(bubble->getIndexRow(), 0u);
        EXPECT_EQ(bubble->getIndexColumn(), 0u);
        EXPECT_FALSE(bubble->getIsSearch());

        Layer* copied = Layer::create();
        scene->addChild(copied);
        BubbleSprite* copy = drop ? pool.dropCopy(BubbleType(4), at) : pool.burstCopy(BubbleType(4), at);
        ASSERT_NE(copy, nullptr);
        copied->addChild(copy);
        if (drop) {
            pool.ownDropJump(bubble, 0.3f, 20);
            pool.dropJump(copy, 0.3f, 20);
        }
        for (int f = 0; f < 4; ++f) {
            SCOPED_TRACE(testing::Message() << f * 7 << " frames on");
            EXPECT_TRUE(drawn(carried) == drawn(copied)) << "the same pixels as a copy";
            frames(7);
        }
        for (Layer* l : {board, carried, copied}) l->removeFromParent();
    }
}

// Only a plain bubble that nothing else holds or shows on it is carried over.
TEST_F(EffectPoolTest, ABoardBubbleIsItsOwnCopyOnlyWhenNothingElseHasAPartInIt) {
    struct Case {
        const char* what;
        std::function<BubbleSprite*()> make;
        bool carried;
    };
    std::vector<Retained<Node>> holders;
    std::vector<Holds::Token> tokens;
    const Case cases[] = {
        {"a plain bubble", [] { return BubbleSprite::create(BubbleType(4)); }, true},
        {"a bubble of a kind of its own", [] { return static_cast<BubbleSprite*>(OtherBubble::make()); }, false},
        {"a bubble showing something on it",
         [] {
             BubbleSprite* b = BubbleSprite::create(BubbleType(4));
             b->addChild(Node::create());
             return b;
         },
         false},
        {"a bubble held by someone else",
         [&] {
             BubbleSprite* b = BubbleSprite::create(BubbleType(4));
             holders.emplace_back(b);
             return b;
         },
         false},
        {"a bubble held still",
         [&] {
             BubbleSprite* b = BubbleSprite::create(BubbleType(4));
             tokens.push_back(b->holds().hold("test"));
             return b;
         },
         false},
    };
    for (const Case& c : cases) {
        BubbleSprite* b = c.make();
        ASSERT_NE(b, nullptr) << c.what;
        layer->addChild(b);
        frames(1);   // what its making left to the frame's end is let go
        EXPECT_EQ(EffectPool::canBeOwnCopy(*b), c.carried) << c.what;
    }
}

}  // namespace

namespace {

// A big drop: more scores than there is room for around the bubbles. The pool gives up on a
// score without room before it takes a label for it (from the room labels showed that score
// in); the same scores show at the same places, with the same values, as new labels would.
TEST_F(EffectPoolTest, ScoresWithoutRoomAreGivenUpAsNewLabelsWould) {
    const Vec2 points[] = {{200, 400}, {210, 395}, {190, 410}, {205, 420}};
    auto shown = [](Layer* on) {
        std::vector<std::pair<int, Vec2>> scores;
        for (Node* n : on->children())
            if (auto* label = dynamic_cast<NumberLabelSprite*>(n)) scores.emplace_back(label->getValue(), label->position());
        return scores;
    };
    auto drop = [&](auto&& score, Layer* on) {
        TweenUtil::forgetShownScores();
        for (int i = 0; i < 48; ++i) {
            score(on, 10 * (1 + i % 6), points[i % 4]);
            // Now and then one further off, where there is room.
            if (i % 8 == 7) score(on, 10 * (1 + i % 5), {60.0f + 4.0f * float(i), 150.0f + 9.0f * float(i)});
        }
    };
    Layer* fresh = Layer::create();
    scene->addChild(fresh);
    drop([](Layer* on, int value, Vec2 at) { TweenUtil::scoreAway(on, value, 0, at); }, fresh);

    EffectPool pool;
    Layer* pooled = Layer::create();
    scene->addChild(pooled);
    drop([&](Layer* on, int value, Vec2 at) { pool.scoreAway(on, value, at); }, pooled);
    const auto expected = shown(fresh);
    EXPECT_LT(expected.size(), 54u) << "some scores found no room";
    EXPECT_EQ(shown(pooled), expected);
}

}  // namespace
