#pragma once
// An empty tag type that carries a compile-time integer. It numbers the fields of bound records
// (JsonUtil, FileCSV) and the events of the event bus (EventHandlerHelper).

template <int N>
struct Int2Type {
    static constexpr int value = N;
};
