#include "ui/string_grid.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "ui/dpi.h"
#include "common/window_classes.h"

namespace ui {
namespace {

const std::wstring kEmpty;

}  // namespace

StringGrid::StringGrid() {
    colWidths_.assign(5, defaultColWidth_);
    cells_.assign(5, {});
}

void StringGrid::Create(HWND parent, const RECT& bounds) {
    WindowClass cls{common::kStringGridClass};
    cls.style = CS_DBLCLKS;
    Window::Create(cls, 0, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, bounds.left,
                   bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                   nullptr);
    UpdateScrollBars();
}

// ---- structure ----

void StringGrid::SetColCount(int count) {
    count = std::max(count, 1);
    if (count == ColCount()) return;
    colWidths_.resize(static_cast<size_t>(count), defaultColWidth_);
    for (auto& row : cells_) {
        if (row.size() > static_cast<size_t>(count)) row.resize(static_cast<size_t>(count));
    }
    ClampSelection();
    UpdateScrollBars();
    Redraw();
}

void StringGrid::SetRowCount(int count) {
    count = std::max(count, 1);
    if (count == RowCount()) return;
    cells_.resize(static_cast<size_t>(count));
    ClampSelection();
    UpdateScrollBars();
    Redraw();
}

void StringGrid::SetDefaultRowHeight(int height) {
    height = std::max(height, 0);
    if (height == rowHeight_) return;
    rowHeight_ = height;
    UpdateScrollBars();
    Redraw();
}

void StringGrid::SetDpi(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    defaultColWidth_ = ScaleBetween(defaultColWidth_, dpi_, dpi);
    dpi_ = dpi;
    UpdateScrollBars();
    Redraw();
}

void StringGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = std::max(width, 0);
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    UpdateScrollBars();
    Redraw();
}

int StringGrid::ColWidth(int col) const {
    if (col < 0 || col >= ColCount()) throw std::out_of_range("列番号が範囲外です");
    return colWidths_[static_cast<size_t>(col)];
}

void StringGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= ColCount()) throw std::out_of_range("列番号が範囲外です");
    width = std::max(width, 0);
    if (colWidths_[static_cast<size_t>(col)] == width) return;
    colWidths_[static_cast<size_t>(col)] = width;
    UpdateScrollBars();
    Redraw();
}

void StringGrid::CheckCell(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) {
        throw std::out_of_range("セルの位置が範囲外です");
    }
}

