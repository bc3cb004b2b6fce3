#pragma once
// What the capture benchmarks share: a host without a grid, a fixture window of N descendants,
// and the floor of a capture: the bare Win32 queries behind every fact of every record.
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "capture/capture_cycle.h"
#include "common/handles.h"
#include "tests/support/test_windows.h"

namespace bench {

// A host with no view: the picture is made and shown nowhere, as in a capture without drawing.
// Given a provider, it asks it for every record's API-test line, as the main window does.
class NullHost final : public capture::CaptureHost {
  public:
    explicit NullHost(capture::ApiTestTextProvider apiTest = {}) : apiTest_(std::move(apiTest)) {}
    bool IsLive() override { return true; }
    void SetTimerEnabled(bool) override {}
    uint32_t IdlePeriodMs() override { return 1000; }
    bool FilterUnderCursor() override { return false; }
    bool FilterVisible() override { return false; }
    bool IsPaused() override { return true; }
    bool ProvidesApiTest() override { return static_cast<bool>(apiTest_); }
    std::wstring GetApiTestText(HWND h, common::Point pt) override { return apiTest_(h, pt); }
    void ReportCaptureError(const std::wstring&) override {}

  private:
    capture::ApiTestTextProvider apiTest_;
};

struct Fixture {
    common::UniqueWindow top;
    std::vector<HWND> all;
};

// N descendants of mixed depth (one to five levels below the top-level window), every seventh
// window hidden, every third placed away from the cursor.
inline Fixture BuildFixture(int n) {
    Fixture f;
    f.top = testing_support::CreateTestWindow(
        {.rect = {50, 50, 850, 650}, .text = L"bench", .exStyle = WS_EX_TOPMOST});
    // Windows that may still take children: those less than five levels deep.
    std::vector<std::pair<HWND, int>> parents{{f.top.get(), 0}};
    for (int i = 0; i < n; ++i) {
        const auto [parent, depth] = parents[static_cast<size_t>(i * 7919) % parents.size()];
        const bool away = i % 3 == 0;
        const common::Rect rc =
            away ? common::Rect{600, 500, 700, 560} : common::Rect{0, 0, 700, 500};
        HWND h = CreateWindowExW(
            0, testing_support::kPlainClass, (L"w" + std::to_wstring(i)).c_str(),
            WS_CHILD | (i % 7 == 0 ? 0 : WS_VISIBLE), rc.left, rc.top, rc.right - rc.left,
            rc.bottom - rc.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        f.all.push_back(h);
        if (depth + 1 < 5) parents.emplace_back(h, depth + 1);
    }
    return f;
}

// The bare queries behind every fact of one window's record; what they answered, summed, so that
// no call is left out.
inline size_t WindowFactsFloor(HWND h) {
    size_t sink = 0;
    wchar_t cls[256];
    sink += static_cast<size_t>(GetClassNameW(h, cls, 255));
    // The real class, which the change marks match rows by.
    sink += static_cast<size_t>(RealGetWindowClassW(h, cls, 255));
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
    return sink;
}

// The floor of one capture of the tree of `top` with the cursor at `pt`: the queries behind
// every fact of every record, the cursor and the executable's path, with no bookkeeping.
// `perWindow`, when given, runs for every window too (the bare call of an API test).
inline size_t CaptureFloor(HWND top, POINT pt, const std::function<size_t(HWND)>& perWindow = {}) {
    size_t sink = 0;
    auto facts = [&](HWND h) {
        sink += WindowFactsFloor(h);
        if (perWindow) sink += perWindow(h);
    };
    POINT cursor{};
    GetCursorPos(&cursor);  // the cursor sample the capture is taken at
    sink += static_cast<size_t>(cursor.x);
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
    // The label above the grid: the path of the executable of the window's process, read with
    // the least rights that give it, into a buffer of the longest path, as the capture reads it.
    DWORD pid = 0;
    GetWindowThreadProcessId(top, &pid);
    if (const common::UniqueProcess process(
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
        process) {
        std::vector<wchar_t> path(32768, L'\0');
        DWORD size = 32767;
        if (QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) sink += size;
    }
    return sink;
}

}  // namespace bench
