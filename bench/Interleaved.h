#pragma once
// Our drawing against the same picture drawn by direct SDL calls, taken turn about in every
// iteration so both see the same machine load; counters direct_ms, ours_ms and ratio.
#include <benchmark/benchmark.h>

#include <chrono>

template <typename Direct, typename Ours>
void timeInterleaved(benchmark::State& state, Direct&& direct, Ours&& ours) {
    double oursSeconds = 0, directSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        direct();
        auto t1 = std::chrono::steady_clock::now();
        ours();
        auto t2 = std::chrono::steady_clock::now();
        directSeconds += std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["direct_ms"] = directSeconds / n * 1000;
    state.counters["ours_ms"] = oursSeconds / n * 1000;
    state.counters["ratio"] = oursSeconds / directSeconds;
}
