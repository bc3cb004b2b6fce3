// Program body of Kelvo.exe and of its console companion Kelvo.com (built from the same sources
// with KELVO_CONSOLE_COMPANION): the command line first, then the main window or, for the
// companion, the start of Kelvo.exe.
#include <windows.h>

#include "app/dialogs/message_dialog.h"
#include "app/program.h"
#include "app/cli/std_output.h"
#include "app/cli/tree_command.h"
#include "app/cli/option_scan.h"
#include "ui/window.h"

#ifdef KELVO_CONSOLE_COMPANION
constexpr bool kConsoleCompanion = true;
#else
constexpr bool kConsoleCompanion = false;
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The command line captures and prints without any window, settings file or clipboard, so
    // it goes before anything of the main program is set up. Whatever fails there ends with
    // one line on standard error and 1.
    bool commandLine = kConsoleCompanion;
    try {
        const std::vector<std::wstring> args = app::ProgramArguments();
        if (app::IsCommandLineRequest(args)) {
            commandLine = true;
            app::GuardCommandLineExit();
            app::StdSink out(app::StdStream::Output);
            app::StdSink err(app::StdStream::Error);
            return app::RunCommandLine(args, out, err);
        }
        if (kConsoleCompanion) {
            app::StdSink err(app::StdStream::Error);
            return app::StartMainProgram(err);
        }
    } catch (...) {
        if (commandLine) {
            app::StdSink err(app::StdStream::Error);
            app::ReportUnexpectedFailure(err);
        } else {
            ui::ReportCurrentException();
        }
        return 1;
    }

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
