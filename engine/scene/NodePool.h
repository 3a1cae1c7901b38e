#pragma once
// Nodes of one kind kept for reuse by effects that are made many times a second (the score
// labels, particles and display copies of a burst), so that each does not cost its allocations
// again. The pool holds a reference to each of its nodes; a node is free again once nothing else
// holds it: it has left its parent, its actions are over and no autorelease of it is pending.
//
// Nodes are handed out in turn, the one taken longest ago first: effects of one kind end in the
// order they began, so that one is the node to be free, and take() looks at it alone. When it is
// still in use a new node is made and kept, up to the pool's limit (beyond it, made nodes are
// handed out and not kept). Each node carries a Kit of the caller's (the actions it runs, say),
// kept with it for its next use.
//
// A node taken again shows what its last use left: resetNode() puts back what every node starts
// with, and the caller sets afresh what it set when it made the node.
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

template <class T, class Kit = Retained<Ref>>
class NodePool {
public:
    struct Slot {
        Retained<T> node;
        Kit kit;
    };

    explicit NodePool(std::size_t limit = 256) : limit_(limit) {}
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A free node of the pool, or else one made by `make` (a callable that gives an autoreleased
    // T, or null); `reused` says which. Null when none is free and `make` gives none. The slot
    // is valid until the next take().
    template <class Make>
    Slot* take(Make&& make, bool& reused) {
        reused = false;
        if (!slots_.empty()) {
            if (next_ >= slots_.size()) next_ = 0;
            Slot& oldest = slots_[next_];
            if (isFree(oldest.node.get())) {
                ++next_;
                reused = true;
                return &oldest;
            }
        }
        T* made = make();
        if (!made) return nullptr;
        if (slots_.size() >= limit_) {
            spare_ = Slot{Retained<T>(made), Kit()};
            return &spare_;
        }
        // The newest goes just before the oldest: the ring stays in the order of taking.
        slots_.insert(slots_.begin() + std::ptrdiff_t(next_), Slot{Retained<T>(made), Kit()});
        return &slots_[next_++];
    }

    // Makes nodes with `make` until the pool holds `count` (at most its limit), each free once
    // the autorelease of its making is over, and gives each new slot to `equip` (its kit).
    template <class Make, class Equip>
    void reserve(std::size_t count, Make&& make, Equip&& equip) {
        while (slots_.size() < count && slots_.size() < limit_) {
            T* made = make();
            if (!made) return;
            slots_.insert(slots_.begin() + std::ptrdiff_t(next_), Slot{Retained<T>(made), Kit()});
            equip(slots_[next_]);
            ++next_;
        }
    }

    // The node last taken was not used after all (it was never added anywhere): it is the next
    // to be taken.
    void putBack(const T* node) {
        if (next_ > 0 && slots_[next_ - 1].node.get() == node) --next_;
    }

    // The kit of a node taken lately (looked for from the newest back); null when the node is
    // not the pool's.
    Kit* kitOf(const T* node) {
        for (std::size_t k = 0, n = slots_.size(); k < n; ++k) {
            Slot& s = slots_[(next_ + n - 1 - k) % n];
            if (s.node.get() == node) return &s.kit;
        }
        return spare_.node.get() == node ? &spare_.kit : nullptr;
    }

    // Lets go of every node: free ones are gone at once, those still in use once their users
    // are done with them (the pool's reference was only one of theirs).
    void clear() {
        slots_.clear();
        next_ = 0;
        spare_ = Slot{};
    }

    // Nothing but the pool holds the node.
    static bool isFree(const T* node) { return node->referenceCount() == 1 && !node->parent(); }

    std::size_t size() const { return slots_.size(); }
    std::size_t freeCount() const {
        std::size_t n = 0;
        for (const Slot& s : slots_) n += isFree(s.node.get());
        return n;
    }

private:
    std::vector<Slot> slots_;
    std::size_t next_ = 0;   // the slot taken longest ago
    std::size_t limit_;
    Slot spare_;             // the node made last beyond the limit
};

// Puts back on a node what every node starts with: at (0, 0), scale 1, upright, not skewed,
// shown, opaque, white, its opacity not cascading, no tag, z 0, no name, no user data or object,
// not paused, and no actions or timers. The anchor and the content size are the kind's own:
// its init sets them.
void resetNode(Node& node);
