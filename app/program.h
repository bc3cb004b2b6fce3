#pragma once
// The program from its start to its end, as Kelvo.exe runs it. The tests take the same steps, so
// that what they start is what the user starts.
#include <windows.h>

#include <memory>

#include "app/main_window/main_window.h"
#include "app/tool_windows.h"
#include "ui/window.h"

namespace app {

class KelvoProgram {
  public:
    // Sets up the process and the application: common controls, COM for the settings file's
    // character-code detector, the cursor function, title, icon, the storage library's link to
    // the user interface (LinkStorage), and `report` for every error that reaches a window
    // procedure.
    KelvoProgram(HINSTANCE instance, ui::ExceptionHandler report);
    ~KelvoProgram();
    KelvoProgram(const KelvoProgram&) = delete;
    KelvoProgram& operator=(const KelvoProgram&) = delete;

    // Removes the leftovers of killed saves of the settings file, then creates and shows the
    // main window, which loads the settings, creates the API-test window and starts capturing.
    // Throws when the window cannot be created.
    MainWindow& Start();
    // The message loop until the main window is closed; the exit code.
    int Run();
    // The API-test and properties windows go, which saves their settings.
    void Finish();

  private:
    HRESULT com_ = E_FAIL;
    ToolWindows tools_;  // the windows beside the main window, which outlive it
    std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace app
