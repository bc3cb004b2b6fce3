#pragma once
// The plain message box: an OK-only box without icon that comes to the front of the screen.
#include <windows.h>

#include <string>

namespace ui {

// Shows the box owned by `owner` (null for none) with the text and caption, and returns when it
// is closed. The calling thread's active window, else the owner, is first brought to the top of
// the Z order, and the box takes the foreground. Never throws.
void ShowPlainBox(HWND owner, const std::wstring& text, const std::wstring& caption) noexcept;

}  // namespace ui
