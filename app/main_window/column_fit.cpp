// Columns fitted to their content: a double click on a header border fits that column, the
// command "列幅を内容に合わせる" every shown column, each to the widest of its header and its
// visible cells, measured as the cells are drawn. A fitted width is kept as a dragged one is.
#include <windows.h>

#include <algorithm>

#include "app/main_window/main_window.h"
#include "app/rules/grid_rules.h"
#include "app/rules/settings_ranges.h"
#include "common/errors.h"
#include "common/handles.h"

namespace app {
namespace {

int TextWidth(HDC dc, HFONT font, const std::wstring& text) {
    common::ScopedSelectObject select(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

int MainWindow::FittedColumnWidth(int col) {
    common::UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    common::ThrowLastErrorIf(!dc, "列の幅を測れません");
    const ui::FontDesc& gridFont = grid_.GetFont().Desc();
    const unsigned gridStyle =
        (gridFont.bold ? kStyleBold : 0u) | (gridFont.italic ? kStyleItalic : 0u) |
        (gridFont.underline ? kStyleUnderline : 0u) | (gridFont.strikeOut ? kStyleStrikeOut : 0u);
    // The text starts after the drawn margin (DrawGridCell); the same margin stays after it.
    const int margins = 2 * Scale(2);
    int widest = TextWidth(dc.get(), grid_.GetFont().Handle(), grid_.Cell(col, 0)) + margins;
    const int last = std::min(grid_.RowCount() - 1, grid_.TopRow() + grid_.VisibleRowCount());
    for (int row = grid_.TopRow(); row <= last; ++row) {
        const ViewRow view = changeMarks_.RowAt(row);
        int indent = 0;
        unsigned style = gridStyle;
        if (col == 1) {
            style = ClassCellStyle(view.marks, gridStyle);
            indent = IndentBlankCount(view.marks.indent) * BlankWidth();
        }
        const HFONT font = style == gridStyle ? grid_.GetFont().Handle() : StyledGridFont(style);
        widest = std::max(widest, indent + TextWidth(dc.get(), font, CellText(col, row)) + margins);
    }
    const int least = Scale(col == 1 ? kMinClassWidth : kMinColumnWidth);
    return std::max(widest, least);
}

void MainWindow::FitColumn(int col) {
    if (col < 1 || col >= grid_.ColCount()) return;
    grid_.SetColWidth(col, FittedColumnWidth(col));
    CopyColumnWidths();
}

void MainWindow::FitColumnsToContent() {
    for (int col = 1; col < grid_.ColCount(); ++col) grid_.SetColWidth(col, FittedColumnWidth(col));
    CopyColumnWidths();
    FitClientWidth();
}

}  // namespace app
