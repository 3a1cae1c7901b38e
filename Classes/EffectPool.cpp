#include "EffectPool.h"

#include "BubbleSprite.h"
#include "NumberLabelSprite.h"
#include "TweenUtil.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"

EffectPool::EffectPool() : burstCopies_(kLimit), dropCopies_(kLimit), labels_(kLimit), particles_(kLimit) {}

EffectPool::~EffectPool() = default;

void EffectPool::prepare(std::size_t copies, std::size_t others, float dropTime, float dropHeight, float nudgeTime) {
    auto bubble = [] { return BubbleSprite::create(BubbleBasic1); };
    burstCopies_.reserve(copies, bubble, [](Copies::Slot&) {});
    dropCopies_.reserve(copies, bubble, [&](Copies::Slot& slot) {
        slot.kit.motion = Retained<Action>(TweenUtil::jumpInPlaceFadeOut(dropTime, dropHeight, 1));
        slot.kit.removal = Retained<Action>(TweenUtil::removeAfter(TweenUtil::kEffectLifetime));
        slot.kit.duration = dropTime;
        slot.kit.height = dropHeight;
    });
    labels_.reserve(others, [] { return TweenUtil::makeScoreLabel(0); }, [](NodePool<NumberLabelSprite, Moves>::Slot& slot) {
        slot.kit.motion = Retained<Action>(TweenUtil::scoreRise());
        slot.kit.removal = Retained<Action>(TweenUtil::removeAfter(TweenUtil::kEffectLifetime));
    });
    particles_.reserve(others, [] { return ParticleSystem::create(TweenUtil::kBurstParticles); },
                       [](NodePool<ParticleSystem>::Slot&) {});
    while (motions_.size() < others && motions_.size() < kLimit) {
        Motion made;
        made.sequence = Retained<Action>(TweenUtil::moveAndBack(nudgeTime, {}, {}, &made.out, &made.back));
        made.duration = nudgeTime;
        motions_.insert(motions_.begin() + std::ptrdiff_t(nextMotion_), std::move(made));
        ++nextMotion_;
    }
}

void EffectPool::letGo() {
    burstCopies_.clear();
    dropCopies_.clear();
    labels_.clear();
    particles_.clear();
    motions_.clear();
    nextMotion_ = 0;
}

BubbleSprite* EffectPool::burstCopy(BubbleType type, Vec2 at) { return copyFrom(burstCopies_, type, at); }

BubbleSprite* EffectPool::dropCopy(BubbleType type, Vec2 at) { return copyFrom(dropCopies_, type, at); }

BubbleSprite* EffectPool::copyFrom(Copies& pool, BubbleType type, Vec2 at) {
    bool reused = false;
    auto* slot = pool.take([type] { return BubbleSprite::create(type); }, reused);
    if (!slot) return nullptr;
    BubbleSprite* copy = slot->node.get();
    if (reused) {
        resetNode(*copy);
        if (!copy->startAs(type)) {
            pool.putBack(copy);
            return nullptr;
        }
    }
    copy->setPosition(float(int(at.x)), float(int(at.y)));
    return copy;
}

void EffectPool::dropJump(BubbleSprite* copy, float d, float height) {
    if (!copy) return;
    Moves* moves = dropCopies_.kitOf(copy);
    if (!moves) {
        TweenUtil::toJumpFadeOut(copy, d, copy->position(), height, 1);
        return;
    }
    if (!moves->motion || moves->duration != d || moves->height != height) {
        moves->motion = Retained<Action>(TweenUtil::jumpInPlaceFadeOut(d, height, 1));
        moves->removal = Retained<Action>(TweenUtil::removeAfter(TweenUtil::kEffectLifetime));
        moves->duration = d;
        moves->height = height;
    }
    copy->runAction(moves->motion.get());
    copy->runAction(moves->removal.get());
}

void EffectPool::scoreAway(Node* layer, int score, Vec2 point) {
    Vec2 at;
    if (!layer || !TweenUtil::scoreAwayPosition(point, at)) return;
    bool reused = false;
    auto* slot = labels_.take([score] { return TweenUtil::makeScoreLabel(score); }, reused);
    if (!slot) return;
    NumberLabelSprite* label = slot->node.get();
    if (reused) {
        resetNode(*label);
        label->setValue(score);
    }
    Moves& moves = slot->kit;
    if (!moves.motion) {
        moves.motion = Retained<Action>(TweenUtil::scoreRise());
        moves.removal = Retained<Action>(TweenUtil::removeAfter(TweenUtil::kEffectLifetime));
    }
    if (!TweenUtil::showScore(layer, label, at, moves.motion.get(), moves.removal.get())) labels_.putBack(label);
}

void EffectPool::particleEffect(Node* layer, Vec2 point) {
    if (!layer || !TweenUtil::makesParticles(point)) return;
    bool reused = false;
    auto* slot = particles_.take([] { return ParticleSystem::create(TweenUtil::kBurstParticles); }, reused);
    if (!slot) return;
    ParticleSystem* particles = slot->node.get();
    if (reused) {
        resetNode(*particles);
        particles->restart();
    }
    TweenUtil::startParticles(layer, particles, point);
}

void EffectPool::moveAndBack(Node* node, float d, Vec2 a, Vec2 b) {
    if (!node) return;
    if (!motions_.empty()) {
        if (nextMotion_ >= motions_.size()) nextMotion_ = 0;
        Motion& oldest = motions_[nextMotion_];
        if (oldest.sequence->referenceCount() == 1 && oldest.duration == d) {
            ++nextMotion_;
            oldest.out->setEnd(b);
            oldest.back->setEnd(a);
            node->runAction(oldest.sequence.get());
            return;
        }
    }
    if (motions_.size() >= kLimit) {
        TweenUtil::MoveBy(node, d, a, b);
        return;
    }
    Motion made;
    made.sequence = Retained<Action>(TweenUtil::moveAndBack(d, a, b, &made.out, &made.back));
    made.duration = d;
    node->runAction(made.sequence.get());
    motions_.insert(motions_.begin() + std::ptrdiff_t(nextMotion_), std::move(made));
    ++nextMotion_;
}
