#pragma once
// Small helpers for the benchmarks: a monotonic clock and medians.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

inline double NowMs() {
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / perMs;
}

// Runs `fn` `runs` times and returns the median duration in milliseconds.
inline double MedianMs(int runs, const std::function<void()>& fn) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        fn();
        t.push_back(NowMs() - start);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The median of several runs of `work`, each after an untimed `prepare`.
inline double MedianMs(int runs, const std::function<void()>& prepare,
                       const std::function<void()>& work) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double start = NowMs();
        work();
        t.push_back(NowMs() - start);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace bench
