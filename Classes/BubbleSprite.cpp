#include "BubbleSprite.h"

#include <string>

#include "Session.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"

BubbleSprite* BubbleSprite::create(BubbleType type) { return createOfKind<BubbleSprite>(type); }

BubbleSprite* BubbleSprite::create(BubbleType type, int x, int y) { return placed(create(type), x, y); }

BubbleSprite* BubbleSprite::create(BubbleType type, int x, int y, unsigned row, unsigned column) {
    return placed(create(type), x, y, row, column);
}

bool BubbleSprite::initWithType(BubbleType type) {
    // Made for every bubble and every display copy: short enough to stay inside the string.
    std::string name = std::to_string(int(type));
    name += ".png";
    SpriteFrame* frame = SpriteFrameCache::instance().frame(name);
    if (!frame) {
        logLine("Invalid spriteFrameName: %s", name.c_str());
        return false;
    }
    if (!initWithFrame(frame)) return false;
    bubbleType = type;
    return init();
}

bool BubbleSprite::startAs(BubbleType type) {
    indexRow = 0;
    indexColumn = 0;
    setFlipY(false);
    setAdditive(false);
    return initWithType(type);
}

bool BubbleSprite::init() {
    if (!Sprite::init()) return false;
    gameState_ = Session::sharedSession();
    bubbleScale_ = gameState_->getBubbleScale();
    bubbleWidth_ = gameState_->getBubbleWidth();
    bubbleHeight_ = gameState_->getBubbleHeight();
    isConnect = false;
    isSearch = false;
    setScale(bubbleScale_);
    setFlipX(false);
    return true;
}

BubbleSprite::~BubbleSprite() = default;

Vec2 BubbleSprite::convertToWorldSpace() const {
    if (!parent()) return {0, 0};
    return parent()->convertToWorldSpace(position());
}

float BubbleSprite::getDistance(const BubbleSprite* other) const {
    if (!other) return -1.0f;
    return convertToWorldSpace().distance(other->convertToWorldSpace());
}

bool BubbleSprite::isCollision(const BubbleSprite* other) const {
    return other && getDistance(other) <= bubbleHeight_;
}
