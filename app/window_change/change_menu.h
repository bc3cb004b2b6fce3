#pragma once
// The submenu "ウィンドウを操作": the changes of one window, for any window that lists windows
// (the main window, the properties window, a window list). `target` names the window when an
// item is chosen (null: none, and the items are disabled); `owner` is the window that owns the
// input boxes and the confirmation.
#include <windows.h>

#include <functional>

#include "app/window_change/window_changer.h"
#include "ui/menu.h"

namespace app {

inline constexpr const wchar_t* kChangeMenuCaption = L"ウィンドウを操作(&O)";

// Fills `menu` (empty) with the change items; `changer` and `menu` outlive the items.
void BuildChangeMenu(ui::PopupMenu& menu, std::function<HWND()> target, std::function<HWND()> owner,
                     WindowChanger& changer);

}  // namespace app
