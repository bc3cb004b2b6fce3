#include "app/cli/messages_command.h"

#include <windows.h>

#include <algorithm>
#include <bitset>
#include <climits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "app/cli/window_target.h"
#include "app/rules/grid_columns.h"
#include "capture/messages/message_names.h"
#include "capture/messages/message_session.h"
#include "common/errors.h"
#include "common/handles.h"
#include "common/text.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Poll period of the drain: the ring is read at least this often.
constexpr DWORD kDrainMs = 20;

// Classes whose control messages share numbers with others: a message number is kept out of
// the ring only when it is hidden for every one of these and for every class in the tree.
constexpr const wchar_t* kControlClasses[] = {
    L"",
    L"Button",
    L"ComboBox",
    L"ComboLBox",
    L"Edit",
    L"ListBox",
    L"ScrollBar",
    L"Static",
    L"SysListView32",
    L"SysTreeView32",
    L"SysTabControl32",
    L"ToolbarWindow32",
    L"msctls_statusbar32",
    L"msctls_progress32",
    L"msctls_trackbar32",
    L"msctls_updown32",
    L"SysHeader32",
    L"ReBarWindow32",
    L"tooltips_class32",
    L"SysDateTimePick32",
    L"SysMonthCal32",
    L"RichEdit20W",
    L"RICHEDIT50W",
};

HANDLE g_stop = nullptr;  // set by the console control handler
HANDLE g_done = nullptr;  // set once the hooks are gone and the last line is written

BOOL WINAPI OnConsoleControl(DWORD type) noexcept {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
    ::SetEvent(g_stop);
    // The main thread unhooks and ends the output; the process ends after it.
    ::WaitForSingleObject(g_done, 5000);
    return TRUE;
}

std::wstring RegisteredName(uint32_t message) {
    wchar_t name[256] = {};
    const int n = ::GetClipboardFormatNameW(message, name, 255);
    return n > 0 ? std::wstring(name, static_cast<size_t>(std::min(n, 255))) : std::wstring();
}

std::wstring ClassOf(HWND hwnd, bool real) {
    wchar_t name[257] = {};
    const int n = real ? static_cast<int>(::RealGetWindowClassW(hwnd, name, 256))
                       : ::GetClassNameW(hwnd, name, 256);
    return std::wstring(name, static_cast<size_t>(std::clamp(n, 0, 256)));
}

const char* KindName(capture::MessageKind kind) {
    switch (kind) {
        case capture::MessageKind::Sent:
            return "sent";
        case capture::MessageKind::SentOtherThread:
            return "sentOtherThread";
        case capture::MessageKind::Posted:
            return "posted";
        case capture::MessageKind::Returned:
            return "returned";
    }
    return "?";
}

std::string Utf8(const std::wstring& text) {
    return common::WideToUtf8(text);
}

}  // namespace

const capture::RegisteredNameLookup& RegisteredNames() {
    static const capture::RegisteredNameLookup lookup = RegisteredName;
    return lookup;
}

const capture::WindowClassLookup& RealClasses() {
    static const capture::WindowClassLookup lookup = [](uint64_t hwnd) {
        return ClassOf(reinterpret_cast<HWND>(static_cast<UINT_PTR>(hwnd)), true);
    };
    return lookup;
}

capture::MessageFilter FilterForClasses(
    const std::array<bool, capture::kMessageGroupCount>& hiddenGroups,
    const std::vector<std::wstring>& classes) {
    capture::MessageFilter filter;
    bool any = false;
    for (bool h : hiddenGroups) any = any || h;
    if (!any) return filter;
    // A message's group depends on the class only through its family: each class is looked up
    // once. A message is its own class's control message or in the group it has for any window
    // (the family None), so it is hidden for every family when the families that name it are
    // all there are or its group for any window is hidden, and when none names it or the control
    // group is hidden.
    std::bitset<256> seen;
    size_t families = 0;
    std::vector<uint8_t> naming(65536, 0);  // how many of the families name the message
    for (const std::wstring& cls : classes) {
        const capture::ControlFamily family = capture::FamilyOfClass(cls);
        if (seen.test(static_cast<size_t>(family))) continue;
        seen.set(static_cast<size_t>(family));
        ++families;
        for (uint32_t m : capture::ClassMessageNumbers(family)) ++naming[m];
    }
    const bool controlHidden = hiddenGroups[static_cast<size_t>(capture::MessageGroup::Control)];
    for (uint32_t m = 0; m < 65536; ++m) {
        const bool plainHidden =
            hiddenGroups[static_cast<size_t>(capture::GroupOf(m, capture::ControlFamily::None))];
        filter[m] = (naming[m] == families || plainHidden) && (naming[m] == 0 || controlHidden);
    }
    return filter;
}

