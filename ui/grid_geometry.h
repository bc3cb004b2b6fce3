#pragma once
// The arithmetic of a string grid, without a window: fixed leading rows and columns, one height
// for every row, a width per column, a grid line after every row and column, and a view that
// scrolls whole rows and columns. A point on a grid line belongs to the cell before the line.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace ui {

// A cell's column and row; -1 in an axis where there is no cell.
struct GridCoord {
    int col = -1;
    int row = -1;
    friend bool operator==(const GridCoord&, const GridCoord&) = default;
};

class GridGeometry {
  public:
    std::vector<int> colWidths;  // one per column
    int rowCount = 0;
    int rowHeight = 0;
    int lineWidth = 1;
    int fixedCols = 1;
    int fixedRows = 1;
    int clientWidth = 0;
    int clientHeight = 0;
    int topRow = 1;   // first scrollable row in view
    int leftCol = 1;  // first scrollable column in view
    // How far from a border's line the pointer still grabs it, either side: 2 pixels at 96 DPI.
    static constexpr int kDesignSizingReach = 2;
    int sizingReach = kDesignSizingReach;

    // A column or row visible in the client area: the cell covers [start, start + size), its
    // grid line follows.
    struct Span {
        int index;
        int start;
        int size;
    };

    int ColCount() const { return static_cast<int>(colWidths.size()); }
    int64_t ColExtent(int col) const;
    int64_t RowExtent() const;
    int64_t FixedWidth() const;
    int64_t FixedHeight() const;
    int64_t TotalWidth() const;
    int64_t TotalHeight() const;

    // The last top row and left column that scrolling reaches: the view then ends with the last
    // row (column) wholly visible. The first scrollable row (column) when everything fits.
    int MaxTopRow() const;
    int MaxLeftCol() const;
    // Scrollable rows wholly visible under the fixed rows, at least 1: one page.
    int PageRows() const;
    // Scrollable columns wholly visible from the left column on, at least 1.
    int PageCols() const;

    std::vector<Span> VisibleCols() const;
    std::vector<Span> VisibleRows() const;

    // The cell under a client point; -1 in an axis beyond the last visible column or row, left of
    // or above the grid, or outside the client area.
    GridCoord MouseToCell(int x, int y) const;
    // The cell's rectangle in client coordinates, grid line excluded; empty when not in view.
    RECT CellRect(int col, int row) const;
    // The scrollable column whose right border is within reach of a point in the fixed rows (for
    // sizing the column by dragging the border); -1 when none.
    int SizingColumnAt(int x, int y) const;

    int ClampTopRow(int row) const;
    int ClampLeftCol(int col) const;
    // The nearest top row (left column) that shows the whole row (column), or as much of it as
    // the view can.
    int TopRowShowing(int row) const;
    int LeftColShowing(int col) const;

    // Which scroll bars the grid needs when its client area without bars is fullWidth ×
    // fullHeight: a bar is needed when the rows (columns) do not fit, and one bar's room can make
    // the other needed.
    void DecideScrollBars(int fullWidth, int fullHeight, int barWidth, int barHeight,
                          bool& vertical, bool& horizontal) const;
};

}  // namespace ui
