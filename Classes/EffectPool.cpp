/*
 * Supplies short-lived bubble copies, score labels, particles and nudges from reusable stock.
 * Nodes come from four pools built with kLimit: one used before is reset, then set up again.
 * Actions for nodes owned elsewhere sit in two rings, ownDrops_ and motions_, whose cursors lead
 * to the oldest entry; it is reused once its reference count shows that nothing runs it. When a
 * ring is full and its oldest entry cannot be used, TweenUtil makes a one-off effect. prepare
 * fills the stock ahead of use and letGo empties it.
 */
#include "EffectPool.h"

#include <typeinfo>

#include "BubbleSprite.h"
#include "NumberLabelSprite.h"
#include "TweenUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"

EffectPool::EffectPool() : burstCopies_(kLimit), dropCopies_(kLimit), labels_(kLimit), particles_(kLimit) {}

EffectPool::~EffectPool() = default;

// The drop and nudge timings should be those used in play: a drop with another time or height has
// its actions rebuilt, and a nudge with another duration cannot reuse a prepared motion.
void EffectPool::prepare(std::size_t copies, std::size_t others, float dropTime, float dropHeight, float nudgeTime) {
    auto bubble = [] { return BubbleSprite::create(BubbleBasic1); };
    burstCopies_.reserve(copies, bubble, [](Copies::Slot&) {});
    dropCopies_.reserve(copies, bubble, [&](Copies::Slot& slot) { equipDrop(slot.kit, dropTime, dropHeight); });
    labels_.reserve(others, [] { return TweenUtil::makeScoreLabel(0); }, [](NodePool<NumberLabelSprite, Moves>::Slot& slot) {
        slot.kit.motion = Retained<Action>(TweenUtil::scoreRise());
        slot.kit.removal = Retained<Action>(TweenUtil::removeAfter(TweenUtil::kEffectLifetime));
    });
    particles_.reserve(others, [] { return ParticleSystem::create(TweenUtil::kBurstParticles); },
                       [](NodePool<ParticleSystem>::Slot&) {});
    // Tops the ring up to the requested number, so a second call with the same number adds nothing
    // here.
    while (ownDrops_.size() < others && ownDrops_.size() < kLimit) {
        Moves made;
        equipDrop(made, dropTime, dropHeight);
        ownDrops_.insert(ownDrops_.begin() + std::ptrdiff_t(nextOwnDrop_), std::move(made));
        ++nextOwnDrop_;
    }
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
    // The cursors must go back with the rings, since an insertion at an old cursor would lie past
    // the end of the empty vector.
    nextMotion_ = 0;
    ownDrops_.clear();
    nextOwnDrop_ = 0;
}

BubbleSprite* EffectPool::burstCopy(BubbleType type, Vec2 at) { return copyFrom(burstCopies_, type, at); }

BubbleSprite* EffectPool::dropCopy(BubbleType type, Vec2 at) { return copyFrom(dropCopies_, type, at); }

namespace {
// A display copy stands where its board bubble stood, in whole units.
void placeCopy(BubbleSprite& copy, Vec2 at) { copy.setPosition(float(int(at.x)), float(int(at.y))); }
}  // namespace

BubbleSprite* EffectPool::copyFrom(Copies& pool, BubbleType type, Vec2 at) {
    bool reused = false;
    auto* slot = pool.take([type] { return BubbleSprite::create(type); }, reused);
    if (!slot) return nullptr;
    BubbleSprite* copy = slot->node.get();
    // A new bubble was created with the type already; a reused one still carries its last effect
    // and must be reset before it starts as the new type. If that fails, the slot goes back and
    // the caller gets null.
    if (reused) {
        resetNode(*copy);
        if (!copy->startAs(type)) {
            pool.putBack(copy);
            return nullptr;
        }
    }
    placeCopy(*copy, at);
    return copy;
}

bool EffectPool::canBeOwnCopy(const BubbleSprite& bubble) {
    // Its layer holds it, and the action manager while it has actions running (a nudge): those
    // stop as it leaves the board.
    const unsigned holders = 1 + (bubble.numberOfRunningActions() > 0 ? 1 : 0);
    // The exact type is compared, so subclasses are refused. A resting bubble must have one
    // reference and a nudged one two; one more means that somebody else still uses it.
    return typeid(bubble) == typeid(BubbleSprite) && bubble.children().empty() &&
           bubble.referenceCount() == holders && !bubble.isHeld() && !bubble.keepsRunning();
}

// The type is read after the reset and the position is passed by value, so the bubble's own
// position may be given.
bool EffectPool::becomeCopy(BubbleSprite& bubble, Vec2 at) {
    resetNode(bubble);
    if (!bubble.startAs(bubble.bubbleType)) return false;
    placeCopy(bubble, at);
    return true;
}

void EffectPool::dropJump(BubbleSprite* copy, float d, float height) {
    if (!copy) return;
    Moves* moves = dropCopies_.kitOf(copy);
    // A copy that did not come from dropCopies_ has no kit and gets one-off actions.
    if (!moves) {
        TweenUtil::toJumpFadeOut(copy, d, copy->position(), height, 1);
        return;
    }
    // The kit is empty when the slot was made on demand instead of by prepare.
    if (!moves->motion || moves->duration != d || moves->height != height) equipDrop(*moves, d, height);
    runDrop(copy, *moves);
}

