#pragma once
// Two ways of drawing taken turn about in every iteration, so both see the same machine load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// Counters FIRST_ms and SECOND_ms (mean times) and ratio, the second's time over the first's.
template <typename First, typename Second>
void timeAlternating(benchmark::State& state, First&& first, Second&& second, const std::string& firstName,
                     const std::string& secondName) {
    double firstSeconds = 0, secondSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        first();
        auto t1 = std::chrono::steady_clock::now();
        second();
        auto t2 = std::chrono::steady_clock::now();
        firstSeconds += std::chrono::duration<double>(t1 - t0).count();
        secondSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters[firstName + "_ms"] = firstSeconds / n * 1000;
    state.counters[secondName + "_ms"] = secondSeconds / n * 1000;
    state.counters["ratio"] = secondSeconds / firstSeconds;
}

// Our drawing against the same picture drawn by direct SDL calls: direct_ms, ours_ms and ratio
// (ours over direct).
template <typename Direct, typename Ours>
void timeInterleaved(benchmark::State& state, Direct&& direct, Ours&& ours) {
    timeAlternating(state, direct, ours, "direct", "ours");
}
