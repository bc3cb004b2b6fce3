#include "app/program.h"

#include <commctrl.h>
#include <objbase.h>

#include <stdexcept>
#include <utility>

#include "app/storage_link.h"
#include "res/resource_ids.h"
#include "storage/app_link.h"
#include "storage/file_replace.h"
#include "storage/ini_support.h"
#include "ui/application.h"
#include "winsys/winsys.h"

namespace app {

KelvoProgram::KelvoProgram(HINSTANCE instance, ui::ExceptionHandler report) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    // The character-code detector of the settings file is a COM object of this thread.
    com_ = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Looks up the physical cursor function once, for the program's life.
    winsys::Win32();

    ui::Application& application = ui::Application::Instance();
    application.SetTitle(kAppTitle);
    application.SetIcon(::LoadIconW(instance, MAKEINTRESOURCEW(IDI_KELVO)));
    LinkStorage(application.OwnerWindow());
    ui::SetExceptionHandler(std::move(report));
}

KelvoProgram::~KelvoProgram() {
    Finish();
    mainWindow_.reset();
    if (SUCCEEDED(com_)) ::CoUninitialize();
}

MainWindow& KelvoProgram::Start() {
    // What a save killed half-way left beside the settings file (or the file its link leads to).
    storage::RemoveLeftoverTempFiles(storage::ChangeExtension(storage::GetOwnExePath(), L".ini"));
    mainWindow_ = std::make_unique<MainWindow>(tools_);
    mainWindow_->Initialize();
    mainWindow_->Show();
    // Closing the main window ends the message loop.
    ui::Application::Instance().SetMainForm(mainWindow_.get());
    return *mainWindow_;
}

int KelvoProgram::Run() {
    if (!mainWindow_) throw std::logic_error("メインウィンドウがありません");
    return ui::Application::Instance().Run(*mainWindow_);
}

void KelvoProgram::Finish() {
    // The API-test and properties windows save their settings as they go; the messages window
    // stops its log first.
    tools_.FreeAll();
}

}  // namespace app
