#pragma once
// A frame drawn on the screen around a rectangle, over every other window: a topmost, layered,
// click-through tool window whose window region is the frame's edges alone, so that what lies
// inside and around the frame stays visible and the mouse reaches it. It never takes the focus,
// never shows on the taskbar and has no owner, so that no window of the program moves it into
// or out of the topmost band. Its edges are solid, or dashed.
#include <windows.h>

#include <vector>

#include "ui/window.h"

namespace ui {

enum class FrameEdges { Solid, Dashed };

// The rectangles that make up a frame of `width` × `height` pixels with edges `thickness`
// pixels thick, in the frame's own coordinates: the four edges, or dashes along them (a dash of
// three thicknesses, a gap of two, from the top left corner on), which may overlap at the corners.
// A frame too small for its edges is one filled rectangle.
std::vector<RECT> FrameEdgeRects(int width, int height, int thickness, FrameEdges edges);

class FrameOverlay final : public Window {
  public:
    static constexpr const wchar_t* kClassName = L"KelvoHighlightFrame";

    FrameOverlay() = default;

    // Creates the window, hidden, unless it exists. Throws std::runtime_error when it cannot.
    void CreateFrame();
    // Shows the frame on `bounds` (screen coordinates) without activating it, above every
    // other window, and draws it at once. Creates the window first if needed. False, with the
    // frame hidden, when the system cannot give the window its shape: a filled rectangle would
    // hide the very window it is to show.
    bool ShowFrame(const RECT& bounds, int thickness, FrameEdges edges, COLORREF color);
    void HideFrame();
    bool Showing() const { return hwnd() && ::IsWindowVisible(hwnd()); }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    COLORREF color_ = RGB(255, 0, 0);
};

}  // namespace ui
