#include "app/storage_link.h"

#include "storage/app_link.h"
#include "storage/program_hooks.h"
#include "ui/application.h"
#include "ui/plain_box.h"

namespace app {

void LinkStorage(HWND applicationWindow) {
    storage::SetApplicationWindow(applicationWindow);
    storage::SetIdleHandler(&ui::Application::DispatchWaitingMessages);
    storage::SetErrorSink(
        [applicationWindow](const std::wstring& message, const std::wstring& caption) {
            ui::ShowPlainBox(applicationWindow, message, caption);
        });
    storage::SetNoticeSink([](storage::Notice) { ::MessageBeep(0); });
}

}  // namespace app
