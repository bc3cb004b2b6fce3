// The frame drawn on the screen: the shape of its edges, and the real windows that show them.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "common/handles.h"
#include "tests/support/frame_cover.h"
#include "tests/ui/ui_test_util.h"
#include "ui/frame_overlay.h"

namespace {

using ui::FrameEdges;

using testing_support::FrameCover;
using testing_support::Grown;
using testing_support::InBorderBand;
using testing_support::InRects;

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
            EXPECT_EQ(InRects(solid, x, y), band) << x << "," << y;
            if (!band) {
                EXPECT_FALSE(InRects(dashed, x, y)) << x << "," << y;
            }
        }
    }
    // Along each edge, away from the corners where two edges meet.
    for (int x = t; x < w - t; ++x) {
        EXPECT_EQ(InRects(dashed, x, 1), x % 15 < 9) << "top " << x;
        EXPECT_EQ(InRects(dashed, x, h - 1), x % 15 < 9) << "bottom " << x;
    }
    for (int y = t; y < h - t; ++y) {
        EXPECT_EQ(InRects(dashed, 0, y), y % 15 < 9) << "left " << y;
        EXPECT_EQ(InRects(dashed, w - 2, y), y % 15 < 9) << "right " << y;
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
    EXPECT_TRUE(InRects(ui::FrameEdgeRects(40, 40, 0, FrameEdges::Solid), 0, 20));
    EXPECT_FALSE(InRects(ui::FrameEdgeRects(40, 40, 0, FrameEdges::Solid), 1, 20));
}

// The frame's pixels in screen coordinates: the edges of `edges` on `bounds`.
std::function<bool(int, int)> ExpectedFrame(const common::Rect& bounds, int thickness,
                                            FrameEdges edges) {
    const std::vector<RECT> rects =
        ui::FrameEdgeRects(static_cast<int>(common::RectWidth(bounds)),
                           static_cast<int>(common::RectHeight(bounds)), thickness, edges);
    return
        [rects, bounds](int x, int y) { return InRects(rects, x - bounds.left, y - bounds.top); };
}

TEST(FrameOverlay, TopmostClickThroughEdgeWindowsThatNeverTakeTheFocus) {
    uitest::TestForm form;
    SetForegroundWindow(form.Hwnd());
    uitest::Pump();
    const HWND active = GetActiveWindow();

    ui::FrameOverlay frame;
    ASSERT_TRUE(frame.ShowFrame({100, 120, 300, 270}, 3, FrameEdges::Solid, RGB(255, 0, 0)));
    uitest::Pump();
    const auto windows = frame.Windows();
    EXPECT_TRUE(frame.Showing());
    // top, bottom, left, right: no edge window lies over the inside.
    const common::Rect places[] = {
        {100, 120, 300, 123}, {100, 267, 300, 270}, {100, 123, 103, 267}, {297, 123, 300, 267}};
    for (size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        const HWND h = windows[i];
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(IsWindowVisible(h));
        RECT rc{};
        GetWindowRect(h, &rc);
        EXPECT_EQ(common::ToRect(rc), places[i]);
        wchar_t cls[64] = {};
        GetClassNameW(h, cls, 64);
        EXPECT_EQ(std::wstring(cls), ui::FrameOverlay::kClassName);
        const LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
        const LONG bits[] = {WS_EX_LAYERED, WS_EX_TRANSPARENT, WS_EX_TOOLWINDOW, WS_EX_TOPMOST,
                             WS_EX_NOACTIVATE};
        for (LONG bit : bits) EXPECT_EQ(ex & bit, bit) << std::hex << bit;
        EXPECT_NE(GetWindowLongW(h, GWL_STYLE) & WS_POPUP, 0);
        EXPECT_EQ(GetWindow(h, GW_OWNER), nullptr);
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, 255);
        EXPECT_NE(flags & LWA_ALPHA, 0u);
        // The mouse passes through to the window beneath.
        const POINT onEdge{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        EXPECT_NE(WindowFromPoint(onEdge), h);
    }
    EXPECT_EQ(GetActiveWindow(), active) << "showing the frame activates nothing";
    EXPECT_EQ(GetForegroundWindow(), form.Hwnd());
    const common::Rect solid{100, 120, 300, 270};
    EXPECT_EQ(FrameCover(windows).Differences(
                  Grown(solid, 4), [&](int x, int y) { return InBorderBand(solid, 3, x, y); }),
              "");

    // Shown again, dashed, elsewhere: the same windows take the new places and shapes.
    const common::Rect dashed{50, 60, 250, 160};
    ASSERT_TRUE(frame.ShowFrame(common::ToRECT(dashed), 3, FrameEdges::Dashed, RGB(255, 0, 0)));
    uitest::Pump();
    EXPECT_EQ(frame.Windows(), windows);
    const FrameCover dashes(windows);
    EXPECT_EQ(dashes.WindowCount(), 4u);
    EXPECT_EQ(dashes.Bounds(), dashed);
    EXPECT_TRUE(dashes.Covers(51, 61));
    EXPECT_FALSE(dashes.Covers(60, 61)) << "a gap between two dashes";
    EXPECT_TRUE(dashes.Covers(66, 61));
    EXPECT_FALSE(dashes.Covers(51, 70)) << "a gap on the left edge";
    EXPECT_EQ(dashes.Differences(Grown(dashed, 4), ExpectedFrame(dashed, 3, FrameEdges::Dashed)),
              "");
    EXPECT_EQ(GetActiveWindow(), active);

    // Solid again: no edge keeps the dashes' shape.
    ASSERT_TRUE(frame.ShowFrame(common::ToRECT(dashed), 3, FrameEdges::Solid, RGB(255, 0, 0)));
    EXPECT_EQ(FrameCover(windows).Differences(
                  Grown(dashed, 4), [&](int x, int y) { return InBorderBand(dashed, 3, x, y); }),
              "");

    frame.HideFrame();
    EXPECT_FALSE(frame.Showing());
    for (HWND h : windows) EXPECT_FALSE(IsWindowVisible(h));
}

// A frame too small for its edges is one filled window; the other edge windows stay hidden,
// and come back for a frame large enough.
TEST(FrameOverlay, TooSmallForItsEdgesIsOneFilledWindow) {
    ui::FrameOverlay frame;
    const common::Rect narrow{10, 10, 16, 50};
    ASSERT_TRUE(frame.ShowFrame({100, 120, 300, 270}, 3, FrameEdges::Dashed, RGB(255, 0, 0)));
    ASSERT_TRUE(frame.ShowFrame(common::ToRECT(narrow), 3, FrameEdges::Dashed, RGB(255, 0, 0)));
    uitest::Pump();
    const FrameCover cover(frame.Windows());
    EXPECT_EQ(cover.WindowCount(), 1u);
    EXPECT_EQ(cover.Bounds(), narrow);
    EXPECT_EQ(
        cover.Differences(Grown(narrow, 4),
                          [&](int x, int y) { return x >= 10 && x < 16 && y >= 10 && y < 50; }),
        "");
    EXPECT_TRUE(frame.Showing());

    ASSERT_TRUE(frame.ShowFrame({100, 120, 300, 270}, 3, FrameEdges::Solid, RGB(255, 0, 0)));
    EXPECT_EQ(FrameCover(frame.Windows()).WindowCount(), 4u);
    frame.HideFrame();
}

}  // namespace
