/*
 * Passes each subscription call to the single EventServer with this object as the key; once that
 * server is destroyed at exit, registering returns false and the destructor's clean-up does
 * nothing.
 */
#include "EventHandler.h"

#include "EventServer.h"

EventHandler::~EventHandler() { unregisterEventAll(); }

bool EventHandler::registerEvent(int eventId) {
    EventServer* server = EventServer::Instance();
    return server != nullptr && server->registerEvent(eventId, this);
}

bool EventHandler::unregisterEvent(int eventId) {
    EventServer* server = EventServer::Instance();
    return server != nullptr && server->unregisterEvent(eventId, this);
}

void EventHandler::unregisterEventAll() {
    if (EventServer* server = EventServer::Instance()) {
        server->unregisterEventAll(this);
    }
}
