/*
 * Routes each touch event through entries_ and remembers, per handler, the touch ids it claimed. A
 * touch gets its record in touches_ when it begins, and later events of that id work from the
 * record. Callbacks may change the handler list while dispatch walks it, so removals only mark
 * entries dead and additions wait in pendingAdds_; compact applies both, then sorts, once the
 * outermost dispatch is over.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

void TouchDispatcher::addHandler(TouchHandler* handler, int priority, bool swallows) {
    if (!handler) return;
    for (auto* list : {&entries_, &pendingAdds_}) {
        for (auto& e : *list) {
            // An entry still alive is updated in place, so it keeps its claimed touches and its
            // registration order. A dead one is passed over, and the handler gets a fresh entry
            // without claims.
            if (e.handler == handler && !e.dead) {
                e.priority = priority;
                e.swallows = swallows;
                unsorted_ = true;
                return;
            }
        }
    }
    Entry entry{handler, priority, swallows, nextOrder_++, false, {}};
    // Appending to entries_ here would let the running loop reach the new handler with the current
    // event.
    if (dispatching_) {
        pendingAdds_.push_back(entry);
    } else {
        entries_.push_back(entry);
        unsorted_ = true;
    }
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    for (auto& e : entries_)
        if (e.handler == handler) e.dead = true;
    pendingAdds_.erase(std::remove_if(pendingAdds_.begin(), pendingAdds_.end(),
                                      [&](const Entry& e) { return e.handler == handler; }),
                       pendingAdds_.end());
    if (!dispatching_) compact();
}

void TouchDispatcher::removeAllHandlers() {
    for (auto& e : entries_) e.dead = true;
    pendingAdds_.clear();
    if (!dispatching_) compact();
    if (!dispatching_) touches_.clear();
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    for (const auto* list : {&entries_, &pendingAdds_})
        for (const auto& e : *list)
            if (e.handler == handler && !e.dead) return true;
    return false;
}

int TouchDispatcher::priorityOf(const TouchHandler* handler) const {
    for (const auto* list : {&entries_, &pendingAdds_})
        for (const auto& e : *list)
            if (e.handler == handler && !e.dead) return e.priority;
    return 0;
}

void TouchDispatcher::pushModalRoot(const Node* root) {
    if (!root) return;
    popModalRoot(root);
    modalRoots_.push_back(root);
}

void TouchDispatcher::popModalRoot(const Node* root) {
    modalRoots_.erase(std::remove(modalRoots_.begin(), modalRoots_.end(), root), modalRoots_.end());
}

const Node* TouchDispatcher::modalRoot() const {
    for (auto it = modalRoots_.rbegin(); it != modalRoots_.rend(); ++it)
        if ((*it)->isRunning()) return *it;
    return nullptr;
}

bool TouchDispatcher::offered(TouchHandler* handler, const Node* root) const {
    if (!root) return true;
    // A handler that is no Node casts to null and skips the walk, so it gets no new touch while a
    // modal root is on stage.
    const auto* node = dynamic_cast<const Node*>(handler);
    for (; node; node = node->parent())
        if (node == root) return true;
    return false;
}

void TouchDispatcher::sortIfNeeded() {
    // Sorting during a dispatch would move entries under the loop's index. The flag stays set, and
    // compact sorts at the end.
    if (!unsorted_ || dispatching_) return;
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // Priorities 0, -1, 0 with orders 2, 7, 5 are served as orders 7, 2, 5.
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    unsorted_ = false;
}

// Runs only while dispatching_ is 0, since erasing entries shifts the indices dispatch relies on.
void TouchDispatcher::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
    if (!pendingAdds_.empty()) {
        for (auto& e : pendingAdds_) entries_.push_back(std::move(e));
        pendingAdds_.clear();
        unsorted_ = true;
    }
    sortIfNeeded();
}

void TouchDispatcher::dispatch(TouchPhase phase, Vec2 location, int id) {
    sortIfNeeded();
    Touch touch;
    // Looked up once per event, so a root pushed by a handler during this touch's Began affects
    // only later touches.
    const Node* root = phase == TouchPhase::Began ? modalRoot() : nullptr;
    auto known = touches_.find(id);
    if (phase == TouchPhase::Began) {
        if (!enabled_) return;
        touch.id = id;
        touch.location = touch.previousLocation = touch.startLocation = location;
        touches_[id] = touch;
    } else {
        if (known == touches_.end()) return;  // a touch that never began here
        touch = known->second;
        touch.previousLocation = touch.location;
        touch.location = location;
        // Stored before any handler runs. A touch begun at 10 and moved to 15, then 18, reports
        // previous 15, now 18, start 10.
        known->second = touch;
    }

    // A count, not a flag: a callback may dispatch again, for example through cancelAll, and only
    // the outermost call may compact.
    ++dispatching_;
    // Entries are only appended to (via pendingAdds_) or marked dead while dispatching, so the
    // indices stay valid.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        TouchHandler* handler = entries_[i].handler;
        if (root && !offered(handler, root)) continue;
        // A handler that is also a reference-counted object (a layer, a menu) stays alive until
        // its call returns, even if it removes itself from the scene.
        Ref* owner = dynamic_cast<Ref*>(handler);
        if (owner) owner->retain();
        bool stop = false;
        if (phase == TouchPhase::Began) {
            if (handler->touchBegan(touch)) {
                // A handler can remove itself inside touchBegan and still answer true. No claim is
                // recorded then, but its swallowing still stops the touch.
                if (!entries_[i].dead) entries_[i].claimed.push_back(id);
                stop = entries_[i].swallows;
            }
            if (owner) owner->release();
            if (stop) break;
            continue;
        }
        auto& claimed = entries_[i].claimed;
        auto it = std::find(claimed.begin(), claimed.end(), id);
        if (it == claimed.end()) {
            if (owner) owner->release();
            continue;
        }
        // Read before the callback, which may change the entry through addHandler.
        bool swallows = entries_[i].swallows;
        // The claim goes before the callback, so a cancelAll called from touchEnded does not reach
        // this handler again for the same touch.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) claimed.erase(it);
        switch (phase) {
            case TouchPhase::Moved: handler->touchMoved(touch); break;
            case TouchPhase::Ended: handler->touchEnded(touch); break;
            case TouchPhase::Cancelled: handler->touchCancelled(touch); break;
            case TouchPhase::Began: break;
        }
        if (owner) owner->release();
        if (swallows) break;
    }
    --dispatching_;
    // Erased by id because a nested dispatch may already have removed the record, which would
    // leave the iterator stale.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(id);
    if (!dispatching_) compact();
}

void TouchDispatcher::cancelAll() {
    // Works on a copy, since each Cancelled dispatch erases its touch from touches_.
    std::vector<std::pair<int, Vec2>> live;
    for (auto& [id, t] : touches_) live.emplace_back(id, t.location);
    for (auto& [id, at] : live) dispatch(TouchPhase::Cancelled, at, id);
}
