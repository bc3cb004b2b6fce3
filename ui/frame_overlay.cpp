#include "ui/frame_overlay.h"

#include <algorithm>

#include "common/handles.h"
#include "ui/paint.h"

namespace ui {
namespace {

constexpr DWORD kFrameExStyle =
    WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;

// Dashes from `start` to `end` along one axis, each `dash` long with `gap` between them.
template <typename MakeRect>
void AddDashes(std::vector<RECT>& rects, int start, int end, int dash, int gap, MakeRect make) {
    for (int at = start; at < end; at += dash + gap)
        rects.push_back(make(at, std::min(at + dash, end)));
}

// The window region of the frame; null when the system cannot make it.
UniqueRegion MakeRegion(const std::vector<RECT>& rects) {
    UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    if (!region) return region;
    for (const RECT& rc : rects) {
        UniqueRegion part(::CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom));
        if (!part || ::CombineRgn(region.get(), region.get(), part.get(), RGN_OR) == ERROR)
            return UniqueRegion();
    }
    return region;
}

}  // namespace

std::vector<RECT> FrameEdgeRects(int width, int height, int thickness, FrameEdges edges) {
    std::vector<RECT> rects;
    if (width <= 0 || height <= 0) return rects;
    const int t = std::max(thickness, 1);
    if (2 * t >= width || 2 * t >= height) {
        rects.push_back({0, 0, width, height});
        return rects;
    }
    if (edges == FrameEdges::Solid) {
        rects.push_back({0, 0, width, t});                   // top
        rects.push_back({0, height - t, width, height});     // bottom
        rects.push_back({0, t, t, height - t});              // left
        rects.push_back({width - t, t, width, height - t});  // right
        return rects;
    }
    const int dash = 3 * t;
    const int gap = 2 * t;
    AddDashes(rects, 0, width, dash, gap, [&](int a, int b) { return RECT{a, 0, b, t}; });
    AddDashes(rects, 0, width, dash, gap, [&](int a, int b) {
        return RECT{a, height - t, b, height};
    });
    AddDashes(rects, 0, height, dash, gap, [&](int a, int b) { return RECT{0, a, t, b}; });
    AddDashes(rects, 0, height, dash, gap, [&](int a, int b) {
        return RECT{width - t, a, width, b};
    });
    return rects;
}

void FrameOverlay::CreateFrame() {
    if (hwnd()) return;
    // No owner: an owned window would follow its owner into and out of the topmost band.
    Create(WindowClass{kClassName, 0}, kFrameExStyle, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    // A layered window shows nothing until its attributes are set: fully opaque edges.
    ::SetLayeredWindowAttributes(hwnd(), 0, 255, LWA_ALPHA);
}

bool FrameOverlay::ShowFrame(const RECT& bounds, int thickness, FrameEdges edges, COLORREF color) {
    CreateFrame();
    color_ = color;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // The system owns the region once the window has it.
    UniqueRegion region = MakeRegion(FrameEdgeRects(width, height, thickness, edges));
    if (!region || !::SetWindowRgn(hwnd(), region.get(), FALSE)) {
        HideFrame();
        return false;
    }
    region.release();
    ::SetWindowPos(hwnd(), HWND_TOPMOST, bounds.left, bounds.top, width, height,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(hwnd(), nullptr, TRUE);
    ::UpdateWindow(hwnd());
    return true;
}

void FrameOverlay::HideFrame() {
    if (hwnd()) ::ShowWindow(hwnd(), SW_HIDE);
}

LRESULT FrameOverlay::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills everything
        case WM_PAINT: {
            PaintScope paint(hwnd());
            RECT client{};
            ::GetClientRect(hwnd(), &client);
            FillSolidRect(paint.dc(), client, color_);
            return 0;
        }
        default:
            return DefaultHandler(msg, wParam, lParam);
    }
}

}  // namespace ui
