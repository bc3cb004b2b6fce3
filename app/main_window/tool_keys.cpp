// One keyboard across the tool's windows: a tool window hands the keys it has no use for to
// the main window's action table (ToolWindows wires each window's OnUnhandledShortCut here),
// with the window it shows as the target. Only the actions marked for it in the table (the
// commands that act on "the window": copy, F2, F4, Alt+Enter, Ctrl+M, Esc) take such a key; while
// one runs, TargetWindow and SelectedRecord answer for that target instead of the grid's.
#include "app/main_window/main_window.h"

namespace app {

bool MainWindow::RunShortCutFor(const ui::ShortCut& key, HWND target) {
    for (size_t i = 0; i < kMainActionCount; ++i) {
        if (!forToolWindows_[i] || !actions_[i]->HasShortCut(key)) continue;
        // Work that must not be cut into is on the stack: the command follows it, on the same
        // target.
        if (busy_) {
            Defer([this, key, target] { RunShortCutFor(key, target); });
            return true;
        }
        struct Override {
            MainWindow& window;
            HWND saved;
            ~Override() {
                window.targetOverride_ = saved;
                window.UpdateHighlightAction();
            }
        } restore{*this, targetOverride_};
        targetOverride_ = target;
        UpdateHighlightAction();
        return actions_[i]->Execute();
    }
    return false;
}

int32_t MainWindow::SelectedRow() const {
    if (!targetOverride_) return grid_.Row();
    for (int32_t row = 1; row < grid_.RowCount(); ++row) {
        const capture::WindowRecord* record = RecordAtRow(row);
        if (record && record->hwnd == targetOverride_) return row;
    }
    return -1;
}

void MainWindow::OnMenuKeyPressed(POINT screen) {
    // Ctrl with the menu key: the column menu, which a click on the header opens.
    if (::GetKeyState(VK_CONTROL) < 0) {
        columnMenu_.Popup(Hwnd(), screen.x, screen.y);
        return;
    }
    const RECT cell = grid_.CellRect(grid_.Col(), grid_.Row());
    POINT at{cell.left, cell.bottom};
    ::ClientToScreen(grid_.Hwnd(), &at);
    PopupMainMenu(grid_.RowCount() > 1 ? at : screen);
}

}  // namespace app
