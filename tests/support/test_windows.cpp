#include "tests/support/test_windows.h"

#include <stdexcept>

namespace testing_support {

void RegisterPlainClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kPlainClass;
    RegisterClassExW(&wc);
    registered = true;
}

UniqueWindow CreateTestWindow(const WindowOptions& o) {
    RegisterPlainClass();
    const DWORD style = o.style | (o.parent ? WS_CHILD : WS_POPUP);
    HWND hwnd = CreateWindowExW(o.exStyle, o.className, o.text.c_str(), style, o.rect.Left,
                                o.rect.Top, o.rect.Right - o.rect.Left, o.rect.Bottom - o.rect.Top,
                                o.parent, o.parent ? reinterpret_cast<HMENU>(INT_PTR{o.id}) : nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) throw std::runtime_error("CreateWindowExW failed");
    return UniqueWindow(hwnd);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        PumpMessages();
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

}  // namespace testing_support
