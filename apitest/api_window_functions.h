#pragma once
// The calls and texts behind the window-function tests that are worth reaching on their own.
#include <windows.h>

#include <string>

#include "common/handles.h"

namespace apitest {

// The two libraries that tests look their function up in, loaded by full path on first use and
// freed when the object goes. A run of one test over every record of a capture keeps them for
// the run: loading and freeing a library for each of thousands of windows costs many times the
// call itself.
class HeldTestLibraries {
  public:
    FARPROC DwmGetWindowAttributeProc() {
        return dwmapi_.Get(L"Dwmapi.dll", "DwmGetWindowAttribute");
    }
    FARPROC GetLayeredWindowAttributesProc() {
        return user32_.Get(L"user32.dll", "GetLayeredWindowAttributes");
    }

  private:
    struct Entry {
        bool tried = false;
        common::UniqueModule module;
        FARPROC function = nullptr;
        FARPROC Get(const wchar_t* library, const char* name);
    };
    Entry dwmapi_;
    Entry user32_;
};

// DwmGetWindowAttribute from Dwmapi.dll, loaded by its full path in the system folder for this
// one call and freed after it, or taken from `held` while a run holds it. E_NOTIMPL when the
// library or the function is missing.
HRESULT CallDwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* buffer, DWORD size,
                                  HeldTestLibraries* held = nullptr);

// GetLayeredWindowAttributes from user32.dll, loaded the same way; false when the library or the
// function is missing or the call fails.
bool CallGetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags,
                                    HeldTestLibraries* held = nullptr);

// Why GetLayeredWindowAttributes failed, as far as the window's extended style tells:
// "エラー" for a layered window, otherwise "レイヤードウィンドウではありません".
std::wstring FormatLayeredFailure(HWND hwnd);

// The state of a combo box's button in hexadecimal with its meaning ("-" for a combination).
std::wstring FormatComboButtonState(DWORD state);
// The meaning alone; empty for a combination.
std::wstring ComboButtonStateName(DWORD state);

// True when asking the window by message cannot stop this thread: the window belongs to this
// thread, or it answered WM_NULL within the bounded time-out.
bool AnswersMessages(HWND hwnd);

}  // namespace apitest
