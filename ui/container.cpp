#include "ui/container.h"

#include "ui/native_control.h"
#include "ui/paint.h"
#include "ui/palette.h"

namespace ui {
namespace {

// A platform control that is no NativeControl asks its parent for its colours: in the dark
// scheme edits and lists get the window colours, the others the face colours; in the other
// schemes the system answers as it always has.
bool SchemeControlColors(UINT msg, WPARAM wParam, LRESULT& result) {
    if (CurrentScheme() != Scheme::Dark) return false;
    const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    if (!window && msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLORBTN) return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    const int back = window ? COLOR_WINDOW : COLOR_BTNFACE;
    ::SetTextColor(dc, CurrentSystemColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    ::SetBkColor(dc, CurrentSystemColor(back));
    result = reinterpret_cast<LRESULT>(CurrentSystemBrush(back));
    return true;
}

}  // namespace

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
    if (SchemeControlColors(msg, wParam, reflected)) return reflected;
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
