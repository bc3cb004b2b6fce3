// The copy commands of the main window: the selected cell, the selected row's handle or control
// ID, and the whole tree. Every text replaces the clipboard as one Unicode text.
#include <windows.h>

#include "app/rules/copy_text.h"
#include "app/main_window/main_window.h"
#include "capture/input.h"
#include "ui/clipboard.h"

namespace app {

std::wstring MainWindow::ColumnHeader(int col) const {
    return col >= 1 && static_cast<size_t>(col) <= rowKinds_.size()
               ? HeaderOf(rowKinds_[static_cast<size_t>(col) - 1])
               : L"";
}

void MainWindow::CopyCell() {
    const ui::GridCoord cell{grid_.Col(), SelectedRow()};
    if (cell.col >= grid_.ColCount() || cell.row < 0 || cell.row >= grid_.RowCount()) return;
    const std::optional<std::wstring> text =
        CopyCellText(ColumnHeader(cell.col), CellText(cell.col, cell.row), SelectedRecord(),
                     capture::IsKeyDown(VK_SHIFT));
    if (text) ui::SetClipboardText(*text, Hwnd());
}

void MainWindow::CopyHandleHex() {
    if (auto text = CopyHandleText(ColumnHeader(grid_.Col()), SelectedRecord(), true))
        ui::SetClipboardText(*text, Hwnd());
}

void MainWindow::CopyHandleDecimal() {
    if (auto text = CopyHandleText(ColumnHeader(grid_.Col()), SelectedRecord(), false))
        ui::SetClipboardText(*text, Hwnd());
}

// Vanished rows are not numbered; while comparing with a snapshot the lines carry its marks.
void MainWindow::CopyTree() {
    const std::vector<Kind> kinds = CurrentColumnState().ShownKinds();
    const std::vector<int32_t> rows = changeMarks_.NumberedRows();
    const std::wstring text =
        changeMarks_.Comparing()
            ? changeMarks_.ComparisonText(kinds)
            : CopyTreeText(
                  static_cast<int32_t>(rows.size()), kinds,
                  [this, &rows](int32_t row) {
                      return changeMarks_.RowAt(rows[static_cast<size_t>(row) - 1]).marks;
                  },
                  [this, &rows, &kinds](int32_t col, int32_t row) {
                      const ViewRow view = changeMarks_.RowAt(rows[static_cast<size_t>(row) - 1]);
                      return view.record
                                 ? RowCellText(kinds[static_cast<size_t>(col) - 1], *view.record)
                                 : std::wstring();
                  });
    ui::SetClipboardText(text, Hwnd());
    ::MessageBeep(MB_OK);
}

}  // namespace app
