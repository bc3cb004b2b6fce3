#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/handles.h"
#include "tests/ui/ui_test_util.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/string_grid.h"
#include "ui/window.h"

namespace {

using ui::GridCoord;
using ui::StringGrid;

WPARAM WheelParam(int delta) {
    return static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))) << 16;
}

// A grid filling a 400 × 300 form: column 0 zero wide, twelve data columns of 60 pixels, rows
// 17 high (18 with their line), as the main window sets it up.
class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid.Create(form.Hwnd(), {0, 0, 400, 300});
        grid.SetDefaultRowHeight(17);
        grid.SetColCount(13);
        for (int c = 1; c < 13; ++c) grid.SetColWidth(c, 60);
        grid.SetColWidth(0, 0);
        grid.OnDrawCell = [this](HDC, int col, int row, const RECT& rc, ui::GridDrawState state) {
            drawn.push_back({col, row, rc, state});
        };
    }

    void SetRows(int rows) {
        grid.SetRowCount(rows);
        for (int r = 1; r < rows; ++r) grid.SetCell(1, r, L"row " + std::to_wstring(r));
    }

    // A real repaint of the whole grid; returns the cells drawn.
    void Repaint() {
        drawn.clear();
        ::InvalidateRect(grid.Hwnd(), nullptr, FALSE);
        ::UpdateWindow(grid.Hwnd());
    }

    int ClientHeight() const {
        RECT rc{};
        ::GetClientRect(grid.Hwnd(), &rc);
        return rc.bottom;
    }

    void Post(UINT msg, WPARAM wParam, int x, int y) {
        ::PostMessageW(grid.Hwnd(), msg, wParam, MAKELPARAM(x, y));
        uitest::Pump();
    }

    void Key(UINT vk) { ::SendMessageW(grid.Hwnd(), WM_KEYDOWN, vk, 0); }

    struct Drawn {
        int col, row;
        RECT rc;
        ui::GridDrawState state;
    };

    uitest::TestForm form{400, 300};
    StringGrid grid;
    std::vector<Drawn> drawn;
};

TEST_F(GridTest, MouseToCellOnTheRealControl) {
    SetRows(5);
    // Column 0 has width 0: its line at x 0 is all of it.
    EXPECT_EQ(grid.MouseToCell(0, 0), (GridCoord{0, 0}));
    EXPECT_EQ(grid.MouseToCell(1, 0), (GridCoord{1, 0}));
    EXPECT_EQ(grid.MouseToCell(61, 18), (GridCoord{1, 1}));
    EXPECT_EQ(grid.MouseToCell(62, 18), (GridCoord{2, 1}));
    // 5 rows end at 90; past them there is no row.
    EXPECT_EQ(grid.MouseToCell(10, 89).row, 4);
    EXPECT_EQ(grid.MouseToCell(10, 90).row, -1);
    // Twelve columns of 61 end at 733 > 400: the last visible one is cut by the client edge.
    SetRows(2);
    grid.SetColCount(3);  // columns end at 1 + 61 + 61 = 123
    EXPECT_EQ(grid.MouseToCell(122, 5).col, 2);
    EXPECT_EQ(grid.MouseToCell(123, 5).col, -1);
    EXPECT_EQ(grid.MouseToCell(-5, 5), (GridCoord{-1, 0}));
}

TEST_F(GridTest, ScrollBarsFollowTheContent) {
    SetRows(5);
    grid.SetColCount(3);
    LONG style = ::GetWindowLongW(grid.Hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);

    SetRows(100);
    style = ::GetWindowLongW(grid.Hwnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL);
    SCROLLINFO si{sizeof si, SIF_ALL};
    ASSERT_TRUE(::GetScrollInfo(grid.Hwnd(), SB_VERT, &si));
    const int page = grid.VisibleRowCount();
    EXPECT_EQ(page, (ClientHeight() - 18) / 18);
    EXPECT_EQ(si.nMax, 98);  // 99 scrollable rows
    EXPECT_EQ(static_cast<int>(si.nPage), page);
    EXPECT_EQ(si.nPos, 0);

    grid.SetColCount(13);  // 733 pixels of columns in 400
    style = ::GetWindowLongW(grid.Hwnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL);

    SetRows(2);
    grid.SetColCount(3);
    style = ::GetWindowLongW(grid.Hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);
    EXPECT_EQ(grid.TopRow(), 1);
}