void EffectPool::equipDrop(Moves& moves, float d, float height) {
    moves.motion = Retained<Action>(TweenUtil::jumpInPlaceFadeOut(d, height, 1));
    moves.removal = Retained<Action>(TweenUtil::removeAfter(TweenUtil::kEffectLifetime));
    moves.duration = d;
    moves.height = height;
}

void EffectPool::runDrop(BubbleSprite* copy, const Moves& moves) {
    copy->runAction(moves.motion.get());
    copy->runAction(moves.removal.get());
}

void EffectPool::ownDropJump(BubbleSprite* bubble, float d, float height) {
    if (!bubble) return;
    if (!ownDrops_.empty()) {
        if (nextOwnDrop_ >= ownDrops_.size()) nextOwnDrop_ = 0;
        Moves& oldest = ownDrops_[nextOwnDrop_];
        // A count of one means that just the ring holds the action. Both must be idle, because an
        // action still running on another bubble cannot be started afresh or replaced here.
        if (oldest.motion->referenceCount() == 1 && oldest.removal->referenceCount() == 1) {
            ++nextOwnDrop_;
            if (oldest.duration != d || oldest.height != height) equipDrop(oldest, d, height);
            runDrop(bubble, oldest);
            return;
        }
    }
    if (ownDrops_.size() >= kLimit) {
        TweenUtil::toJumpFadeOut(bubble, d, bubble->position(), height, 1);
        return;
    }
    Moves made;
    equipDrop(made, d, height);
    runDrop(bubble, made);
    // The new entry goes in just before the oldest, and the cursor steps over it to stay on the
    // oldest. With A B C and the cursor at 1, adding N gives A N B C and cursor 2, still at B; N
    // is reached last.
    ownDrops_.insert(ownDrops_.begin() + std::ptrdiff_t(nextOwnDrop_), std::move(made));
    ++nextOwnDrop_;
}

void EffectPool::scoreAway(Node* layer, int score, Vec2 point) {
    Vec2 at;
    if (!layer || !TweenUtil::scoreAwayPosition(point, at)) return;
    // A big drop scores more bubbles than there is room for. Once a label has shown a score,
    // the room the score takes is known: once a score of this frame found no room, the next
    // ones without room are given up before a label is taken and made to show them only to be
    // given back (the rooms are noted from then on, and of the score that found none).
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    // Noted sizes were measured with the sprite frames loaded then, so they are dropped when the
    // cache's generation changes.
    if (roomsGeneration_ != frames.generation()) {
        rooms_.clear();
        roomsGeneration_ = frames.generation();
    }
    const std::uint64_t frame = Director::instance().frameCount();
    // Notes are consulted just in a frame where a score has already failed. If 50 finds no room,
    // it is noted; the next 50 in that frame is tested by its noted size at its own position, and
    // may still be shown if there is room there.
    const auto known = crowdedFrame_ == frame ? rooms_.find(score) : rooms_.end();
    if (known != rooms_.end() && !TweenUtil::roomForScore(TweenUtil::scoreBox(at, known->second.digits, known->second.size)))
        return;
    bool reused = false;
    auto* slot = labels_.take([score] { return TweenUtil::makeScoreLabel(score); }, reused);
    if (!slot) return;
    NumberLabelSprite* label = slot->node.get();
    if (reused) {
        resetNode(*label);
        label->setValue(score);
    }
    const bool crowded = crowdedFrame_ == frame;
    // In a crowded frame a score not yet noted is measured here, whether or not it then finds
    // room. The score that first makes the frame crowded is noted after its failure below.
    if (crowded && known == rooms_.end() && rooms_.size() < kLimit)
        rooms_.try_emplace(score, Room{label->digitsBox(), label->contentSize()});
    Moves& moves = slot->kit;
    // The rise and the removal do not depend on the score, so a kit once filled serves later
    // scores unchanged.
    if (!moves.motion) {
        moves.motion = Retained<Action>(TweenUtil::scoreRise());
        moves.removal = Retained<Action>(TweenUtil::removeAfter(TweenUtil::kEffectLifetime));
    }
    if (!TweenUtil::showScore(layer, label, at, moves.motion.get(), moves.removal.get())) {
        labels_.putBack(label);
        crowdedFrame_ = frame;
        if (!crowded && rooms_.size() < kLimit) rooms_.try_emplace(score, Room{label->digitsBox(), label->contentSize()});
    }
}

void EffectPool::particleEffect(Node* layer, Vec2 point) {
    if (!layer || !TweenUtil::makesParticles(point)) return;
    bool reused = false;
    auto* slot = particles_.take([] { return ParticleSystem::create(TweenUtil::kBurstParticles); }, reused);
    if (!slot) return;
    ParticleSystem* particles = slot->node.get();
    if (reused) {
        // A reused system has played before, so it needs a restart as well as the reset.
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
        // The end points can be changed on an idle sequence, but its duration is fixed when it is
        // made and so has to match.
        if (oldest.sequence->referenceCount() == 1 && oldest.duration == d) {
            ++nextMotion_;
            // The node goes out to b and comes back to a; both ends are set before the sequence
            // runs again.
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
    // Same insertion as in ownDropJump: the cursor stays on the oldest motion.
    motions_.insert(motions_.begin() + std::ptrdiff_t(nextMotion_), std::move(made));
    ++nextMotion_;
}
