#pragma once
// Drives the program's modal dialogs without a human: while the code under test waits in a
// dialog's modal loop, a thread timer finds the dialog's window, hands it to the test once, and
// the test reads it and ends it (a key, a click). A dialog that is still open after the time
// limit is destroyed, so a broken dialog fails its test instead of hanging the run.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/application.h"

namespace dialogs_test {

struct DriverState {
    std::wstring className;
    std::function<void(HWND)> act;
    ULONGLONG deadline = 0;
    bool acted = false;
    bool timedOut = false;
    ULONGLONG firstSeen = 0;
};

inline DriverState*& CurrentDriver() {
    static DriverState* state = nullptr;
    return state;
}

struct FindState {
    const std::wstring* className;
    HWND found;
};

inline BOOL CALLBACK FindVisibleOfClass(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<FindState*>(param);
    wchar_t cls[64] = {};
    ::GetClassNameW(hwnd, cls, 64);
    if (*s->className == cls && ::IsWindowVisible(hwnd)) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the class that belongs to this thread, or null.
inline HWND FindThreadDialog(const std::wstring& className) {
    FindState s{&className, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindVisibleOfClass, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

inline void CALLBACK DriverTick(HWND, UINT, UINT_PTR, DWORD) {
    DriverState* s = CurrentDriver();
    if (!s) return;
    const HWND dialog = FindThreadDialog(s->className);
    // A dialog is handed over once it is the active window, as the user meets it: under Wine
    // the activation (and with it the focus) can follow the showing a little later on a busy
    // machine. After two seconds it is handed over anyway, for the tests of what it lacks.
    if (dialog && !s->firstSeen) s->firstSeen = ::GetTickCount64();
    const bool settled =
        dialog && (::GetActiveWindow() == dialog || ::GetTickCount64() - s->firstSeen > 2000);
    if (settled && !s->acted) {
        s->acted = true;
        const auto act = s->act;
        act(dialog);
        return;
    }
    if (::GetTickCount64() > s->deadline) {
        s->timedOut = true;
        if (dialog) ::DestroyWindow(dialog);
    }
}

// Runs `show`, which opens a modal dialog of `className`; `act` gets the dialog's window once it
// is visible. Returns what `show` returned. `acted` tells whether the dialog ever appeared.
template <typename Show>
auto WithDialog(const wchar_t* className, std::function<void(HWND)> act, Show show,
                bool* acted = nullptr, DWORD limitMs = 8000) {
    DriverState state{className, std::move(act), ::GetTickCount64() + limitMs};
    DriverState* previous = std::exchange(CurrentDriver(), &state);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, DriverTick);
    struct Restore {
        UINT_PTR timer;
        DriverState* previous;
        ~Restore() {
            ::KillTimer(nullptr, timer);
            CurrentDriver() = previous;
        }
    } restore{timer, previous};
    auto result = show();
    if (acted) *acted = state.acted && !state.timedOut;
    return result;
}

// Handles waiting messages until `done` holds or the time runs out; returns whether it holds.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        ui::Application::Instance().ProcessMessages();
        if (done()) return true;
        if (::GetTickCount64() >= end) return false;
        ::Sleep(5);
    }
}

inline void Pump(int ms) {
    PumpUntil([] { return false; }, ms);
}

inline std::wstring WindowText(HWND hwnd) {
    const int length = ::GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::clamp(copied, 0, length)));
    return text;
}

inline std::wstring ClassOf(HWND hwnd) {
    wchar_t cls[64] = {};
    ::GetClassNameW(hwnd, cls, 64);
    return cls;
}

// The direct children of a window, in z-order.
inline std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> list;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        list.push_back(c);
    }
    return list;
}

// A child's rectangle in its parent's client coordinates.
inline RECT ChildRect(HWND child) {
    RECT rc{};
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

inline SIZE ClientSize(HWND hwnd) {
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    return {rc.right, rc.bottom};
}

// Presses a key for the dialog the way the keyboard does: to the window with the focus.
inline void PostKey(HWND dialog, WPARAM vk) {
    HWND target = ::GetFocus();
    if (!target || (target != dialog && !::IsChild(dialog, target))) target = dialog;
    ::PostMessageW(target, WM_KEYDOWN, vk, 1);
    ::PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

// Restores the system's snap-to-default setting when the test ends.
class SnapToDefault {
  public:
    SnapToDefault() { ::SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &original_, 0); }
    ~SnapToDefault() { Set(original_ != FALSE); }
    bool Set(bool on) {
        return ::SystemParametersInfoW(SPI_SETSNAPTODEFBUTTON, on ? TRUE : FALSE, nullptr, 0) !=
               FALSE;
    }
    static bool Get() {
        BOOL on = FALSE;
        ::SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &on, 0);
        return on != FALSE;
    }

  private:
    BOOL original_ = FALSE;
};

}  // namespace dialogs_test