TEST_F(GridTest, LineDownScrollsExactlyOneRow) {
    SetRows(100);
    const int maxTop = 100 - grid.VisibleRowCount();
    for (int i = 1; i <= 5; ++i) {
        ::SendMessageW(grid.Hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_EQ(grid.TopRow(), 1 + i);
        // The first row under the header is the new top row.
        EXPECT_EQ(grid.MouseToCell(10, 20).row, 1 + i);
    }
    ::SendMessageW(grid.Hwnd(), WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(grid.TopRow(), 5);
    SCROLLINFO si{sizeof si, SIF_POS};
    ::GetScrollInfo(grid.Hwnd(), SB_VERT, &si);
    EXPECT_EQ(si.nPos, 4);

    ::SendMessageW(grid.Hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(grid.TopRow(), 5 + grid.VisibleRowCount());
    ::SendMessageW(grid.Hwnd(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(grid.TopRow(), maxTop);
    ::SendMessageW(grid.Hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.TopRow(), maxTop);  // the last row stays at the bottom
    ::SendMessageW(grid.Hwnd(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(grid.TopRow(), 1);
    ::SendMessageW(grid.Hwnd(), WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(grid.TopRow(), 1);

    // Horizontal scrolling moves whole columns.
    ::SendMessageW(grid.Hwnd(), WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.LeftCol(), 2);
    EXPECT_EQ(grid.MouseToCell(5, 5).col, 2);
}

TEST_F(GridTest, AWheelHookSeesEveryMessageFirst) {
    // The way the main window turns each wheel message into one row.
    SetRows(100);
    int wheels = 0;
    grid.SetMessageHook([&](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg != WM_MOUSEWHEEL) return false;
        ++wheels;
        const bool up = GET_WHEEL_DELTA_WPARAM(wParam) > 0;
        ::SendMessageW(grid.Hwnd(), WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
        result = 0;
        return true;
    });
    ::SendMessageW(grid.Hwnd(), WM_MOUSEWHEEL, WheelParam(-WHEEL_DELTA * 3), 0);
    ::SendMessageW(grid.Hwnd(), WM_MOUSEWHEEL, WheelParam(-WHEEL_DELTA), 0);
    EXPECT_EQ(wheels, 2);
    EXPECT_EQ(grid.TopRow(), 3);
    ::SendMessageW(grid.Hwnd(), WM_MOUSEWHEEL, WheelParam(WHEEL_DELTA), 0);
    EXPECT_EQ(grid.TopRow(), 2);
    grid.SetMessageHook(nullptr);
    // Without the hook the grid's own wheel handling scrolls by the system's lines per notch.
    ::SendMessageW(grid.Hwnd(), WM_MOUSEWHEEL, WheelParam(-WHEEL_DELTA), 0);
    EXPECT_GT(grid.TopRow(), 2);
}

TEST_F(GridTest, PaintsOnlyTheVisibleCellsOfTenThousandRows) {
    SetRows(10001);
    Repaint();
    ASSERT_FALSE(drawn.empty());
    const int visibleRows = ClientHeight() / 18 + 1;  // the last one may be cut
    std::set<int> rows, cols;
    for (const auto& d : drawn) {
        rows.insert(d.row);
        cols.insert(d.col);
    }
    // Column 0 is zero wide and never drawn; of 12 data columns of 61 pixels in 400, 7 show.
    EXPECT_EQ(cols.count(0), 0u);
    EXPECT_EQ(static_cast<int>(cols.size()), 7);
    EXPECT_EQ(static_cast<int>(rows.size()), visibleRows);
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(*rows.rbegin(), visibleRows - 1);
    EXPECT_LE(static_cast<int>(drawn.size()), visibleRows * 7);

    // Scrolled to the end, the same number of cells shows the last rows.
    ::SendMessageW(grid.Hwnd(), WM_VSCROLL, SB_BOTTOM, 0);
    Repaint();
    rows.clear();
    for (const auto& d : drawn) rows.insert(d.row);
    EXPECT_EQ(*rows.rbegin(), 10000);
    EXPECT_TRUE(rows.count(0));  // the header stays
    EXPECT_LE(static_cast<int>(drawn.size()), visibleRows * 7);
}

TEST_F(GridTest, EachCellIsDrawnInsideItsLines) {
    SetRows(5);
    Repaint();
    for (const auto& d : drawn) {
        const RECT expected = grid.CellRect(d.col, d.row);
        EXPECT_TRUE(::EqualRect(&d.rc, &expected)) << d.col << "," << d.row;
        EXPECT_EQ(d.rc.bottom - d.rc.top, 17);
        EXPECT_EQ(d.rc.top % 18, 0);
        EXPECT_EQ((d.state & ui::kCellFixed) != 0, d.row == 0);
    }
}

TEST_F(GridTest, OnlyTheSelectedCellIsDrawnSelected) {
    SetRows(10);
    grid.SetSelection(3, 4);
    Repaint();
    int selected = 0;
    for (const auto& d : drawn) {
        if (d.state & ui::kCellSelected) {
            ++selected;
            EXPECT_EQ(d.col, 3);
            EXPECT_EQ(d.row, 4);
        }
    }
    EXPECT_EQ(selected, 1);
    // A grid of the header alone draws no selection; rows that come back bring it back.
    grid.SetRowCount(1);
    Repaint();
    for (const auto& d : drawn) EXPECT_FALSE(d.state & ui::kCellSelected);
    EXPECT_THROW(grid.SetSelection(1, 1), std::out_of_range);
    SetRows(10);
    EXPECT_EQ(grid.Selection(), (GridCoord{3, 1}));
    EXPECT_THROW(grid.SetSelection(0, 2), std::out_of_range);  // fixed column
    EXPECT_THROW(grid.SetSelection(2, 0), std::out_of_range);  // header row
    EXPECT_THROW(grid.SetSelection(13, 2), std::out_of_range);
}

TEST_F(GridTest, SelectionScrollsIntoView) {
    SetRows(200);
    grid.SetSelection(12, 150);
    EXPECT_EQ(grid.Row(), 150);
    EXPECT_GE(150, grid.TopRow());
    EXPECT_LT(150, grid.TopRow() + grid.VisibleRowCount());
    const RECT rc = grid.CellRect(12, 150);
    EXPECT_FALSE(::IsRectEmpty(&rc));
    grid.SetSelection(1, 1);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.LeftCol(), 1);
}

TEST_F(GridTest, ClickSelectsADataCellOnly) {
    SetRows(10);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 130, 40);  // column 3, row 2
    Post(WM_LBUTTONUP, 0, 130, 40);
    EXPECT_EQ(grid.Selection(), (GridCoord{3, 2}));
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 30, 5);  // header
    Post(WM_LBUTTONUP, 0, 30, 5);
    EXPECT_EQ(grid.Selection(), (GridCoord{3, 2}));
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 30, 250);  // below the last row
    Post(WM_LBUTTONUP, 0, 30, 250);
    EXPECT_EQ(grid.Selection(), (GridCoord{3, 2}));
    Post(WM_RBUTTONDOWN, MK_RBUTTON, 30, 60);  // the right button does not select
    Post(WM_RBUTTONUP, 0, 30, 60);
    EXPECT_EQ(grid.Selection(), (GridCoord{3, 2}));
}

// The event comes once per move to another cell, with the cell left behind; a move that stays
// on the cell, and a shrink that pulls the selection back into the grid, give none.
TEST_F(GridTest, SelectionChangeReportsEachMoveWithThePreviousCell) {
    SetRows(10);
    std::vector<std::pair<GridCoord, GridCoord>> moves;  // previous, then selected
    grid.OnSelectionChange = [&](GridCoord previous) {
        moves.push_back({previous, grid.Selection()});
    };
    Key(VK_DOWN);
    Key(VK_UP);
    Key(VK_UP);                                 // already on the first data row
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 130, 40);  // column 3, row 2
    Post(WM_LBUTTONUP, 0, 130, 40);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 130, 40);  // the same cell again
    Post(WM_LBUTTONUP, 0, 130, 40);
    grid.SetSelection(4, 8);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Selection(), (GridCoord{4, 4}));
    const std::vector<std::pair<GridCoord, GridCoord>> expected{
        {{1, 1}, {1, 2}}, {{1, 2}, {1, 1}}, {{1, 1}, {3, 2}}, {{3, 2}, {4, 8}}};
    EXPECT_EQ(moves, expected);
}

TEST_F(GridTest, MouseEventsCarryButtonShiftAndPosition) {
    SetRows(10);
    std::vector<std::pair<ui::MouseButton, ui::ShiftState>> downs, ups;
    int dbl = 0;
    POINT last{};
    grid.OnMouseDown = [&](ui::MouseButton b, ui::ShiftState s, int x, int y) {
        downs.push_back({b, s});
        last = {x, y};
    };
    grid.OnMouseUp = [&](ui::MouseButton b, ui::ShiftState s, int, int) { ups.push_back({b, s}); };
    grid.OnDblClick = [&] { ++dbl; };
    Post(WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, 77, 55);
    Post(WM_RBUTTONUP, MK_SHIFT, 77, 55);
    Post(WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 30);
    Post(WM_LBUTTONUP, 0, 20, 30);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].first, ui::MouseButton::Right);
    EXPECT_EQ(downs[0].second & (ui::kRightButtonDown | ui::kShiftDown),
              ui::kRightButtonDown | ui::kShiftDown);
    EXPECT_EQ(downs[1].first, ui::MouseButton::Left);
    EXPECT_TRUE(downs[1].second & ui::kDoubleClick);
    EXPECT_EQ(last.x, 20);
    EXPECT_EQ(last.y, 30);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].first, ui::MouseButton::Right);
    EXPECT_EQ(dbl, 1);
}

