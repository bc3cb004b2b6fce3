// The frame drawn on the screen: the shape of its edges, and the real window that shows them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/geometry.h"
#include "common/handles.h"
#include "tests/ui/ui_test_util.h"
#include "ui/frame_overlay.h"

namespace {

using ui::FrameEdges;

bool Covered(const std::vector<RECT>& rects, int x, int y) {
    for (const RECT& rc : rects) {
        if (rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom) return true;
    }
    return false;
}

// Every pixel of a small frame: solid edges cover exactly the band along the border; dashes
// (9 on, 6 off for a thickness of 3) lie within that band, from the top left corner on.
TEST(FrameEdgeRects, SolidAndDashedEdgesCoverTheBorderBandOnly) {
    const int w = 47;
    const int h = 32;
    const int t = 3;
    const std::vector<RECT> solid = ui::FrameEdgeRects(w, h, t, FrameEdges::Solid);
    const std::vector<RECT> dashed = ui::FrameEdgeRects(w, h, t, FrameEdges::Dashed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool band = x < t || x >= w - t || y < t || y >= h - t;
            EXPECT_EQ(Covered(solid, x, y), band) << x << "," << y;
            if (!band) {
                EXPECT_FALSE(Covered(dashed, x, y)) << x << "," << y;
            }
        }
    }
    // Along each edge, away from the corners where two edges meet.
    for (int x = t; x < w - t; ++x) {
        EXPECT_EQ(Covered(dashed, x, 1), x % 15 < 9) << "top " << x;
        EXPECT_EQ(Covered(dashed, x, h - 1), x % 15 < 9) << "bottom " << x;
    }
    for (int y = t; y < h - t; ++y) {
        EXPECT_EQ(Covered(dashed, 0, y), y % 15 < 9) << "left " << y;
        EXPECT_EQ(Covered(dashed, w - 2, y), y % 15 < 9) << "right " << y;
    }
    for (const RECT& rc : dashed) {
        EXPECT_LE(rc.right, w);
        EXPECT_LE(rc.bottom, h);
    }
}

TEST(FrameEdgeRects, TooSmallForItsEdgesIsFilledAndEmptyIsNothing) {
    const std::vector<RECT> expected{{0, 0, 6, 40}};
    const std::vector<RECT> narrow = ui::FrameEdgeRects(6, 40, 3, FrameEdges::Dashed);
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_TRUE(EqualRect(&narrow[0], &expected[0]));
    EXPECT_TRUE(ui::FrameEdgeRects(0, 40, 3, FrameEdges::Solid).empty());
    EXPECT_TRUE(ui::FrameEdgeRects(40, -1, 3, FrameEdges::Solid).empty());
    // A thickness below one pixel draws one pixel.
    EXPECT_TRUE(Covered(ui::FrameEdgeRects(40, 40, 0, FrameEdges::Solid), 0, 20));
    EXPECT_FALSE(Covered(ui::FrameEdgeRects(40, 40, 0, FrameEdges::Solid), 1, 20));
}

bool InRegion(HWND hwnd, int x, int y) {
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(hwnd, region.get()) == ERROR) return false;
    return PtInRegion(region.get(), x, y) != FALSE;
}

TEST(FrameOverlay, TopmostClickThroughWindowThatNeverTakesTheFocus) {
    uitest::TestForm form;
    SetForegroundWindow(form.hwnd());
    uitest::Pump();
    const HWND active = GetActiveWindow();

    ui::FrameOverlay frame;
    frame.ShowFrame({100, 120, 300, 270}, 3, FrameEdges::Solid, RGB(255, 0, 0));
    uitest::Pump();
    HWND h = frame.hwnd();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(frame.Showing());
    RECT rc{};
    GetWindowRect(h, &rc);
    EXPECT_EQ(ToTRect(rc), (TRect{100, 120, 300, 270}));
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    EXPECT_EQ(std::wstring(cls), ui::FrameOverlay::kClassName);
    const LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
    const LONG bits[] = {WS_EX_LAYERED, WS_EX_TRANSPARENT, WS_EX_TOOLWINDOW, WS_EX_TOPMOST,
                         WS_EX_NOACTIVATE};
    for (LONG bit : bits) EXPECT_EQ(ex & bit, bit) << std::hex << bit;
    EXPECT_NE(GetWindowLongW(h, GWL_STYLE) & WS_POPUP, 0);
    EXPECT_EQ(GetWindow(h, GW_OWNER), nullptr);
    EXPECT_EQ(GetActiveWindow(), active) << "showing the frame activates nothing";
    EXPECT_EQ(GetForegroundWindow(), form.hwnd());
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 255);
    EXPECT_NE(flags & LWA_ALPHA, 0u);

    // The region is the edges alone: the inside shows what lies beneath.
    EXPECT_TRUE(InRegion(h, 1, 75));
    EXPECT_TRUE(InRegion(h, 198, 75));
    EXPECT_TRUE(InRegion(h, 100, 1));
    EXPECT_TRUE(InRegion(h, 100, 148));
    EXPECT_FALSE(InRegion(h, 3, 75));
    EXPECT_FALSE(InRegion(h, 100, 75));
    // The mouse passes through to the window beneath.
    EXPECT_NE(WindowFromPoint({101, 195}), h);

    // Shown again, dashed, elsewhere: the same window takes the new place and shape.
    frame.ShowFrame({50, 60, 250, 160}, 3, FrameEdges::Dashed, RGB(255, 0, 0));
    uitest::Pump();
    EXPECT_EQ(frame.hwnd(), h);
    GetWindowRect(h, &rc);
    EXPECT_EQ(ToTRect(rc), (TRect{50, 60, 250, 160}));
    EXPECT_TRUE(InRegion(h, 1, 1));
    EXPECT_FALSE(InRegion(h, 10, 1)) << "a gap between two dashes";
    EXPECT_TRUE(InRegion(h, 16, 1));
    EXPECT_EQ(GetActiveWindow(), active);

    frame.HideFrame();
    EXPECT_FALSE(frame.Showing());
    EXPECT_FALSE(IsWindowVisible(h));
}

}  // namespace
