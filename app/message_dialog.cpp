#include "app/message_dialog.h"

#include <windows.h>

#include "ui/application.h"

namespace app {

void ShowErrorMessage(const std::wstring& text, const std::wstring& caption) {
    const std::wstring title = caption.empty() ? ui::Application::Instance().Title() : caption;
    ::MessageBoxW(ui::Application::Instance().OwnerWindow(), text.c_str(), title.c_str(), MB_OK);
}

}  // namespace app
