// The messages window under load, in this process as in the tool: the main window captures at
// its pace and the messages window logs the fixture program's window while the target sends
// itself messages as fast as it can (kFlood). Figures: whether the window kept up (every message
// a line, none dropped), the longest time a key waits meanwhile (a key posted to the messages
// window's grid until the grid has handled it, through the message loop the tool runs:
// ui::Application::Run), and the memory the lines take.
#include "tests/bench/messages_window_bench.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/main_window/main_window.h"
#include "app/messages_window/messages_window.h"
#include "common/handles.h"
#include "storage/app_link.h"
#include "tests/bench/bench_util.h"
#include "ui/application.h"

namespace bench {
namespace {

constexpr UINT kFlood = WM_APP + 21;

void Pump(DWORD ms) {
    ui::Application& app = ui::Application::Instance();
    const ULONGLONG until = GetTickCount64() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            if (!app.PreTranslate(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Sleep(1);
    } while (GetTickCount64() < until);
}

// A key the tool has no command for, posted to a window of the tool (as the system posts a
// typed key to the focus window's thread), timed from the post until the window's procedure
// has handled it.
class KeyProbe {
  public:
    explicit KeyProbe(HWND hwnd)
        : hwnd_(hwnd), handled_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
        SetWindowSubclass(hwnd_, Proc, kId, reinterpret_cast<DWORD_PTR>(this));
    }
    ~KeyProbe() { RemoveWindowSubclass(hwnd_, Proc, kId); }
    KeyProbe(const KeyProbe&) = delete;
    KeyProbe& operator=(const KeyProbe&) = delete;

    // Milliseconds until the key was handled; -1 when it was not within 10 s.
    double Press() {
        const double start = NowMs();
        PostMessageW(hwnd_, WM_KEYDOWN, kKey, 1);
        if (WaitForSingleObject(handled_.get(), 10000) != WAIT_OBJECT_0) return -1;
        return handledAt_.load() - start;
    }

  private:
    static constexpr UINT_PTR kId = 0x4B4559;  // "KEY"
    static constexpr WPARAM kKey = VK_F24;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self) {
        const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
        if (msg == WM_KEYDOWN && wParam == kKey) {
            auto* probe = reinterpret_cast<KeyProbe*>(self);
            probe->handledAt_ = NowMs();
            SetEvent(probe->handled_.get());
        }
        return result;
    }

    HWND hwnd_;
    common::UniqueKernelHandle handled_;
    std::atomic<double> handledAt_{0};
};

double ProcessMb() {
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(std::max(counters.WorkingSetSize, counters.PagefileUsage)) /
           (1024.0 * 1024.0);
}

// Lines as a log of a busy window gives them: mouse moves with their points, texts set, keys.
std::vector<capture::MessageEvent> SyntheticBatch(HWND target, size_t first, size_t count) {
    std::vector<capture::MessageEvent> events(count);
    for (size_t i = 0; i < count; ++i) {
        capture::MessageEvent& e = events[i];
        const size_t n = first + i;
        e.sequence = n;
        e.timeMs = static_cast<double>(n) * 0.05;
        e.hwnd = reinterpret_cast<UINT_PTR>(target);
        switch (n % 4) {
            case 0:
                e.message = WM_MOUSEMOVE;
                e.lParam = ((n % 700) << 16) | (n % 900);
                e.kind = capture::MessageKind::Posted;
                break;
            case 1:
                e.message = WM_SETTEXT;
                e.kind = capture::MessageKind::Sent;
                e.payloadKind = capture::PayloadKind::Text;
                e.text = L"Untitled - Notepad";
                break;
            case 2:
                e.message = WM_SETTEXT;
                e.kind = capture::MessageKind::Returned;
                e.result = TRUE;
                break;
            default:
                e.message = WM_KEYDOWN;
                e.wParam = 'A' + n % 26;
                e.lParam = 0x001E0001;
                e.kind = capture::MessageKind::Posted;
                break;
        }
    }
    return events;
}

}  // namespace

MessagesWindowFigures RunMessagesWindowBench(HWND target, DWORD floodMs) {
    MessagesWindowFigures figures;
    ui::Application::Instance().SetTitle(app::kAppTitle);
    app::ToolWindows tools;
    auto main = std::make_unique<app::MainWindow>(tools);
    main->Initialize();
    main->Show();
    tools.Messages().LogWindow(target);
    app::MessagesWindow& window = tools.Messages();
    if (!window.Logging()) {
        std::fprintf(stderr, "the window's log did not start: %ls\n", window.Status().c_str());
        return figures;
    }
    Pump(500);
    const uint64_t before = window.Lines().Added();

    std::atomic<bool> flooding{true};
    std::atomic<long long> sent{0};
    std::thread flood([&] {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(target, kFlood, floodMs, 0, SMTO_NORMAL, floodMs + 60000, &answer);
        sent = static_cast<long long>(answer);
        flooding = false;
    });
    // Keys while the flood lasts, every 20 ms; this thread meanwhile runs the tool's own loop,
    // which the prober ends when the flood is over.
    KeyProbe key(window.Grid().Hwnd());
    std::atomic<double> longest{0};
    const DWORD loopThread = GetCurrentThreadId();
    std::thread prober([&] {
        while (flooding) {
            const double waited = key.Press();
            longest = std::max(longest.load(), waited < 0 ? 10000.0 : waited);
            Sleep(20);
        }
        PostThreadMessageW(loopThread, WM_QUIT, 0, 0);
    });
    ui::Application::Instance().Run(*main);
    ui::Application::Instance().SetMainForm(nullptr);
    flood.join();
    prober.join();
    // The rest of the ring, until the lines stop growing.
    for (uint64_t last = 0; last != window.Lines().Added();) {
        last = window.Lines().Added();
        Pump(300);
    }
    figures.sent = sent;
    // Each message sent is a line when it comes and one when it returns; the flood itself too.
    figures.lines = static_cast<long long>(window.Lines().Added() - before);
    figures.dropped = window.Counters().dropped;
    figures.keyMs = longest;
    figures.keptUp = figures.dropped == 0 && figures.lines >= 2 * figures.sent + 2;
    window.StopLog();

    // A million lines held.
    window.SetLineLimit(1000000);
    window.FindAction(L"Action_Msg_Clear")->Execute();
    Pump(100);
    const double empty = ProcessMb();
    constexpr size_t kLines = 1000000, kBatch = 20000;
    for (size_t first = 0; first < kLines; first += kBatch) {
        window.AddEvents(SyntheticBatch(target, first, kBatch));
        if (first % 200000 == 0) Pump(10);
    }
    Pump(200);
    figures.mbMillionLines = ProcessMb();
    figures.mbPer100kLines = (figures.mbMillionLines - empty) / 10.0;
    std::printf(
        "window: %lld messages flooded in %lu ms, %lld lines, %lld dropped, longest "
        "answer %.1f ms; %zu lines held: %.1f MB (%.1f MB before them)\n",
        figures.sent, static_cast<unsigned long>(floodMs), figures.lines, figures.dropped,
        figures.keyMs, window.Lines().Size(), figures.mbMillionLines, empty);
    std::fflush(stdout);

    tools.FreeMessages();
    main.reset();
    // The settings the two windows wrote beside this program.
    std::wstring ini = storage::GetOwnExePath();
    ini = ini.substr(0, ini.rfind(L'.')) + L".ini";
    DeleteFileW(ini.c_str());
    return figures;
}

}  // namespace bench
