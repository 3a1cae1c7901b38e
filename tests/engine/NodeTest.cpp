/*
 * Checks the node tree from its arithmetic to its drawing: where a transform puts points, how
 * children are ordered and kept alive, which events a subtree gets and what reaches the renderer.
 * The plain tests build loose nodes and drain the autorelease pool themselves. Those on the engine
 * fixture put nodes on its running scene and step frames, 60 of which make up one second of an
 * action.
 */
#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace {

// The margin takes up the float rounding of sines and cosines.
void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST(NodeTransform, PlacesTheAnchorAndTurnsAboutIt) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        float scaleX, scaleY, rotation, skewX;
        bool byCorner;
        Vec2 local, world;  // a point of the 100 x 50 node and where it ends up in the parent
    };
    // Position places the anchor, here (50, 25) for a centred one, so the corner lands at (50, 75)
    // for position (100, 100); by corner, the corner itself lands there. Scaling: (100, 50) is
    // (50, 25) from the anchor, times 2 and 3 gives (100, 75). Half a turn: the corner's (-50,
    // -25) becomes (50, 25), plus the position (50, 25) gives (100, 50). Skew moves x by y *
    // tan(45), so (0, 10) goes to (10, 10).
    const Case cases[] = {
        {"plain", {10, 20}, {0, 0}, 1, 1, 0, 0, false, {0, 0}, {10, 20}},
        {"centre anchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, 0, false, {50, 25}, {100, 100}},
        {"centre anchor corner", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, 0, false, {0, 0}, {50, 75}},
        {"by corner", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, 0, true, {0, 0}, {100, 100}},
        {"scale about anchor", {0, 0}, {0.5f, 0.5f}, 2, 3, 0, 0, false, {100, 50}, {100, 75}},
        {"clockwise 90", {0, 0}, {0, 0}, 1, 1, 90, 0, false, {10, 0}, {0, -10}},
        {"rotate about anchor", {50, 25}, {0.5f, 0.5f}, 1, 1, 180, 0, false, {0, 0}, {100, 50}},
        {"skew x 45", {0, 0}, {0, 0}, 1, 1, 0, 45, false, {0, 10}, {10, 10}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setSkewX(c.skewX);
        n->setPositionsByCorner(c.byCorner);
        expectNear(n->localTransform().apply(c.local), c.world, c.what);
    }
    // Nothing runs frames here, so the nodes made above are let go by hand.
    AutoreleasePool::instance().drain();
}

TEST(NodeTransform, WorldConversionsRoundTripThroughNestedNodes) {
    Node* parent = Node::create();
    parent->setPosition(200, 300);
    parent->setRotation(30);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 40});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setSkewY(10);
    parent->addChild(child);
    // (20, 20) is the middle of the 40 x 40 child. Skew works about the anchor, so this point
    // still lands on the child's position in the parent, (10, 0).
    Vec2 world = child->convertToWorldSpace({20, 20});  // the child's anchor
    expectNear(world, parent->convertToWorldSpace({10, 0}), "anchor lands on its position");
    expectNear(child->convertToNodeSpace(world), {20, 20}, "back to node space");
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace({3, 37})), {3, 37}, "any point");
    Rect box = child->worldBoundingBox();
    EXPECT_TRUE(box.contains(world));
    AutoreleasePool::instance().drain();
}

TEST(NodeTree, ZOrderKeepsArrivalOrderAndTagsFindChildren) {
    Node* root = Node::create();
    const int zs[] = {0, -1, 2, 0, -1, 0};
    std::vector<Node*> made;
    for (int i = 0; i < 6; ++i) {
        Node* n = Node::create();
        root->addChild(n, zs[i], 100 + i);
        made.push_back(n);
    }
    // Sorted by z, equals in order of arrival: 1 and 4 at -1, then 0, 3 and 5 at 0, then 2.
    std::vector<Node*> want = {made[1], made[4], made[0], made[3], made[5], made[2]};
    EXPECT_EQ(root->children(), want);
    made[0]->setZOrder(1);  // moves behind its new equals
    want = {made[1], made[4], made[3], made[5], made[0], made[2]};
    EXPECT_EQ(root->children(), want);
    EXPECT_EQ(root->childByTag(103), made[3]);
    EXPECT_EQ(root->childByTag(999), nullptr);
    root->removeChildByTag(103);
    EXPECT_EQ(root->childCount(), 5u);
    // The removed node can still be read because the autorelease pool holds it until the drain.
    EXPECT_EQ(made[3]->parent(), nullptr);
    AutoreleasePool::instance().drain();
}