TEST_F(GridTest, DraggingAHeaderBorderSizesTheColumn) {
    SetRows(10);
    // Column 2's border line is at 1 + 61 + 60 = 122.
    int widthSeenOnMouseUp = 0;
    grid.OnMouseUp = [&](ui::MouseButton, ui::ShiftState, int, int) {
        widthSeenOnMouseUp = grid.ColWidth(2);
    };
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 121, 8);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 141, 8);
    EXPECT_EQ(grid.ColWidth(2), 80);  // sized while dragging
    Post(WM_MOUSEMOVE, MK_LBUTTON, 161, 30);
    Post(WM_LBUTTONUP, 0, 161, 30);
    EXPECT_EQ(grid.ColWidth(2), 100);
    EXPECT_EQ(widthSeenOnMouseUp, 100);  // the drag ends before the event
    EXPECT_EQ(grid.ColWidth(1), 60);
    EXPECT_EQ(grid.ColWidth(3), 60);
    EXPECT_EQ(grid.Selection(), (GridCoord{1, 1}));  // sizing selects nothing

    // Dragged left past the column's start: one pixel remains.
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 162, 8);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 10, 8);
    Post(WM_LBUTTONUP, 0, 10, 8);
    EXPECT_EQ(grid.ColWidth(2), 1);

    // Column 0's line at x 0 does not size anything; a data row does not either.
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 0, 8);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 40, 8);
    Post(WM_LBUTTONUP, 0, 40, 8);
    EXPECT_EQ(grid.ColWidth(0), 0);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 61, 30);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 90, 30);
    Post(WM_LBUTTONUP, 0, 90, 30);
    EXPECT_EQ(grid.ColWidth(1), 60);
}

