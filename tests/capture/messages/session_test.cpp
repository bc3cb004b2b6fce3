// Logs of the fixture program's windows through KelvoHook.dll: sent, posted and returned
// messages in order with their payloads and results, children on other threads (also those made
// while the log runs), the filter, stop, a hung target, a target that ends, and the refusals.
#include <gtest/gtest.h>
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/messages_command.h"
#include "capture/messages/message_session.h"
#include "common/handles.h"
#include "hook/ring_format.h"
#include "tests/support/test_windows.h"

namespace {

using capture::LogState;
using capture::MessageEvent;
using capture::MessageKind;
using capture::MessageSession;

constexpr UINT kHang = WM_APP + 22;
constexpr UINT kNewThreadChild = WM_APP + 23;
constexpr UINT kSetOwnText = WM_APP + 24;
constexpr UINT kGetItems = WM_APP + 25;
constexpr UINT kEndThreads = WM_APP + 26;

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::wstring HookLibrary() {
    return testing_support::BuiltProgramPath(L"..\\app\\KelvoHook.dll");
}

struct Target {
    explicit Target(const wchar_t* title)
        : process(L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
                  L"\" --message-target " + title),
          top(testing_support::WaitForWindow(L"KelvoMessageTarget", title, 10000)) {
        const ULONGLONG start = GetTickCount64();
        while (top && !GetDlgItem(top, 202) && GetTickCount64() - start < 5000) Sleep(20);
    }
    testing_support::ChildProcess process;
    HWND top;
};

capture::MessageLogOptions Options(HWND hwnd, bool children) {
    capture::MessageLogOptions options;
    options.hwnd = hwnd;
    options.children = children;
    options.library = HookLibrary();
    return options;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result);
    return static_cast<LRESULT>(result);
}

// Drains for up to `ms` until `until` holds for one of the events.
template <typename Pred>
void DrainUntil(MessageSession& session, std::vector<MessageEvent>& events, Pred until,
                DWORD ms = 3000) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        session.Drain(events);
        for (const MessageEvent& e : events) {
            if (until(e)) return;
        }
        if (GetTickCount64() - start > ms) return;
        Sleep(20);
    }
}

std::vector<MessageEvent> Only(const std::vector<MessageEvent>& events,
                               std::initializer_list<UINT> messages) {
    std::vector<MessageEvent> kept;
    for (const MessageEvent& e : events) {
        for (UINT m : messages) {
            if (e.message == m) kept.push_back(e);
        }
    }
    return kept;
}

std::string Describe(const std::vector<MessageEvent>& events) {
    std::string text;
    for (const MessageEvent& e : events) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "%llu %.3f hwnd=%llx msg=%04x kind=%d w=%llx l=%llx r=%lld\n",
                      static_cast<unsigned long long>(e.sequence), e.timeMs,
                      static_cast<unsigned long long>(e.hwnd), e.message, static_cast<int>(e.kind),
                      static_cast<unsigned long long>(e.wParam),
                      static_cast<unsigned long long>(e.lParam), static_cast<long long>(e.result));
        text += line;
    }
    return text;
}

