// The copy commands of the main window: the selected cell, the selected row's handle or control
// ID, and the whole tree. Every text replaces the clipboard as one Unicode text.
#include <windows.h>

#include "app/copy_text.h"
#include "app/main_window.h"
#include "capture/input.h"
#include "ui/clipboard.h"

namespace app {

const T_Kelvo* TApp_TOOLKelvo::SelectedRecord() const {
    const int row = Grid_Kelvo.Row();
    const RecordList& list = cycle_.List();
    if (row < 1 || static_cast<size_t>(row) > list.size()) return nullptr;
    return &list[static_cast<size_t>(row) - 1];
}

void TApp_TOOLKelvo::Action_Edit_CopyExecute() {
    const ui::GridCoord cell = Grid_Kelvo.Selection();
    if (cell.col >= Grid_Kelvo.ColCount() || cell.row >= Grid_Kelvo.RowCount()) return;
    const std::optional<std::wstring> text =
        CopyCellText(Grid_Kelvo.Cell(cell.col, 0), Grid_Kelvo.Cell(cell.col, cell.row),
                     SelectedRecord(), IsKeyDown(VK_SHIFT));
    if (text) ui::SetClipboardText(*text, hwnd());
}

void TApp_TOOLKelvo::Action_Edit_CopyHandle16Execute() {
    const int col = Grid_Kelvo.Col();
    if (col >= Grid_Kelvo.ColCount()) return;
    if (auto text = CopyHandleText(Grid_Kelvo.Cell(col, 0), SelectedRecord(), true))
        ui::SetClipboardText(*text, hwnd());
}

void TApp_TOOLKelvo::Action_Edit_CopyHandle10Execute() {
    const int col = Grid_Kelvo.Col();
    if (col >= Grid_Kelvo.ColCount()) return;
    if (auto text = CopyHandleText(Grid_Kelvo.Cell(col, 0), SelectedRecord(), false))
        ui::SetClipboardText(*text, hwnd());
}

void TApp_TOOLKelvo::Action_Edit_CopyTreeExecute() {
    const std::wstring text = CopyTreeText(
        Grid_Kelvo.RowCount() - 1, CurrentColumnState().ShownKinds(),
        [this](int32_t col, int32_t row) {
            return col < Grid_Kelvo.ColCount() ? Grid_Kelvo.Cell(col, row) : std::wstring();
        });
    ui::SetClipboardText(text, hwnd());
    ::MessageBeep(MB_OK);
}

}  // namespace app
