// The main window's side of the properties window: the command that shows or hides it, and the
// window it shows (live the frontmost window under the cursor, the bold row; paused the selected
// row), read again after every capture and, while paused, whenever the selection moves.
#include <algorithm>

#include "app/main_window/main_window.h"
#include "app/properties_window/properties_window.h"
#include "common/text.h"

namespace app {

void MainWindow::TogglePropertiesWindow() {
    PropertiesWindow& window = tools_.Properties();
    if (!ActionOf(MainAction::Properties).Checked()) {
        window.Hide();
        return;
    }
    window.Show();
    RefreshPropertiesWindow();
}

// The read waits for the shown window's program with bounded sends, so it is busy work: a close,
// a command or another capture asked for meanwhile waits for its end. It runs from the end of a
// capture, which must not throw: a read that fails leaves the list as it was.
void MainWindow::RefreshPropertiesWindow() noexcept {
    PropertiesWindow* window = tools_.PropertiesIfOpen();
    if (!ActionOf(MainAction::Properties).Checked() || !window) return;
    try {
        BusyScope busy(*this);
        window->ShowProperties(TargetWindow());
    } catch (...) {
    }
}

}  // namespace app
