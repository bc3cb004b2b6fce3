#pragma once
// The platform's font dialog.
#include <windows.h>

#include "ui/font.h"

namespace ui {

// Shows the font dialog modally, owned by `owner`, starting from `font`; only fonts that exist
// can be chosen, with their effects (underline, strike-out, colour). When the user confirms,
// `font` becomes the chosen font and the result is true; cancelling changes nothing.
bool ChooseFontDialog(HWND owner, Font& font);

}  // namespace ui
