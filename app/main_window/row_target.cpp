// The rows of the main window's grid and the records they show. Every command that acts on a
// row's window (copy, highlight, properties, the message log) finds it here: through the change
// marks' layout, in which vanished rows stand among the records' rows without a record of their
// own.
#include "app/main_window/main_window.h"

namespace app {

const capture::WindowRecord* MainWindow::RecordAtRow(int32_t gridRow) const {
    const int32_t index = changeMarks_.RecordIndex(gridRow);
    const capture::RecordList& list = cycle_.List();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

const capture::WindowRecord* MainWindow::SelectedRecord() const {
    return RecordAtRow(grid_.Row());
}

// Live, the frontmost window under the cursor as the last capture chose it (the bold row);
// paused, the selected row's window. None for a vanished row.
HWND MainWindow::TargetWindow() const {
    if (pauseAction_->Checked()) {
        const capture::WindowRecord* record = SelectedRecord();
        return record ? record->hwnd : nullptr;
    }
    const int32_t index = cycle_.FrontmostIndex();
    const capture::RecordList& list = cycle_.List();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].hwnd;
}

}  // namespace app
