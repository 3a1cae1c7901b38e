/*
 * Exercises a pool that hands a node out again once the pool's own reference is the last one, and
 * the function that puts a used node back to its starting state. Reuse rests on reference counts:
 * a newly made node also has an autorelease reference, so the tests run a frame before they expect
 * it to be free. They also pin down the order of reuse, the limit on kept nodes and what clearing
 * leaves behind.
 */
#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/NodePool.h"

namespace {

using Pool = NodePool<Node>;
using NodePoolTest = EngineTest;

Node* take(Pool& pool, bool& reused) {
    // The maker is called when no kept node is free; the pool sets reused either way. A missing
    // slot becomes a null node.
    Pool::Slot* slot = pool.take([] { return Node::create(); }, reused);
    return slot ? slot->node.get() : nullptr;
}

// A node is handed out again only once nothing but the pool holds it, whatever held it.
TEST_F(NodePoolTest, ANodeIsTakenAgainOnlyOnceNothingElseHoldsIt) {
    struct Case {
        const char* holder;
        void (*hold)(Node* node, Node* parent);
        void (*letGo)(Node* node);
    };
    // The lambdas capture nothing, which lets them be stored as plain function pointers. The
    // action repeats forever so that it can't end by itself and free the node early.
    const Case cases[] = {
        {"a parent", [](Node* n, Node* p) { p->addChild(n); }, [](Node* n) { n->removeFromParent(); }},
        {"a running action",
         [](Node* n, Node*) { n->runAction(Forever::create(RotateBy::create(1, 90))); },
         [](Node* n) { n->stopAllActions(); }},
        {"a reference of someone else's", [](Node* n, Node*) { n->retain(); }, [](Node* n) { n->release(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        Pool pool;
        // Starts true so that the false expected below must have come from the pool.
        bool reused = true;
        Node* first = take(pool, reused);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(reused);
        frames(1);   // the autorelease of its making is over
        c.hold(first, scene);
        Node* second = take(pool, reused);
        EXPECT_FALSE(reused);
        EXPECT_NE(second, first) << "a node in use is never handed out";
        EXPECT_EQ(pool.size(), 2u);
        // The second node's autorelease reference ends here, so both nodes are free once the first
        // is let go and the order of reuse shows.
        frames(1);
        c.letGo(first);
        EXPECT_EQ(take(pool, reused), first) << "the one taken longest ago comes back first";
        EXPECT_TRUE(reused);
        EXPECT_EQ(take(pool, reused), second);
        EXPECT_TRUE(reused);
        EXPECT_EQ(pool.size(), 2u);
    }
}

TEST_F(NodePoolTest, ANodeNotUsedAfterAllIsTheNextTakenAndNoMoreThanTheLimitAreKept) {
    Pool pool(2);
    bool reused = false;
    Node* a = take(pool, reused);
    Node* b = take(pool, reused);
    frames(1);
    // With both kept nodes on the scene, the pool has none free and is already at its limit of 2.
    scene->addChild(a);
    scene->addChild(b);
    Node* c = take(pool, reused);   // beyond the limit: handed out, not kept
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool.size(), 2u);
    scene->removeChild(a);
    frames(1);
    EXPECT_EQ(take(pool, reused), a);
    pool.putBack(a);
    EXPECT_EQ(take(pool, reused), a) << "put back: it is taken again before any other";
    // The count goes by who holds a node, not by who took it: a was just taken but nothing else
    // holds it, while b is still on the scene.
    EXPECT_EQ(pool.freeCount(), 1u);
}

// Cleared, the pool lets go of its free nodes at once; one still in use lives on with its user
// and is not handed out again.
TEST_F(NodePoolTest, ClearedTheFreeNodesGoAndOnesInUseStayWithTheirUsers) {
    Pool pool;
    bool reused = false;
    Node* kept = take(pool, reused);
    Node* freed = take(pool, reused);
    kept->retain();   // a user's own reference besides its parent
    freed->retain();  // only to see it go
    // Ends the autorelease references, leaving each node the pool's and the one retained above.
    frames(1);
    scene->addChild(kept);
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(freed->referenceCount(), 1u) << "the pool's reference is gone";
    EXPECT_EQ(kept->referenceCount(), 2u) << "parent and user hold it, the pool no longer";
    EXPECT_EQ(kept->parent(), scene);
    Node* next = take(pool, reused);
    EXPECT_FALSE(reused);
    EXPECT_NE(next, kept);
    freed->release();
    kept->removeFromParent();
    kept->release();
}

// A node taken again starts as a new one: nothing of its last use shows.
TEST_F(NodePoolTest, ResetNodePutsBackWhatANewNodeStartsWith) {
    // Expected values are read from an untouched node, so the test follows the defaults rather
    // than repeating them.
    Node* fresh = Node::create();
    Node* used = Node::create();
    used->setPosition(30, 40);
    used->setScale(2, 3);
    used->setRotation(45);
    used->setSkewX(10);
    used->setSkewY(5);
    used->setPositionsByCorner(true);
    used->setVisible(false);
    used->setOpacity(12);
    used->setColor({255, 0, 0});
    used->setCascadesOpacity(true);
    used->setTag(7);
    used->setZOrder(3);
    used->setName("old");
    int data = 0;
    used->setUserData(&data);
    used->setUserObject(Node::create());
    used->schedule(makeCallback(used, &Node::update), 0.5f);
    used->runAction(MoveBy::create(1, {5, 5}));
    used->pause();

    resetNode(*used);
    EXPECT_EQ(used->position(), fresh->position());
    EXPECT_EQ(used->scaleX(), fresh->scaleX());
    EXPECT_EQ(used->scaleY(), fresh->scaleY());
    EXPECT_EQ(used->rotation(), fresh->rotation());
    EXPECT_EQ(used->skewX(), fresh->skewX());
    EXPECT_EQ(used->skewY(), fresh->skewY());
    EXPECT_EQ(used->positionsByCorner(), fresh->positionsByCorner());
    EXPECT_EQ(used->isVisible(), fresh->isVisible());
    EXPECT_EQ(used->opacity(), fresh->opacity());
    EXPECT_EQ(used->color(), fresh->color());
    EXPECT_EQ(used->cascadesOpacity(), fresh->cascadesOpacity());
    EXPECT_EQ(used->tag(), fresh->tag());
    EXPECT_EQ(used->zOrder(), fresh->zOrder());
    EXPECT_EQ(used->name(), fresh->name());
    EXPECT_EQ(used->userData(), nullptr);
    EXPECT_EQ(used->userObject(), nullptr);
    EXPECT_EQ(used->numberOfRunningActions(), 0u);
    EXPECT_FALSE(used->isScheduled(makeCallback(used, &Node::update)));
    EXPECT_FALSE(used->isPaused());
}

}  // namespace
