/*
 * Keeps one level's bubbles in two places at once: the grid says which cell holds what, and the
 * batch or the map layer draws them. Loading a map lays out the rows, places the bubbles and then
 * builds the top bar, which depends on whether a boss was placed. addBubble and removeBubble
 * change grid and scene tree together, so neither should be changed alone. Neighbour and group
 * searches are handed to the grid and their cells cast back to bubbles. Searches about the screen
 * compare world heights with the screen height less the head mark height.
 */
#include "GameMainShootLayer.h"

#include <algorithm>
#include <cmath>

#include "Boss.h"
#include "BubbleTypeUtil.h"
#include "Key.h"
#include "Session.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

// The cast on the first argument selects the BoardCell overload. Without it the call would match
// this function again and recurse without end.
bool linkSort(BubbleSprite* a, BubbleSprite* b) { return linkSort(static_cast<BoardCell*>(a), b); }

GameMainShootLayer* GameMainShootLayer::create() { return initAndAutorelease(new GameMainShootLayer()); }

bool GameMainShootLayer::init() {
    if (!BaseLayer::init()) return false;
    Session* session = Session::sharedSession();
    // The grid takes the screen and bubble sizes once, here. setMapRows later passes it the row
    // count alone, so init has to run before a map is loaded.
    grid_.setMetrics(session->getScreenWidth(), session->getScreenHeight(), session->getBubbleWidth(),
                     session->getBubbleHeight());
    mapLayer_ = Layer::create();
    addChild(mapLayer_);
    markLayer_ = Layer::create();
    addChild(markLayer_);
    // The board works without the batch too: with a null batch_, addSpriteToBatchNode puts the
    // bubbles straight on the map layer.
    batch_ = SpriteBatch::create("res/img/balls.png", 64);
    if (batch_) mapLayer_->addChild(batch_);
    return true;
}

GameMainShootLayer::~GameMainShootLayer() = default;

void GameMainShootLayer::setMapRows(unsigned rows) { grid_.layout(rows); }

// ---------------------------------------------------------------------------------------------
// The level map

// A map shorter than five rows keeps its own row count: the map top still puts its bottom row
// five rows below the screen top, and the list places lines x 9 values at most.
void GameMainShootLayer::loadSpriteByMapData(const LeveMapData& map) {
    // A negative line count would wrap to a huge unsigned value, so it becomes 0 rows.
    setMapRows(map.lines > 0 ? unsigned(map.lines) : 0);
    arrangementBubbles(map.levBalls);
    // Has to follow the placing of the bubbles, since addBubble sets isBossMap_ and the bar's
    // picture and height are chosen by it.
    addTopBar();
}

// ---------------------------------------------------------------------------------------------
// The top bar

namespace {
constexpr float kTopBarGap = 10;        // an ordinary bar sits this far above the map top
constexpr float kBossTopBarRise = 30;   // a boss bar this far below it
constexpr float kHpFillTime = 1.0f;     // seconds
}  // namespace

// May be called again: the old bar leaves together with its children, and both pointers are
// cleared first, so an early return leaves nulls instead of pointers to a removed bar.
void GameMainShootLayer::addTopBar() {
    if (topBar_) topBar_->removeFromParent();
    topBar_ = nullptr;
    bossHpBar_ = nullptr;
    Sprite* bar = Sprite::createWithFrameName(isBossMap_ ? "topBar_boss_hp.png" : "topBar.png");
    if (!bar) return;
    const Size b = bar->contentSize();
    const float w = Session::sharedSession()->getScreenWidth();
    // With a start Y of 1000 and a bar 60 high, an ordinary bar goes to 1000 - 30 - 10 = 960 and a
    // boss bar to 1000 - 30 + 30 = 1000.
    const float y = isBossMap_ ? getStartY() - b.height / 2 + kBossTopBarRise : getStartY() - b.height / 2 - kTopBarGap;
    bar->setPosition({w / 2, y});
    mapLayer_->addChild(bar);
    topBar_ = bar;
    if (!isBossMap_) return;

    const float cx = b.width / 2 + 10;
    const float cy = b.height / 2 + 10;
    if (Sprite* heart = Sprite::createWithFile("res/bg/hp.png")) {
        heart->setPosition({30, cy});
        bar->addChild(heart);
    }
    if (Sprite* empty = Sprite::createWithFile("res/bg/hp_default.png")) {
        empty->setPosition({cx, cy});
        bar->addChild(empty);
    }
    Sprite* full = Sprite::createWithFile("res/bg/hp_hover.png");
    // Without the fill picture bossHpBar_ stays null, and updateBossHp then does nothing.
    if (!full) return;
    bossHpBar_ = ProgressBar::create(full);
    // The midpoint at x 0 and a change rate along x alone make the fill grow from the left edge at
    // its full height.
    bossHpBar_->setMidpoint({0, 1});
    bossHpBar_->setChangeRate({1, 0});
    bossHpBar_->setPosition({cx, cy});
    bar->addChild(bossHpBar_, 1);
    bossHpBar_->runAction(ProgressFromTo::create(kHpFillTime, 0, 100));
}

