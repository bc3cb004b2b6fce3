// The rows of the main window's grid and the records they show. Every command that acts on a
// row's window (copy, highlight, properties, the message log) finds it here, through the change
// marks' layout (ChangeMarks::RowAt), in which vanished rows stand among the picture's rows
// without a record of their own.
#include "app/main_window/main_window.h"

namespace app {

const capture::WindowRecord* MainWindow::RecordAtRow(int32_t gridRow) const {
    const ViewRow row = changeMarks_.RowAt(gridRow);
    return row.vanished ? nullptr : row.record;
}

const capture::WindowRecord* MainWindow::SelectedRecord() const {
    const int32_t row = SelectedRow();
    return row < 0 ? nullptr : RecordAtRow(row);
}

// Live, the frontmost window under the cursor as the shown picture has it (the bold row);
// paused, the selected row's window. None for a vanished row. While a tool window's key runs
// (tool_keys.cpp), that window's target.
HWND MainWindow::TargetWindow() const {
    if (targetOverride_) return targetOverride_;
    if (ActionOf(MainAction::Pause).Checked()) {
        const capture::WindowRecord* record = SelectedRecord();
        return record ? record->hwnd : nullptr;
    }
    const capture::WindowRecord* frontmost = Picture().Frontmost();
    return frontmost ? frontmost->hwnd : nullptr;
}

}  // namespace app
