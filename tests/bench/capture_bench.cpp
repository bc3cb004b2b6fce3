// One capture over real windows, against the floor of the bare Win32 queries that give the same
// facts for the same windows. Prints the median times for 500, 1,000 and 5,000 descendants.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_cycle.h"
#include "tests/bench/bench_util.h"
#include "tests/bench/bench_fixture.h"
#include "tests/support/test_windows.h"
#include "winsys/winsys.h"

namespace {

using bench::BuildFixture;
using bench::NullHost;

// The floor: the queries behind every fact of every record, with no bookkeeping.
size_t Floor(HWND top, POINT pt) {
    size_t sink = 0;
    auto facts = [&](HWND h) {
        wchar_t cls[256];
        sink += static_cast<size_t>(GetClassNameW(h, cls, 255));
        const int n = GetWindowTextLengthW(h);
        if (n > 0) {
            std::wstring text(static_cast<size_t>(n) + 1, L'\0');
            sink += static_cast<size_t>(GetWindowTextW(h, text.data(), n + 1));
        }
        RECT rc;
        GetWindowRect(h, &rc);
        POINT tl{rc.left, rc.top};
        ScreenToClient(GetAncestor(h, GA_PARENT), &tl);
        RECT client;
        GetClientRect(h, &client);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        RECT frame;
        GetWindowRect(h, &frame);
        sink += static_cast<size_t>(GetWindowLongW(h, GWL_ID)) + IsWindowUnicode(h) +
                IsWindowVisible(h) + IsWindowEnabled(h) + static_cast<size_t>(tl.x + origin.x);
    };
    HWND under = WindowFromPoint(pt);
    sink += reinterpret_cast<uintptr_t>(GetAncestor(under, GA_ROOT));
    struct Ctx {
        decltype(facts)* fn;
    } ctx{&facts};
    EnumChildWindows(
        top,
        [](HWND h, LPARAM p) -> BOOL {
            (*reinterpret_cast<Ctx*>(p)->fn)(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    facts(top);
    return sink;
}

}  // namespace

int main() {
    const int sizes[] = {500, 1000, 5000};
    const int runs = 15;
    double capture[3] = {}, floor[3] = {}, ratio[3] = {};
    gbTextFast = true;
    for (int s = 0; s < 3; ++s) {
        bench::Fixture f = BuildFixture(sizes[s]);
        testing_support::PumpFor(1000);
        SetCursorPos(300, 300);
        testing_support::PumpFor(200);
        NullHost host;
        CaptureCycle cycle(host);
        cycle.CaptureNow();  // warm-up
        volatile size_t sink = Floor(f.top.get(), {300, 300});
        const size_t rowsPerCapture = host.rows;
        // Capture and floor alternate, so that any drift of the system touches both alike.
        std::vector<double> tc, tf, tr;
        for (int i = 0; i < runs; ++i) {
            const double c = bench::MedianMs(1, [&] { cycle.CaptureNow(); });
            const double fl = bench::MedianMs(1, [&] { sink = sink + Floor(f.top.get(), {300, 300}); });
            tc.push_back(c);
            tf.push_back(fl);
            tr.push_back(c / fl);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        capture[s] = median(tc);
        floor[s] = median(tf);
        ratio[s] = median(tr);
        double search;
        {
            winsys::LibraryHold hold(winsys::Win32());  // as inside a capture
            search = bench::MedianMs(runs, [&] { GetTopWindowUnderPoint({300, 300}); });
        }
        std::printf("N=%5d rows=%zu capture=%8.2f ms floor=%8.2f ms ratio=%.3f (search %.2f ms)\n",
                    sizes[s], rowsPerCapture, capture[s], floor[s], ratio[s], search);
        std::fflush(stdout);
    }
    std::printf("floor scaling t(5000)/t(500) = %.2f\n", floor[2] / floor[0]);
    std::printf("result capture ratio=%.3f scaling=%.2f t1000_ms=%.2f t500_ms=%.2f t5000_ms=%.2f "
                "floor1000_ms=%.2f floor_scaling=%.2f\n",
                ratio[1], capture[2] / capture[0], capture[1], capture[0], capture[2], floor[1],
                floor[2] / floor[0]);
    return 0;
}
