// Each of the 29 API tests run through the engine against 1,000 real windows of the kind it is
// meant for, beside the bare Win32 calls and sends that give the same facts for the same windows.
//
// Two floors are printed for each test: "bare" is every raw call the line needs (for a test that
// answers a window handle that includes reading the answered window's class name and text, which
// the line shows); "call" is the single function or send the test is named after. The ratio is
// taken against "bare". The DWM and layered-attribute tests load their library on every call, as
// they must; their floors call the function through a pointer resolved once, and the difference
// is reported as the per-call load cost.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apitest/api_test.h"
#include "common/text.h"
#include "tests/bench/bench_util.h"
#include "tests/support/test_windows.h"
#include "winsys/system_library.h"

namespace {

constexpr int kWindows = 1000;
constexpr int kRounds = 21;

using testing_support::CreateTestWindow;

struct Scene {
    common::UniqueWindow host;
    std::vector<HWND> plain;       // children of the host, each with text and one child
    std::vector<HWND> grandchild;  // the one child of each plain window
    std::vector<HWND> lists, combos, trackbars;
    std::vector<common::UniqueWindow> layered;  // top-level, colour key and alpha set
    std::vector<HWND> layeredHandles;
};

HWND Child(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style) {
    return CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

Scene Build() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    Scene s;
    s.host = CreateTestWindow({.rect = {0, 0, 800, 600}, .text = L"bench host", .style = 0});
    HWND host = s.host.get();
    for (int i = 0; i < kWindows; ++i) {
        const std::wstring n = std::to_wstring(i);
        HWND p = Child(host, testing_support::kPlainClass, L"plain " + n, 0);
        s.plain.push_back(p);
        s.grandchild.push_back(Child(p, testing_support::kPlainClass, L"child " + n, 0));
        HWND list = Child(host, L"LISTBOX", L"", 0);
        HWND combo = Child(host, L"COMBOBOX", L"", CBS_DROPDOWNLIST);
        for (const wchar_t* item : {L"alpha", L"ベータ", L"gamma"}) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        SendMessageW(list, LB_SETCURSEL, 1, 0);
        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        s.lists.push_back(list);
        s.combos.push_back(combo);
        HWND tb = Child(host, TRACKBAR_CLASSW, L"", TBS_AUTOTICKS);
        SendMessageW(tb, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
        SendMessageW(tb, TBM_SETTICFREQ, 1, 0);
        SendMessageW(tb, TBM_SETPOS, TRUE, 3);
        s.trackbars.push_back(tb);
        s.layered.push_back(CreateTestWindow({.rect = {0, 0, 50, 50},
                                              .text = L"layered " + n,
                                              .style = 0,
                                              .exStyle = WS_EX_LAYERED}));
        SetLayeredWindowAttributes(s.layered.back().get(), RGB(255, 0, 0), 128,
                                   LWA_COLORKEY | LWA_ALPHA);
        s.layeredHandles.push_back(s.layered.back().get());
    }
    testing_support::PumpMessages();
    return s;
}

volatile size_t g_sink = 0;

// One pass of `fn` over every window, in milliseconds.
double OnePass(const std::vector<HWND>& windows, const std::function<size_t(HWND)>& fn) {
    size_t sink = 0;
    const double start = bench::NowMs();
    for (HWND h : windows) sink += fn(h);
    const double elapsed = bench::NowMs() - start;
    g_sink = g_sink + sink;
    return elapsed;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median milliseconds of a pass of each function, the passes taken in turn so that a change of
// the machine's load falls on all of them alike.
std::vector<double> Passes(const std::vector<HWND>& windows,
                           const std::vector<std::function<size_t(HWND)>>& fns) {
    std::vector<std::vector<double>> times(fns.size());
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < fns.size(); ++i) times[i].push_back(OnePass(windows, fns[i]));
    }
    std::vector<double> medians;
    for (auto& t : times) medians.push_back(Median(std::move(t)));
    return medians;
}

// The raw calls behind a handle line: the window's class name and text.
size_t DescribeHandle(HWND h) {
    if (!IsWindow(h)) return 1;
    wchar_t cls[256] = {};
    size_t n = static_cast<size_t>(GetClassNameW(h, cls, 255));
    const int len = GetWindowTextLengthW(h);
    std::wstring text(static_cast<size_t>(len > 0 ? len : 0) + 1, L'\0');
    n += static_cast<size_t>(GetWindowTextW(h, text.data(), len + 1));
    return n;
}

LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) {
    DWORD_PTR r = 0;
    SendMessageTimeoutW(h, msg, w, l, SMTO_ABORTIFHUNG, 500, &r);
    return static_cast<LRESULT>(r);
}