TEST(MessageLog, SentPostedAndChildMessagesComeInOrderWithTheirKindsTextsAndResults) {
    Target target(L"KelvoLogOrder");
    ASSERT_NE(target.top, nullptr);
    HWND list = GetDlgItem(target.top, 201);
    ASSERT_NE(list, nullptr);
    MessageSession session;
    ASSERT_TRUE(session.Start(Options(target.top, true)))
        << testing::PrintToString(session.Error());
    EXPECT_EQ(session.HookedThreadCount(), 2u);  // the main thread and the second thread

    // In order, each once the one before has reached the target.
    EXPECT_EQ(Send(target.top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"こんにちは")), TRUE);
    PostMessageW(target.top, WM_USER + 5, 1, 2);
    std::vector<MessageEvent> events;
    DrainUntil(session, events, [&](const MessageEvent& e) { return e.message == WM_USER + 5; });
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"項目")), 0);
    // The target sets its own text: a message sent by its own thread, inside kSetOwnText.
    EXPECT_EQ(Send(target.top, kSetOwnText, 0, 0), TRUE);
    DrainUntil(session, events, [&](const MessageEvent& e) {
        return e.message == kSetOwnText && e.kind == MessageKind::Returned;
    });

    const std::vector<MessageEvent> seen =
        Only(events, {WM_SETTEXT, WM_USER + 5, LB_ADDSTRING, kSetOwnText});
    ASSERT_EQ(seen.size(), 9u) << Describe(events);
    const uint64_t top = reinterpret_cast<UINT_PTR>(target.top);
    const uint64_t box = reinterpret_cast<UINT_PTR>(list);
    struct Expected {
        UINT message;
        MessageKind kind;
        uint64_t hwnd;
        std::wstring text;
        int64_t result;
        uint16_t depth;
    } expected[] = {
        {WM_SETTEXT, MessageKind::SentOtherThread, top, L"こんにちは", 0, 0},
        {WM_SETTEXT, MessageKind::Returned, top, L"", TRUE, 0},
        {WM_USER + 5, MessageKind::Posted, top, L"", 0, 0},
        {LB_ADDSTRING, MessageKind::SentOtherThread, box, L"", 0, 0},
        {LB_ADDSTRING, MessageKind::Returned, box, L"", 0, 0},
        {kSetOwnText, MessageKind::SentOtherThread, top, L"", 0, 0},
        {WM_SETTEXT, MessageKind::Sent, top, L"こんにちは", 0, 1},
        {WM_SETTEXT, MessageKind::Returned, top, L"", TRUE, 1},
        {kSetOwnText, MessageKind::Returned, top, L"", TRUE, 0},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].message, expected[i].message);
        EXPECT_EQ(seen[i].kind, expected[i].kind);
        EXPECT_EQ(seen[i].hwnd, expected[i].hwnd);
        // For a message sent from another process Wine 8 hands the hooks the sender's own
        // pointer (not the copy in the target) and a result of 0: the text and the result of
        // those are checked on Windows only.
        const bool fromOtherProcess = i <= 1 || (i >= 3 && i <= 5) || i == 8;
        if (!fromOtherProcess || !UnderWine()) {
            EXPECT_EQ(seen[i].text, expected[i].text);
            EXPECT_EQ(seen[i].result, expected[i].result);
        }
        EXPECT_EQ(seen[i].depth, expected[i].depth);
        EXPECT_EQ(seen[i].threadId, GetWindowThreadProcessId(target.top, nullptr));
        if (i > 0) {
            EXPECT_GT(seen[i].sequence, seen[i - 1].sequence);
            EXPECT_GE(seen[i].timeMs, seen[i - 1].timeMs);
        }
    }
    EXPECT_EQ(seen[6].payloadKind, capture::PayloadKind::Text);
    EXPECT_EQ(seen[2].wParam, 1u);
    EXPECT_EQ(seen[2].lParam, 2u);

    // Nothing of other windows: the fixture's windows are the only ones on its threads, and
    // every logged window is the target or inside it.
    for (const MessageEvent& e : events) {
        const HWND hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(e.hwnd));
        EXPECT_TRUE(hwnd == target.top || IsChild(target.top, hwnd)) << e.message;
    }

    // After stop, nothing more.
    session.Stop();
    events.clear();
    session.Drain(events);
    const int64_t written = session.Counters().written;
    Send(target.top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"after"));
    PostMessageW(target.top, WM_USER + 5, 3, 4);
    Send(target.top, WM_NULL, 0, 0);
    Sleep(300);
    events.clear();
    session.Drain(events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(session.Counters().written, written);
}

