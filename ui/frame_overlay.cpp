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

// The window region of the edge window at `place` (frame coordinates) that shows the parts of
// `dashes` on that edge, in the window's own coordinates; null when the system cannot make it.
common::UniqueRegion DashRegion(const RECT& place, const std::vector<RECT>& dashes) {
    common::UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    if (!region) return region;
    for (const RECT& dash : dashes) {
        RECT part{};
        if (!::IntersectRect(&part, &dash, &place)) continue;
        ::OffsetRect(&part, -place.left, -place.top);
        common::UniqueRegion piece(::CreateRectRgn(part.left, part.top, part.right, part.bottom));
        if (!piece || ::CombineRgn(region.get(), region.get(), piece.get(), RGN_OR) == ERROR)
            return common::UniqueRegion();
    }
    return region;
}

// Gives the edge window at `place` the dashes on its edge, or its whole rectangle when there are
// none. False when the system cannot.
bool SetShape(HWND edge, const RECT& place, const std::vector<RECT>& dashes) {
    if (dashes.empty()) return ::SetWindowRgn(edge, nullptr, FALSE) != 0;
    common::UniqueRegion region = DashRegion(place, dashes);
    if (!region || !::SetWindowRgn(edge, region.get(), FALSE)) return false;
    region.release();  // the system owns the region once the window has it
    return true;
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

void FrameEdgeWindow::CreateEdge() {
    if (Hwnd()) return;
    // No owner: an owned window would follow its owner into and out of the topmost band.
    Create(WindowClass{kClassName, 0}, kFrameExStyle, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    // A layered window shows nothing until its attributes are set: fully opaque edges.
    ::SetLayeredWindowAttributes(Hwnd(), 0, 255, LWA_ALPHA);
}

LRESULT FrameEdgeWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills everything
        case WM_PAINT: {
            PaintScope paint(Hwnd());
            RECT client{};
            ::GetClientRect(Hwnd(), &client);
            FillSolidRect(paint.Dc(), client, color_);
            return 0;
        }
        default:
            return DefaultHandler(msg, wParam, lParam);
    }
}

void FrameOverlay::CreateFrame() {
    for (FrameEdgeWindow& edge : edges_) edge.CreateEdge();
}

bool FrameOverlay::ShowFrame(const RECT& bounds, int thickness, FrameEdges edges, COLORREF color) {
    CreateFrame();
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const std::vector<RECT> places = FrameEdgeRects(width, height, thickness, FrameEdges::Solid);
    const std::vector<RECT> dashes = edges == FrameEdges::Dashed
                                         ? FrameEdgeRects(width, height, thickness, edges)
                                         : std::vector<RECT>();
    // Every shape first, so that no edge shows with the shape of the last frame.
    for (size_t i = 0; i < places.size() && i < edges_.size(); ++i) {
        if (!SetShape(edges_[i].Hwnd(), places[i], dashes)) {
            HideFrame();
            return false;
        }
    }
    for (size_t i = 0; i < edges_.size(); ++i) {
        const HWND h = edges_[i].Hwnd();
        if (i >= places.size()) {
            ::ShowWindow(h, SW_HIDE);
            continue;
        }
        const RECT& place = places[i];
        edges_[i].SetColor(color);
        ::SetWindowPos(h, HWND_TOPMOST, bounds.left + place.left, bounds.top + place.top,
                       place.right - place.left, place.bottom - place.top,
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::InvalidateRect(h, nullptr, TRUE);
        ::UpdateWindow(h);
    }
    return true;
}

void FrameOverlay::HideFrame() {
    for (FrameEdgeWindow& edge : edges_) {
        if (edge.Hwnd()) ::ShowWindow(edge.Hwnd(), SW_HIDE);
    }
}

bool FrameOverlay::Showing() const {
    const HWND first = edges_.front().Hwnd();
    return first && ::IsWindowVisible(first);
}

std::array<HWND, FrameOverlay::kEdgeCount> FrameOverlay::Windows() const {
    std::array<HWND, kEdgeCount> windows{};
    for (size_t i = 0; i < edges_.size(); ++i) windows[i] = edges_[i].Hwnd();
    return windows;
}

}  // namespace ui