TEST_F(GridTest, KeyboardNavigation) {
    SetRows(100);
    const int page = grid.VisibleRowCount();
    struct Step {
        UINT key;
        bool ctrl;
        bool shift;
        GridCoord expected;
    } steps[] = {
        {VK_DOWN, false, false, {1, 2}},
        {VK_RIGHT, false, false, {2, 2}},
        {VK_LEFT, false, false, {1, 2}},
        {VK_LEFT, false, false, {1, 2}},  // column 0 cannot be selected
        {VK_UP, false, false, {1, 1}},
        {VK_UP, false, false, {1, 1}},  // nor the header
        {VK_END, false, false, {12, 1}},
        {VK_TAB, false, false, {1, 2}},  // Tab at the row's end goes on to the next row
        {VK_TAB, false, true, {12, 1}},  // Shift+Tab goes back
        {VK_HOME, false, false, {1, 1}},
        {VK_NEXT, false, false, {1, 1 + page}},
        {VK_PRIOR, false, false, {1, 1}},
        {VK_END, true, false, {12, 99}},
        {VK_TAB, false, false, {1, 1}},  // wraps round to the first cell
        {VK_TAB, false, true, {12, 99}},
        {VK_HOME, true, false, {1, 1}},
    };
    BYTE keys[256] = {};
    for (const auto& s : steps) {
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = s.ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = s.shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        Key(s.key);
        EXPECT_EQ(grid.Selection(), s.expected) << "key " << s.key;
        EXPECT_GE(grid.Row(), grid.TopRow());
        EXPECT_LT(grid.Row(), grid.TopRow() + page);
    }
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(::SendMessageW(grid.Hwnd(), WM_GETDLGCODE, 0, 0) & (DLGC_WANTARROWS | DLGC_WANTTAB),
              DLGC_WANTARROWS | DLGC_WANTTAB);
}

