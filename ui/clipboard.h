#pragma once
// The clipboard as text.
#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

// Replaces the whole content of the clipboard with one CF_UNICODETEXT. Throws
// std::runtime_error when the clipboard cannot be opened or written.
void SetClipboardText(std::wstring_view text, HWND owner = nullptr);

// The CF_UNICODETEXT content of the clipboard, empty when there is none. Throws
// std::runtime_error when the clipboard cannot be opened.
std::wstring GetClipboardText(HWND owner = nullptr);

}  // namespace ui