void GameMainShootLayer::updateBossHp(int hp, int maxHp) {
    if (!bossHpBar_ || maxHp <= 0) return;
    // Rounding up keeps a sliver for a boss that is still alive: 1 of 300 is 0.33 percent and
    // shows as 1, while 45 of 200 is 22.5 and shows as 23.
    const float percent = std::ceil(double(hp) / double(maxHp) * 100.0);
    // A second hit within the second replaces the running animation and goes on from the
    // percentage now shown, so two of them never pull on the bar together.
    bossHpBar_->stopAllActions();
    bossHpBar_->runAction(ProgressFromTo::create(kHpFillTime, bossHpBar_->percentage(), percent));
}

void GameMainShootLayer::arrangementBubbles(const std::vector<int>& balls) {
    size_t next = 0;
    for (unsigned row = 1; row <= grid_.rows(); ++row) {
        for (unsigned column = 1; column <= grid_.columns(); ++column) {
            if (next >= balls.size()) return;
            // An empty cell uses up a value as well, so the place in the list fixes the cell: with
            // nine columns the value at index 10 belongs to row 2, column 2.
            const int kind = balls[next++];
            if (kind == BubbleNone) continue;
            // A bubble that could not be made is not counted. The count adds to what totalBalls_
            // already holds, as it is not reset here.
            if (addBubble(BubbleType(kind), row, column)) ++totalBalls_;
        }
    }
}

Vec2 GameMainShootLayer::getAbsolutePostion(unsigned row, unsigned column) const {
    return {grid_.cellX(row, column), grid_.cellY(row)};
}

std::vector<BubbleSprite*> GameMainShootLayer::cast(const std::vector<BoardCell*>& cells) {
    std::vector<BubbleSprite*> out;
    out.reserve(cells.size());
    for (BoardCell* c : cells) out.push_back(cast(c));
    return out;
}

// Returns null and leaves the grid untouched when the cell is not valid or the bubble cannot be
// created.
BubbleSprite* GameMainShootLayer::addBubble(BubbleType type, unsigned row, unsigned column) {
    if (!grid_.validPostion(row, column)) return nullptr;
    Vec2 centre = getAbsolutePostion(row, column);
    const int x = int(centre.x), y = int(centre.y);
    // The first boss and the first key of a map make it a boss or key map and sit on the map
    // layer; a second one is an ordinary bubble with that picture.
    BubbleSprite* bubble = nullptr;
    if (BubbleTypeUtil::isBoss(type) && !isBossMap_) {
        Boss* boss = Boss::create(type, Session::sharedSession()->getSelectedLargeLevel(), x, y, row, column);
        if (!boss) return nullptr;
        // Raised only once the boss exists. removeBubble clears boss_ but not this flag, so a boss
        // map remains one after its boss is gone.
        isBossMap_ = true;
        boss_ = bubble = boss;
        mapLayer_->addChild(bubble);
    } else if (BubbleTypeUtil::isKey(type) && !isKeyMap_) {
        Key* key = Key::create(type, x, y, row, column);
        if (!key) return nullptr;
        isKeyMap_ = true;
        key_ = bubble = key;
        mapLayer_->addChild(bubble);
    } else {
        bubble = BubbleSprite::create(type, x, y, row, column);
        if (!bubble) return nullptr;
        addSpriteToBatchNode(bubble);
    }
    // The grid gets the bubble last, after every failure return, when it already has a parent in
    // the scene tree.
    grid_.place(bubble, row, column);
    return bubble;
}

