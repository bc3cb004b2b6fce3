#include <gtest/gtest.h>

#include "ui/grid_geometry.h"

namespace {

using ui::GridCoord;
using ui::GridGeometry;

// Column 0 zero wide, then 50, 30 and 40; rows 17 high; a grid line after each.
GridGeometry SmallGrid() {
    GridGeometry g;
    g.colWidths = {0, 50, 30, 40};
    g.rowCount = 5;
    g.rowHeight = 17;
    g.clientWidth = 200;
    g.clientHeight = 100;
    return g;
}

TEST(GridGeometry, MouseToCellIncludesTheLineAfterEachCell) {
    const GridGeometry g = SmallGrid();
    // x: col 0 is its line at 0; col 1 covers 1..51, col 2 52..82, col 3 83..123.
    // y: row 0 covers 0..17, row 1 18..35, ..., row 4 72..89.
    struct Case {
        int x, y;
        GridCoord expected;
    } cases[] = {
        {0, 0, {0, 0}},    {1, 0, {1, 0}},     {51, 17, {1, 0}},
        {52, 18, {2, 1}},  {82, 35, {2, 1}},   {83, 36, {3, 2}},
        {123, 89, {3, 4}}, {124, 10, {-1, 0}},  // beyond the last column
        {10, 90, {1, -1}},                      // beyond the last row
        {-1, 5, {-1, 0}},  {10, -1, {1, -1}},  {250, 150, {-1, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.MouseToCell(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(GridGeometry, MouseToCellStopsAtTheClientEdgeAndFollowsTheView) {
    GridGeometry g = SmallGrid();
    g.rowCount = 100;
    g.clientWidth = 100;  // column 2 ends at 82, column 3 is cut at 100
    EXPECT_EQ(g.MouseToCell(99, 0).col, 3);
    EXPECT_EQ(g.MouseToCell(100, 0).col, -1);
    g.topRow = 40;
    g.leftCol = 2;
    EXPECT_EQ(g.MouseToCell(5, 5), (GridCoord{2, 0}));    // fixed row stays
    EXPECT_EQ(g.MouseToCell(5, 20), (GridCoord{2, 40}));  // first row under the header
    EXPECT_EQ(g.MouseToCell(40, 40), (GridCoord{3, 41}));
    EXPECT_EQ(g.MouseToCell(0, 40), (GridCoord{0, 41}));  // fixed column 0 stays
}

TEST(GridGeometry, CellRectExcludesTheLineAndIsEmptyOutOfView) {
    GridGeometry g = SmallGrid();
    g.rowCount = 100;
    const RECT r = g.CellRect(2, 1);
    EXPECT_EQ(r.left, 52);
    EXPECT_EQ(r.right, 82);
    EXPECT_EQ(r.top, 18);
    EXPECT_EQ(r.bottom, 35);
    EXPECT_TRUE(::IsRectEmpty(&r) == FALSE);
    const RECT hidden = g.CellRect(1, 50);
    EXPECT_TRUE(::IsRectEmpty(&hidden));
    g.topRow = 50;
    const RECT shown = g.CellRect(1, 50);
    EXPECT_EQ(shown.top, 18);
}

TEST(GridGeometry, ScrollLimitsLeaveTheLastRowAndColumnWhollyVisible) {
    GridGeometry g = SmallGrid();
    g.rowCount = 10001;
    g.clientHeight = 300;
    // 300 - 18 header = 282 pixels: 15 whole rows of 18.
    EXPECT_EQ(g.PageRows(), 15);
    EXPECT_EQ(g.MaxTopRow(), 10001 - 15);
    EXPECT_EQ(g.ClampTopRow(20000), 9986);
    EXPECT_EQ(g.ClampTopRow(0), 1);
    g.rowCount = 5;  // everything fits
    EXPECT_EQ(g.MaxTopRow(), 1);
    g.rowCount = 1;  // header row alone
    EXPECT_EQ(g.MaxTopRow(), 1);
    EXPECT_TRUE(g.VisibleRows().size() == 1);

    GridGeometry h;
    h.colWidths = {0, 100, 100, 100};
    h.rowCount = 2;
    h.rowHeight = 17;
    h.clientWidth = 250;  // 249 after column 0: the last two columns (202) fit
    h.clientHeight = 100;
    EXPECT_EQ(h.MaxLeftCol(), 2);
    h.clientWidth = 50;  // not even one column fits: the last alone
    EXPECT_EQ(h.MaxLeftCol(), 3);
    h.clientWidth = 400;
    EXPECT_EQ(h.MaxLeftCol(), 1);
}

TEST(GridGeometry, TinyViewStillScrollsRowByRow) {
    GridGeometry g = SmallGrid();
    g.rowCount = 50;
    g.clientHeight = 20;  // the header and two pixels
    EXPECT_EQ(g.PageRows(), 1);
    EXPECT_EQ(g.MaxTopRow(), 49);
}

TEST(GridGeometry, SizingReachesTwoPixelsAroundAScrollableColumnsBorderInTheHeader) {
    GridGeometry g = SmallGrid();
    // Border lines: column 1 at x 51, column 2 at 82, column 3 at 123.
    struct Case {
        int x, y, expected;
    } cases[] = {
        {49, 5, 1},
        {51, 5, 1},
        {53, 5, 1},
        {48, 5, -1},
        {54, 5, -1},
        {80, 0, 2},
        {84, 17, 2},
        {123, 5, 3},
        {0, 5, -1},    // column 0's line: a fixed column is
                       // never sized
        {51, 18, -1},  // data rows do not size columns
        {51, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.SizingColumnAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // A column shrunk to one pixel: its own border wins, so it can be pulled open again.
    g.colWidths = {0, 50, 1, 40};
    EXPECT_EQ(g.SizingColumnAt(52, 5), 2);
}

TEST(GridGeometry, ScrollingIntoView) {
    GridGeometry g = SmallGrid();
    g.rowCount = 100;
    g.clientHeight = 300;  // page of 15
    EXPECT_EQ(g.TopRowShowing(20), 6);
    EXPECT_EQ(g.TopRowShowing(3), 1);
    g.topRow = 10;
    EXPECT_EQ(g.TopRowShowing(5), 5);
    EXPECT_EQ(g.TopRowShowing(24), 10);
    EXPECT_EQ(g.TopRowShowing(25), 11);
    EXPECT_EQ(g.TopRowShowing(0), 10);  // the header is always in view

    GridGeometry h;
    h.colWidths = {0, 100, 100, 100, 100};
    h.rowCount = 2;
    h.rowHeight = 17;
    h.clientWidth = 250;  // room for 2 columns after column 0
    h.clientHeight = 100;
    EXPECT_EQ(h.LeftColShowing(2), 1);
    EXPECT_EQ(h.LeftColShowing(3), 2);
    EXPECT_EQ(h.LeftColShowing(4), 3);
    h.leftCol = 3;
    EXPECT_EQ(h.LeftColShowing(1), 1);
    EXPECT_EQ(h.PageCols(), 2);
}

TEST(GridGeometry, ScrollBarsAreDecidedTogether) {
    GridGeometry g;
    g.colWidths = {0, 100, 100};
    g.rowHeight = 17;
    bool v = false, h = false;
    // 5 rows of 18 = 90 fit 100; columns 203 fit 210: no bars.
    g.rowCount = 5;
    g.DecideScrollBars(210, 100, 16, 16, v, h);
    EXPECT_FALSE(v);
    EXPECT_FALSE(h);
    // 100 rows: a vertical bar, whose 16 pixels leave 194 for 203 of columns: both bars.
    g.rowCount = 100;
    g.DecideScrollBars(210, 100, 16, 16, v, h);
    EXPECT_TRUE(v);
    EXPECT_TRUE(h);
    // Wide enough for columns and bar: the vertical alone.
    g.DecideScrollBars(230, 100, 16, 16, v, h);
    EXPECT_TRUE(v);
    EXPECT_FALSE(h);
    // Rows fit only without a horizontal bar, which the columns need: both.
    g.rowCount = 5;
    g.DecideScrollBars(150, 100, 16, 16, v, h);
    EXPECT_TRUE(h);
    EXPECT_TRUE(v);
}

}  // namespace