const std::wstring& StringGrid::Cell(int col, int row) const {
    CheckCell(col, row);
    const std::vector<std::wstring>& cells = cells_[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : kEmpty;
}

void StringGrid::SetCell(int col, int row, std::wstring text) {
    CheckCell(col, row);
    std::vector<std::wstring>& cells = cells_[static_cast<size_t>(row)];
    if (static_cast<size_t>(col) >= cells.size()) {
        if (text.empty()) return;
        cells.resize(colWidths_.size());
    }
    std::wstring& cell = cells[static_cast<size_t>(col)];
    if (cell == text) return;
    cell = std::move(text);
    if (!Hwnd()) return;
    if (updateDepth_ > 0) {
        repaintPending_ = true;
        return;
    }
    const RECT rc = CellRect(col, row);
    if (!::IsRectEmpty(&rc)) Invalidate(&rc);
}

void StringGrid::ClearRows(int firstRow, int firstCol) {
    const size_t col = static_cast<size_t>(std::max(firstCol, 0));
    for (size_t r = static_cast<size_t>(std::max(firstRow, 0)); r < cells_.size(); ++r) {
        std::vector<std::wstring>& cells = cells_[r];
        for (size_t c = col; c < cells.size(); ++c) cells[c].clear();
    }
    Redraw();
}

void StringGrid::EditRow(int row, const std::function<void(std::span<std::wstring>)>& edit) {
    CheckCell(0, row);
    std::vector<std::wstring>& cells = cells_[static_cast<size_t>(row)];
    cells.resize(colWidths_.size());
    edit(cells);
    if (!Hwnd()) return;
    if (updateDepth_ > 0) {
        repaintPending_ = true;
        return;
    }
    for (const GridGeometry::Span& r : Geometry().VisibleRows()) {
        if (r.index != row) continue;
        RECT rc{};
        ::GetClientRect(Hwnd(), &rc);
        rc.top = r.start;
        rc.bottom = r.start + r.size;
        Invalidate(&rc);
    }
}

void StringGrid::EndUpdate() {
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    if (std::exchange(repaintPending_, false)) Redraw();
}

void StringGrid::SetSelection(int col, int row) {
    if (col < kFixedCols || col >= ColCount() || row < kFixedRows || row >= RowCount()) {
        throw std::out_of_range("選択するセルの位置が範囲外です");
    }
    MoveSelection(col, row);
}

void StringGrid::ClampSelection() {
    selection_.col = std::clamp(selection_.col, kFixedCols, std::max(kFixedCols, ColCount() - 1));
    selection_.row = std::clamp(selection_.row, kFixedRows, std::max(kFixedRows, RowCount() - 1));
}

// ---- view ----

GridGeometry StringGrid::Geometry() const {
    GridGeometry g;
    g.colWidths = colWidths_;
    g.rowCount = RowCount();
    g.rowHeight = rowHeight_;
    g.lineWidth = kGridLineWidth;
    g.fixedCols = kFixedCols;
    g.fixedRows = kFixedRows;
    RECT rc{};
    if (Hwnd()) ::GetClientRect(Hwnd(), &rc);
    g.clientWidth = rc.right;
    g.clientHeight = rc.bottom;
    g.topRow = topRow_;
    g.leftCol = leftCol_;
    g.sizingReach = Scale(GridGeometry::kDesignSizingReach, dpi_);
    return g;
}

void StringGrid::SetTopRow(int row) {
    ScrollTo(row, leftCol_);
}

void StringGrid::SetLeftCol(int col) {
    ScrollTo(topRow_, col);
}

void StringGrid::ScrollTo(int topRow, int leftCol) {
    const GridGeometry g = Geometry();
    topRow = g.ClampTopRow(topRow);
    leftCol = g.ClampLeftCol(leftCol);
    if (topRow == topRow_ && leftCol == leftCol_) return;
    topRow_ = topRow;
    leftCol_ = leftCol;
    if (!Hwnd()) return;
    SCROLLINFO si{sizeof si, SIF_POS};
    si.nPos = topRow_ - kFixedRows;
    ::SetScrollInfo(Hwnd(), SB_VERT, &si, TRUE);
    si.nPos = leftCol_ - kFixedCols;
    ::SetScrollInfo(Hwnd(), SB_HORZ, &si, TRUE);
    Redraw();
}

void StringGrid::UpdateScrollBars() {
    if (!Hwnd() || updatingScrollBars_) return;
    updatingScrollBars_ = true;
    // Showing or hiding a bar resizes the client area and sends WM_SIZE back here: the guard
    // keeps that from recursing, and a few rounds let the bars settle.
    for (int round = 0; round < 3; ++round) {
        const LONG style = ::GetWindowLongW(Hwnd(), GWL_STYLE);
        const bool hasV = (style & WS_VSCROLL) != 0;
        const bool hasH = (style & WS_HSCROLL) != 0;
        const int barWidth = SystemMetricForDpi(SM_CXVSCROLL, dpi_);
        const int barHeight = SystemMetricForDpi(SM_CYHSCROLL, dpi_);
        RECT rc{};
        ::GetClientRect(Hwnd(), &rc);
        const int fullWidth = rc.right + (hasV ? barWidth : 0);
        const int fullHeight = rc.bottom + (hasH ? barHeight : 0);
        bool needV = false;
        bool needH = false;
        Geometry().DecideScrollBars(fullWidth, fullHeight, barWidth, barHeight, needV, needH);
        if (needV == hasV && needH == hasH) break;
        if (needV != hasV) ::ShowScrollBar(Hwnd(), SB_VERT, needV);
        if (needH != hasH) ::ShowScrollBar(Hwnd(), SB_HORZ, needH);
    }
    const GridGeometry g = Geometry();
    topRow_ = g.ClampTopRow(topRow_);
    leftCol_ = g.ClampLeftCol(leftCol_);
    const LONG style = ::GetWindowLongW(Hwnd(), GWL_STYLE);
    if (style & WS_VSCROLL) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS};
        si.nMin = 0;
        si.nMax = RowCount() - kFixedRows - 1;
        si.nPage = static_cast<UINT>(RowCount() - g.MaxTopRow());
        si.nPos = topRow_ - kFixedRows;
        ::SetScrollInfo(Hwnd(), SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS};
        si.nMin = 0;
        si.nMax = ColCount() - kFixedCols - 1;
        si.nPage = static_cast<UINT>(ColCount() - g.MaxLeftCol());
        si.nPos = leftCol_ - kFixedCols;
        ::SetScrollInfo(Hwnd(), SB_HORZ, &si, TRUE);
    }
    updatingScrollBars_ = false;
}

