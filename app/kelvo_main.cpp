// Program body of Kelvo.exe.
#include <windows.h>

#include "app/message_dialog.h"
#include "app/program.h"
#include "ui/window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int exitCode = 1;
    try {
        app::KelvoProgram program(
            instance, [](const std::wstring& message) { app::ShowErrorMessage(message, L""); });
        program.Start();
        exitCode = program.Run();
        program.Finish();
    } catch (...) {
        ui::ReportCurrentException();
    }
    return exitCode;
}