TEST(MessageLog, ChildrenOfNewThreadsAreLoggedAndTheFilterKeepsHiddenMessagesOutOfTheRing) {
    Target target(L"KelvoLogChildren");
    ASSERT_NE(target.top, nullptr);
    capture::MessageLogOptions options = Options(target.top, true);
    std::array<bool, capture::kMessageGroupCount> groups{};
    groups[static_cast<size_t>(capture::MessageGroup::MouseMove)] = true;
    options.hidden = app::RingFilter(groups, true, target.top);  // as the window and --messages
    MessageSession session;
    ASSERT_TRUE(session.Start(options)) << testing::PrintToString(session.Error());
    ASSERT_EQ(session.HookedThreadCount(), 2u);

    Send(target.top, kNewThreadChild, 0, 0);
    HWND third = nullptr;
    for (int i = 0; i < 100 && !third; ++i, Sleep(20)) third = GetDlgItem(target.top, 203);
    ASSERT_NE(third, nullptr);
    std::vector<MessageEvent> events;
    for (int i = 0; i < 50 && session.HookedThreadCount() < 3; ++i, Sleep(20))
        session.Drain(events);
    EXPECT_EQ(session.HookedThreadCount(), 3u);

    const int64_t writtenBefore = session.Counters().written;
    for (int i = 0; i < 20; ++i) Send(third, WM_NCHITTEST, 0, 0);
    Send(third, kSetOwnText, 0, 0);
    DrainUntil(session, events, [&](const MessageEvent& e) {
        return e.message == WM_SETTEXT && e.kind == MessageKind::Returned;
    });
    EXPECT_EQ(Only(events, {WM_NCHITTEST}).size(), 0u);
    const std::vector<MessageEvent> set = Only(events, {WM_SETTEXT});
    ASSERT_EQ(set.size(), 2u) << Describe(events);
    EXPECT_EQ(set[0].hwnd, reinterpret_cast<UINT_PTR>(third));
    EXPECT_EQ(set[0].text, L"こんにちは");
    EXPECT_EQ(set[0].threadId, GetWindowThreadProcessId(third, nullptr));
    // The 40 hidden records took no ring space.
    EXPECT_LT(session.Counters().written - writtenBefore, 40);
}

TEST(MessageLog, AHungTargetNeverHoldsTheToolAndATargetThatEndsIsNoticed) {
    Target target(L"KelvoLogHung");
    ASSERT_NE(target.top, nullptr);
    MessageSession session;
    ASSERT_TRUE(session.Start(Options(target.top, false)));
    PostMessageW(target.top, kHang, 3000, 0);
    Sleep(200);
    std::vector<MessageEvent> events;
    for (int i = 0; i < 10; ++i) {
        const ULONGLONG start = GetTickCount64();
        EXPECT_EQ(session.Drain(events), LogState::Logging);
        EXPECT_LT(GetTickCount64() - start, 100u);
        Sleep(20);
    }
    EXPECT_EQ(Only(events, {kHang}).size(), 1u);
    const ULONGLONG start = GetTickCount64();
    session.Stop();
    EXPECT_LT(GetTickCount64() - start, 100u);

    // Logging again, and the target's process ends in the middle.
    ASSERT_TRUE(session.Start(Options(target.top, false)));
    TerminateProcess(target.process.Handle(), 0);
    WaitForSingleObject(target.process.Handle(), 5000);
    LogState state = LogState::Logging;
    for (int i = 0; i < 100 && state == LogState::Logging; ++i, Sleep(20))
        state = session.Drain(events);
    EXPECT_EQ(state, LogState::TargetGone);
    EXPECT_EQ(session.HookedThreadCount(), 0u);
}

TEST(MessageLog, WindowsThatCannotBeLoggedAreRefusedWithAMessage) {
    testing_support::RegisterPlainClass();
    common::UniqueWindow own = testing_support::CreateTestWindow({});
    HWND gone = nullptr;
    {
        common::UniqueWindow soon = testing_support::CreateTestWindow({});
        gone = soon.get();
    }
    const struct {
        HWND hwnd;
        const wchar_t* message;
    } cases[] = {
        {own.get(), capture::kLogOwnProcess},
        {gone, capture::kLogWindowGone},
        {nullptr, capture::kLogWindowGone},
    };
    for (const auto& c : cases) {
        MessageSession session;
        EXPECT_FALSE(session.Start(Options(c.hwnd, true)));
        EXPECT_EQ(session.Error(), c.message);
        EXPECT_EQ(session.HookedThreadCount(), 0u);
    }
    Target target(L"KelvoLogLibrary");
    capture::MessageLogOptions options = Options(target.top, false);
    options.library = L"C:\\nowhere\\KelvoHook.dll";
    MessageSession session;
    EXPECT_FALSE(session.Start(options));
    EXPECT_NE(session.Error().find(L"C:\\nowhere\\KelvoHook.dll"), std::wstring::npos);

    // A second log of the same thread is refused while the first runs.
    MessageSession first, second;
    ASSERT_TRUE(first.Start(Options(target.top, false)));
    EXPECT_FALSE(second.Start(Options(target.top, false)));
    EXPECT_FALSE(second.Error().empty());
}