LRESULT StringGrid::OnScroll(bool vertical, WPARAM wParam) {
    const GridGeometry g = Geometry();
    const int current = vertical ? topRow_ : leftCol_;
    const int first = vertical ? kFixedRows : kFixedCols;
    const int page = vertical ? g.PageRows() : g.PageCols();
    int target = current;
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            target = current - 1;
            break;
        case SB_LINEDOWN:
            target = current + 1;
            break;
        case SB_PAGEUP:
            target = current - page;
            break;
        case SB_PAGEDOWN:
            target = current + page;
            break;
        case SB_TOP:
            target = first;
            break;
        case SB_BOTTOM:
            target = vertical ? g.MaxTopRow() : g.MaxLeftCol();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The 32-bit track position: the 16 bits of wParam would cap the rows at 65535.
            SCROLLINFO si{sizeof si, SIF_TRACKPOS};
            if (::GetScrollInfo(Hwnd(), vertical ? SB_VERT : SB_HORZ, &si)) {
                target = first + si.nTrackPos;
            }
            break;
        }
        default:
            return 0;
    }
    if (vertical) {
        ScrollTo(target, leftCol_);
    } else {
        ScrollTo(topRow_, target);
    }
    return 0;
}

// ---- look ----

void StringGrid::SetFont(const Font& font) {
    font_ = font;
    Redraw();
}

void StringGrid::SetColor(Color color) {
    color_ = color;
    Redraw();
}

void StringGrid::SetFixedColor(Color color) {
    fixedColor_ = color;
    Redraw();
}

void StringGrid::SetGridLineColor(Color color) {
    gridLineColor_ = color;
    Redraw();
}

void StringGrid::SetFixedLineColor(Color color) {
    fixedLineColor_ = color;
    Redraw();
}

void StringGrid::Invalidate(const RECT* rect) {
    if (!Hwnd()) return;
    if (updateDepth_ > 0) {
        repaintPending_ = true;
        return;
    }
    if (OnInvalidate) OnInvalidate(rect);
    ::InvalidateRect(Hwnd(), rect, FALSE);
}

// ---- painting ----

LRESULT StringGrid::OnPaint() {
    {
        PaintScope paint(Hwnd());
        RECT client{};
        ::GetClientRect(Hwnd(), &client);
        const RECT& update = paint.rcPaint();
        if (::IsRectEmpty(&update)) return 0;
        HDC target = paint.Dc();
        HDC dc = buffer_.Prepare(target, client.right, client.bottom);
        PaintCells(dc ? dc : target, client, update);
        if (dc) buffer_.Present(target, update);
    }
    ReportPaintError();
    return 0;
}

void StringGrid::ReportPaintError() {
    if (!paintError_) return;
    // Reported once the paint is over: the report (a dialog) makes the grid repaint, and those
    // paints draw the plain way until the report has been dealt with.
    const std::exception_ptr error = std::exchange(paintError_, nullptr);
    reportingPaintError_ = true;
    try {
        std::rethrow_exception(error);
    } catch (...) {
        ReportCurrentException();
    }
    reportingPaintError_ = false;
}

LRESULT StringGrid::OnPrintClient(HDC dc) {
    RECT client{};
    ::GetClientRect(Hwnd(), &client);
    PaintCells(dc, client, client);
    ReportPaintError();
    return 0;
}

// The DC is saved once for the whole paint, not for every cell: saving and restoring a DC costs
// more than drawing a cell, and the fonts the cells select must not stay selected after it.
void StringGrid::PaintCells(HDC dc, const RECT& client, const RECT& update) {
    struct Restore {
        HDC dc;
        int saved;
        ~Restore() { ::RestoreDC(dc, saved); }
    } restore{dc, ::SaveDC(dc)};
    const GridGeometry g = Geometry();
    const std::vector<GridGeometry::Span> cols = g.VisibleCols();
    const std::vector<GridGeometry::Span> rows = g.VisibleRows();
    FillSolidRect(dc, update, ColorToRGB(color_));

    // Where the cells and their lines end: the rest of the area is the background.
    const int right =
        cols.empty()
            ? 0
            : std::min<int>(client.right, cols.back().start + cols.back().size + kGridLineWidth);
    const int bottom =
        rows.empty()
            ? 0
            : std::min<int>(client.bottom, rows.back().start + rows.back().size + kGridLineWidth);
    const COLORREF line = ColorToRGB(gridLineColor_);
    const COLORREF fixedLine = ColorToRGB(fixedLineColor_);
    for (const auto& c : cols) {
        const RECT rc{c.start + c.size, 0, c.start + c.size + kGridLineWidth, bottom};
        FillSolidRect(dc, rc, c.index < kFixedCols ? fixedLine : line);
    }
    for (const auto& r : rows) {
        const RECT rc{0, r.start + r.size, right, r.start + r.size + kGridLineWidth};
        FillSolidRect(dc, rc, r.index < kFixedRows ? fixedLine : line);
    }
    // The header row's part of the vertical lines.
    if (!rows.empty() && rows.front().index < kFixedRows) {
        const int headerBottom = rows.front().start + rows.front().size;
        for (const auto& c : cols) {
            const RECT rc{c.start + c.size, 0, c.start + c.size + kGridLineWidth, headerBottom};
            FillSolidRect(dc, rc, fixedLine);
        }
    }

    const bool hasSelection = selection_.col < ColCount() && selection_.row < RowCount();
    const bool focused = ::GetFocus() == Hwnd();
    for (const auto& r : rows) {
        for (const auto& c : cols) {
            const RECT rc{c.start, r.start, c.start + c.size, r.start + r.size};
            RECT visible{};
            if (::IsRectEmpty(&rc) || !::IntersectRect(&visible, &rc, &update)) continue;
            GridDrawState state = 0;
            if (c.index < kFixedCols || r.index < kFixedRows) state |= kCellFixed;
            if (hasSelection && c.index == selection_.col && r.index == selection_.row) {
                state |= kCellSelected;
                if (focused) state |= kCellFocused;
            }
            DrawCell(dc, c.index, r.index, rc, state);
        }
    }
}

