// The string grid under the real mouse: the pointer moved and its buttons pressed through the
// system's input queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "tests/ui/ui_test_util.h"
#include "ui/string_grid.h"

namespace {

void MouseAt(POINT screen, DWORD flags) {
    const int w = ::GetSystemMetrics(SM_CXSCREEN);
    const int h = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((screen.x * 65536LL + w / 2) / w);
    in.mi.dy = static_cast<LONG>((screen.y * 65536LL + h / 2) / h);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

// Presses the left button at `from`, moves in steps to `to` and releases it there.
void Drag(POINT from, POINT to) {
    MouseAt(from, 0);
    MouseAt(from, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 5; ++i) {
        MouseAt({from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5}, 0);
    }
    MouseAt(to, MOUSEEVENTF_LEFTUP);
}

class GridMouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid.Create(form.Hwnd(), {0, 0, 400, 300});
        grid.SetDefaultRowHeight(17);
        grid.SetColCount(6);
        grid.SetColWidth(0, 0);
        for (int c = 1; c < 6; ++c) grid.SetColWidth(c, 60);
        grid.SetRowCount(200);
        ::SetForegroundWindow(form.Hwnd());
        uitest::Pump(50);
    }

    POINT Screen(int x, int y) const {
        POINT pt{x, y};
        ::ClientToScreen(grid.Hwnd(), &pt);
        return pt;
    }

    uitest::TestForm form{400, 300};
    ui::StringGrid grid;
};

TEST_F(GridMouseTest, DraggingAColumnBorderWithTheMouse) {
    // Column 1's border is at x 61, column 2's at 122.
    Drag(Screen(122, 8), Screen(172, 12));
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return ::GetAsyncKeyState(VK_LBUTTON) >= 0 && grid.ColWidth(2) != 60; }));
    uitest::Pump(50);
    EXPECT_EQ(grid.ColWidth(2), 110);
    EXPECT_EQ(grid.ColWidth(1), 60);
    // A click in a data cell selects it.
    Drag(Screen(150, 60), Screen(150, 60));
    uitest::Pump(100);
    EXPECT_EQ(grid.Selection(), (ui::GridCoord{2, 3}));
}

TEST_F(GridMouseTest, TheViewFollowsTheThumbWhileItIsDragged) {
    SCROLLBARINFO sbi{sizeof sbi};
    ASSERT_TRUE(::GetScrollBarInfo(grid.Hwnd(), OBJID_VSCROLL, &sbi));
    const POINT thumb{(sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2,
                      sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2};
    struct Seen {
        WORD code;
        int topRow;
    };
    std::vector<Seen> seen;
    grid.SetMessageHook([&](UINT msg, WPARAM wParam, LPARAM, LRESULT&) {
        if (msg == WM_VSCROLL) seen.push_back({LOWORD(wParam), -1});
        return false;
    });
    grid.OnMouseMove = nullptr;
    // The scroll bar tracks the thumb in a loop of its own: every event is queued first.
    Drag(thumb, {thumb.x, thumb.y + 80});
    uitest::Pump(300);
    grid.SetMessageHook(nullptr);
    int tracks = 0;
    for (const Seen& s : seen) tracks += s.code == SB_THUMBTRACK;
    EXPECT_GE(tracks, 2);
    // 80 pixels of a bar for 200 rows move the view far down.
    EXPECT_GT(grid.TopRow(), 20);
    SCROLLINFO si{sizeof si, SIF_POS};
    ::GetScrollInfo(grid.Hwnd(), SB_VERT, &si);
    EXPECT_EQ(si.nPos, grid.TopRow() - 1);
}

}  // namespace
