#pragma once
// The program's error dialog.
#include <string>

namespace app {

// Shows `text` in the program's message dialog with one OK button; an empty caption gives the
// product name.
void ShowErrorMessage(const std::wstring& text, const std::wstring& caption);

}  // namespace app
