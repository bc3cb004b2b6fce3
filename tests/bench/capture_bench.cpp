// One capture over real windows, against the floor of the bare Win32 queries that give the same
// facts for the same windows. Prints the median times for 500, 1,000 and 5,000 descendants, the
// spread of the ratios of the pairs, and the time per row above the floor over the same pairs.
// Dwmapi.dll is held throughout, as in the grid benchmark: a themed program on Windows has it
// loaded by its visual-styles library, and Wine would otherwise load and free it in every
// capture.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_cycle.h"
#include "tests/bench/bench_util.h"
#include "tests/bench/bench_fixture.h"
#include "tests/support/test_windows.h"
#include "winsys/system_library.h"
#include "winsys/winsys.h"

namespace {

using bench::BuildFixture;
using bench::CaptureFloor;
using bench::NullHost;

}  // namespace

using DwmFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

int main() {
    const int sizes[] = {500, 1000, 5000};
    const int runs = 15;
    double capture[3] = {}, floor[3] = {}, ratio[3] = {}, ratioMin[3] = {}, ratioMax[3] = {};
    capture::Options().fastText = true;
    const winsys::SystemFunction<DwmFn> dwm(L"Dwmapi.dll", "DwmGetWindowAttribute");
    for (int s = 0; s < 3; ++s) {
        bench::Fixture f = BuildFixture(sizes[s]);
        testing_support::PumpFor(1000);
        SetCursorPos(300, 300);
        testing_support::PumpFor(200);
        NullHost host;
        capture::CaptureCycle cycle(host);
        cycle.CaptureNow();  // warm-up
        volatile size_t sink = CaptureFloor(f.top.get(), {300, 300});
        const size_t rowsPerCapture = cycle.List().size();  // the top-level window and N more
        if (rowsPerCapture != static_cast<size_t>(sizes[s]) + 1) {
            std::printf("error: a capture of N=%d gave %zu rows, not %d\n", sizes[s],
                        rowsPerCapture, sizes[s] + 1);
            return 1;
        }
        // Capture and floor alternate, and take turns at going first, so that any drift of the
        // system, and whatever one run leaves for the next to handle, touches both alike.
        std::vector<double> tc, tf, tr, above;
        for (int i = 0; i < runs; ++i) {
            double c = 0, fl = 0;
            auto runCapture = [&] { c = bench::TimeMs([&] { cycle.CaptureNow(); }); };
            auto runFloor = [&] {
                fl = bench::TimeMs([&] { sink = sink + CaptureFloor(f.top.get(), {300, 300}); });
            };
            if (i % 2 == 0) {
                runCapture();
                runFloor();
            } else {
                runFloor();
                runCapture();
            }
            tc.push_back(c);
            tf.push_back(fl);
            tr.push_back(c / fl);
            above.push_back((c - fl) * 1000 / static_cast<double>(rowsPerCapture));
        }
        capture[s] = bench::Median(tc);
        floor[s] = bench::Median(tf);
        ratio[s] = bench::Median(tr);
        double search;
        {
            winsys::LibraryHold hold(winsys::Win32());  // as inside a capture
            search = bench::MedianMs(runs, [&] { capture::GetTopWindowUnderPoint({300, 300}); });
        }
        std::printf(
            "N=%5d rows=%zu capture=%8.2f ms floor=%8.2f ms ratio=%.3f (pairs %.3f to "
            "%.3f; %.2f us/row above the floor; search %.2f ms)\n",
            sizes[s], rowsPerCapture, capture[s], floor[s], ratio[s],
            *std::min_element(tr.begin(), tr.end()), *std::max_element(tr.begin(), tr.end()),
            bench::Median(above), search);
        ratioMin[s] = *std::min_element(tr.begin(), tr.end());
        ratioMax[s] = *std::max_element(tr.begin(), tr.end());
        std::fflush(stdout);
    }
    std::printf("floor scaling t(5000)/t(500) = %.2f\n", floor[2] / floor[0]);
    std::printf(
        "result capture ratio=%.3f ratio_min=%.3f ratio_max=%.3f scaling=%.2f "
        "t1000_ms=%.2f t500_ms=%.2f t5000_ms=%.2f floor1000_ms=%.2f floor_scaling=%.2f\n",
        ratio[1], ratioMin[1], ratioMax[1], capture[2] / capture[0], capture[1], capture[0],
        capture[2], floor[1], floor[2] / floor[0]);
    return 0;
}
