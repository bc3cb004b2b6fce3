#pragma once
// Small helpers for the benchmarks: a monotonic clock and medians.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/handles.h"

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

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds that one run of `fn` takes.
inline double TimeMs(const std::function<void()>& fn) {
    const double start = NowMs();
    fn();
    return NowMs() - start;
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

// The whole content of a file, read with one ReadFile (the floor of the storage benchmarks).
inline std::string ReadWhole(const std::wstring& file) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    common::UniqueFile owner(h);
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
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

// The medians of `ours`, of `floor` and of the ratios of their pairs, the two run in turn and
// each going first every other time, so that a change of the machine's load falls on both alike.
struct PairedRuns {
    double ours = 0;
    double floor = 0;
    double ratio = 0;
};
inline PairedRuns Alternate(int runs, const std::function<void()>& ours,
                            const std::function<void()>& floor) {
    std::vector<double> a, b, r;
    for (int i = 0; i < runs; ++i) {
        double ta = 0, tb = 0;
        if (i % 2 == 0) {
            ta = TimeMs(ours);
            tb = TimeMs(floor);
        } else {
            tb = TimeMs(floor);
            ta = TimeMs(ours);
        }
        a.push_back(ta);
        b.push_back(tb);
        r.push_back(ta / tb);
    }
    return {Median(a), Median(b), Median(r)};
}

}  // namespace bench