capture::MessageFilter RingFilter(const std::array<bool, capture::kMessageGroupCount>& hiddenGroups,
                                  bool children, HWND target) {
    bool any = false;
    for (bool h : hiddenGroups) any = any || h;
    if (!any) return {};
    struct Classes {
        std::vector<std::wstring> list;
        std::unordered_set<std::wstring> known;
        void Add(std::wstring cls) {
            if (known.insert(cls).second) list.push_back(std::move(cls));
        }
    } classes;
    for (const wchar_t* cls : kControlClasses) classes.Add(cls);
    classes.Add(ClassOf(target, true));
    if (children) {
        ::EnumChildWindows(
            target,
            [](HWND hwnd, LPARAM param) -> BOOL {
                auto* found = reinterpret_cast<Classes*>(param);
                found->Add(ClassOf(hwnd, true));
                return found->list.size() < 1000;
            },
            reinterpret_cast<LPARAM>(&classes));
    }
    return FilterForClasses(hiddenGroups, classes.list);
}

std::string FormatMessageText(const capture::MessageEvent& event, const MessageLine& window) {
    const capture::DecodedMessage decoded =
        DecodeMessage(event, window.realClass, RegisteredNames(), RealClasses());
    std::wstring line =
        common::FormatW(L"%.3f\t%08X\t", event.timeMs, static_cast<unsigned>(event.hwnd));
    line += window.className + L"\t";
    line += common::Utf8ToWide(KindName(event.kind));
    line += L"\t" + decoded.name;
    line += common::FormatW(L"\t%llX\t%llX\t", static_cast<unsigned long long>(event.wParam),
                            static_cast<unsigned long long>(event.lParam));
    line += decoded.summary;
    if (event.kind == capture::MessageKind::Returned) {
        line += L"\t= " + (decoded.resultText.empty()
                               ? common::FormatW(L"%lld", static_cast<long long>(event.result))
                               : decoded.resultText);
    }
    // One message, one line: whatever a text holds stays on it.
    for (wchar_t& c : line) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    return Utf8(line);
}

