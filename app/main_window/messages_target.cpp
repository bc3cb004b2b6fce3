// The main window's command that opens the messages window on the window the commands act on
// (row_target.cpp). The target stays fixed while the log runs.
#include "app/main_window/main_window.h"
#include "app/messages_window/messages_window.h"

namespace app {

void MainWindow::LogMessages() {
    tools_.Messages().LogWindow(TargetWindow());
}

}  // namespace app
