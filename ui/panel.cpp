#include "ui/panel.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>

#include "ui/layout.h"
#include "ui/paint.h"
#include "ui/palette.h"
#include "common/window_classes.h"

namespace ui {

void Panel::Create(HWND parent, const RECT& bounds) {
    Window::Create(WindowClass{common::kPanelClass}, WS_EX_CONTROLPARENT, L"",
                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, bounds.left, bounds.top,
                   bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr);
}

void Splitter::Create(HWND parent, const RECT& bounds, Orientation orientation) {
    orientation_ = orientation;
    Window::Create(WindowClass{common::kSplitterClass}, 0, L"", WS_CHILD | WS_VISIBLE, bounds.left,
                   bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                   nullptr);
}

void Splitter::SetControls(HWND resized, HWND opposite, bool resizedAfter) {
    resized_ = resized;
    opposite_ = opposite;
    resizedAfter_ = resizedAfter;
}

LRESULT Splitter::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            return OnPaint();
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            return OnLeftButtonDown(lParam);
        case WM_MOUSEMOVE:
            return OnMouseMove(lParam);
        case WM_LBUTTONUP:
            dragging_ = false;
            if (::GetCapture() == Hwnd()) ::ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            dragging_ = false;
            return 0;
        case WM_SETCURSOR:
            return OnSetCursor(wParam, lParam);
        default:
            return DefaultHandler(msg, wParam, lParam);
    }
}

LRESULT Splitter::OnPaint() {
    PaintScope paint(Hwnd());
    RECT rc{};
    ::GetClientRect(Hwnd(), &rc);
    FillSolidRect(paint.Dc(), rc, CurrentSystemColor(COLOR_BTNFACE));
    ::DrawEdge(paint.Dc(), &rc, BDR_RAISEDINNER, BF_RECT);
    return 0;
}

int Splitter::Extent(HWND hwnd) const {
    RECT rc{};
    if (!hwnd || !::GetWindowRect(hwnd, &rc)) return 0;
    return orientation_ == Orientation::Horizontal ? rc.bottom - rc.top : rc.right - rc.left;
}

// The pointer of a mouse message in screen coordinates: the bar itself moves while dragged.
int Splitter::CursorAxis(LPARAM lParam) const {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(Hwnd(), &pt);
    return orientation_ == Orientation::Horizontal ? pt.y : pt.x;
}

LRESULT Splitter::OnLeftButtonDown(LPARAM lParam) {
    if (!resized_ || !::IsWindow(resized_)) return 0;
    dragging_ = true;
    startCursor_ = CursorAxis(lParam);
    startResized_ = Extent(resized_);
    startOpposite_ = opposite_ ? Extent(opposite_) : INT_MAX / 2;
    ::SetCapture(Hwnd());
    return 0;
}

LRESULT Splitter::OnMouseMove(LPARAM lParam) {
    if (!dragging_ || !::IsWindow(resized_)) return 0;
    const int moved = CursorAxis(lParam) - startCursor_;
    // Moving towards the resized control shrinks it.
    const int wanted = resizedAfter_ ? startResized_ - moved : startResized_ + moved;
    const int most = std::max(minSize_, startResized_ + startOpposite_ - minSize_);
    const int size = std::clamp(wanted, std::min(minSize_, startResized_), most);
    if (size == Extent(resized_)) return 0;
    RECT rc{};
    ::GetWindowRect(resized_, &rc);
    const int width = orientation_ == Orientation::Horizontal ? rc.right - rc.left : size;
    const int height = orientation_ == Orientation::Horizontal ? size : rc.bottom - rc.top;
    ::SetWindowPos(resized_, nullptr, 0, 0, width, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(::GetParent(Hwnd()), kMsgRelayout, 0, 0);
    if (OnMoved) OnMoved(*this);
    return 0;
}

LRESULT Splitter::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(
            nullptr, orientation_ == Orientation::Horizontal ? IDC_SIZENS : IDC_SIZEWE));
        return TRUE;
    }
    return DefaultHandler(WM_SETCURSOR, wParam, lParam);
}

}  // namespace ui