std::string FormatMessageJson(const capture::MessageEvent& event, const MessageLine& window) {
    const capture::DecodedMessage decoded =
        DecodeMessage(event, window.realClass, RegisteredNames(), RealClasses());
    Json line;
    line["time"] = static_cast<double>(static_cast<int64_t>(event.timeMs * 1000)) / 1000;
    line["hwnd"] = HandleValue(reinterpret_cast<HWND>(static_cast<UINT_PTR>(event.hwnd)));
    line["class"] = Utf8(window.className);
    line["kind"] = KindName(event.kind);
    line["message"] = Utf8(decoded.name);
    line["msg"] = event.message;
    line["wParam"] = event.wParam;
    line["lParam"] = static_cast<int64_t>(event.lParam);
    if (event.kind == capture::MessageKind::Returned) {
        line["result"] = event.result;
        if (!decoded.resultText.empty()) line["resultText"] = Utf8(decoded.resultText);
    }
    line["thread"] = event.threadId;
    line["depth"] = event.depth;
    Json fields = Json::object();
    for (const capture::DecodedField& field : decoded.fields)
        fields[Utf8(field.name)] = Utf8(field.value);
    line["fields"] = std::move(fields);
    line["summary"] = Utf8(decoded.summary);
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int RunMessagesCommandLine(const std::vector<std::wstring>& args, TextSink& out, TextSink& err) {
    auto say = [&err](const std::wstring& text) {
        err.Write(common::WideToUtf8(L"Kelvo: " + text + L"\r\n"));
    };
    const MessagesArguments parsed = ParseMessagesArguments(args);
    if (!parsed.options) {
        err.Write(common::WideToUtf8(L"Kelvo: " + parsed.error + L"\r\n" + MessagesUsage()));
        return 2;
    }
    const MessagesOptions& options = *parsed.options;
    if (options.help) return out.Write(common::WideToUtf8(MessagesUsage())) ? 0 : 1;

    try {
        std::wstring error;
        const HWND target = FindExactTarget(options, error);
        if (!target) {
            say(error);
            return 1;
        }
        capture::MessageLogOptions logOptions;
        logOptions.hwnd = target;
        logOptions.children = options.children;
        logOptions.hidden = RingFilter(options.hidden, options.children, target);
        common::UniqueKernelHandle stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        common::UniqueKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        g_stop = stop.get();
        g_done = done.get();
        capture::MessageSession session;
        if (!session.Start(logOptions)) {
            say(session.Error());
            return 1;
        }
        // Ctrl+C, Ctrl+Break and the console's close button end the log here, not the process.
        struct ControlHandler {
            ControlHandler() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
            ~ControlHandler() {
                ::SetEvent(g_done);
                ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
            }
        } controlHandler;

        std::unordered_map<uint64_t, MessageLine> windows;
        auto windowOf = [&windows](uint64_t hwnd) -> const MessageLine& {
            auto it = windows.find(hwnd);
            if (it != windows.end()) return it->second;
            if (windows.size() > 4096) windows.clear();
            const HWND h = reinterpret_cast<HWND>(static_cast<UINT_PTR>(hwnd));
            return windows[hwnd] = MessageLine{ClassOf(h, false), ClassOf(h, true)};
        };
        const ULONGLONG start = ::GetTickCount64();
        const ULONGLONG limitMs = options.durationSeconds
                                      ? static_cast<ULONGLONG>(*options.durationSeconds * 1000)
                                      : ULLONG_MAX;
        uint64_t printed = 0;
        bool closed = false, finished = false;
        std::vector<capture::MessageEvent> events;
        // Prints what was drained; false once the log is to end (count reached, output closed).
        auto print = [&]() {
            for (const capture::MessageEvent& e : events) {
                const MessageLine& window = windowOf(e.hwnd);
                if (options
                        .hidden[static_cast<size_t>(capture::GroupOf(e.message, window.realClass))])
                    continue;
                const std::string line = options.format == MessagesFormat::Json
                                             ? FormatMessageJson(e, window)
                                             : FormatMessageText(e, window);
                if (!out.Write(line + "\r\n")) {
                    closed = true;
                    break;
                }
                if (options.count && ++printed >= *options.count) break;
            }
            events.clear();
            return !closed && !(options.count && printed >= *options.count);
        };
        capture::LogState state = capture::LogState::Logging;
        while (!finished) {
            ::MsgWaitForMultipleObjects(1, &g_stop, FALSE, kDrainMs, QS_ALLINPUT);
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
            state = session.Drain(events, 8192);
            finished = !print();
            for (const std::wstring& warning : session.TakeWarnings()) say(warning);
            if (::WaitForSingleObject(g_stop, 0) == WAIT_OBJECT_0 ||
                ::GetTickCount64() - start >= limitMs || state != capture::LogState::Logging)
                finished = true;
        }
        session.Stop();
        if (state == capture::LogState::NotAttached) {
            say(session.Error());
            return 1;
        }
        // What the library wrote before the stop still counts.
        if (!closed && !(options.count && printed >= *options.count)) {
            session.Drain(events);
            print();
        }
        if (state == capture::LogState::TargetGone && !closed) {
            const double timeMs = static_cast<double>(::GetTickCount64() - start);
            const std::string line =
                options.format == MessagesFormat::Json
                    ? Json{{"time", timeMs}, {"hwnd", HandleValue(target)}, {"event", "gone"}}
                          .dump()
                    : Utf8(common::FormatW(
                               L"%.3f\t%08X\t\tgone\t", timeMs,
                               static_cast<unsigned>(reinterpret_cast<UINT_PTR>(target))) +
                           capture::kLogWindowGone);
            out.Write(line + "\r\n");
        }
        const capture::RingCounters counters = session.Counters();
        if (counters.dropped > 0)
            say(common::FormatW(L"%lld messages were lost: the log could not keep up",
                                static_cast<long long>(counters.dropped)));
        if (counters.bad > 0)
            say(common::FormatW(L"%lld bad records in the shared memory were skipped",
                                static_cast<long long>(counters.bad)));
        return 0;
    } catch (...) {
        say(common::CurrentExceptionMessage());
        return 1;
    }
}

}  // namespace app
