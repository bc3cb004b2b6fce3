#pragma once
// A small modal input box: a prompt, one line of text (prefilled and selected), OK and
// キャンセル. Built from an in-memory dialog template in the dialog font, which the system scales
// with the monitor's DPI.
#include <windows.h>

#include <optional>
#include <string>

namespace app {

// The text the user confirmed with OK (or Enter); none for キャンセル, Esc or the close box.
std::optional<std::wstring> AskText(HWND owner, const std::wstring& caption,
                                    const std::wstring& prompt, const std::wstring& initial);

}  // namespace app
