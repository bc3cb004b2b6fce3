// The main window's side of the window list: the command that opens or closes it, and the
// window's row it shows here, paused, when the list asks.
#include <algorithm>
#include <cstdint>

#include "app/main_window/main_window.h"
#include "app/window_list/window_list_window.h"
#include "capture/window_facts.h"

namespace app {

void MainWindow::ToggleWindowList() {
    if (!ActionOf(MainAction::WindowList).Checked()) {
        if (WindowListWindow* list = tools_.WindowListIfOpen()) list->Close();
        return;
    }
    tools_.WindowList().Open();
}

void MainWindow::ShowWindowPaused(HWND hwnd) {
    if (busy_) {
        Defer([this, hwnd] { ShowWindowPaused(hwnd); });
        return;
    }
    const HWND top = hwnd ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
    if (!top) {
        highlight_.Show(nullptr);  // says that the window is gone
        return;
    }
    if (!ActionOf(MainAction::Pause).Checked()) TogglePause();
    {
        BusyScope busy(*this);
        common::Point pt = cycle_.mousePos;
        if (!capture::GetMousePos(pt)) pt = cycle_.mousePos;
        cycle_.CaptureTree(pt, top);
    }
    const capture::RecordList& records = Records();
    int32_t index = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].hwnd == hwnd) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    const int32_t row = changeMarks_.GridRow(index + 1);
    if (!records.empty() && row >= 1 && row < grid_.RowCount())
        grid_.SetSelection(std::clamp(grid_.Col(), 1, std::max(1, grid_.ColCount() - 1)), row);
    if (::IsIconic(Hwnd())) ::ShowWindow(Hwnd(), SW_RESTORE);
    Show();
    ::SetForegroundWindow(Hwnd());
}

// The properties window follows the selected row while paused.
void MainWindow::ShowPropertiesPaused(HWND hwnd) {
    if (busy_) {
        Defer([this, hwnd] { ShowPropertiesPaused(hwnd); });
        return;
    }
    ShowWindowPaused(hwnd);
    if (ActionOf(MainAction::Properties).Checked()) {
        RefreshPropertiesWindow();
    } else {
        ActionOf(MainAction::Properties).Execute();
    }
}

}  // namespace app
