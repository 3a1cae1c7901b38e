#pragma once
// The board of one level: the bubble cells, the grid geometry in this layer's coordinates and the
// neighbourhood searches. The whole board descends by moving this layer; searches that involve
// the screen look at world positions.
#include <vector>

#include "BaseLayer.h"
#include "BoardGrid.h"
#include "BubbleSprite.h"
#include "LeveMapData.h"
#include "Postion.h"

class ProgressBar;
class Sprite;
class SpriteBatch;

// Groups run bottom row first and, within a row, right to left.
bool linkSort(BubbleSprite* a, BubbleSprite* b);

class GameMainShootLayer : public BaseLayer {
public:
    static GameMainShootLayer* create();
    bool init() override;
    ~GameMainShootLayer() override;

    virtual float getHeadMarkHeight() const { return headMarkHeight_; }
    virtual void setHeadMarkHeight(float height) { headMarkHeight_ = height; }
    virtual float getStartX() const { return grid_.startX(); }
    virtual float getStartY() const { return grid_.startY(); }
    virtual unsigned getRows() const { return grid_.rows(); }
    virtual unsigned getColumns() const { return grid_.columns(); }
    virtual bool getISBossMap() const { return isBossMap_; }
    virtual bool getISKeyMap() const { return isKeyMap_; }
    virtual unsigned getTotalBalls() const { return totalBalls_; }
    virtual unsigned getCurrentBallsNum() const { return grid_.countAllBalls(); }

    // Geometry for a map of `rows` rows (the map loader sets it before placing bubbles).
    void setMapRows(unsigned rows);
    void setTotalBalls(unsigned total) { totalBalls_ = total; }

    // --- the level map ---
    // Sets the geometry for the map's rows and places its bubbles. A map of fewer than 5 rows
    // (an empty record among them) is laid out as 5 rows.
    void loadSpriteByMapData(const LeveMapData& map);
    // Places the board list row by row from the top, 9 values a row, 0 = empty; stops when the
    // list ends and ignores values past the last row. Non-zero values count into total balls.
    void arrangementBubbles(const std::vector<int>& balls);

    // --- the top bar ---
    // The bar above the map's first row, moving with the field; on a boss map it carries the
    // boss's HP bar.
    void addTopBar();
    // Animates the HP bar to hp / max hp (rounded up to a whole percent) in 1 s.
    void updateBossHp(int hp, int maxHp);
    Sprite* getTopBar() const { return topBar_; }
    ProgressBar* getBossHpBar() const { return bossHpBar_; }

    // --- geometry ---
    Vec2 getAbsolutePostion(unsigned row, unsigned column) const;
    Vec2 getAbsolutePostion(const Postion& p) const { return getAbsolutePostion(p.row, p.column); }
    float getTopBorder() const { return grid_.topBorder(); }
    float getLeftBorder() const { return grid_.leftBorder(); }
    float getRightBorder() const { return grid_.rightBorder(); }
    Postion convertToPostion(Vec2 point) const { return grid_.convertToPostion(point.x, point.y); }
    bool validPostion(unsigned row, unsigned column) const { return grid_.validPostion(row, column); }
    bool validPostion(const Postion& p) const { return grid_.validPostion(p.row, p.column); }

    // --- cells ---
    unsigned getIndex(unsigned row, unsigned column) const { return BoardGrid::getIndex(row, column); }
    BubbleSprite* getBall(unsigned index1) const { return cast(grid_.getBall(index1)); }
    BubbleSprite* getBall(unsigned row, unsigned column) const { return cast(grid_.getBall(row, column)); }
    BubbleSprite* getBall(const Postion& p) const { return getBall(p.row, p.column); }
    BubbleSprite* getLastBall() const { return cast(grid_.getLastBall()); }
    unsigned getLastBallIndex() const { return grid_.getLastBallIndex(); }
    unsigned countAllBalls() const { return grid_.countAllBalls(); }
    std::vector<BubbleSprite*> getAllBalls() const { return cast(grid_.cells()); }
    const BoardGrid& grid() const { return grid_; }