// Drains while this thread's messages are handled (the probes' answers come through them),
// until `until` holds or `ms` have passed; the state of the last drain.
LogState PumpAndDrain(MessageSession& session, std::vector<MessageEvent>& events,
                      const std::function<bool(LogState)>& until, DWORD ms = 3000) {
    const ULONGLONG start = GetTickCount64();
    LogState state = LogState::Logging;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        state = session.Drain(events);
        if (until(state) || GetTickCount64() - start > ms) return state;
        Sleep(20);
    }
}

// A mapping of the ring name `counter` gives that nobody may open (a DACL without entries).
common::UniqueKernelHandle UnreachableRing(uint32_t counter) {
    wchar_t name[hook::kNameChars];
    hook::RingName(name, GetCurrentProcessId(), counter);
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    ACL empty;
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, &empty, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &sd, FALSE};
    return common::UniqueKernelHandle(
        CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, 4096, name));
}

// The library in the target cannot open the ring its directory names: the log ends within about
// a second, saying why, instead of logging nothing for ever.
TEST(MessageLog, AHookThatCannotAttachEndsTheLogWithTheReason) {
    Target target(L"KelvoLogAttach");
    ASSERT_NE(target.top, nullptr);
    constexpr uint32_t kDenied = 0x7FFF0001, kMissing = 0x7FFF0002;
    const common::UniqueKernelHandle denied = UnreachableRing(kDenied);
    ASSERT_TRUE(denied);
    const struct {
        const char* name;
        uint32_t directoryLogCounter;
        LogState state;
        std::wstring error;
    } cases[] = {
        {"the ring is there", 0, LogState::Logging, L""},
        {"nobody may open the ring", kDenied, LogState::NotAttached, capture::kLogRingDenied},
        {"there is no ring of that name", kMissing, LogState::NotAttached,
         std::wstring(capture::kLogNotAttached) + L": 共有メモリを開けません (エラー 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        capture::MessageLogOptions options = Options(target.top, false);
        options.directoryLogCounter = c.directoryLogCounter;
        MessageSession session;
        ASSERT_TRUE(session.Start(options)) << testing::PrintToString(session.Error());
        const ULONGLONG start = GetTickCount64();
        std::vector<MessageEvent> events;
        const LogState state = PumpAndDrain(session, events, [&](LogState s) {
            return s != LogState::Logging || session.AttachedThreadCount() == 1;
        });
        EXPECT_LT(GetTickCount64() - start, 1500u);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(session.Error(), c.error);
        EXPECT_EQ(session.AttachedThreadCount(), c.state == LogState::Logging ? 1u : 0u);
        if (c.state == LogState::NotAttached) {
            EXPECT_EQ(session.HookedThreadCount(), 0u) << "the hooks stay after the verdict";
        }
        // The probe is no message of the target's.
        EXPECT_EQ(Only(events, {WM_NULL}).size(), 0u) << Describe(events);
    }
}

// The hook's answers that were small and wrong: each row runs in a log of its own target.
TEST(MessageLog, NestingAfterALogEndedInsideAMessageAndItemsOfListsWithoutStrings) {
    const struct {
        const char* name;
        std::function<void(Target&)> run;
    } cases[] = {
        {"a new log starts at depth 0 after one that ended inside a sent message",
         [](Target& target) {
             MessageSession session;
             ASSERT_TRUE(session.Start(Options(target.top, false)));
             // The target is inside a sent message when the log stops; it returns unseen.
             std::thread hang([&] { Send(target.top, kHang, 600, 0); });
             std::vector<MessageEvent> events;
             DrainUntil(session, events, [](const MessageEvent& e) { return e.message == kHang; });
             session.Stop();
             hang.join();
             ASSERT_TRUE(session.Start(Options(target.top, false)));
             events.clear();
             Send(target.top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"depth"));
             DrainUntil(session, events, [](const MessageEvent& e) {
                 return e.message == WM_SETTEXT && e.kind == MessageKind::Returned;
             });
             const std::vector<MessageEvent> set = Only(events, {WM_SETTEXT});
             ASSERT_EQ(set.size(), 2u) << Describe(events);
             EXPECT_EQ(set[0].depth, 0u);
             EXPECT_EQ(set[1].depth, 0u);
         }},
        {"LB_GETTEXT and CB_GETLBTEXT answer text, or item data where the list has no strings",
         [](Target& target) {
             MessageSession session;
             ASSERT_TRUE(session.Start(Options(target.top, true)));
             Send(target.top, kGetItems, 0, 0);
             std::vector<MessageEvent> events;
             DrainUntil(session, events, [](const MessageEvent& e) {
                 return e.message == CB_GETLBTEXT && e.kind == MessageKind::Returned;
             });
             const struct {
                 int id;
                 UINT message;
                 capture::PayloadKind kind;
                 std::wstring text;
                 int64_t data;
             } items[] = {
                 {206, LB_GETTEXT, capture::PayloadKind::Text, L"項目", 0},
                 {204, LB_GETTEXT, capture::PayloadKind::ItemData, L"", 0x12345678ABCD},
                 {205, CB_GETLBTEXT, capture::PayloadKind::ItemData, L"", 0xBADF00D},
             };
             for (const auto& item : items) {
                 SCOPED_TRACE(item.id);
                 const uint64_t hwnd = reinterpret_cast<UINT_PTR>(GetDlgItem(target.top, item.id));
                 const MessageEvent* answer = nullptr;
                 for (const MessageEvent& e : events) {
                     if (e.hwnd == hwnd && e.message == item.message &&
                         e.kind == MessageKind::Returned)
                         answer = &e;
                 }
                 ASSERT_NE(answer, nullptr) << Describe(events);
                 EXPECT_EQ(answer->payloadKind, item.kind);
                 EXPECT_EQ(answer->text, item.text);
                 EXPECT_EQ(answer->values[0], item.data);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Target target(L"KelvoLogSmall");
        ASSERT_NE(target.top, nullptr);
        c.run(target);
    }
}

// The library keeps 64 thread slots per process. Threads ended by TerminateThread give theirs
// back; a thread that finds none says so, and its log ends with that reason.
TEST(MessageLog, SlotsOfEndedThreadsAreTakenBackAndAThreadWithoutOneSaysSo) {
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --message-threads KelvoLogThreads");
    HWND top = testing_support::WaitForWindow(L"KelvoMessageTarget", L"KelvoLogThreads", 30000);
    HWND extra =
        testing_support::WaitForWindow(L"KelvoMessageTarget", L"KelvoLogThreads extra", 30000);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(extra, nullptr);
    for (int i = 0; i < 1500 && !GetDlgItem(top, 362); ++i) Sleep(20);
    ASSERT_NE(GetDlgItem(top, 362), nullptr);

    // 64 threads: the top-level window's and its 63 children's.
    MessageSession all;
    ASSERT_TRUE(all.Start(Options(top, true))) << testing::PrintToString(all.Error());
    std::vector<MessageEvent> events;
    PumpAndDrain(
        all, events, [&](LogState) { return all.AttachedThreadCount() == 64; }, 10000);
    for (const std::wstring& w : all.TakeWarnings()) ADD_FAILURE() << testing::PrintToString(w);
    ASSERT_EQ(all.AttachedThreadCount(), 64u);
    EXPECT_EQ(all.HookedThreadCount(), 64u);

    const struct {
        const char* name;
        WPARAM endThreads;
        LogState state;
        const wchar_t* error;
    } cases[] = {
        {"every slot is taken", 0, LogState::NotAttached, capture::kLogNoThreadSlot},
        {"five threads were terminated", 5, LogState::Logging, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.endThreads) {
            Send(top, kEndThreads, c.endThreads, 0);
            for (int i = 0; i < 100 && GetDlgItem(top, 300); ++i) Sleep(20);
        }
        MessageSession one;
        ASSERT_TRUE(one.Start(Options(extra, false))) << testing::PrintToString(one.Error());
        std::vector<MessageEvent> oneEvents;
        const LogState state = PumpAndDrain(one, oneEvents, [&](LogState s) {
            return s != LogState::Logging || one.AttachedThreadCount() == 1;
        });
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(one.Error(), c.error);
    }
    all.Stop();
}

// A tool that logs the target from a process of its own and is then killed: the system removes
// its hooks with its thread, and the target goes on answering at once.
TEST(MessageLog, KillingTheToolLeavesTheTargetAnswering) {
    Target target(L"KelvoLogKilled");
    ASSERT_NE(target.top, nullptr);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const DWORD thread = GetWindowThreadProcessId(target.top, nullptr);
    wchar_t directory[hook::kNameChars];
    hook::DirectoryName(directory, thread);
    {
        testing_support::ChildProcess tool(L"\"" + std::wstring(self) + L"\" --log-child " +
                                           std::to_wstring(reinterpret_cast<UINT_PTR>(target.top)));
        common::UniqueKernelHandle mapping;
        for (int i = 0; i < 400 && !mapping; ++i, Sleep(50))
            mapping.reset(OpenFileMappingW(FILE_MAP_READ, FALSE, directory));
        ASSERT_TRUE(mapping) << "the tool did not start its log";
        for (int i = 0; i < 20; ++i)
            Send(target.top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"busy"));
        TerminateProcess(tool.Handle(), 9);
        ASSERT_EQ(WaitForSingleObject(tool.Handle(), 10000), WAIT_OBJECT_0);
    }
    for (int i = 0; i < 10; ++i) {
        const ULONGLONG start = GetTickCount64();
        DWORD_PTR result = 0;
        EXPECT_NE(SendMessageTimeoutW(target.top, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result),
                  0);
        EXPECT_LT(GetTickCount64() - start, 100u) << "answer " << i;
        Sleep(30);
    }
    // The tool's names went with it.
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, directory), nullptr);
}