// The cell is emptied first, then the sprite leaves its parent. That parent may hold the last
// reference, so a caller that still needs the bubble must retain it beforehand.
bool GameMainShootLayer::removeBubble(unsigned row, unsigned column) {
    BubbleSprite* bubble = cast(grid_.take(row, column));
    if (!bubble) return false;
    if (bubble == boss_ || bubble == key_) {
        // Cleared before the child is removed, so that boss_ and key_ cannot point at a freed
        // bubble.
        if (bubble == boss_) boss_ = nullptr;
        if (bubble == key_) key_ = nullptr;
        mapLayer_->removeChild(bubble);
    } else {
        removeSpriteFromBatchNode(bubble);
    }
    return true;
}

bool GameMainShootLayer::removeBubble(BubbleSprite* bubble) {
    // The cell must still hold this very bubble. One already taken off, or whose cell has been
    // filled by another, gives false, and GameScene relies on that answer for burst copies that
    // are no longer on the board.
    if (!bubble || grid_.getBall(bubble->indexRow, bubble->indexColumn) != bubble) return false;
    return removeBubble(bubble->indexRow, bubble->indexColumn);
}

void GameMainShootLayer::addSpriteToBatchNode(BubbleSprite* bubble) {
    if (!bubble) return;
    if (batch_) batch_->addChild(bubble);
    // A picture from another sheet (a second boss on a map) is drawn on the map layer instead.
    if (!bubble->parent()) mapLayer_->addChild(bubble);
}

void GameMainShootLayer::removeSpriteFromBatchNode(BubbleSprite* bubble) {
    if (!bubble) return;
    // The parent tells which of the two homes addSpriteToBatchNode chose.
    if (bubble->parent() == mapLayer_) mapLayer_->removeChild(bubble);
    else if (batch_) batch_->removeChild(bubble);
}

void GameMainShootLayer::addMarkSprite(Node* sprite, int z, int tag) {
    if (sprite) markLayer_->addChild(sprite, z, tag);
}

Node* GameMainShootLayer::getMarkSpriteByTag(int tag) const { return markLayer_->childByTag(tag); }

void GameMainShootLayer::removeMarkSpriteByTag(int tag) { markLayer_->removeChildByTag(tag); }

std::vector<BubbleSprite*> GameMainShootLayer::getAroundExistByPostion(unsigned row, unsigned column) const {
    return cast(grid_.getAroundExist(row, column));
}

std::vector<BubbleSprite*> GameMainShootLayer::getAroundExistByBall(const BubbleSprite* bubble) const {
    if (!bubble) return {};
    return getAroundExistByPostion(bubble->indexRow, bubble->indexColumn);
}

std::vector<Postion> GameMainShootLayer::getAroundNoExistByBall(const BubbleSprite* bubble) const {
    // Rows count from 1, so row 0 means the bubble sits in no cell and has no neighbours to
    // report.
    if (!bubble || bubble->indexRow == 0) return {};
    return grid_.getAroundNoExist(bubble->indexRow, bubble->indexColumn);
}

std::vector<Postion> GameMainShootLayer::getAroundNoExistByIndex(unsigned index1) const {
    return getAroundNoExistByBall(getBall(index1));
}

Postion GameMainShootLayer::getAroundEmptyPostionByTarget(const BubbleSprite* target,
                                                          const BubbleSprite* shot) const {
    if (!target || !shot || target->indexRow == 0) return {};
    // Distances are taken in the map layer's space, where the cell centres are given.
    Vec2 at = mapLayer_->convertToNodeSpace(shot->convertToWorldSpace());
    return grid_.getAroundEmptyPostion(target->indexRow, target->indexColumn, at.x, at.y);
}

std::vector<BubbleSprite*> GameMainShootLayer::findLinks(BubbleSprite* bubble) {
    return cast(grid_.findLinks(bubble));
}

std::vector<BubbleSprite*> GameMainShootLayer::findUnlinks() { return cast(grid_.findUnlinks()); }

