#include "BubbleSprite.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "Session.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"

BubbleSprite* BubbleSprite::create(BubbleType type) { return createOfKind<BubbleSprite>(type); }

BubbleSprite* BubbleSprite::create(BubbleType type, int x, int y) { return placed(create(type), x, y); }

BubbleSprite* BubbleSprite::create(BubbleType type, int x, int y, unsigned row, unsigned column) {
    return placed(create(type), x, y, row, column);
}

namespace {
// The frame of a kind is named after its number ("31.png"): short enough to stay inside the
// string.
std::string frameNameOf(BubbleType type) {
    std::string name = std::to_string(int(type));
    name += ".png";
    return name;
}

// The frame of a kind, from the frame cache. Every bubble and every display copy of a burst
// shows one, so the kinds below kKept (all but the bosses) keep what the cache gave them, found
// or not, until the cache's frames change.
SpriteFrame* frameOf(BubbleType type) {
    constexpr int kKept = 128;
    static std::array<SpriteFrame*, kKept> frames{};
    static std::bitset<kKept> known;
    static std::uint64_t generation = 0;
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    if (generation != cache.generation()) {
        known.reset();
        generation = cache.generation();
    }
    const bool kept = type >= 0 && type < kKept;
    if (kept && known[std::size_t(type)]) return frames[std::size_t(type)];
    SpriteFrame* frame = cache.frame(frameNameOf(type));
    if (kept) {
        frames[std::size_t(type)] = frame;
        known.set(std::size_t(type));
    }
    return frame;
}
}  // namespace

bool BubbleSprite::initWithType(BubbleType type) {
    SpriteFrame* frame = frameOf(type);
    if (!frame) {
        logLine("Invalid spriteFrameName: %s", frameNameOf(type).c_str());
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
