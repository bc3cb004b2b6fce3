// The message log's costs, with the fixture program as the target:
//   - overhead: the time per message of a target that sends itself 100,000 messages (or as many
//     as the first argument says) with the log's three hooks installed, against the same three
//     hooks from KelvoHookFloor.dll, whose procedures only pass the message on (the floor: under
//     Wine every hooked message already costs a round trip to the server); the two take turns,
//     the median of each counts;
//   - drain: the target sends itself messages as fast as it can for 5 s into a ring of 65,536
//     records while this program drains it as fast as it can: the records per second taken and
//     the records dropped.
//   - filter: the message numbers the hooks drop, worked out for a log with children of a
//     window whose descendants have 1,000 classes (what every start, group toggle and children
//     toggle computes) with four groups hidden, against the same without the descendants (the
//     floor: the control classes and the window's own); the median of five runs each.
// Ends with "result messages overhead_ratio=... hooked_us=... floor_us=... drain_per_s=...
// dropped=... window_keeps_up=... key_ms=... mb_per_100k_lines=... filter_ms_1000=...
// filter_floor_ms=..."; window_keeps_up, key_ms and mb_per_100k_lines come from the messages
// window (messages_window_bench.cpp).
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/messages_command.h"
#include "capture/messages/message_session.h"
#include "tests/bench/bench_util.h"
#include "tests/bench/messages_window_bench.h"
#include "tests/support/test_windows.h"