void GameMainShootLayer::getDesignatedArea(std::vector<BubbleSprite*>& out, BubbleSprite* bubble,
                                           int depth) const {
    // What out already holds goes into the search too, and out is then replaced by the whole
    // result.
    std::vector<BoardCell*> cells(out.begin(), out.end());
    grid_.getDesignatedArea(cells, bubble, depth);
    out = cast(cells);
}

namespace {
// World y of board bubbles over one scan, as BubbleSprite::convertToWorldSpace gives it: the
// bubbles share one or two parents (the batch, the map layer), so each parent's world transform
// is worked out once instead of once a bubble. Scans run every frame.
class WorldY {
public:
    float of(const BubbleSprite* bubble) {
        const Node* parent = bubble->parent();
        if (!parent) return 0;
        // The transform is kept only while the parent stays the same. The object must not outlive
        // one scan, since the board moves between frames and the kept transform would be stale.
        if (parent != parent_) {
            parent_ = parent;
            transform_ = parent->worldTransform();
        }
        return transform_.apply(bubble->position()).y;
    }

private:
    const Node* parent_ = nullptr;
    Transform transform_ = Transform::identity();
};
}  // namespace

template <class Visit>
void GameMainShootLayer::scanVisualArea(Visit visit) const {
    const float top = Session::sharedSession()->getScreenHeight() - headMarkHeight_;
    WorldY world;
    // Counting down to 1 lets the unsigned index stop at 0 without wrapping, and a last index of 0
    // skips the loop.
    for (unsigned i = grid_.getLastBallIndex(); i >= 1; --i) {
        BubbleSprite* bubble = getBall(i);
        if (!bubble) continue;
        float y = world.of(bubble);
        // Leaving the band ends the whole scan, not just this step. On a screen 800 high with a
        // head mark of 70 the band is 0 to 730, so a bubble at 731 stops it.
        if (y < 0 || y > top) return;
        visit(bubble);
    }
}

std::vector<BubbleSprite*> GameMainShootLayer::getVisualAreaBubble() const {
    std::vector<BubbleSprite*> out;
    scanVisualArea([&](BubbleSprite* b) { out.push_back(b); });
    return out;
}

std::vector<BubbleType> GameMainShootLayer::getVisualAreaAllBubbleTypes() const {
    std::vector<BubbleType> out;
    scanVisualArea([&](BubbleSprite* b) {
        // Each type is listed once, in the order it is first met from the last index up.
        if (std::find(out.begin(), out.end(), b->bubbleType) == out.end()) out.push_back(b->bubbleType);
    });
    return out;
}

std::vector<BubbleType> GameMainShootLayer::getVisualAreaBaseBubbleTypes() const {
    std::vector<BubbleType> out;
    scanVisualArea([&](BubbleSprite* b) {
        if (BubbleTypeUtil::isBasic(b->bubbleType) &&
            std::find(out.begin(), out.end(), b->bubbleType) == out.end())
            out.push_back(b->bubbleType);
    });
    return out;
}

// Goes from the first index down the board, the opposite way to scanVisualArea, so the first
// bubble at or below the limit gives the topmost row in view.
int GameMainShootLayer::getCurrentShowLine() const {
    const float top = Session::sharedSession()->getScreenHeight() - headMarkHeight_;
    WorldY world;
    for (unsigned i = 1; i <= grid_.getLastBallIndex(); ++i) {
        BubbleSprite* bubble = getBall(i);
        if (bubble && world.of(bubble) <= top) return int(bubble->indexRow);
    }
    return -1;
}

float GameMainShootLayer::getMapBottomToWorld() const {
    BubbleSprite* last = getLastBall();
    return last ? last->convertToWorldSpace().y : 0.0f;
}

bool GameMainShootLayer::isBossStarting() const {
    // On a screen 800 high with a head mark of 70 this turns true once the boss has come down to
    // 730. After removeBubble has cleared boss_ it is false.
    return boss_ && boss_->parent() &&
           boss_->convertToWorldSpace().y + headMarkHeight_ <= Session::sharedSession()->getScreenHeight();
}

bool GameMainShootLayer::isKeyStarting() const {
    return key_ &&
           key_->convertToWorldSpace().y + headMarkHeight_ <= Session::sharedSession()->getScreenHeight();
}