    // A new bubble of the kind in the cell, at the cell centre in whole units.
    BubbleSprite* addBubble(BubbleType type, unsigned row, unsigned column);
    BubbleSprite* addBubble(BubbleType type, const Postion& p) { return addBubble(type, p.row, p.column); }
    // Empties the cell and takes its bubble off the board; false when the cell is empty.
    bool removeBubble(unsigned row, unsigned column);
    bool removeBubble(BubbleSprite* bubble);

    void addSpriteToBatchNode(BubbleSprite* bubble);
    void removeSpriteFromBatchNode(BubbleSprite* bubble);
    void addMarkSprite(Node* sprite, int z = 0, int tag = Node::kNoTag);
    Node* getMarkSpriteByTag(int tag) const;
    void removeMarkSpriteByTag(int tag);
    Layer* getMapLayer() const { return mapLayer_; }
    Layer* getMarkLayer() const { return markLayer_; }
    SpriteBatch* getBatchNode() const { return batch_; }
    BubbleSprite* getBoss() const { return boss_; }
    BubbleSprite* getKey() const { return key_; }

    // --- neighbourhood (neighbour order: up-side, up, left, right, down-side, down) ---
    // The cells around (row, column) on the board into `out`; how many.
    int aroundSix(unsigned row, unsigned column, Postion out[6]) const { return grid_.aroundSix(row, column, out); }
    std::vector<Postion> getAroundSixPostion(unsigned row, unsigned column) const {
        return grid_.getAroundSixPostion(row, column);
    }
    std::vector<BubbleSprite*> getAroundExistByPostion(unsigned row, unsigned column) const;
    std::vector<BubbleSprite*> getAroundExistByPostion(const Postion& p) const {
        return getAroundExistByPostion(p.row, p.column);
    }
    std::vector<BubbleSprite*> getAroundExistByBall(const BubbleSprite* bubble) const;
    std::vector<Postion> getAroundNoExistByBall(const BubbleSprite* bubble) const;
    std::vector<Postion> getAroundNoExistByIndex(unsigned index1) const;
    // The free neighbour of target nearest to the shot bubble; (0, 0) when none is free.
    Postion getAroundEmptyPostionByTarget(const BubbleSprite* target, const BubbleSprite* shot) const;

    // The same-colour group around the bubble, sorted by linkSort.
    std::vector<BubbleSprite*> findLinks(BubbleSprite* bubble);
    // Every bubble without a path to the top row, bottom-right first.
    std::vector<BubbleSprite*> findUnlinks();
    void getDesignatedArea(std::vector<BubbleSprite*>& out, BubbleSprite* bubble, int depth) const;

    // Bubbles on screen below the top bar, scanning from the last index up to the first one off it.
    std::vector<BubbleSprite*> getVisualAreaBubble() const;
    std::vector<BubbleType> getVisualAreaAllBubbleTypes() const;
    std::vector<BubbleType> getVisualAreaBaseBubbleTypes() const;
    std::vector<BubbleSprite*> getAllWaterBalls() const { return cast(grid_.getAllWaterBalls()); }
    // Row of the first bubble (top row first) that has come below the top bar; -1 if none.
    int getCurrentShowLine() const;
    // World y of the last bubble; 0 for an empty board.
    float getMapBottomToWorld() const;
    bool isBossStarting() const;
    bool isKeyStarting() const;

protected:
    GameMainShootLayer() = default;

    static BubbleSprite* cast(BoardCell* cell) { return static_cast<BubbleSprite*>(cell); }
    static std::vector<BubbleSprite*> cast(const std::vector<BoardCell*>& cells);
    // Visits the bubbles on screen from the last index; stops at the first one off screen.
    template <class Visit>
    void scanVisualArea(Visit visit) const;

    BoardGrid grid_;
    float headMarkHeight_ = 0;
    bool isBossMap_ = false;
    bool isKeyMap_ = false;
    unsigned totalBalls_ = 0;
    BubbleSprite* boss_ = nullptr;  // a Boss, held by the map layer
    BubbleSprite* key_ = nullptr;   // a Key, held by the map layer
    SpriteBatch* batch_ = nullptr;  // "res/img/balls.png", parent of ordinary board bubbles
    Layer* mapLayer_ = nullptr;
    Layer* markLayer_ = nullptr;    // copies of bursting and falling bubbles
    Sprite* topBar_ = nullptr;       // a child of the map layer
    ProgressBar* bossHpBar_ = nullptr;  // a child of the top bar on a boss map
};
