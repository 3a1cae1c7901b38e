#pragma once
// Base of every subscriber of the event bus. Destroying a handler drops all its subscriptions,
// so it is never called afterwards.

class EventHandler {
public:
    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    // `data` points to the payload on the firing function's stack: copy what you keep.
    virtual void OnEvent(int eventId, void* data, int extra) = 0;
    virtual ~EventHandler();

    bool registerEvent(int eventId);
    bool unregisterEvent(int eventId);
    void unregisterEventAll();
};
