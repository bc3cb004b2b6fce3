#pragma once
// The string grid: a custom control that shows a table of texts under one fixed header row, with
// a fixed column 0 (which may be zero wide), one height for every row and a width per column,
// one-pixel grid lines, no border. One cell is selected; the selection moves with the arrow keys,
// Tab, Home/End, Page Up/Down and the mouse. Columns are sized by dragging their border in the
// header. The view scrolls by whole rows and columns with scroll bars that track their thumb.
// Each visible cell is drawn by the owner-draw event into an off-screen buffer; cells out of view
// cost nothing, so ten thousand rows paint as fast as a screenful. There is no editing.
#include <windows.h>

#include <exception>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ui/color.h"
#include "ui/font.h"
#include "ui/grid_geometry.h"
#include "ui/mouse.h"
#include "ui/paint.h"
#include "ui/window.h"

namespace ui {

// The state a cell is drawn in, and its bits.
using GridDrawState = unsigned;
inline constexpr GridDrawState kCellSelected = 1u << 0;  // the selected cell
inline constexpr GridDrawState kCellFocused = 1u << 1;   // the selected cell while focused
inline constexpr GridDrawState kCellFixed = 1u << 2;     // the header row or column 0

// Draws cell (col, row) into `rect` on `dc`. The DC comes with the grid's font selected, its
// font colour as text colour, the cell's background colour and a transparent background mode.
// The handler draws inside `rect` (DrawTextW keeps a text inside the rectangle it is given) and
// may change the font and the colours, which the grid sets again for the next cell; anything
// else it changes it restores. Once the paint is over the DC is as it was before it.
using DrawCellEvent =
    std::function<void(HDC dc, int col, int row, const RECT& rect, GridDrawState state)>;

class StringGrid : public Window {
  public:
    static constexpr int kFixedCols = 1;
    static constexpr int kFixedRows = 1;
    static constexpr int kGridLineWidth = 1;

    StringGrid();

    void Create(HWND parent, const RECT& bounds);

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    // At least 1. Cells keep their texts where the new size still has them; new columns get the
    // default width.
    void SetColCount(int count);
    int RowCount() const { return static_cast<int>(cells_.size()); }
    // At least 1 (the header row alone).
    void SetRowCount(int count);

    int DefaultRowHeight() const { return rowHeight_; }
    // The height of every row.
    void SetDefaultRowHeight(int height);
    // The DPI the grid's own sizes (default column width, the reach of a border in the header,
    // the text margin) are scaled to; the grid's owner sets it and scales the columns it sized.
    int Dpi() const { return dpi_; }
    void SetDpi(int dpi);

    int DefaultColWidth() const { return defaultColWidth_; }
    // Also gives every existing column this width.
    void SetDefaultColWidth(int width);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);

    // Texts; an index outside the grid throws std::out_of_range.
    const std::wstring& Cell(int col, int row) const;
    void SetCell(int col, int row, std::wstring text);
    // Empties every cell of the rows from `firstRow` on, from column `firstCol` on.
    void ClearRows(int firstRow, int firstCol = 0);
    // Rewrites the texts of a row in place, column 0 first: `edit` gets every cell of the row
    // and may reuse the strings' storage. The row is repainted as one piece.
    void EditRow(int row, const std::function<void(std::span<std::wstring> cells)>& edit);

    // Gathers the repaint requests of many changes into one. Between BeginUpdate and the
    // matching EndUpdate (they nest) a change of texts or layout only notes that the view is out
    // of date; the last EndUpdate asks the window system once to repaint. A capture rewrites
    // thousands of cells, and asking for each on its own would cost more than the capture.
    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();
    // Asks for a repaint of the whole grid (gathered like any change inside an update): for an
    // owner that draws cells from data of its own that changed.
    void Repaint() { Invalidate(nullptr); }

    // The selected cell (col = Left, row = Top). A grid without data rows or columns keeps the
    // first data cell as its selection and draws no selected cell.
    GridCoord Selection() const { return selection_; }
    int Col() const { return selection_.col; }
    int Row() const { return selection_.row; }
    // Selects a data cell and scrolls it into view. A fixed cell or one outside the grid throws
    // std::out_of_range.
    void SetSelection(int col, int row);

