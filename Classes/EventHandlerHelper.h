#pragma once
// A subscriber of one event id. A class that listens to several events derives from several
// helpers; each is its own EventHandler and subscribes on its own:
//
//     class TopLayer : public EventHandlerHelper<0>, public EventHandlerHelper<1> {
//         TopLayer() { EventHandlerHelper<0>::registerEvent(0); EventHandlerHelper<1>::registerEvent(1); }
//         void OnEvent(Int2Type<0>, void* data, int extra) override;  // gold
//         void OnEvent(Int2Type<1>, void* data, int extra) override;  // lives
//     };
#include "EventHandler.h"
#include "Int2Type.h"

template <int N>
class EventHandlerHelper : public EventHandler {
public:
    // Called for event N only; does nothing unless overridden.
    virtual void OnEvent(Int2Type<N>, void* /*data*/, int /*extra*/) {}

    void OnEvent(int eventId, void* data, int extra) override {
        if (eventId == N) {
            OnEvent(Int2Type<N>(), data, extra);
        }
    }
};
