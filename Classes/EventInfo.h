#pragma once
// One subscription of the event bus: an event id, its handler (not owned) and whether it was
// unsubscribed and waits to be freed.

class EventHandler;

struct EventInfo {
    int eventId = 0;
    EventHandler* handler = nullptr;
    bool removed = false;
};
