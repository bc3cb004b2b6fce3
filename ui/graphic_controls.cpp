#include "ui/graphic_controls.h"

#include "ui/paint.h"
#include "common/window_classes.h"

namespace ui {

void Shape::Create(HWND parent, const RECT& bounds) {
    Window::Create(WindowClass{common::kShapeClass}, 0, L"", WS_CHILD | WS_VISIBLE, bounds.left,
                   bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                   nullptr);
}

void Shape::SetPenColor(Color color) {
    pen_ = color;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void Shape::SetBrushColor(Color color) {
    brush_ = color;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

LRESULT Shape::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            return OnPaint();
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            return DefaultHandler(msg, wParam, lParam);
    }
}

LRESULT Shape::OnPaint() {
    PaintScope paint(Hwnd());
    Paint(paint.Dc());
    return 0;
}

void Shape::Paint(HDC dc) {
    RECT rc{};
    ::GetClientRect(Hwnd(), &rc);
    // The outline is one pixel wide: inside it the brush, on it the pen. A shape one pixel high
    // or wide has no inside and is a line in the pen colour.
    FillSolidRect(dc, rc, ColorToRGB(pen_));
    RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    if (inner.right > inner.left && inner.bottom > inner.top) {
        FillSolidRect(dc, inner, ColorToRGB(brush_));
    }
}

void Image::Create(HWND parent, const RECT& bounds) {
    Window::Create(WindowClass{common::kImageClass}, 0, L"", WS_CHILD | WS_VISIBLE, bounds.left,
                   bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                   nullptr);
}

void Image::SetIcon(HICON icon, int size) {
    if (!icon) {
        icon_.reset();
    } else if (size > 0) {
        // The resource's image of that size where it has one, so that nothing is stretched.
        icon_.reset(
            static_cast<HICON>(::CopyImage(icon, IMAGE_ICON, size, size, LR_COPYFROMRESOURCE)));
    } else {
        icon_.reset(::CopyIcon(icon));
    }
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void Image::SetColor(Color color) {
    color_ = color;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

LRESULT Image::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            return OnPaint();
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        default:
            return DefaultHandler(msg, wParam, lParam);
    }
}

LRESULT Image::OnPaint() {
    PaintScope paint(Hwnd());
    Paint(paint.Dc());
    return 0;
}

void Image::Paint(HDC dc) {
    RECT rc{};
    ::GetClientRect(Hwnd(), &rc);
    FillSolidRect(dc, rc, ColorToRGB(color_));
    if (icon_) ::DrawIconEx(dc, 0, 0, icon_.get(), 0, 0, 0, nullptr, DI_NORMAL);
}

}  // namespace ui