// The tool's side of a log holds a fixed ring and what the caller keeps: over a minute of a target
// that floods itself with messages, drained as the command line drains (events printed and
// let go), the process's resident memory stays where it was after the first ten seconds.
TEST(MessageLog, AMinuteOfABusyTargetKeepsTheToolsMemoryFlat) {
    constexpr UINT kFlood = WM_APP + 21;
    Target target(L"KelvoLogBusy");
    ASSERT_NE(target.top, nullptr);
    MessageSession session;
    ASSERT_TRUE(session.Start(Options(target.top, true)));
    std::atomic<bool> stop{false};
    std::atomic<long long> flooded{0};
    std::thread flood([&] {
        while (!stop) flooded += Send(target.top, kFlood, 500, 0);  // 500 ms a time
    });
    // The resident memory (Wine answers PrivateUsage with 0).
    auto residentBytes = [] {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return counters.WorkingSetSize;
    };
    std::vector<MessageEvent> events;
    long long logged = 0;
    SIZE_T at10 = 0, peak = 0;
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < 60000) {
        EXPECT_EQ(session.Drain(events), LogState::Logging);
        logged += static_cast<long long>(events.size());
        events.clear();
        const ULONGLONG elapsed = GetTickCount64() - start;
        if (elapsed >= 10000 && at10 == 0) at10 = residentBytes();
        if (at10) peak = std::max(peak, residentBytes());
        Sleep(30);
    }
    stop = true;
    flood.join();
    session.Stop();
    std::printf(
        "busy target: %lld messages flooded, %lld logged, resident %zu KiB after "
        "10 s, at most %zu KiB up to 60 s\n",
        flooded.load(), logged, at10 / 1024, peak / 1024);
    EXPECT_GT(logged, flooded.load()) << "every flooded message is logged, with its return";
    ASSERT_GT(at10, 0u) << "no memory figure";
    EXPECT_LT(peak, at10 + 4 * 1024 * 1024) << "the memory grew over the minute";
}

}  // namespace

// The test program doubles as the tool that MessageLog.KillingTheToolLeavesTheTargetAnswering
// kills:
// "--log-child HWND" logs the window until it is ended.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--log-child") {
        MessageSession session;
        if (!session.Start(
                Options(reinterpret_cast<HWND>(std::strtoull(argv[2], nullptr, 10)), true)))
            return 1;
        std::vector<MessageEvent> events;
        for (int i = 0; i < 6000; ++i) {
            session.Drain(events);
            events.clear();
            Sleep(10);
        }
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
