// The main window's command that opens the messages window: the log's target is, live, the
// frontmost window under the cursor as the last capture marked it, and, paused, the selected
// row's window. The target stays fixed while the log runs.
#include "app/main_window/main_window.h"
#include "app/messages_window/messages_window.h"
#include "common/text.h"

namespace app {

HWND MainWindow::MessageLogTarget() const {
    if (pauseAction_->Checked()) {
        const capture::WindowRecord* record = SelectedRecord();
        return record ? record->hwnd : nullptr;
    }
    const capture::RecordList& list = cycle_.List();
    for (int row = 1; row < grid_.RowCount() && static_cast<size_t>(row) <= list.size(); ++row) {
        const int64_t flags = common::TextToInt64(grid_.Cell(0, row));
        if (flags & capture::kRowFrontmost) return list[static_cast<size_t>(row) - 1].hwnd;
    }
    return nullptr;
}

void MainWindow::LogMessages() {
    OpenMessagesWindow(MessageLogTarget());
}

}  // namespace app