void StringGrid::PrepareCellDC(HDC dc, GridDrawState state) {
    // Selecting a font costs as much as drawing a text, even when it is the font selected
    // already: only a font that the last cell's handler changed is selected again.
    const HFONT font = font_.Handle();
    if (::GetCurrentObject(dc, OBJ_FONT) != font) ::SelectObject(dc, font);
    ::SetTextColor(dc, ColorToRGB(font_.GetColor()));
    ::SetBkColor(dc, ColorToRGB(state & kCellFixed ? fixedColor_ : color_));
    ::SetBkMode(dc, TRANSPARENT);
}

void StringGrid::DrawCell(HDC dc, int col, int row, const RECT& rect, GridDrawState state) {
    PrepareCellDC(dc, state);
    // After a failure of the handler the rest of the paint is drawn the plain way.
    if (!OnDrawCell || reportingPaintError_ || paintError_) {
        DefaultDrawCell(dc, col, row, rect, state);
        return;
    }
    try {
        OnDrawCell(dc, col, row, rect, state);
    } catch (...) {
        paintError_ = std::current_exception();
        PrepareCellDC(dc, state);
        DefaultDrawCell(dc, col, row, rect, state);
    }
}

void StringGrid::DefaultDrawCell(HDC dc, int col, int row, const RECT& rect, GridDrawState state) {
    Color back = state & kCellFixed ? fixedColor_ : color_;
    if (state & kCellSelected) {
        back = kHighlightColor;
        ::SetTextColor(dc, ColorToRGB(kHighlightTextColor));
    }
    FillSolidRect(dc, rect, ColorToRGB(back));
    RECT text = rect;
    text.left += Scale(2, dpi_);
    const std::wstring& s = Cell(col, row);
    ::DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---- messages ----

LRESULT StringGrid::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            return OnPaint();
        case WM_PRINTCLIENT:
            return OnPrintClient(reinterpret_cast<HDC>(wParam));
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            UpdateScrollBars();
            Redraw();
            return 0;
        case WM_VSCROLL:
            return OnScroll(true, wParam);
        case WM_HSCROLL:
            return OnScroll(false, wParam);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Redraw();
            return 0;
        case WM_KEYDOWN:
            return OnKeyDown(wParam);
        case WM_MOUSEWHEEL:
            return OnMouseWheel(wParam);
        case WM_LBUTTONDOWN:
            return OnButtonDown(MouseButton::Left, wParam, lParam, false);
        case WM_LBUTTONDBLCLK:
            return OnButtonDown(MouseButton::Left, wParam, lParam, true);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            return OnButtonDown(MouseButton::Right, wParam, lParam, false);
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            return OnButtonDown(MouseButton::Middle, wParam, lParam, false);
        case WM_LBUTTONUP:
            return OnButtonUp(MouseButton::Left, wParam, lParam);
        case WM_RBUTTONUP:
            return OnButtonUp(MouseButton::Right, wParam, lParam);
        case WM_MBUTTONUP:
            return OnButtonUp(MouseButton::Middle, wParam, lParam);
        case WM_MOUSEMOVE:
            return OnMouseMoveMessage(wParam, lParam);
        case WM_CAPTURECHANGED:
            mouseState_ = MouseState::None;
            return 0;
        case WM_SETCURSOR:
            return OnSetCursor(wParam, lParam);
        default:
            return DefaultHandler(msg, wParam, lParam);
    }
}

}  // namespace ui
