#include "ui/label.h"
#include "common/window_classes.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/palette.h"

namespace ui {

void Label::Create(HWND parent, const RECT& bounds, const std::wstring& caption) {
    caption_ = caption;
    // The window text mirrors the caption, so that tools that read windows see what it shows.
    Window::Create(WindowClass{common::kLabelClass}, 0, caption_.c_str(), WS_CHILD | WS_VISIBLE,
                   bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                   parent, nullptr);
    if (autoSize_) AdjustSize();
}

void Label::SetCaption(const std::wstring& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (Hwnd()) ::SetWindowTextW(Hwnd(), caption_.c_str());
    Changed();
}

void Label::SetFont(const Font& font) {
    font_ = font;
    Changed();
}

void Label::SetColor(Color color) {
    color_ = color;
    Changed();
}

void Label::SetAlignment(TextAlign alignment) {
    alignment_ = alignment;
    Changed();
}

void Label::SetLayout(TextLayout layout) {
    layout_ = layout;
    Changed();
}

void Label::SetPathEllipsis(bool on) {
    pathEllipsis_ = on;
    Changed();
}

void Label::SetWordWrap(bool on) {
    wordWrap_ = on;
    Changed();
}

void Label::SetShowAccelChar(bool on) {
    showAccelChar_ = on;
    Changed();
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    Changed();
}

UINT Label::DrawFormat() const {
    UINT format = DT_EXPANDTABS;
    if (wordWrap_) {
        format |= DT_WORDBREAK;
    } else {
        format |= DT_SINGLELINE;
        if (pathEllipsis_) format |= DT_PATH_ELLIPSIS;
    }
    if (!showAccelChar_) format |= DT_NOPREFIX;
    if (alignment_ == TextAlign::Center) format |= DT_CENTER;
    if (alignment_ == TextAlign::Right) format |= DT_RIGHT;
    return format;
}

void Label::Changed() {
    if (!Hwnd()) return;
    if (autoSize_) AdjustSize();
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void Label::AdjustSize() {
    RECT client{};
    ::GetClientRect(Hwnd(), &client);
    common::ScopedWindowDC dc(Hwnd());
    if (!dc) return;
    common::ScopedSelectObject font(dc.get(), font_.Handle());
    RECT rc{0, 0, wordWrap_ ? std::max<LONG>(client.right, 1) : 0, 0};
    // An empty caption still takes the height of one line.
    const std::wstring text = caption_.empty() ? L" " : caption_;
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &rc,
                (DrawFormat() & ~DT_PATH_ELLIPSIS) | DT_CALCRECT);
    const int width = wordWrap_ ? client.right : rc.right;
    if (width != client.right || rc.bottom != client.bottom) {
        ::SetWindowPos(Hwnd(), nullptr, 0, 0, width, rc.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT Label::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            return OnPaint();
        case WM_PRINTCLIENT:
            return OnPrintClient(reinterpret_cast<HDC>(wParam));
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEMOVE:
            return OnMouseMove();
        case WM_MOUSELEAVE:
            return OnMouseLeaveMessage();
        case WM_LBUTTONDOWN:
            pressed_ = true;
            ::SetCapture(Hwnd());
            return 0;
        case WM_LBUTTONUP:
            return OnLeftButtonUp(lParam);
        case WM_CAPTURECHANGED:
            pressed_ = false;
            return 0;
        case WM_SETCURSOR:
            return OnSetCursor(wParam, lParam);
        default:
            return DefaultHandler(msg, wParam, lParam);
    }
}

LRESULT Label::OnPaint() {
    PaintScope paint(Hwnd());
    RECT client{};
    ::GetClientRect(Hwnd(), &client);
    HDC target = paint.Dc();
    HDC dc = buffer_.Prepare(target, client.right, client.bottom);
    Paint(dc ? dc : target, client);
    if (dc) buffer_.Present(target, paint.rcPaint());
    return 0;
}

void Label::Paint(HDC dc, const RECT& client) {
    FillSolidRect(dc, client, ColorToRGB(color_));
    common::ScopedSelectObject font(dc, font_.Handle());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::IsWindowEnabled(Hwnd()) ? ColorToRGB(font_.GetColor())
                                                 : CurrentSystemColor(COLOR_GRAYTEXT));
    RECT rc = client;
    const UINT format = DrawFormat();
    if (layout_ != TextLayout::Top) {
        // DrawTextW centres only single lines itself; wrapped text is measured first.
        RECT measured{0, 0, rc.right, 0};
        ::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &measured,
                    (format & ~DT_PATH_ELLIPSIS) | DT_CALCRECT);
        const LONG free = rc.bottom - measured.bottom;
        rc.top += layout_ == TextLayout::Center ? free / 2 : free;
    }
    ::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &rc, format);
}

LRESULT Label::OnPrintClient(HDC dc) {
    RECT client{};
    ::GetClientRect(Hwnd(), &client);
    const int saved = ::SaveDC(dc);
    Paint(dc, client);
    ::RestoreDC(dc, saved);
    return 0;
}

LRESULT Label::OnMouseMove() {
    if (!mouseInside_) {
        mouseInside_ = true;
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Hwnd(), 0};
        ::TrackMouseEvent(&tme);
        if (OnMouseEnter) OnMouseEnter();
    }
    return 0;
}

LRESULT Label::OnMouseLeaveMessage() {
    mouseInside_ = false;
    if (OnMouseLeave) OnMouseLeave();
    return 0;
}

LRESULT Label::OnLeftButtonUp(LPARAM lParam) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (::GetCapture() == Hwnd()) ::ReleaseCapture();
    RECT client{};
    ::GetClientRect(Hwnd(), &client);
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (wasPressed && ::PtInRect(&client, pt) && OnClick) OnClick();
    return 0;
}

LRESULT Label::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    if (cursor_ && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(cursor_);
        return TRUE;
    }
    return DefaultHandler(WM_SETCURSOR, wParam, lParam);
}

}  // namespace ui
