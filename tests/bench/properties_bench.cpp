// Reading and formatting one window's properties, against the floor of the bare Win32 queries
// that give the same values for the same window, in the same run. The window is the fixture's
// list view in another process (one bounded message, the class, the process and its modules).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture/properties/window_properties.h"
#include "tests/bench/bench_util.h"
#include "tests/bench/properties_floor.h"
#include "tests/support/test_windows.h"

int main() {
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --properties");
    HWND top = testing_support::WaitForWindow(L"KelvoPropsFixture", L"Fixture Properties", 10000);
    HWND list = nullptr;
    for (int i = 0; i < 100 && top && !list; ++i) {  // the children come right after
        list = GetDlgItem(top, 203);
        if (!list) Sleep(50);
    }
    if (!list) {
        std::printf("the fixture did not start\n");
        return 1;
    }
    const bench::PropertiesFloor floor;

    volatile size_t sink = capture::PropertiesText(capture::ReadWindowProperties(list)).size();
    sink = sink + floor.Run(list);  // warm-up
    {
        // Where the time goes, once.
        capture::PropertyReadOptions options;
        double last = bench::NowMs();
        std::wstring lastName = L"start";
        options.beforeSection = [&](std::wstring_view name) {
            const double now = bench::NowMs();
            std::printf("  %-20ls %.3f ms\n", lastName.c_str(), now - last);
            last = now;
            lastName = name;
        };
        sink = sink + capture::ReadWindowProperties(list, options).size();
        std::printf("  %-20ls %.3f ms\n", lastName.c_str(), bench::NowMs() - last);
    }
    const int runs = 31;
    std::vector<double> tFill, tFloor, tRatio;
    for (int i = 0; i < runs; ++i) {
        double fill = 0, fl = 0;
        auto runFill = [&] {
            fill = bench::TimeMs([&] {
                sink = sink + capture::PropertiesText(capture::ReadWindowProperties(list)).size();
            });
        };
        auto runFloor = [&] { fl = bench::TimeMs([&] { sink = sink + floor.Run(list); }); };
        // Alternating, and taking turns at going first.
        if (i % 2 == 0) {
            runFill();
            runFloor();
        } else {
            runFloor();
            runFill();
        }
        tFill.push_back(fill);
        tFloor.push_back(fl);
        tRatio.push_back(fill / fl);
    }
    const double fillMs = bench::Median(tFill), floorMs = bench::Median(tFloor),
                 ratio = bench::Median(tRatio);
    std::printf("one window's properties (fixture list view, another process), %d runs\n", runs);
    std::printf("  read and format %.3f ms, bare queries %.3f ms\n", fillMs, floorMs);
    std::printf("result properties ratio=%.2f fill_ms=%.3f floor_ms=%.3f\n", ratio, fillMs,
                floorMs);
    return 0;
}
