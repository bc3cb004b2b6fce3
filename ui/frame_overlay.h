#pragma once
// A frame drawn on the screen around a rectangle, over every other window: four topmost, layered,
// click-through tool windows of one class, one on each edge (top, bottom, left, right), so that
// no window of the frame lies over its inside. A single window cut to the edges by a window
// region would do on the screen, but whatever reads the screen window by window and takes each
// window's rectangle whole (X's xwd under Wine, where every window has its own colormap) would
// see that window's inside instead of the window it frames. The edge windows never take the
// focus, never show on the taskbar and have no owner, so that no window of the program moves
// them into or out of the topmost band. The edges are solid, or dashed through a window region
// on each edge window.
#include <windows.h>

#include <array>
#include <vector>

#include "ui/window.h"
#include "common/window_classes.h"

namespace ui {

enum class FrameEdges { Solid, Dashed };

// The rectangles that make up a frame of `width` × `height` pixels with edges `thickness`
// pixels thick, in the frame's own coordinates: the four edges, or dashes along them (a dash of
// three thicknesses, a gap of two, from the top left corner on), which may overlap at the corners.
// A frame too small for its edges is one filled rectangle. The solid edges are the places of the
// frame's edge windows: top, bottom, left and right, the top and bottom ones across the corners.
std::vector<RECT> FrameEdgeRects(int width, int height, int thickness, FrameEdges edges);

// One edge of a frame: a window that fills itself with the frame's colour.
class FrameEdgeWindow final : public Window {
  public:
    static constexpr const wchar_t* kClassName = common::kHighlightFrameClass;

    // Creates the window, hidden, unless it exists. Throws std::runtime_error when it cannot.
    void CreateEdge();
    void SetColor(COLORREF color) { color_ = color; }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    COLORREF color_ = RGB(255, 0, 0);
};

class FrameOverlay {
  public:
    static constexpr const wchar_t* kClassName = FrameEdgeWindow::kClassName;
    static constexpr size_t kEdgeCount = 4;

    FrameOverlay() = default;
    FrameOverlay(const FrameOverlay&) = delete;
    FrameOverlay& operator=(const FrameOverlay&) = delete;

    // Creates the edge windows, hidden, unless they exist. Throws std::runtime_error when it
    // cannot.
    void CreateFrame();
    // Shows the frame on `bounds` (screen coordinates) without activating anything, above every
    // other window, and draws it at once. Creates the windows first if needed. A frame too small
    // for its edges is one filled window. False, with the frame hidden, when the system cannot
    // give the dashed edges their shape: filled edges would not tell the user what they mean.
    bool ShowFrame(const RECT& bounds, int thickness, FrameEdges edges, COLORREF color);
    void HideFrame();
    // Whether the frame is on the screen: its first edge window always is while it shows.
    bool Showing() const;
    // The edge windows, null before the frame is created.
    std::array<HWND, kEdgeCount> Windows() const;

  private:
    std::array<FrameEdgeWindow, kEdgeCount> edges_;
};

}  // namespace ui
