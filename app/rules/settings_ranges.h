#pragma once
// The ranges that the values of the settings file are brought into before they are used. The
// file is edited by hand, copied between machines and sometimes damaged: no value of it may stop
// the program or leave a window that the user cannot see or use.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/geometry.h"
#include "storage/ini_file.h"

namespace app {

// The narrowest class-name column (the grid's default column width) and the narrowest other
// column, in pixels at 96 pixels per inch.
inline constexpr int32_t kMinClassWidth = 64;
inline constexpr int32_t kMinColumnWidth = 10;

// A Boolean written as a word, as users write it: "true", "yes", "on" or "false", "no", "off",
// in any case, with blanks around it. Nothing for any other text, which is then read as a number.
std::optional<bool> BoolWord(std::wstring_view text);

// A size between its minimum and its maximum (for a column width, the virtual screen's width,
// which no column can usefully exceed); a maximum below the minimum gives the minimum, so that
// the minimum always wins.
int32_t ClampToRange(int32_t value, int32_t minimum, int32_t maximum);

// A font size in points within what the font dialog offers.
int32_t ClampFontSize(int32_t points);
// A font name the platform can take: 1 to 31 characters (what a LOGFONT holds), no control
// characters. Another name keeps the font that the window had.
bool IsUsableFontName(std::wstring_view name);
// A colour as the program stores it: a plain RGB value, or a system colour by its index.
bool IsColorValue(int32_t color);

// A font read from the file with each part that is out of range taken from `fallback` (name,
// colour) or brought into range (size); the character set is already clamped by the reading.
storage::FontSetting SaneFontInfo(const storage::FontSetting& read,
                                  const storage::FontSetting& fallback);

// A stored list index: itself when 0 <= index < count, else `fallback`.
int32_t IndexInRange(int32_t index, int32_t count, int32_t fallback);

}  // namespace app
