#pragma once
// The messages window's tests: the fixture program's message target, and the main window
// started over it, whose command opens the messages window on it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/messages_window/messages_window.h"
#include "common/text.h"
#include "tests/app/main_window/app_fixture.h"

namespace messages_window_testing {

using app::MessageColumn;
using app_testing::Pump;
using app_testing::SendKeys;

inline constexpr POINT kTargetPlace{20, 120};  // the fixture's window: 300 x 200

struct Target {
    explicit Target(const wchar_t* title)
        : process(L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
                  L"\" --message-target " + title),
          top(testing_support::WaitForWindow(L"KelvoMessageTarget", title, 10000)) {}
    testing_support::ChildProcess process;
    HWND top;
};

inline LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

inline bool WaitFor(const std::function<bool()>& done, DWORD ms = 8000) {
    const ULONGLONG start = GetTickCount64();
    while (!done()) {
        if (GetTickCount64() - start > ms) return false;
        Pump(20);
    }
    return true;
}

inline std::wstring Cell(const app::MessageRow& line, MessageColumn column) {
    return std::wstring(line.Cell(column));
}

// The indices of the lines whose message column is one of `names`, in order.
inline std::vector<size_t> LinesNamed(const app::MessageLines& lines,
                                      std::initializer_list<const wchar_t*> names) {
    std::vector<size_t> found;
    for (size_t i = 0; i < lines.Size(); ++i) {
        const std::wstring name = Cell(lines.At(i), MessageColumn::Message);
        for (const wchar_t* n : names) {
            if (name == n) found.push_back(i);
        }
    }
    return found;
}

inline size_t CountNamed(const app::MessageLines& lines, const wchar_t* name) {
    return LinesNamed(lines, {name}).size();
}

class MessagesWindowTest : public app_testing::AppFixture {
  protected:
    void TearDown() override {
        tools_.FreeMessages();
        AppFixture::TearDown();
    }

    // The main window live over the target; its command opens the messages window on it.
    app::MessagesWindow& StartThroughTheCommand(HWND top) {
        Open();
        SetCursorPos(kTargetPlace.x + 60, kTargetPlace.y + 160);
        EXPECT_TRUE(WaitFor([&] {
            const capture::WindowRecord* frontmost = window_->Picture().Frontmost();
            return frontmost && frontmost->hwnd == top;
        })) << "the main window did not capture the target";
        Action(app::MainAction::Messages).Execute();
        // Paused, the main window's captures leave the target alone.
        Action(app::MainAction::Pause).Execute();
        Pump();
        EXPECT_NE(tools_.MessagesIfOpen(), nullptr);
        return tools_.Messages();
    }

    // Posts WM_USER+5 (n, lParam) and waits until the window shows it: a message sent to the
    // target afterwards comes after it in the log (a sent message would otherwise overtake a
    // posted one that the target's thread had not yet taken from its queue).
    bool Marker(HWND top, app::MessagesWindow& w, int n, LPARAM lParam = 0) {
        PostMessageW(top, WM_USER + 5, static_cast<WPARAM>(n), lParam);
        return WaitFor([&] {
            const app::MessageLines& lines = w.Lines();
            for (size_t i = lines.Size(); i-- > 0;) {
                if (Cell(lines.At(i), MessageColumn::Message) == L"WM_USER+5" &&
                    Cell(lines.At(i), MessageColumn::WParam) == common::FormatW(L"%X", n))
                    return true;
            }
            return false;
        });
    }
};

// Lines of every kind of cell without a target: texts with commas, quotes, blanks at the ends
// and characters beyond ASCII, as a drain adds them.
inline std::vector<capture::MessageEvent> SyntheticEvents(size_t count) {
    std::vector<capture::MessageEvent> events(count);
    const wchar_t* texts[] = {L"plain", L"a, b", L"say \"hi\"", L" padded ", L"日本語, テキスト"};
    for (size_t i = 0; i < count; ++i) {
        capture::MessageEvent& e = events[i];
        e.sequence = i;
        e.timeMs = static_cast<double>(i) / 10;
        e.message = i % 3 == 0 ? WM_SETTEXT : WM_USER + static_cast<uint32_t>(i % 50);
        e.wParam = i;
        e.lParam = i * 7;
        e.kind = i % 2 ? capture::MessageKind::Returned : capture::MessageKind::Sent;
        e.result = static_cast<int64_t>(i);
        if (e.message == WM_SETTEXT) {
            e.payloadKind = capture::PayloadKind::Text;
            e.text = texts[i % 5];
        }
    }
    return events;
}

}  // namespace messages_window_testing
