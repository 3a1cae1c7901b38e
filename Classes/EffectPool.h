#pragma once
// The level screen's effects for every bubble that bursts or drops, made from nodes kept for
// reuse: the display copies of the board's bubbles, the floating scores and the burst particles.
// Each looks and moves exactly as TweenUtil's effect of the same name makes it; only its nodes
// and their actions are not made anew every time (a burst of 30 and a drop of 10 made some 650
// allocations). A node comes back as it was made: resetNode, then what its kind sets.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "BubbleType.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/NodePool.h"

class Action;
class MoveTo;
class BubbleSprite;
class NumberLabelSprite;
class ParticleSystem;

class EffectPool {
public:
    // Nodes kept of each kind at most; beyond, effects make theirs as TweenUtil does.
    static constexpr std::size_t kLimit = 256;

    EffectPool();
    ~EffectPool();
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    // Makes the nodes and actions of the first landings ahead (a level's first landings would
    // otherwise make them all): `copies` burst and as many drop copies, `others` labels,
    // emitters, nudge motions and drop kits of bubbles that are their own copies, with the
    // drop jump's and the nudge's times.
    void prepare(std::size_t copies, std::size_t others, float dropTime, float dropHeight, float nudgeTime);
    // Lets go of every kept node and motion, once the level is over: the result screen shows no
    // more landings, and effects still running keep their own nodes until they end. Effects asked
    // for later (a level played on after a prop) make and keep theirs again.
    void letGo();

    // A display copy of a bursting board bubble of the kind at `at` (whole units, as
    // BubbleSprite::create places it), on no layer yet; null when the kind's frame is not loaded.
    BubbleSprite* burstCopy(BubbleType type, Vec2 at);
    // A bubble taken off the board may be its own display copy instead of a second sprite made
    // like it: true when it is a plain bubble (no boss or key, nothing on it, nothing held) that
    // nothing but its layer (and its running actions) holds.
    static bool canBeOwnCopy(const BubbleSprite& bubble);
    // Turns such a bubble, off its layer (the caller holds it), into the display copy burstCopy
    // would give of its kind at `at`: as made (resetNode, BubbleSprite::startAs), at `at` in
    // whole units. False when its kind's frame is not loaded.
    static bool becomeCopy(BubbleSprite& bubble, Vec2 at);
    // The same for a dropping bubble (its copies live longer: they are kept apart).
    BubbleSprite* dropCopy(BubbleType type, Vec2 at);
    // TweenUtil::toJumpFadeOut of a drop copy to its own position: it jumps where it stands,
    // fading out in d seconds, and is gone after TweenUtil::kEffectLifetime.
    void dropJump(BubbleSprite* copy, float d, float height);
    // dropJump of a bubble made its own drop copy (becomeCopy), with the actions taken from
    // kits kept apart for such bubbles, in turn (free again once their run is over).
    void ownDropJump(BubbleSprite* bubble, float d, float height);
    // TweenUtil::scoreAway.
    void scoreAway(Node* layer, int score, Vec2 point);
    // TweenUtil::particleEffect.
    void particleEffect(Node* layer, Vec2 point);

    // TweenUtil::MoveBy: to b in d, a pause of d, back to a in d (a bubble's nudge).
    void moveAndBack(Node* node, float d, Vec2 a, Vec2 b);

    // Nodes made so far of each kind (tests).
    std::size_t copies() const { return burstCopies_.size() + dropCopies_.size(); }
    std::size_t labels() const { return labels_.size(); }
    std::size_t emitters() const { return particles_.size(); }
    std::size_t motions() const { return motions_.size(); }

private:
    // The two actions an effect node runs, and what they were made for.
    struct Moves {
        Retained<Action> motion, removal;
        float duration = 0, height = 0;
    };
    // The two actions made for a drop (a jump of `d` seconds, `height` high), kept in `moves`.
    static void equipDrop(Moves& moves, float d, float height);
    static void runDrop(BubbleSprite* copy, const Moves& moves);
    using Copies = NodePool<BubbleSprite, Moves>;
    static BubbleSprite* copyFrom(Copies& pool, BubbleType type, Vec2 at);
    Copies burstCopies_;
    Copies dropCopies_;
    NodePool<NumberLabelSprite, Moves> labels_;
    NodePool<ParticleSystem> particles_;
    // Kept motions of moveAndBack, handed out in turn like the nodes; one is free again once
    // nothing but this pool holds it (its run is over).
    struct Motion {
        Retained<Action> sequence;
        MoveTo* out = nullptr;
        MoveTo* back = nullptr;
        float duration = 0;
    };
    std::vector<Motion> motions_;
    std::size_t nextMotion_ = 0;
    // The room a score's label takes (NumberLabelSprite::digitsBox and contentSize), by score,
    // as labels showed it while the frame cache was at roomsGeneration_ (a label's layout
    // follows its value, its background and the digit frames).
    struct Room {
        Rect digits;
        Size size;
    };
    std::unordered_map<int, Room> rooms_;
    std::uint64_t roomsGeneration_ = 0;
    std::uint64_t crowdedFrame_ = ~std::uint64_t(0);   // the last frame a score found no room in
    // The drop kits of bubbles that are their own copies, handed out as the motions are.
    std::vector<Moves> ownDrops_;
    std::size_t nextOwnDrop_ = 0;
};