TEST_F(GridTest, CellsKeepTheirTextsAcrossResizes) {
    grid.SetRowCount(3);
    grid.SetCell(2, 2, L"残る");
    grid.SetCell(12, 1, L"消える");
    grid.SetColCount(5);
    grid.SetColCount(13);
    EXPECT_EQ(grid.Cell(2, 2), L"残る");
    EXPECT_EQ(grid.Cell(12, 1), L"");
    EXPECT_EQ(grid.ColWidth(12), 64);  // new columns take the default width
    grid.ClearRows(1);
    EXPECT_EQ(grid.Cell(2, 2), L"");
    EXPECT_THROW(grid.Cell(13, 0), std::out_of_range);
    EXPECT_THROW(grid.SetCell(0, 3, L"x"), std::out_of_range);
}

TEST_F(GridTest, DefaultDrawingShowsTextsAndTheSelectionColour) {
    SetRows(3);
    grid.OnDrawCell = nullptr;
    grid.SetSelection(2, 2);
    grid.SetColor(ui::kWhite);
    const uitest::Snapshot shot(grid.Hwnd());
    const RECT sel = grid.CellRect(2, 2);
    EXPECT_EQ(shot.At(sel.right - 2, sel.top + 2), ::GetSysColor(COLOR_HIGHLIGHT));
    const RECT plain = grid.CellRect(3, 2);
    EXPECT_EQ(shot.At(plain.right - 2, plain.top + 2), RGB(255, 255, 255));
    // One-pixel lines between the rows and the columns.
    EXPECT_EQ(shot.At(sel.right, sel.top + 5), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(shot.At(sel.left + 5, sel.bottom), RGB(0xC0, 0xC0, 0xC0));
    // Some dark pixels of "row 2" in column 1.
    const RECT text = grid.CellRect(1, 2);
    int dark = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            if (GetRValue(shot.At(x, y)) < 128) ++dark;
        }
    }
    EXPECT_GT(dark, 10);
}

TEST_F(GridTest, AFailingDrawHandlerIsReportedAndTheGridStillPaints) {
    SetRows(5);
    int reports = 0;
    int calls = 0;
    auto previous = ui::SetExceptionHandler([&](const std::wstring&) { ++reports; });
    grid.OnDrawCell = [&](HDC, int, int, const RECT&, ui::GridDrawState) {
        ++calls;
        throw std::runtime_error("draw failed");
    };
    Repaint();
    uitest::Pump(100);
    ui::SetExceptionHandler(std::move(previous));
    // One report per paint, not one per cell: the rest of the paint is drawn the plain way.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(reports, calls);
    // No endless repainting either (another program's window may cause a paint or two).
    EXPECT_LE(calls, 3);
}

