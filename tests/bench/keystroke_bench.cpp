#include "tests/bench/keystroke_bench.h"

#include <windows.h>

#include <algorithm>

#include "app/window_list/window_list_window.h"
#include "tests/bench/bench_util.h"
#include "ui/application.h"

namespace bench {
namespace {

// Handles the waiting messages as the program's loop does; the longest one's time.
double PumpTimed(double untilMs) {
    ui::Application& app = ui::Application::Instance();
    double longest = 0;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const double start = NowMs();
            if (msg.message != WM_QUIT && !app.PreTranslate(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            longest = std::max(longest, NowMs() - start);
        }
        Sleep(1);
    } while (NowMs() < untilMs);
    return longest;
}

}  // namespace

KeystrokeFigures TypeIntoWindowList(const std::wstring& query, int gapMs) {
    KeystrokeFigures figures;
    app::WindowListWindow list;
    list.Initialize();
    list.Open();
    // The first read of the desktop, and a search that reads every child tree, before typing.
    list.SetQuery(L"nosuchwindow");
    while (!list.Settled()) PumpTimed(NowMs() + 50);
    list.SetQuery(L"");
    while (!list.Settled()) PumpTimed(NowMs() + 50);

    const HWND box = list.SearchBox().Hwnd();
    ::SetFocus(box);
    for (wchar_t c : query) {
        ::PostMessageW(box, WM_CHAR, c, 1);
        figures.longestMs = std::max(figures.longestMs, PumpTimed(NowMs() + gapMs));
    }
    const double typed = NowMs();
    while (!list.Settled()) figures.longestMs = std::max(figures.longestMs, PumpTimed(NowMs() + 5));
    figures.settledMs = NowMs() - typed;
    figures.matches = list.View().matches;
    figures.windows = list.View().windows;
    return figures;
}

}  // namespace bench
