#include "ui/container.h"

#include "ui/native_control.h"
#include "ui/paint.h"

namespace ui {

void ContainerWindow::Realign() {
    if (Hwnd()) layout_.Arrange(Hwnd());
}

void ContainerWindow::SetColor(Color color) {
    color_ = color;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

LRESULT ContainerWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT reflected = 0;
    if (NativeControl::Reflect(Hwnd(), msg, wParam, lParam, reflected)) return reflected;
    switch (msg) {
        case WM_ERASEBKGND:
            return OnEraseBackground(reinterpret_cast<HDC>(wParam));
        case WM_SIZE:
        case kMsgRelayout:
            Realign();
            return 0;
        default:
            return DefaultHandler(msg, wParam, lParam);
    }
}

LRESULT ContainerWindow::OnEraseBackground(HDC dc) {
    RECT rc{};
    ::GetClientRect(Hwnd(), &rc);
    FillSolidRect(dc, rc, ColorToRGB(color_));
    return 1;
}

}  // namespace ui