size_t SendItemText(HWND h, UINT curSel, UINT getLen, UINT getText) {
    LRESULT sel = Send(h, curSel);
    if (sel < 0) sel = 0;
    const LRESULT n = Send(h, getLen, static_cast<WPARAM>(sel));
    if (n <= 0) return 0;
    std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
    return static_cast<size_t>(
        Send(h, getText, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer.data())));
}

struct Row {
    const wchar_t* test;
    int choice;
    const std::vector<HWND>* windows;
    std::function<size_t(HWND)> bare;  // every raw call the line needs
    std::function<size_t(HWND)> call;  // the one call the test is named after
    bool loadsLibrary = false;
};

}  // namespace

int main() {
    std::printf("building %d windows of each kind...\n", kWindows);
    std::fflush(stdout);
    const double buildStart = bench::NowMs();
    Scene s = Build();
    std::printf("built in %.0f ms\n", bench::NowMs() - buildStart);

    // Resolved once, for the floors of the two tests that load their library on every call. They
    // are resolved only after every test has been timed, so that the tests' own loads and frees
    // are not eased by a library this benchmark keeps loaded.
    std::optional<winsys::SystemFunction<HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD)>> dwm;
    std::optional<winsys::SystemFunction<BOOL(WINAPI*)(HWND, COLORREF*, BYTE*, DWORD*)>> layered;
    auto dwmCall = [&](HWND h) -> size_t {
        RECT rc{};
        return *dwm ? static_cast<size_t>((*dwm)(h, 9, &rc, sizeof rc)) + rc.left : 0;
    };
    auto layeredCall = [&](HWND h) -> size_t {
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        return *layered && (*layered)(h, &key, &alpha, &flags) ? key + flags : 0;
    };
    auto handleOf = [](HWND (*fn)(HWND)) { return [fn](HWND h) { return DescribeHandle(fn(h)); }; };
    auto handleBy = [](HWND (*fn)(HWND, UINT), UINT flag) {
        return [fn, flag](HWND h) { return DescribeHandle(fn(h, flag)); };
    };
    auto rawBy = [](HWND (*fn)(HWND, UINT), UINT flag) {
        return [fn, flag](HWND h) { return reinterpret_cast<size_t>(fn(h, flag)); };
    };
    auto send = [](UINT msg) {
        return [msg](HWND h) { return static_cast<size_t>(Send(h, msg)); };
    };
    auto comboInfo = [](HWND h) -> size_t {
        COMBOBOXINFO info{sizeof info};
        return GetComboBoxInfo(h, &info) ? static_cast<size_t>(info.rcItem.right) : 0;
    };
    auto windowText = [](HWND h) -> size_t {
        const int n = GetWindowTextLengthW(h);
        std::wstring buffer(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
        return static_cast<size_t>(GetWindowTextW(h, buffer.data(), n + 1));
    };
    auto tick = [](UINT msg) {
        return [msg](HWND h) -> size_t {
            const auto pos = static_cast<uint32_t>(Send(h, TBM_GETPOS));
            const auto min = static_cast<uint32_t>(Send(h, TBM_GETRANGEMIN));
            const auto max = static_cast<uint32_t>(Send(h, TBM_GETRANGEMAX));
            if (min >= pos || pos == max) return 0;
            return static_cast<size_t>(Send(h, msg, pos - min - 1));
        };
    };
    auto wmText = [](HWND h) -> size_t {
        const LRESULT n = Send(h, WM_GETTEXTLENGTH);
        if (n <= 0) return 0;
        std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
        return static_cast<size_t>(
            Send(h, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())));
    };

    const std::vector<Row> rows = {
        {L"DwmGetWindowAttribute", 2, &s.plain, dwmCall, dwmCall, true},
        {L"GetAncestor", 0, &s.grandchild, handleBy(GetAncestor, GA_PARENT),
         rawBy(GetAncestor, GA_PARENT)},
        {L"GetComboBoxInfo", 0, &s.combos, comboInfo, comboInfo},
        {L"GetLayeredWindowAttributes", 1, &s.layeredHandles, layeredCall, layeredCall, true},
        {L"GetListBoxInfo", 0, &s.lists, [](HWND h) -> size_t { return GetListBoxInfo(h); },
         [](HWND h) -> size_t { return GetListBoxInfo(h); }},
        {L"GetNextWindow", 0, &s.plain, handleBy(GetWindow, GW_HWNDNEXT),
         rawBy(GetWindow, GW_HWNDNEXT)},
        {L"GetParent", 0, &s.grandchild, handleOf(GetParent),
         [](HWND h) { return reinterpret_cast<size_t>(GetParent(h)); }},
        {L"GetTopWindow", 0, &s.plain, handleOf(GetTopWindow),
         [](HWND h) { return reinterpret_cast<size_t>(GetTopWindow(h)); }},
        {L"GetWindow", 0, &s.plain, handleBy(GetWindow, GW_CHILD), rawBy(GetWindow, GW_CHILD)},
        {L"GetWindowPlacement", 2, &s.plain,
         [](HWND h) -> size_t {
             WINDOWPLACEMENT wp{sizeof wp};
             return GetWindowPlacement(h, &wp) ? static_cast<size_t>(wp.rcNormalPosition.right) : 0;
         },
         [](HWND h) -> size_t {
             WINDOWPLACEMENT wp{sizeof wp};
             return GetWindowPlacement(h, &wp) ? static_cast<size_t>(wp.rcNormalPosition.right) : 0;
         }},
        {L"GetWindowText", 0, &s.plain, windowText, windowText},
        {L"GetWindowTextLength", 0, &s.plain,
         [](HWND h) -> size_t { return static_cast<size_t>(GetWindowTextLengthW(h)); },
         [](HWND h) -> size_t { return static_cast<size_t>(GetWindowTextLengthW(h)); }},
        {L"CB_GETCOUNT", 0, &s.combos, send(CB_GETCOUNT), send(CB_GETCOUNT)},
        {L"CB_GETCURSEL", 0, &s.combos, send(CB_GETCURSEL), send(CB_GETCURSEL)},
        {L"CB_GETLBTEXT", 0, &s.combos,
         [](HWND h) { return SendItemText(h, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT); },
         [](HWND h) -> size_t {
             wchar_t buffer[16] = {};
             return static_cast<size_t>(Send(h, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)));
         }},
        {L"CB_GETLBTEXTLEN", 0, &s.combos,
         [](HWND h) {
             return static_cast<size_t>(Send(h, CB_GETLBTEXTLEN, Send(h, CB_GETCURSEL)));
         },
         [](HWND h) { return static_cast<size_t>(Send(h, CB_GETLBTEXTLEN, 1)); }},
        {L"LB_GETCOUNT", 0, &s.lists, send(LB_GETCOUNT), send(LB_GETCOUNT)},
        {L"LB_GETCURSEL", 0, &s.lists, send(LB_GETCURSEL), send(LB_GETCURSEL)},
        {L"LB_GETTEXT", 0, &s.lists,
         [](HWND h) { return SendItemText(h, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT); },
         [](HWND h) -> size_t {
             wchar_t buffer[16] = {};
             return static_cast<size_t>(Send(h, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)));
         }},
        {L"LB_GETTEXTLEN", 0, &s.lists,
         [](HWND h) { return static_cast<size_t>(Send(h, LB_GETTEXTLEN, Send(h, LB_GETCURSEL))); },
         [](HWND h) { return static_cast<size_t>(Send(h, LB_GETTEXTLEN, 1)); }},
        {L"TBM_GETNUMTICS", 0, &s.trackbars, send(TBM_GETNUMTICS), send(TBM_GETNUMTICS)},
        {L"TBM_GETPOS", 0, &s.trackbars, send(TBM_GETPOS), send(TBM_GETPOS)},
        {L"TBM_GETRANGEMAX", 0, &s.trackbars, send(TBM_GETRANGEMAX), send(TBM_GETRANGEMAX)},
        {L"TBM_GETRANGEMIN", 0, &s.trackbars, send(TBM_GETRANGEMIN), send(TBM_GETRANGEMIN)},
        {L"TBM_GETTHUMBLENGTH", 0, &s.trackbars, send(TBM_GETTHUMBLENGTH),
         send(TBM_GETTHUMBLENGTH)},
        {L"TBM_GETTIC", 0, &s.trackbars, tick(TBM_GETTIC),
         [](HWND h) { return static_cast<size_t>(Send(h, TBM_GETTIC, 2)); }},
        {L"TBM_GETTICPOS", 0, &s.trackbars, tick(TBM_GETTICPOS),
         [](HWND h) { return static_cast<size_t>(Send(h, TBM_GETTICPOS, 2)); }},
        {L"WM_GETTEXT", 0, &s.plain, wmText, wmText},
        {L"WM_GETTEXTLENGTH", 0, &s.plain, send(WM_GETTEXTLENGTH), send(WM_GETTEXTLENGTH)},
    };

    apitest::Engine engine;
    std::vector<std::wstring> samples;
    for (const Row& r : rows) {
        engine.SetName(r.test);
        // Every line must be a real answer, not the empty line of a failure or a misnamed test.
        samples.push_back(engine.Execute(r.test, (*r.windows)[0], {}, r.choice));
        if (samples.back().empty()) {
            std::printf("FAILED: %ls gives the empty line\n", r.test);
            return 1;
        }
    }
    auto runTest = [&](const Row& r) {
        // The name as the API-test window holds it: a string whose length is known.
        return [&engine, name = std::wstring(r.test), choice = r.choice](HWND h) {
            return engine.Execute(name, h, {}, choice).size();
        };
    };
    // The tests that load their library on every call are timed before the floors hold it.
    std::vector<double> loadingMs(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].loadsLibrary) {
            engine.SetName(rows[i].test);
            loadingMs[i] = Passes(*rows[i].windows, {runTest(rows[i])})[0];
        }
    }
    dwm.emplace(L"Dwmapi.dll", "DwmGetWindowAttribute");
    layered.emplace(L"user32.dll", "GetLayeredWindowAttributes");

    double worst = 0;
    std::wstring worstTest;
    double dwmTest = 0, dwmBare = 0, layeredTest = 0, layeredBare = 0;
    std::printf("%-27s %7s %10s %10s %10s %7s %7s\n", "test", "choice", "test us", "bare us",
                "call us", "x bare", "x call");
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        engine.SetName(r.test);
        const std::vector<double> ms = r.loadsLibrary
                                           ? Passes(*r.windows, {r.bare, r.call})
                                           : Passes(*r.windows, {runTest(r), r.bare, r.call});
        const double test = r.loadsLibrary ? loadingMs[i] : ms[0];
        const double bare = ms[ms.size() - 2];
        const double call = ms[ms.size() - 1];
        const double perTest = test * 1000.0 / kWindows;
        const double perBare = bare * 1000.0 / kWindows;
        const double perCall = call * 1000.0 / kWindows;
        const double ratio = perTest / perBare;
        std::printf("%-27ls %7d %10.2f %10.2f %10.2f %7.2f %7.2f%s\n", r.test, r.choice, perTest,
                    perBare, perCall, ratio, perTest / perCall,
                    r.loadsLibrary ? "  (loads its library per call)" : "");
        std::printf("    sample: %s\n", common::WideToUtf8(samples[i]).c_str());
        std::fflush(stdout);
        if (r.loadsLibrary) {
            if (r.test == std::wstring(L"DwmGetWindowAttribute")) {
                dwmTest = perTest;
                dwmBare = perBare;
            } else {
                layeredTest = perTest;
                layeredBare = perBare;
            }
        } else if (ratio > worst) {
            worst = ratio;
            worstTest = r.test;
        }
    }
    std::printf(
        "result apitest worst_ratio=%.2f worst_test=%ls dwm_load_us=%.2f dwm_test_us=%.2f "
        "dwm_bare_us=%.2f layered_load_us=%.2f layered_test_us=%.2f layered_bare_us=%.2f\n",
        worst, worstTest.c_str(), dwmTest - dwmBare, dwmTest, dwmBare, layeredTest - layeredBare,
        layeredTest, layeredBare);
    return 0;
}