namespace {

constexpr UINT kSendSelf = WM_APP + 20;
constexpr UINT kFlood = WM_APP + 21;
// Messages per overhead run: 100,000, or the first argument (Wine takes about a millisecond for
// each hooked message, floor or not).
int g_messages = 100000;

// Sends `msg` to the target on a thread of its own while this thread drains the session;
// returns the target's answer.
LRESULT SendWhileDraining(HWND target, UINT msg, WPARAM wParam, capture::MessageSession& session,
                          size_t& drained) {
    DWORD_PTR answer = 0;
    bool done = false;
    std::thread sender([&] {
        SendMessageTimeoutW(target, msg, wParam, 0, SMTO_NORMAL, 3600000, &answer);
        __atomic_store_n(&done, true, __ATOMIC_RELEASE);
    });
    std::vector<capture::MessageEvent> events;
    events.reserve(65536);
    while (!__atomic_load_n(&done, __ATOMIC_ACQUIRE)) {
        session.Drain(events);
        drained += events.size();
        events.clear();
        Sleep(0);
    }
    sender.join();
    session.Drain(events);
    drained += events.size();
    return static_cast<LRESULT>(answer);
}

// Microseconds per message of 100,000 sent by the target to itself with the library's hooks.
double PerMessageUs(HWND target, const std::wstring& library) {
    capture::MessageSession session;
    capture::MessageLogOptions options;
    options.hwnd = target;
    options.library = library;
    options.capacity = 1u << 18;
    if (!session.Start(options)) {
        std::fprintf(stderr, "the log did not start: %ls\n", session.Error().c_str());
        std::exit(1);
    }
    size_t drained = 0;
    const LRESULT us = SendWhileDraining(target, kSendSelf, g_messages, session, drained);
    session.Stop();
    return static_cast<double>(us) / g_messages;
}

struct FilterFigures {
    double ms1000 = 0;
    double floorMs = 0;
};

// A window of this process with children of 1,000 classes of their own (with the control
// classes and its own, the log looks at 1,000 classes in all).
FilterFigures FilterTimes() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    std::vector<std::wstring> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back(L"KelvoBenchFilter" + std::to_wstring(i));
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = instance;
        wc.lpszClassName = names.back().c_str();
        RegisterClassExW(&wc);
    }
    common::UniqueWindow parent(CreateWindowExW(0, names[0].c_str(), L"filter", WS_POPUP, 0, 0, 100,
                                                100, nullptr, nullptr, instance, nullptr));
    for (size_t i = 1; i < names.size(); ++i) {
        CreateWindowExW(0, names[i].c_str(), L"", WS_CHILD, 0, 0, 1, 1, parent.get(), nullptr,
                        instance, nullptr);
    }
    std::array<bool, capture::kMessageGroupCount> hidden{};
    hidden[static_cast<size_t>(capture::MessageGroup::MouseMove)] = true;
    hidden[static_cast<size_t>(capture::MessageGroup::Paint)] = true;
    // The numbers of these two are hidden for most classes: each is looked at for every class.
    hidden[static_cast<size_t>(capture::MessageGroup::RegisteredUser)] = true;
    hidden[static_cast<size_t>(capture::MessageGroup::Other)] = true;
    FilterFigures figures;
    size_t count = 0;
    figures.ms1000 =
        bench::MedianMs(5, [&] { count = app::RingFilter(hidden, true, parent.get()).count(); });
    figures.floorMs =
        bench::MedianMs(5, [&] { count = app::RingFilter(hidden, false, parent.get()).count(); });
    std::printf("filter: %.1f ms with children of 1,000 classes, %.1f ms without (%zu hidden)\n",
                figures.ms1000, figures.floorMs, count);
    parent.reset();
    for (const std::wstring& name : names) UnregisterClassW(name.c_str(), instance);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::atoi(argv[1]) > 0) g_messages = std::atoi(argv[1]);
    const std::wstring fixture = testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe");
    testing_support::ChildProcess process(L"\"" + fixture + L"\" --message-target KelvoBench");
    const HWND target = testing_support::WaitForWindow(L"KelvoMessageTarget", L"KelvoBench", 20000);
    if (!target) {
        std::fprintf(stderr, "no fixture window\n");
        return 1;
    }
    const std::wstring hooked = testing_support::BuiltProgramPath(L"..\\app\\KelvoHook.dll");
    const std::wstring floor = testing_support::BuiltProgramPath(L"..\\app\\KelvoHookFloor.dll");

    std::vector<double> hookedUs, floorUs;
    for (int round = 0; round < 3; ++round) {
        floorUs.push_back(PerMessageUs(target, floor));
        hookedUs.push_back(PerMessageUs(target, hooked));
        std::printf("round %d: floor %.2f us, hooked %.2f us per message\n", round + 1,
                    floorUs.back(), hookedUs.back());
        std::fflush(stdout);
    }
    const double hookedMedian = bench::Median(hookedUs);
    const double floorMedian = bench::Median(floorUs);

    capture::MessageSession session;
    capture::MessageLogOptions options;
    options.hwnd = target;
    options.library = hooked;
    options.capacity = 65536;
    if (!session.Start(options)) return 1;
    size_t drained = 0;
    const double start = bench::NowMs();
    const LRESULT sent = SendWhileDraining(target, kFlood, 5000, session, drained);
    const double seconds = (bench::NowMs() - start) / 1000.0;
    session.Stop();
    const capture::RingCounters counters = session.Counters();
    std::printf(
        "drain: the target sent %lld messages in %.1f s (%lld records), %zu drained, "
        "%lld dropped, %lld bad\n",
        static_cast<long long>(sent), seconds, static_cast<long long>(2 * sent), drained,
        static_cast<long long>(counters.dropped), static_cast<long long>(counters.bad));
    const bench::MessagesWindowFigures window = bench::RunMessagesWindowBench(target, 5000);
    const FilterFigures filter = FilterTimes();
    std::printf(
        "result messages overhead_ratio=%.3f hooked_us=%.2f floor_us=%.2f "
        "drain_per_s=%.0f dropped=%lld window_keeps_up=%d key_ms=%.1f mb_per_100k_lines=%.1f "
        "filter_ms_1000=%.1f filter_floor_ms=%.1f\n",
        hookedMedian / floorMedian, hookedMedian, floorMedian, drained / seconds,
        static_cast<long long>(counters.dropped), window.keptUp ? 1 : 0, window.keyMs,
        window.mbPer100kLines, filter.ms1000, filter.floorMs);
    return 0;
}
