#include "ui/plain_box.h"

namespace ui {

void ShowPlainBox(HWND owner, const std::wstring& text, const std::wstring& caption) noexcept {
    HWND front = ::GetActiveWindow();
    if (!front) front = owner;
    if (front) ::SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_SETFOREGROUND);
}

}  // namespace ui
