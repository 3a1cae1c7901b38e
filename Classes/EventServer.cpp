/*
 * Keeps each subscription as one heap record listed twice: by event id for delivery, by handler
 * for lookup and bulk removal. Unsubscribing marks the record and queues it in pending_, and purge
 * takes it out of both lists before deleting it.
 */
#include "EventServer.h"

#include <algorithm>

#include "EventHandler.h"

namespace {
// A plain bool has no destructor, so handlers destroyed after the static server can still read it
// through Instance.
bool serverGone = false;  // set once the server was destroyed at process exit
}

EventServer* EventServer::Instance() {
    static EventServer server;
    return serverGone ? nullptr : &server;
}

EventServer::~EventServer() {
    serverGone = true;
    depth_ = 0;
    for (auto& [id, infos] : byEvent_) {
        for (EventInfo* info : infos) {
            delete info;
        }
    }
    byEvent_.clear();
    byHandler_.clear();
    pending_.clear();
}

EventInfo* EventServer::find(int eventId, EventHandler* handler) const {
    auto it = byHandler_.find(handler);
    if (it == byHandler_.end()) {
        return nullptr;
    }
    for (EventInfo* info : it->second) {
        if (info->eventId == eventId) {
            return info;
        }
    }
    return nullptr;
}

bool EventServer::registerEvent(int eventId, EventHandler* handler) {
    if (handler == nullptr) {
        return false;
    }
    if (EventInfo* existing = find(eventId, handler)) {
        // A record already there is reused, so registering the same pair twice still gives one
        // call per event. If it waits in pending_, clearing the mark is enough to save it.
        existing->removed = false;
    } else {
        EventInfo* info = new EventInfo{eventId, handler, false};
        byEvent_[eventId].push_back(info);
        byHandler_[handler].push_back(info);
    }
    purge();
    return true;
}

void EventServer::markRemoved(EventInfo* info) {
    info->removed = true;
    // Unsubscribing, subscribing and unsubscribing again within one dispatch would otherwise queue
    // the record twice, and purge would delete it twice.
    if (std::find(pending_.begin(), pending_.end(), info) == pending_.end()) {
        pending_.push_back(info);
    }
}

bool EventServer::unregisterEvent(int eventId, EventHandler* handler) {
    if (byEvent_.find(eventId) == byEvent_.end()) {
        return false;
    }
    EventInfo* info = find(eventId, handler);
    if (info == nullptr) {
        return false;
    }
    markRemoved(info);
    purge();
    return true;
}

void EventServer::unregisterEventAll(EventHandler* handler) {
    auto it = byHandler_.find(handler);
    if (it != byHandler_.end()) {
        for (EventInfo* info : it->second) {
            markRemoved(info);
        }
    }
    // Must follow the loop: purge may erase the very list that the loop walks.
    purge();
}

void EventServer::fireEvent(int eventId, void* data, int extra) {
    ++depth_;
    auto it = byEvent_.find(eventId);
    if (it != byEvent_.end()) {
        // std::list iterators stay valid while entries are appended, and nothing is erased
        // before the depth returns to 0; end() is re-read so appended entries are reached.
        std::list<EventInfo*>& infos = it->second;
        for (auto entry = infos.begin(); entry != infos.end(); ++entry) {
            EventInfo* info = *entry;
            if (!info->removed) {
                info->handler->OnEvent(eventId, data, extra);
            }
        }
    }
    // An event fired from inside OnEvent runs at depth 2 and returns here to 1, so its purge does
    // nothing; the outer call reaches 0 and frees the records.
    --depth_;
    purge();
}

void EventServer::purge() {
    if (depth_ > 0) {
        return;
    }
    for (EventInfo* info : pending_) {
        if (!info->removed) {
            continue;  // revived by registerEvent
        }
        auto ev = byEvent_.find(info->eventId);
        if (ev != byEvent_.end()) {
            ev->second.remove(info);
            if (ev->second.empty()) {
                byEvent_.erase(ev);
            }
        }
        // The handler may already be destroyed if that happened during a dispatch; its pointer
        // serves only as a map key here.
        auto h = byHandler_.find(info->handler);
        if (h != byHandler_.end()) {
            h->second.remove(info);
            if (h->second.empty()) {
                byHandler_.erase(h);
            }
        }
        delete info;
    }
    pending_.clear();
}

size_t EventServer::subscriptionCount(int eventId) const {
    auto it = byEvent_.find(eventId);
    return it == byEvent_.end() ? 0 : it->second.size();
}
