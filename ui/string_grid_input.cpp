// The string grid's mouse and keyboard: selecting cells, sizing columns, moving the selection
// with the keys, and the mouse events of the control.
#include <windowsx.h>

#include <algorithm>

#include "ui/string_grid.h"

namespace ui {

void StringGrid::MoveSelection(int col, int row) {
    col = std::clamp(col, kFixedCols, std::max(kFixedCols, ColCount() - 1));
    row = std::clamp(row, kFixedRows, std::max(kFixedRows, RowCount() - 1));
    const GridCoord next{col, row};
    GridGeometry g = Geometry();
    const int top = g.TopRowShowing(row);
    g.topRow = top;
    const int left = g.LeftColShowing(col);
    const GridCoord previous = selection_;
    if (next != selection_) {
        selection_ = next;
        Redraw();
    }
    ScrollTo(top, left);
    if (next != previous && OnSelectionChange) {
        // A copy: the handler may replace itself.
        const auto handler = OnSelectionChange;
        handler(previous);
    }
}

void StringGrid::FireMouse(const MouseEvent& handler, MouseButton button, ShiftState shift, int x,
                           int y) {
    if (!handler) return;
    // A copy: the handler may replace itself.
    const MouseEvent copy = handler;
    copy(button, shift, x, y);
}

LRESULT StringGrid::OnButtonDown(MouseButton button, WPARAM wParam, LPARAM lParam,
                                 bool doubleClick) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    if (button == MouseButton::Left) {
        if (::GetFocus() != Hwnd()) ::SetFocus(Hwnd());
        const GridGeometry g = Geometry();
        const int sizing = g.SizingColumnAt(x, y);
        if (sizing >= 0 && doubleClick && OnColumnBorderDblClick) {
            mouseState_ = MouseState::None;
            const auto handler = OnColumnBorderDblClick;
            handler(sizing);
            FireMouse(OnMouseDown, button, MouseShiftState(wParam, doubleClick), x, y);
            return 0;
        }
        if (sizing >= 0) {
            const RECT rc = g.CellRect(sizing, 0);
            mouseState_ = MouseState::Sizing;
            sizingCol_ = sizing;
            sizingGrab_ = x - (rc.left + ColWidth(sizing));
        } else {
            const GridCoord cell = g.MouseToCell(x, y);
            if (cell.col >= kFixedCols && cell.row >= kFixedRows) MoveSelection(cell.col, cell.row);
            mouseState_ = MouseState::Selecting;
        }
        ::SetCapture(Hwnd());
        if (doubleClick && OnDblClick) {
            const auto handler = OnDblClick;
            handler();
        }
    }
    const MouseEvent& handler = OnMouseDown;
    FireMouse(handler, button, MouseShiftState(wParam, doubleClick), x, y);
    return 0;
}

LRESULT StringGrid::OnButtonUp(MouseButton button, WPARAM wParam, LPARAM lParam) {
    if (button == MouseButton::Left) {
        // The column keeps the width it was dragged to; the drag ends before the event runs.
        mouseState_ = MouseState::None;
        if (::GetCapture() == Hwnd()) ::ReleaseCapture();
    }
    FireMouse(OnMouseUp, button, MouseShiftState(wParam), GET_X_LPARAM(lParam),
              GET_Y_LPARAM(lParam));
    return 0;
}

LRESULT StringGrid::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    if (mouseState_ == MouseState::Sizing && sizingCol_ >= 0 && sizingCol_ < ColCount()) {
        // The column's left edge as the view has it now; the new border follows the pointer.
        const GridGeometry g = Geometry();
        for (const auto& span : g.VisibleCols()) {
            if (span.index == sizingCol_) {
                const int before = ColWidth(sizingCol_);
                SetColWidth(sizingCol_, std::max(1, x - sizingGrab_ - span.start));
                if (ColWidth(sizingCol_) != before && OnColumnSized) {
                    const auto handler = OnColumnSized;
                    handler(sizingCol_);
                }
                break;
            }
        }
    } else if (mouseState_ == MouseState::Selecting && (wParam & MK_LBUTTON)) {
        const GridCoord cell = MouseToCell(x, y);
        if (cell.col >= kFixedCols && cell.row >= kFixedRows) MoveSelection(cell.col, cell.row);
    }
    if (OnMouseMove) {
        const MouseMoveEvent copy = OnMouseMove;
        copy(MouseShiftState(wParam), x, y);
    }
    return 0;
}

LRESULT StringGrid::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(lParam) == HTCLIENT) {
        POINT pt{};
        ::GetCursorPos(&pt);
        ::ScreenToClient(Hwnd(), &pt);
        if (mouseState_ == MouseState::Sizing || Geometry().SizingColumnAt(pt.x, pt.y) >= 0) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        }
    }
    return DefaultHandler(WM_SETCURSOR, wParam, lParam);
}

LRESULT StringGrid::OnKeyDown(WPARAM key) {
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    int col = selection_.col;
    int row = selection_.row;
    switch (key) {
        case VK_UP:
            --row;
            break;
        case VK_DOWN:
            ++row;
            break;
        case VK_LEFT:
            --col;
            break;
        case VK_RIGHT:
            ++col;
            break;
        case VK_HOME:
            col = kFixedCols;
            if (ctrl) row = kFixedRows;
            break;
        case VK_END:
            col = lastCol;
            if (ctrl) row = lastRow;
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            // A page moves the view and the selection together.
            const int page = VisibleRowCount();
            const int delta = key == VK_NEXT ? page : -page;
            ScrollTo(topRow_ + delta, leftCol_);
            row += delta;
            break;
        }
        case VK_TAB:
            if (::GetKeyState(VK_MENU) < 0) return DefaultHandler(WM_KEYDOWN, key, 0);
            // Tab runs through the cells row by row and wraps round at the ends.
            if (shift) {
                if (--col < kFixedCols) {
                    col = lastCol;
                    if (--row < kFixedRows) row = lastRow;
                }
            } else if (++col > lastCol) {
                col = kFixedCols;
                if (++row > lastRow) row = kFixedRows;
            }
            break;
        default:
            return 0;
    }
    if (lastCol < kFixedCols || lastRow < kFixedRows) return 0;  // no data cell to select
    MoveSelection(col, row);
    return 0;
}

LRESULT StringGrid::OnMouseWheel(WPARAM wParam) {
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    wheelRemainder_ += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = wheelRemainder_ / WHEEL_DELTA;
    wheelRemainder_ -= notches * WHEEL_DELTA;
    if (notches == 0) return 0;
    const int perNotch = lines == WHEEL_PAGESCROLL ? VisibleRowCount()
                                                   : static_cast<int>(std::min<UINT>(lines, 100));
    ScrollTo(topRow_ - notches * perNotch, leftCol_);
    return 0;
}

}  // namespace ui
