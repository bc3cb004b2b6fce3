// Program body of Kelvo.exe and of its console companion Kelvo.com (built from the same sources
// with KELVO_CONSOLE_COMPANION): the command line first, then the main window or, for the
// companion, the start of Kelvo.exe.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "app/api_test_window.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "app/std_output.h"
#include "app/tree_command.h"
#include "app/tree_options.h"
#include "res/resource_ids.h"
#include "storage/app_link.h"
#include "ui/application.h"
#include "ui/window.h"
#include "winsys/winsys.h"

#ifdef KELVO_CONSOLE_COMPANION
constexpr bool kConsoleCompanion = true;
#else
constexpr bool kConsoleCompanion = false;
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The command line captures and prints without any window, settings file or clipboard, so
    // it goes before anything of the main program is set up.
    const std::vector<std::wstring> args = app::ProgramArguments();
    if (app::IsCommandLineRequest(args)) {
        app::StdSink out(app::StdStream::Output);
        app::StdSink err(app::StdStream::Error);
        return app::RunCommandLine(args, out, err);
    }
    if (kConsoleCompanion) {
        app::StdSink err(app::StdStream::Error);
        return app::StartMainProgram(err);
    }

    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    // The character-code detector of the settings file is a COM object of this thread.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Looks up the physical cursor function once, for the program's life.
    winsys::Win32();

    int exitCode = 1;
    ui::Application& application = ui::Application::Instance();
    try {
        application.SetTitle(app::kAppTitle);
        application.SetIcon(::LoadIconW(instance, MAKEINTRESOURCEW(IDI_KELVO)));
        storage::SetApplicationWindow(application.OwnerWindow());
        ui::SetExceptionHandler(
            [](const std::wstring& message) { app::ShowErrorMessage(message, L""); });
        app::TApp_TOOLKelvo mainWindow;
        mainWindow.FormCreate();
        mainWindow.Show();
        exitCode = application.Run(mainWindow);
        // The API-test window saves its settings as it goes.
        app::FreeAPITestWindow();
    } catch (...) {
        ui::ReportCurrentException();
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    return exitCode;
}
