// The main window's side of the window changes: the submenu "ウィンドウを操作" acts on the window
// the commands act on (row_target.cpp: live the bold row, paused the selected row), Ctrl+Z undoes
// the last change, and after a change the caption says what was done and the next capture shows
// the result with its change marks.
#include "app/main_window/main_window.h"
#include "app/window_change/change_menu.h"

namespace app {
namespace {

// How long the caption says what was done or undone.
constexpr UINT kChangeNoticeMs = 5000;

}  // namespace

void MainWindow::CreateChangeMenu() {
    BuildChangeMenu(
        changeMenu_, [this] { return TargetWindow(); }, [this] { return Hwnd(); },
        tools_.Changer());
    tools_.Changer().OnChanged = [this](const std::wstring& note) { OnWindowChanged(note); };
}

void MainWindow::UndoChange() {
    tools_.Changer().Undo();
}

// The tree shown is captured again at once, at the point it was captured at, also while paused
// (the pointer is over the tool's own menu by now); a tree whose top-level window is gone gives
// way to the tree under the cursor.
void MainWindow::OnWindowChanged(const std::wstring& note) {
    highlight_.ShowLongNotice(note, kChangeNoticeMs);
    RecaptureShownTree();
}

void MainWindow::RecaptureShownTree() {
    if (busy_) {
        Defer([this] { RecaptureShownTree(); });
        return;
    }
    const capture::Picture& shown = Picture();
    const HWND top = shown.empty() ? nullptr : shown[0].hwnd;
    if (!top || !::IsWindow(top)) {
        CaptureNow();
        return;
    }
    const common::Point point = shown.point;
    BusyScope busy(*this);
    cycle_.CaptureTree(point, top);
}

}  // namespace app
