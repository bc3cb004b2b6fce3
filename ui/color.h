#pragma once
// Colours as the program stores them: a non-negative value is a plain RGB colour (0x00BBGGRR);
// a value with the top byte 0xFF names a system colour by its COLOR_ index, so that a font or a
// background follows the user's colour scheme and can be saved and read back as one signed
// 32-bit number. A value with the top byte 0xFE names a role of the program's palette
// (ui/palette.h), for colours that are fixed in the light scheme; it is never saved. Both are
// looked up in the current scheme's palette when drawn.
#include <windows.h>

#include <cstdint>

#include "ui/palette.h"

namespace ui {

using Color = int32_t;

constexpr Color SystemColor(int index) {
    return static_cast<Color>(0xFF000000u | static_cast<uint32_t>(index));
}
constexpr bool IsSystemColor(Color c) {
    return (static_cast<uint32_t>(c) & 0xFF000000u) == 0xFF000000u;
}
constexpr Color RoleColor(PaletteRole role) {
    return static_cast<Color>(0xFE000000u | static_cast<uint32_t>(role));
}
constexpr bool IsRoleColor(Color c) {
    return (static_cast<uint32_t>(c) & 0xFF000000u) == 0xFE000000u;
}

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kSilver = 0xC0C0C0;
inline constexpr Color kGray = 0x808080;
inline constexpr Color kBlue = 0xFF0000;
inline constexpr Color kWindowColor = SystemColor(COLOR_WINDOW);
inline constexpr Color kWindowTextColor = SystemColor(COLOR_WINDOWTEXT);
inline constexpr Color kButtonFace = SystemColor(COLOR_BTNFACE);
inline constexpr Color kButtonText = SystemColor(COLOR_BTNTEXT);
inline constexpr Color kButtonShadow = SystemColor(COLOR_BTNSHADOW);
inline constexpr Color kHighlightColor = SystemColor(COLOR_HIGHLIGHT);
inline constexpr Color kHighlightTextColor = SystemColor(COLOR_HIGHLIGHTTEXT);
inline constexpr Color kInfoBackground = SystemColor(COLOR_INFOBK);
inline constexpr Color kInfoTextColor = SystemColor(COLOR_INFOTEXT);
inline constexpr Color kGrayTextColor = SystemColor(COLOR_GRAYTEXT);
// Silver, black and black in the light scheme, of the scheme elsewhere.
inline constexpr Color kGridLineColor = RoleColor(PaletteRole::GridLine);
inline constexpr Color kFixedLineColor = RoleColor(PaletteRole::FixedLine);
inline constexpr Color kPlainTextColor = RoleColor(PaletteRole::PlainText);

// The RGB value to draw with: system colours and roles are looked up now in the current
// scheme's palette (the light scheme gives the system's own colours), plain colours pass through
// with any bits above the 24 colour bits dropped.
inline COLORREF ColorToRGB(Color c) {
    if (IsSystemColor(c)) return CurrentSystemColor(static_cast<int>(c & 0xFF));
    if (IsRoleColor(c)) return CurrentColor(static_cast<PaletteRole>(c & 0xFF));
    return static_cast<COLORREF>(c) & 0x00FFFFFFu;
}

}  // namespace ui
