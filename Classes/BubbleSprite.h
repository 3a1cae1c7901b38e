#pragma once
// One bubble: on the board, in the shooter, in flight, or a short-lived copy for a burst or a fall.
// The picture is the sprite frame named after the kind ("31.png" for kind 31).
#include "BoardCell.h"
#include "BubbleType.h"
#include "engine/scene/Sprite.h"

class Session;

class BubbleSprite : public Sprite, public BoardCell {
public:
    // Null (and a log line) when the kind's frame is not loaded.
    static BubbleSprite* create(BubbleType type);
    static BubbleSprite* create(BubbleType type, int x, int y);
    static BubbleSprite* create(BubbleType type, int x, int y, unsigned row, unsigned column);

    // Copies the metrics from the session, clears the search marks, applies the scale.
    bool init() override;
    // Starts over as a new bubble of the kind: its frame, off the board, no marks, its scale,
    // neither flipped nor additive (a display copy taken again from a pool; the node's own state
    // is resetNode's). False when the kind's frame is not loaded.
    bool startAs(BubbleType type);
    ~BubbleSprite() override;

    virtual BubbleType getBubbleType() const { return bubbleType; }
    virtual void setBubbleType(BubbleType type) { bubbleType = type; }
    virtual unsigned getIndexRow() const { return indexRow; }
    virtual void setIndexRow(unsigned row) { indexRow = row; }
    virtual unsigned getIndexColumn() const { return indexColumn; }
    virtual void setIndexColumn(unsigned column) { indexColumn = column; }
    virtual float getBubbleScale() const { return bubbleScale_; }
    virtual void setBubbleScale(float scale) { bubbleScale_ = scale; }
    virtual float getBubbleWidth() const { return bubbleWidth_; }
    virtual void setBubbleWidth(float width) { bubbleWidth_ = width; }
    virtual float getBubbleHeight() const { return bubbleHeight_; }
    virtual void setBubbleHeight(float height) { bubbleHeight_ = height; }
    virtual bool getIsConnect() const { return isConnect; }
    virtual void setIsConnect(bool connect) { isConnect = connect; }
    virtual bool getIsSearch() const { return isSearch; }
    virtual void setIsSearch(bool search) { isSearch = search; }

    // Distance of the two centres in world space; -1 when other is absent.
    float getDistance(const BubbleSprite* other) const;
    // The other bubble is present and its centre is within one bubble height (46).
    bool isCollision(const BubbleSprite* other) const;
    // The bubble's position in world space; (0, 0) without a parent.
    Vec2 convertToWorldSpace() const;
    using Sprite::convertToWorldSpace;

protected:
    // The creation forms every bubble kind shares: made from its kind's frame and autoreleased
    // (null when the frame is missing), then placed at a position and a board cell.
    template <class T> static T* createOfKind(BubbleType type) {
        auto* bubble = new T();
        if (!bubble->initWithType(type)) {
            delete bubble;
            return nullptr;
        }
        bubble->autorelease();
        return bubble;
    }
    template <class T> static T* placed(T* bubble, int x, int y) {
        if (bubble) bubble->setPosition(float(x), float(y));
        return bubble;
    }
    template <class T> static T* placed(T* bubble, int x, int y, unsigned row, unsigned column) {
        if (placed(bubble, x, y)) {
            bubble->setIndexRow(row);
            bubble->setIndexColumn(column);
        }
        return bubble;
    }

    BubbleSprite() = default;
    // Shows the kind's frame and remembers the kind; false when the frame is missing.
    bool initWithType(BubbleType type);

    float bubbleScale_ = 1.0f;
    float bubbleWidth_ = 49.5f;   // horizontal cell pitch
    float bubbleHeight_ = 46.0f;  // vertical pitch and touch distance
    Session* gameState_ = nullptr;
};
