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

void MainWindow::OnWindowChanged(const std::wstring& note) {
    highlight_.ShowLongNotice(note, kChangeNoticeMs);
    CaptureNow();
}

}  // namespace app
