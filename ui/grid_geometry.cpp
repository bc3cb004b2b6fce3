#include "ui/grid_geometry.h"

#include <algorithm>

namespace ui {
namespace {

// The span of a sorted list that holds `pos`: its cell and its line.
int SpanAt(const std::vector<GridGeometry::Span>& spans, int pos, int lineWidth, int limit) {
    if (pos < 0 || pos >= limit) return -1;
    for (const GridGeometry::Span& s : spans) {
        if (pos >= s.start && int64_t{pos} < int64_t{s.start} + s.size + lineWidth) return s.index;
    }
    return -1;
}

}  // namespace

int64_t GridGeometry::ColExtent(int col) const {
    return int64_t{std::max(colWidths[static_cast<size_t>(col)], 0)} + lineWidth;
}

int64_t GridGeometry::RowExtent() const {
    // A zero extent would make every row share one line of pixels; one pixel at least.
    return std::max<int64_t>(int64_t{std::max(rowHeight, 0)} + lineWidth, 1);
}

int64_t GridGeometry::FixedWidth() const {
    int64_t w = 0;
    for (int c = 0; c < std::min(fixedCols, ColCount()); ++c) w += ColExtent(c);
    return w;
}

int64_t GridGeometry::FixedHeight() const {
    return int64_t{std::min(fixedRows, rowCount)} * RowExtent();
}

int64_t GridGeometry::TotalWidth() const {
    int64_t w = 0;
    for (int c = 0; c < ColCount(); ++c) w += ColExtent(c);
    return w;
}

int64_t GridGeometry::TotalHeight() const {
    return int64_t{rowCount} * RowExtent();
}

int GridGeometry::MaxTopRow() const {
    const int scrollable = rowCount - fixedRows;
    if (scrollable <= 0) return fixedRows;
    const int64_t room = int64_t{clientHeight} - FixedHeight();
    const int64_t fits = room > 0 ? room / RowExtent() : 0;
    if (scrollable <= fits) return fixedRows;
    return rowCount - static_cast<int>(std::max<int64_t>(fits, 1));
}

int GridGeometry::MaxLeftCol() const {
    const int count = ColCount();
    if (count <= fixedCols) return fixedCols;
    const int64_t room = int64_t{clientWidth} - FixedWidth();
    int64_t used = 0;
    int col = count - 1;
    while (col >= fixedCols && used + ColExtent(col) <= room) {
        used += ColExtent(col);
        --col;
    }
    // Nothing fits: the last column alone is shown.
    return std::min(col + 1, count - 1);
}

int GridGeometry::PageRows() const {
    const int64_t room = int64_t{clientHeight} - FixedHeight();
    const int64_t fits = room > 0 ? room / RowExtent() : 0;
    return static_cast<int>(std::clamp<int64_t>(fits, 1, std::max(rowCount, 1)));
}

int GridGeometry::PageCols() const {
    int64_t x = FixedWidth();
    int count = 0;
    for (int c = std::max(leftCol, fixedCols); c < ColCount(); ++c) {
        x += ColExtent(c);
        if (x > clientWidth) break;
        ++count;
    }
    return std::max(count, 1);
}

std::vector<GridGeometry::Span> GridGeometry::VisibleCols() const {
    std::vector<Span> spans;
    int64_t x = 0;
    auto add = [&](int c) {
        spans.push_back({c, static_cast<int>(x), std::max(colWidths[static_cast<size_t>(c)], 0)});
        x += ColExtent(c);
    };
    for (int c = 0; c < std::min(fixedCols, ColCount()) && x < clientWidth; ++c) add(c);
    for (int c = std::max(leftCol, fixedCols); c < ColCount() && x < clientWidth; ++c) add(c);
    return spans;
}

std::vector<GridGeometry::Span> GridGeometry::VisibleRows() const {
    std::vector<Span> spans;
    const int64_t extent = RowExtent();
    const int height = std::max(rowHeight, 0);
    int64_t y = 0;
    for (int r = 0; r < std::min(fixedRows, rowCount) && y < clientHeight; ++r, y += extent) {
        spans.push_back({r, static_cast<int>(y), height});
    }
    for (int r = std::max(topRow, fixedRows); r < rowCount && y < clientHeight; ++r, y += extent) {
        spans.push_back({r, static_cast<int>(y), height});
    }
    return spans;
}

GridCoord GridGeometry::MouseToCell(int x, int y) const {
    return {SpanAt(VisibleCols(), x, lineWidth, clientWidth),
            SpanAt(VisibleRows(), y, lineWidth, clientHeight)};
}

RECT GridGeometry::CellRect(int col, int row) const {
    RECT rc{};
    bool colFound = false;
    bool rowFound = false;
    for (const Span& s : VisibleCols()) {
        if (s.index == col) {
            rc.left = s.start;
            rc.right = s.start + s.size;
            colFound = true;
        }
    }
    for (const Span& s : VisibleRows()) {
        if (s.index == row) {
            rc.top = s.start;
            rc.bottom = s.start + s.size;
            rowFound = true;
        }
    }
    return colFound && rowFound ? rc : RECT{};
}

int GridGeometry::SizingColumnAt(int x, int y) const {
    if (y < 0 || int64_t{y} >= std::min<int64_t>(FixedHeight(), clientHeight)) return -1;
    // A border is within reach a few pixels either side of its line.
    int found = -1;
    for (const Span& s : VisibleCols()) {
        if (s.index < fixedCols) continue;
        const int64_t border = int64_t{s.start} + s.size;
        if (x >= border - sizingReach && x <= border + lineWidth - 1 + sizingReach) found = s.index;
    }
    // The rightmost in reach: a column shrunk to nothing can still be pulled open again.
    return found;
}

int GridGeometry::ClampTopRow(int row) const {
    return std::clamp(row, fixedRows, MaxTopRow());
}

int GridGeometry::ClampLeftCol(int col) const {
    return std::clamp(col, fixedCols, MaxLeftCol());
}

int GridGeometry::TopRowShowing(int row) const {
    if (row < fixedRows) return ClampTopRow(topRow);
    int top = topRow;
    if (row < top) {
        top = row;
    } else if (row >= top + PageRows()) {
        top = row - PageRows() + 1;
    }
    return ClampTopRow(top);
}

int GridGeometry::LeftColShowing(int col) const {
    if (col < fixedCols || col >= ColCount()) return ClampLeftCol(leftCol);
    const int64_t room = int64_t{clientWidth} - FixedWidth();
    int left = std::max(leftCol, fixedCols);
    if (col < left) return ClampLeftCol(col);
    int64_t used = 0;
    for (int c = left; c <= col; ++c) used += ColExtent(c);
    while (left < col && used > room) {
        used -= ColExtent(left);
        ++left;
    }
    return ClampLeftCol(left);
}

void GridGeometry::DecideScrollBars(int fullWidth, int fullHeight, int barWidth, int barHeight,
                                    bool& vertical, bool& horizontal) const {
    GridGeometry g = *this;
    vertical = false;
    horizontal = false;
    // A bar, once needed, stays: the decision only grows and settles within three rounds.
    for (int round = 0; round < 3; ++round) {
        g.clientWidth = fullWidth - (vertical ? barWidth : 0);
        g.clientHeight = fullHeight - (horizontal ? barHeight : 0);
        const bool v = vertical || g.MaxTopRow() > g.fixedRows;
        const bool h = horizontal || g.MaxLeftCol() > g.fixedCols;
        if (v == vertical && h == horizontal) break;
        vertical = v;
        horizontal = h;
    }
}

}  // namespace ui
