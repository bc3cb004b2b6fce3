#pragma once
// How the program links the storage library, which has no user interface of its own, to its
// user interface.
#include <windows.h>

namespace app {

// Installs into the storage library:
// - the application window, whose process names the program's executable (and so its settings
//   file and product name);
// - the idle handler of long loops (sorts, searches, code conversions, the read retries):
//   ui::Application::DispatchWaitingMessages, so the program stays responsive;
// - the error sink: the plain box (ui::ShowPlainBox) owned by the application window, with the
//   product name as caption;
// - the notice sink: the default beep for every notice (a file that was not read or not decoded).
void LinkStorage(HWND applicationWindow);

}  // namespace app
