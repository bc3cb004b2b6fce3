// The highlight of the main window: the selected row's window framed on the screen, on request,
// and, while capture is paused, whenever the selection moves to another row. Live, the rows
// change under the pointer, so only the command highlights.
#include "app/main_window/main_window.h"

namespace app {

void MainWindow::HighlightSelectedWindow() {
    const capture::WindowRecord* record = SelectedRecord();
    // A tool window's target that has no row of the grid is framed all the same.
    const HWND hwnd = record ? record->hwnd : targetOverride_;
    if (!hwnd) return;
    highlight_.Show(hwnd);
}

void MainWindow::OnGridSelectionChange(ui::GridCoord previous) {
    if (!ActionOf(MainAction::Pause).Checked() || grid_.Row() == previous.row) return;
    UpdateHighlightAction();
    ActionOf(MainAction::Highlight).Execute();
    RefreshPropertiesWindow();
}

// The command acts on a data row: a row of the last capture is selected.
void MainWindow::UpdateHighlightAction() {
    ActionOf(MainAction::Highlight).SetEnabled(SelectedRecord() != nullptr || targetOverride_);
}

}  // namespace app