// Rewriting every row of a thousand in one update asks the window system for one repaint, not
// one per cell; the repaint that request brings draws the visible cells with their new texts.
TEST_F(GridTest, AThousandRowsWrittenInOneUpdateAskForOneRepaint) {
    SetRows(1001);
    Repaint();
    int whole = 0;
    std::vector<RECT> parts;
    grid.OnInvalidate = [&](const RECT* rc) {
        if (rc) {
            parts.push_back(*rc);
        } else {
            ++whole;
        }
    };
    grid.BeginUpdate();
    grid.BeginUpdate();  // updates nest: only the outermost end asks
    grid.ClearRows(1, 1);
    for (int r = 1; r <= 1000; ++r) {
        grid.EditRow(r, [r](std::span<std::wstring> cells) {
            for (size_t c = 1; c < cells.size(); ++c)
                cells[c] = L"r" + std::to_wstring(r) + L"c" + std::to_wstring(c);
        });
        grid.SetCell(0, r, std::to_wstring(r));
    }
    grid.EndUpdate();
    EXPECT_EQ(whole, 0);
    EXPECT_TRUE(parts.empty());
    grid.EndUpdate();
    EXPECT_EQ(whole, 1);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(grid.Cell(12, 1000), L"r1000c12");
    EXPECT_EQ(grid.Cell(0, 1000), L"1000");

    drawn.clear();
    uitest::Pump();
    std::set<int> rows;
    for (const auto& d : drawn) rows.insert(d.row);
    EXPECT_EQ(static_cast<int>(rows.size()), ClientHeight() / 18 + 1);

    // An update that changes nothing asks for nothing.
    whole = 0;
    grid.BeginUpdate();
    grid.SetCell(1, 1, grid.Cell(1, 1));
    grid.EndUpdate();
    EXPECT_EQ(whole, 0);
    EXPECT_TRUE(parts.empty());
    grid.OnInvalidate = nullptr;
}

// Outside an update a change asks for the repaint of what it changed, and only when it is in
// view: a cell, or the band of a rewritten row.
TEST_F(GridTest, OutsideAnUpdateAChangeInViewAsksForItsOwnRepaint) {
    SetRows(1001);
    std::vector<std::optional<RECT>> asked;
    grid.OnInvalidate = [&](const RECT* rc) {
        asked.push_back(rc ? std::optional<RECT>(*rc) : std::nullopt);
    };
    auto write = [](std::span<std::wstring> cells) { cells[1] = L"rewritten"; };

    grid.SetCell(2, 3, L"in view");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(asked[0]);
    const RECT cell = grid.CellRect(2, 3);
    EXPECT_TRUE(::EqualRect(&*asked[0], &cell));

    grid.SetCell(2, 900, L"out of view");
    grid.EditRow(900, write);
    EXPECT_EQ(asked.size(), 1u);

    grid.EditRow(2, write);
    ASSERT_EQ(asked.size(), 2u);
    ASSERT_TRUE(asked[1]);
    const RECT first = grid.CellRect(1, 2);
    RECT client{};
    ::GetClientRect(grid.Hwnd(), &client);
    EXPECT_EQ(asked[1]->top, first.top);
    EXPECT_EQ(asked[1]->bottom, first.bottom);
    EXPECT_EQ(asked[1]->left, 0);
    EXPECT_EQ(asked[1]->right, client.right);
    EXPECT_EQ(grid.Cell(1, 2), L"rewritten");
    grid.OnInvalidate = nullptr;
}

// Every cell's handler finds the grid's font, its colour and a transparent background, whatever
// the handler before it selected; once the paint is over, the DC is as it was before it.
TEST_F(GridTest, EveryCellStartsWithTheGridsFontWhateverTheLastOneChanged) {
    SetRows(5);
    ui::FontDesc boldDesc = grid.GetFont().Desc();
    boldDesc.bold = true;
    const ui::Font bold(boldDesc);
    int cells = 0;
    grid.OnDrawCell = [&](HDC dc, int col, int row, const RECT&, ui::GridDrawState) {
        ++cells;
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), grid.GetFont().Handle()) << col << "," << row;
        EXPECT_EQ(::GetTextColor(dc), ui::ColorToRGB(grid.GetFont().GetColor()));
        EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
        ::SelectObject(dc, bold.Handle());
        ::SetTextColor(dc, RGB(1, 2, 3));
    };
    Repaint();
    EXPECT_GT(cells, 10);

    HDC screen = ::GetDC(nullptr);
    common::UniqueMemoryDC dc(::CreateCompatibleDC(screen));
    common::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, 400, 300));
    ::ReleaseDC(nullptr, screen);
    const HGDIOBJ oldBitmap = ::SelectObject(dc.get(), bitmap.get());
    const HGDIOBJ font = ::GetCurrentObject(dc.get(), OBJ_FONT);
    ::SetTextColor(dc.get(), RGB(9, 8, 7));
    cells = 0;
    ::SendMessageW(grid.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    EXPECT_GT(cells, 10);
    EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), font);
    EXPECT_EQ(::GetTextColor(dc.get()), RGB(9, 8, 7));
    ::SelectObject(dc.get(), oldBitmap);
}

}  // namespace
