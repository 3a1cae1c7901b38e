#pragma once
// Targeted touch dispatch. Handlers are served by priority (lower number first, equal priority
// in order of registration). A handler claims a touch by answering true to touchBegan and then
// gets its moved/ended/cancelled events; a swallowing handler that claims a touch keeps it from
// the handlers served after it. Adding and removing handlers during a dispatch is safe: removed
// handlers get nothing more, added ones take part from the next event.
//
// Modal roots: while one is set and on stage, a new touch is offered only to handlers that are
// nodes lying under the top-most root on stage (the root included), in their usual priority
// order; touches claimed before it was set still move and end. So the top-most modal dialog is
// the only receiver whatever the priorities beneath it. Roots are not retained: a root is
// popped before it goes away (a dialog's host does so when it is destroyed).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/Touch.h"

class Node;

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled(const Touch&) {}
};

class TouchDispatcher {
public:
    void addHandler(TouchHandler* handler, int priority, bool swallows);  // again = update
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    bool hasHandler(const TouchHandler* handler) const;
    int priorityOf(const TouchHandler* handler) const;  // 0 when not registered

    // Disabled: new touches are ignored (claimed ones still end or cancel).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void pushModalRoot(const Node* root);   // again = moved to the top
    void popModalRoot(const Node* root);    // not set = nothing
    // The top-most root that is on stage (a root of a scene pushed beneath another is skipped).
    const Node* modalRoot() const;
    void clearModalRoots() { modalRoots_.clear(); }

    // Dispatches one event of touch `id` at `location` (design points).
    void dispatch(TouchPhase phase, Vec2 location, int id = 0);
    // Cancels every touch in progress (e.g. going to the background).
    void cancelAll();

private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallows;
        std::uint64_t order;
        bool dead;
        std::vector<int> claimed;
    };
    void sortIfNeeded();
    void compact();

    bool offered(TouchHandler* handler, const Node* root) const;

    std::vector<Entry> entries_;
    std::vector<const Node*> modalRoots_;
    std::vector<Entry> pendingAdds_;
    std::map<int, Touch> touches_;
    std::uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
    bool unsorted_ = false;
};