TEST(NodeTree, ParentsHoldTheirChildren) {
    Node* child = Node::create();
    child->retain();
    {
        Node* parent = Node::create();
        parent->addChild(child);
        EXPECT_EQ(child->referenceCount(), 3u);  // us, the pool, the parent
        AutoreleasePool::instance().drain();     // the parent goes away, letting go of the child
    }
    // From 3, the drain took the pool's reference and the dying parent gave up its own.
    EXPECT_EQ(child->referenceCount(), 1u);
    EXPECT_EQ(child->parent(), nullptr);
    child->release();
}

TEST(NodeLook, OpacityCascadesOnlyWhereAsked) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    a->setOpacity(128);
    b->setOpacity(128);
    EXPECT_EQ(c->displayedOpacity(), 255);
    EXPECT_EQ(b->displayedOpacity(), 128);
    a->setCascadesOpacity(true);
    b->setCascadesOpacity(true);
    // 128 * 128 / 255 gives 64; c, opaque itself, takes that over from b.
    EXPECT_EQ(b->displayedOpacity(), 64);
    EXPECT_EQ(c->displayedOpacity(), 64);
    AutoreleasePool::instance().drain();
}

using NodeLife = EngineTest;

TEST_F(NodeLife, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> j;
    JournalNode* a = JournalNode::create(&j, "a");
    a->addChild(JournalNode::create(&j, "b"));
    // The journal starts here: putting b under a before a was on the scene logged nothing.
    scene->addChild(a);
    EXPECT_EQ(j, (std::vector<std::string>{"a.enter", "b.enter", "a.enterFinished", "b.enterFinished"}));
    EXPECT_TRUE(a->isRunning());
    j.clear();
    a->removeFromParent();
    EXPECT_EQ(j, (std::vector<std::string>{"a.exitStarting", "b.exitStarting", "a.exit", "b.exit"}));
}

TEST_F(NodeLife, RemovingWithoutCleanupKeepsActionsForLater) {
    Node* n = Node::create();
    n->retain();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    // The action stays with the node but stands still while it is off the scene: the next 30
    // frames leave x at 30, and 30 more after its return finish the way to 60.
    n->removeFromParent(false);
    frames(30);
    EXPECT_NEAR(n->position().x, 30, 0.01f);
    scene->addChild(n);
    frames(30);
    EXPECT_NEAR(n->position().x, 60, 0.01f);
    n->runAction(MoveBy::create(1, {60, 0}));
    n->removeFromParent(true);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    n->release();
}

// Records the order nodes are drawn in.
struct ListRenderer : Renderer {
    void beginFrame(const Color4&) override { ++frames; }
    void endFrame() override {}
    void fillRect(const Transform& world, const Rect&, const Color4& c) override {
        fills.push_back({world.tx, c.a});
    }
    void drawTexture(const Texture&, const Rect&, bool, const Transform&, const Rect&, const Color4&) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    int frames = 0;
    std::vector<std::pair<float, int>> fills;  // x of the drawn layer, alpha
};

TEST_F(NodeLife, DrawsInZOrderWithDisplayedOpacity) {
    ListRenderer r;
    Director::instance().setRenderer(&r);
    ColorLayer* back = ColorLayer::create({255, 0, 0, 200}, 10, 10);
    back->setPosition(1, 0);
    ColorLayer* front = ColorLayer::create({0, 255, 0, 255}, 10, 10);
    front->setPosition(2, 0);
    ColorLayer* under = ColorLayer::create({0, 0, 255, 255}, 10, 10);
    under->setPosition(3, 0);
    ColorLayer* hidden = ColorLayer::create({0, 0, 0, 255}, 10, 10);
    hidden->setVisible(false);
    scene->addChild(front, 1);
    scene->addChild(back, 0);
    front->addChild(under, -1);
    front->addChild(hidden);
    front->setCascadesOpacity(true);
    front->setOpacity(102);
    frames(1);
    // back (z 0), then front's negative child before front itself
    std::vector<std::pair<float, int>> want = {{1, 200}, {5, 102}, {2, 102}};
    // The child under sits at 2 + 3 = 5 and takes front's opacity, 255 * 102 / 255 = 102; the
    // hidden layer leaves no entry.
    EXPECT_EQ(r.fills, want);
    Director::instance().pause();
    frames(1);
    EXPECT_EQ(r.frames, 2);  // drawing goes on while paused
}

}  // namespace
