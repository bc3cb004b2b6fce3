// kelvo_dialogs_demo.exe: shows one of the program's dialogs as the program itself would, with
// its icon and version resource, for screenshots (tests/dialogs/screenshot.sh).
//   version   the help command's version dialog
//   message   a message dialog with Yes, No and Cancel, No as the default
//   error     the error dialog
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <string>

#include "app/main_window/main_window.h"
#include "app/dialogs/message_dialog.h"
#include "app/dialogs/version_dialog.h"
#include "res/resource_ids.h"
#include "ui/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ui::Application& application = ui::Application::Instance();
    application.SetTitle(app::kAppTitle);
    application.SetIcon(::LoadIconW(instance, MAKEINTRESOURCEW(IDI_KELVO)));
    const std::wstring mode = commandLine ? commandLine : L"";
    try {
        if (mode == L"message") {
            app::ShowMessageDialog(
                L"設定ファイルを保存しますか?", L"",
                {app::DialogButton::Yes, app::DialogButton::No, app::DialogButton::Cancel},
                app::DialogButton::No);
        } else if (mode == L"error") {
            app::ShowErrorMessage(L"ウィンドウ 0x00012345 の情報を取得できませんでした。", L"");
        } else {
            app::RunVersionDialog();
        }
    } catch (...) {
        ui::ReportCurrentException();
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    return 0;
}
