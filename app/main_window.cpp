#include "app/main_window.h"

#include "res/resource_ids.h"

namespace app {

void MainWindow::CreateAndShow(int showCommand) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    ui::WindowClass cls{L"KelvoMainWindow"};
    cls.background = ::GetSysColorBrush(COLOR_BTNFACE);
    cls.icon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_KELVO));
    cls.smallIcon = cls.icon;
    Create(cls, 0, kAppTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 600, 300,
           nullptr, nullptr);
    ::ShowWindow(hwnd(), showCommand);
    ::UpdateWindow(hwnd());
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: return OnPaint();
        case WM_DESTROY: return OnDestroy();
        default: return DefaultHandler(msg, wParam, lParam);
    }
}

LRESULT MainWindow::OnPaint() {
    PAINTSTRUCT ps;
    ::BeginPaint(hwnd(), &ps);
    ::EndPaint(hwnd(), &ps);
    return 0;
}

LRESULT MainWindow::OnDestroy() {
    ::PostQuitMessage(0);
    return 0;
}

}  // namespace app
