#include "AutoPlayer.h"

#include <cmath>
#include <vector>

#include "BubbleTypeUtil.h"
#include "GameMainShootLayer.h"
#include "GameScene.h"
#include "Session.h"

namespace {
constexpr float kTraceStep = 5.0f;        // units: a seventh of a frame's flight
constexpr int kTraceSteps = 600;
constexpr float kAimLength = 150.0f;      // units from the shooter to the touch point
constexpr int kMoveCooldown = 12;         // frames
constexpr float kSwapMargin = 15.0f;      // how much better the waiting bubble must be

struct Target {
    BubbleSprite* bubble;
    Vec2 at;  // world
};

// Rough worth of landing against `hit` with a bubble of `kind`.
float worth(GameMainShootLayer& board, BubbleSprite* hit, int kind, Vec2 key, bool hasKey) {
    float value = 1;
    BubbleType hitKind = hit->bubbleType;
    if (BubbleTypeUtil::isBasic(hitKind) && int(hitKind) == kind) {
        std::size_t group = board.findLinks(hit).size();
        value = group + 1 >= 3 ? 20.0f * float(group + 1) : 8.0f;
    } else if (BubbleTypeUtil::isKey(hitKind)) {
        value = 5;
    }
    if (hasKey) value += 4.0f - hit->convertToWorldSpace().distance(key) / 100.0f;
    return value;
}
}  // namespace

float AutoPlayer::bestAim(GameScene& scene, int kind, Vec2& point) const {
    GameMainShootLayer* board = scene.getMainShootLayer();
    Session* session = Session::sharedSession();
    const float halfBubble = session->getBubbleWidth() / 2;
    const float reach = session->getBubbleHeight();
    const float left = halfBubble + scene.getBorderWidth();
    const float right = session->getScreenWidth() - halfBubble - scene.getBorderWidth();
    const float top = board->getTopBorder() + board->position().y;
    const Vec2 start(scene.getShootStartX(), scene.getShootStartY());

    std::vector<Target> targets;
    for (BubbleSprite* b : board->getAllBalls())
        if (b) targets.push_back({b, b->convertToWorldSpace()});
    BubbleSprite* key = board->getKey();
    const bool hasKey = key != nullptr;
    const Vec2 keyAt = hasKey ? key->convertToWorldSpace() : Vec2();

    float best = -1;
    for (float degrees = 15.5f; degrees <= 164.5f; degrees += 0.5f) {
        const double radians = double(degrees) * M_PI / 180.0;
        Vec2 step(float(std::cos(radians)) * kTraceStep, float(std::sin(radians)) * kTraceStep);
        Vec2 at = start;
        float value = 0;
        for (int i = 0; i < kTraceSteps; ++i) {
            at = at + step;
            if (at.x <= left || at.x >= right) {
                step.x = -step.x;
                at.x = at.x <= left ? left : right;
            }
            if (at.y >= top) {
                value = 0.5f;
                break;
            }
            BubbleSprite* hit = nullptr;
            for (const Target& t : targets) {
                if (t.at.distance(at) <= reach && !BubbleTypeUtil::isReplace(t.bubble->bubbleType)) {
                    hit = t.bubble;
                    break;
                }
            }
            if (hit) {
                value = worth(*board, hit, kind, keyAt, hasKey);
                break;
            }
        }
        if (value > best) {
            best = value;
            point = Vec2(start.x + float(std::cos(radians)) * kAimLength, start.y + float(std::sin(radians)) * kAimLength);
        }
    }
    return best;
}

AutoPlayer::Move AutoPlayer::next(GameScene& scene, Vec2& touch) {
    if (cooldown_ > 0) {
        --cooldown_;
        return Move::None;
    }
    if (!scene.getIsReady() || scene.getIsPause() || scene.getIsEnd() || scene.getIsShoot()) return Move::None;
    BubbleSprite* loaded = scene.getLoadedBubble();
    if (!loaded || loaded->numberOfRunningActions() > 0) return Move::None;

    Vec2 aim;
    float value = bestAim(scene, int(loaded->bubbleType), aim);
    BubbleSprite* waiting = scene.getPrepareBubble();
    if (!swapped_ && waiting && waiting->numberOfRunningActions() == 0) {
        Vec2 other;
        if (bestAim(scene, int(waiting->bubbleType), other) > value + kSwapMargin) {
            swapped_ = true;
            cooldown_ = kMoveCooldown;
            touch = Vec2(scene.getPrepareStartX(), scene.getPrepareStartY());
            return Move::Swap;
        }
    }
    swapped_ = false;
    cooldown_ = kMoveCooldown;
    touch = aim;
    return Move::Shoot;
}
