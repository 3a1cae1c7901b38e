#pragma once
// The in-process event bus: synchronous dispatch on the caller's (main) thread.
//
// Handlers may subscribe, unsubscribe and fire further events while an event is delivered. An
// unsubscription takes effect at once (the entry is skipped for the rest of the dispatch) but the
// entry is freed only when the outermost dispatch has ended, so the lists are never changed
// under a running dispatch. A subscription made during a dispatch of the same id is reached by
// that dispatch.
#include <cstddef>
#include <list>
#include <map>
#include <vector>

#include "EventInfo.h"

class EventHandler;

class EventServer {
public:
    // Event ids fired by the game.
    enum : int {
        EVENT_GOLD = 0,   // payload: old gold, new gold (int[2])
        EVENT_LIVES = 1,  // payload: old lives, new lives (int[2])
        EVENT_PROP = 2,   // payload: prop kind, old count, new count (int), old and new unlocked (bool)
    };

    // The server, created on first call; null only while the process is exiting, after the
    // server itself was destroyed.
    static EventServer* Instance();
    ~EventServer();

    // False for a null handler. Revives a subscription unsubscribed during a dispatch.
    bool registerEvent(int eventId, EventHandler* handler);
    // False when the handler has no subscription to the id.
    bool unregisterEvent(int eventId, EventHandler* handler);
    void unregisterEventAll(EventHandler* handler);
    void fireEvent(int eventId, void* data, int extra);

    // Number of fireEvent calls running now.
    int dispatchDepth() const { return depth_; }
    // Live and not yet freed subscriptions to an id (those marked removed included).
    size_t subscriptionCount(int eventId) const;

private:
    EventServer() = default;
    EventInfo* find(int eventId, EventHandler* handler) const;
    void markRemoved(EventInfo* info);
    void purge();

    // Lists are std::list so a running dispatch can walk one while entries are appended.
    std::map<int, std::list<EventInfo*>> byEvent_;
    std::map<EventHandler*, std::list<EventInfo*>> byHandler_;
    std::vector<EventInfo*> pending_;
    int depth_ = 0;
};
