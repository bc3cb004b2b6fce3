#pragma once
// Text measured in a font on a temporary bitmap, as the grid sizes its rows and columns.
#include <string>

#include "ui/font.h"

namespace app {

// Height in pixels of `text` in `font` with `extra` pixels of character spacing.
int GetFontTextHeight(const ui::Font& font, const std::wstring& text, int extra);

// Width in pixels of `text` in `font`.
int GetFontTextWidth(const ui::Font& font, const std::wstring& text);

}  // namespace app
