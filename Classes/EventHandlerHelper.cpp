// EventHandlerHelper is a template over the event id; the ids fired by the game are 0 (gold),
// 1 (lives) and 2 (props).
#include "EventHandlerHelper.h"

template class EventHandlerHelper<0>;
template class EventHandlerHelper<1>;
template class EventHandlerHelper<2>;
