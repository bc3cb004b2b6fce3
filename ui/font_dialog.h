#pragma once
// The platform's font dialog.
#include <windows.h>

#include "ui/font.h"

namespace ui {

// The sizes in points that the dialog offers; the settings keep a stored size within them too.
inline constexpr int kFontDialogMinSize = 6;
inline constexpr int kFontDialogMaxSize = 72;

// Shows the font dialog modally, owned by `owner`, starting from `font`; only fonts that exist
// can be chosen, with their effects (underline, strike-out, colour), in the sizes above. When the
// user confirms, `font` becomes the chosen font and the result is true; cancelling changes
// nothing.
// The font's pixel height is at `dpi` (0: the system's); the dialog itself measures at the
// system's DPI, and the height is carried across both ways.
bool ChooseFontDialog(HWND owner, Font& font, int dpi = 0);

}  // namespace ui
