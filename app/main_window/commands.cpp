// The copy commands of the main window: the selected cell, the selected row's handle or control
// ID, and the whole tree. Every text replaces the clipboard as one Unicode text.
#include <windows.h>

#include "app/rules/copy_text.h"
#include "app/main_window/main_window.h"
#include "capture/input.h"
#include "ui/clipboard.h"

namespace app {

void MainWindow::CopyCell() {
    const ui::GridCoord cell = grid_.Selection();
    if (cell.col >= grid_.ColCount() || cell.row >= grid_.RowCount()) return;
    const std::optional<std::wstring> text =
        CopyCellText(grid_.Cell(cell.col, 0), grid_.Cell(cell.col, cell.row), SelectedRecord(),
                     capture::IsKeyDown(VK_SHIFT));
    if (text) ui::SetClipboardText(*text, Hwnd());
}

void MainWindow::CopyHandleHex() {
    const int col = grid_.Col();
    if (col >= grid_.ColCount()) return;
    if (auto text = CopyHandleText(grid_.Cell(col, 0), SelectedRecord(), true))
        ui::SetClipboardText(*text, Hwnd());
}

void MainWindow::CopyHandleDecimal() {
    const int col = grid_.Col();
    if (col >= grid_.ColCount()) return;
    if (auto text = CopyHandleText(grid_.Cell(col, 0), SelectedRecord(), false))
        ui::SetClipboardText(*text, Hwnd());
}

// Vanished rows are not numbered; while comparing with a snapshot the lines carry its marks.
void MainWindow::CopyTree() {
    const std::vector<Kind> kinds = CurrentColumnState().ShownKinds();
    const std::vector<int32_t> rows = changeMarks_.NumberedRows();
    const std::wstring text =
        changeMarks_.Comparing()
            ? changeMarks_.ComparisonText(kinds)
            : CopyTreeText(static_cast<int32_t>(rows.size()), kinds,
                           [this, &rows](int32_t col, int32_t row) {
                               return col < grid_.ColCount()
                                          ? grid_.Cell(col, rows[static_cast<size_t>(row) - 1])
                                          : std::wstring();
                           });
    ui::SetClipboardText(text, Hwnd());
    ::MessageBeep(MB_OK);
}

}  // namespace app