    int TopRow() const { return topRow_; }
    void SetTopRow(int row);  // clamped to the rows that scrolling reaches
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    // Data rows wholly visible in the view (at least 1): one page.
    int VisibleRowCount() const { return Geometry().PageRows(); }

    GridCoord MouseToCell(int x, int y) const { return Geometry().MouseToCell(x, y); }
    RECT CellRect(int col, int row) const { return Geometry().CellRect(col, row); }
    // The grid's arithmetic for its present size and view.
    GridGeometry Geometry() const;

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font);
    // The background of data cells and of the area after the last row and column.
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    Color FixedColor() const { return fixedColor_; }
    void SetFixedColor(Color color);
    void SetGridLineColor(Color color);
    void SetFixedLineColor(Color color);

    DrawCellEvent OnDrawCell;
    // Runs for every request to the window system to repaint part of the grid (null: all of it),
    // just before it is made.
    std::function<void(const RECT* rect)> OnInvalidate;
    std::function<void()> OnDblClick;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseMoveEvent OnMouseMove;
    // After the selection moved to another cell (by the keys, the mouse or SetSelection), with
    // the cell selected before. A change of the grid's size that pulls the selection back into
    // the grid does not count.
    std::function<void(GridCoord previous)> OnSelectionChange;
    // After the user's drag of a header border gave the column a new width, wherever the
    // pointer is (the drag goes on outside the header and the grid).
    std::function<void(int col)> OnColumnSized;
    // A double click on the border right of a column in the header, where a drag would size
    // it: instead of a drag and of OnDblClick, as list views fit the column to its content.
    std::function<void(int col)> OnColumnBorderDblClick;

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    enum class MouseState { None, Selecting, Sizing };

    // string_grid.cpp: structure, view and painting.
    void CheckCell(int col, int row) const;
    void ClampSelection();
    void UpdateScrollBars();
    void ScrollTo(int topRow, int leftCol);
    void Redraw() { Invalidate(nullptr); }
    // The one way the grid asks for a repaint; deferred while an update is open.
    void Invalidate(const RECT* rect);
    LRESULT OnPaint();
    LRESULT OnPrintClient(HDC dc);
    void ReportPaintError();
    void PaintCells(HDC dc, const RECT& client, const RECT& update);
    void PrepareCellDC(HDC dc, GridDrawState state);
    void DrawCell(HDC dc, int col, int row, const RECT& rect, GridDrawState state);
    void DefaultDrawCell(HDC dc, int col, int row, const RECT& rect, GridDrawState state);
    LRESULT OnScroll(bool vertical, WPARAM wParam);

    // string_grid_input.cpp: mouse and keyboard.
    LRESULT OnButtonDown(MouseButton button, WPARAM wParam, LPARAM lParam, bool doubleClick);
    LRESULT OnButtonUp(MouseButton button, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnMouseWheel(WPARAM wParam);
    void MoveSelection(int col, int row);
    void FireMouse(const MouseEvent& handler, MouseButton button, ShiftState shift, int x, int y);

    // [row][col]; a row holds no strings until one of its cells is given a text, so that a
    // grid whose owner draws its rows from data of its own costs a few bytes a row.
    std::vector<std::vector<std::wstring>> cells_;
    std::vector<int> colWidths_;
    int rowHeight_ = 24;
    int defaultColWidth_ = 64;
    int dpi_ = 96;
    GridCoord selection_{kFixedCols, kFixedRows};
    int topRow_ = kFixedRows;
    int leftCol_ = kFixedCols;

    Font font_;
    Color color_ = kWindowColor;
    Color fixedColor_ = kButtonFace;
    Color gridLineColor_ = kGridLineColor;
    Color fixedLineColor_ = kFixedLineColor;

    BackBuffer buffer_;
    int updateDepth_ = 0;
    bool repaintPending_ = false;
    bool updatingScrollBars_ = false;
    bool reportingPaintError_ = false;
    std::exception_ptr paintError_;
    MouseState mouseState_ = MouseState::None;
    int sizingCol_ = -1;
    int sizingGrab_ = 0;  // pointer offset from the border when the drag began
    int wheelRemainder_ = 0;
};

}  // namespace ui
