/*
 * Steps the running actions of nodes and drops those that finish. A node with actions points at
 * one entry, which lists them and counts the live ones; addAction fills it, update steps it and
 * removeAt empties it. Since an action may add or remove others while it runs, removal clears a
 * slot or marks the entry dead, and compact tidies up once busy_ is back to 0. An entry holds one
 * reference to its node from the first action until the last is removed.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace {
constexpr std::size_t kSpareLimit = 256;   // entries kept for reuse at most
}

ActionManager::~ActionManager() {
    // With busy_ at 0 this compacts too, so the entries have moved to spareEntries_ or been
    // deleted by the time the loop below runs.
    removeAll();
    for (Entry* e : spareEntries_) delete e;
}

ActionManager::Entry* ActionManager::find(Node* target) const { return target ? target->actionEntry_ : nullptr; }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    target->everAnimated_ = true;
    Entry* entry = find(target);
    if (!entry || entry->dead) {
        if (entry) {
            // A removed entry still waiting for compaction: revive it.
            entry->dead = false;
            entry->actions.erase(std::remove(entry->actions.begin(), entry->actions.end(), nullptr),
                                 entry->actions.end());
        } else {
            if (spareEntries_.empty()) {
                entry = new Entry;
            } else {
                entry = spareEntries_.back();
                spareEntries_.pop_back();
            }
            entry->target = target;
            target->actionEntry_ = entry;
            entries_.push_back(entry);
        }
        // The paused argument counts for a new or revived entry; a node that already has live
        // actions keeps its present state.
        entry->paused = paused;
        target->retain();
    }
    action->retain();
    entry->actions.push_back(action);
    ++entry->live;
    action->startWithTarget(target);
}

// The slot is cleared and live lowered before stop() runs, so a removal made from inside stop()
// cannot hit the same action again. The dead test keeps the node from being released twice when
// such a nested call has already taken the last action.
void ActionManager::removeAt(Entry* entry, std::size_t index) {
    Action* action = entry->actions[index];
    if (!action) return;
    entry->actions[index] = nullptr;
    --entry->live;
    needsCompact_ = true;
    action->stop();
    action->release();
    if (entry->live == 0 && !entry->dead) {
        entry->dead = true;
        entry->target->release();  // may delete the target; the entry stays until compaction
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->target()) return;
    Entry* entry = find(action->target());
    if (!entry) return;
    ++busy_;
    // An action nested in a sequence has a target but no slot here, so asking for its removal
    // changes nothing.
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) {
            removeAt(entry, i);
            break;
        }
    }
    --busy_;
    if (!busy_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    ++busy_;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->tag() == tag) {
            removeAt(entry, i);
            break;
        }
    }
    --busy_;
    if (!busy_) compact();
}

void ActionManager::removeAllActionsFrom(Node* target) {
    Entry* entry = find(target);
    if (!entry || entry->dead) return;
    ++busy_;
    for (std::size_t i = 0; i < entry->actions.size() && !entry->dead; ++i)
        if (entry->actions[i]) removeAt(entry, i);
    --busy_;
    if (!busy_) compact();
}

void ActionManager::removeAll() {
    // The targets are gathered first because removeAllActionsFrom may compact entries_, which
    // would upset a loop over it.
    std::vector<Node*> targets;
    for (Entry* e : entries_)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFrom(t);
}

Action* ActionManager::actionByTag(int tag, Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* a : entry->actions)
        if (a && a->tag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::runningActionCount(Node* target) const {
    Entry* entry = find(target);
    return entry ? entry->live : 0;
}

std::size_t ActionManager::totalCount() const {
    std::size_t n = 0;
    for (Entry* e : entries_) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    ++busy_;
    // Entries added during the loop are appended; index-based iteration stays valid, and new
    // entries first run in the next frame.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i];
        if (entry->dead || entry->paused) continue;
        if (entry->target && !entry->target->canProcess()) continue;   // held: time stands
        // An action appended behind the present ones during the loop is left for the next frame.
        std::size_t n = entry->actions.size();
        for (std::size_t j = 0; j < n && !entry->dead; ++j) {
            Action* action = entry->actions[j];
            if (!action) continue;
            // The extra reference keeps the action alive if step() gets it removed; its slot then
            // no longer holds it, so the test below does not remove it twice.
            action->retain();
            action->step(dt);
            if (entry->actions[j] == action && action->isDone()) removeAt(entry, j);
            action->release();
        }
    }
    if (--busy_ == 0) compact();
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Live entries move down to index w in their old order: with the second of three dead, the
    // third lands at index 1.
    std::size_t w = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i];
        if (e->dead) {
            if (e->target) e->target->actionEntry_ = nullptr;   // still alive: a node of its own again
            if (spareEntries_.size() < kSpareLimit) {
                e->target = nullptr;
                e->actions.clear();   // keeps its room
                e->paused = false;
                e->dead = false;
                e->live = 0;
                spareEntries_.push_back(e);
            } else {
                delete e;
            }
            continue;
        }
        auto& a = e->actions;
        if (a.size() != e->live) a.erase(std::remove(a.begin(), a.end(), nullptr), a.end());
        entries_[w++] = e;
    }
    entries_.resize(w);
}
