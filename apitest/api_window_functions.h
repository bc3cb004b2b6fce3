#pragma once
// The calls and texts behind the window-function tests that are worth reaching on their own.
#include <windows.h>

#include <string>

// DwmGetWindowAttribute from Dwmapi.dll, loaded by its full path in the system folder for this
// one call and freed after it. E_NOTIMPL when the library or the function is missing.
HRESULT CallDwmGetWindowAttribute(HWND window, DWORD attribute, void* buffer, DWORD size);

// GetLayeredWindowAttributes from user32.dll, loaded the same way; false when the library or the
// function is missing or the call fails.
bool CallGetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);

// Why GetLayeredWindowAttributes failed, as far as the window's extended style tells:
// "エラー" for a layered window, otherwise "レイヤードウィンドウではありません".
std::wstring FormatLayeredFailure(HWND window);

// The state of a combo box's button in hexadecimal with its meaning ("-" for a combination).
std::wstring FormatComboButtonState(DWORD state);

// True when asking the window by message cannot stop this thread: the window belongs to this
// thread, or it answered WM_NULL within the bounded time-out.
bool AnswersMessages(HWND window);
