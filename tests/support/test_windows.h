#pragma once
// Real windows for tests: a plain window class whose windows answer only what DefWindowProcW
// answers, created at exact screen or client positions, and a message pump.
#include <windows.h>

#include <string>

#include "common/geometry.h"
#include "common/handles.h"

namespace testing_support {

inline constexpr const wchar_t* kPlainClass = L"KelvoTestPlain";

// Registers kPlainClass once.
void RegisterPlainClass();

struct WindowOptions {
    HWND parent = nullptr;      // none: a top-level popup window
    TRect rect{};               // screen coordinates for top-level, parent client otherwise
    std::wstring text;
    DWORD style = WS_VISIBLE;   // WS_POPUP or WS_CHILD is added
    DWORD exStyle = 0;
    const wchar_t* className = kPlainClass;
    int id = 0;
};

UniqueWindow CreateTestWindow(const WindowOptions& options);

// Processes every pending message of this thread.
void PumpMessages();

// Processes messages for about `ms` milliseconds.
void PumpFor(DWORD ms);

}  // namespace testing_support
