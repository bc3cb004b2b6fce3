#include "ui/palette.h"

#include <array>
#include <map>

#include "common/handles.h"

namespace ui {
namespace {

constexpr size_t kRoleCount = static_cast<size_t>(PaletteRole::Count);
// The roles that stand for a system colour (Window to GrayText), and the program's own roles
// after them (GridLine to MarkText).
constexpr size_t kSystemRoles = static_cast<size_t>(PaletteRole::GridLine);
constexpr size_t kOwnRoles = kRoleCount - kSystemRoles;

constexpr std::array<int, kSystemRoles> kSystemIndex{
    COLOR_WINDOW,    COLOR_WINDOWTEXT,    COLOR_BTNFACE, COLOR_BTNTEXT,  COLOR_BTNSHADOW,
    COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_INFOBK,  COLOR_INFOTEXT, COLOR_GRAYTEXT};

// Light: the system's colours, and the program's own as they have always been: silver grid
// lines, black header lines and plain text, and the marks as light backgrounds under black
// text, readable whatever the system's and the paused colours.
constexpr std::array<COLORREF, kOwnRoles> kLightOwn{
    RGB(0xC0, 0xC0, 0xC0), RGB(0, 0, 0),          RGB(0, 0, 0), RGB(0xB8, 0xF0, 0xB8),
    RGB(0xFF, 0xF0, 0x80), RGB(0xFF, 0xB8, 0xB8), RGB(0, 0, 0)};

// High contrast: the system's colours throughout. The marks keep the window's colours (no other
// pair of system colours is sure to read in every high-contrast theme without meaning something
// else); the mark characters and the strike-out tell them apart.
constexpr std::array<int, kOwnRoles> kHighContrastOwn{
    COLOR_GRAYTEXT, COLOR_WINDOWTEXT, COLOR_WINDOWTEXT, COLOR_WINDOW,
    COLOR_WINDOW,   COLOR_WINDOW,     COLOR_WINDOWTEXT};

// Dark, every role: light text on dark greys; the marks are deep green, amber and red under
// white text, and the paused grid a dark amber: every text at a contrast of 6.8:1 or more on its
// background (the grey of disabled text 5.9:1).
constexpr std::array<COLORREF, kRoleCount> kDark{
    RGB(0x1E, 0x1E, 0x1E),  // window
    RGB(0xE6, 0xE6, 0xE6),  // window text
    RGB(0x2D, 0x2D, 0x30),  // face
    RGB(0xE6, 0xE6, 0xE6),  // face text
    RGB(0x5A, 0x5A, 0x5E),  // face shadow
    RGB(0x26, 0x4F, 0x78),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0x3A, 0x35, 0x20),  // paused background
    RGB(0xF0, 0xE6, 0xC8),  // paused text
    RGB(0x9A, 0x9A, 0x9A),  // grey text
    RGB(0x3C, 0x3C, 0x3C),  // grid lines
    RGB(0x6A, 0x6A, 0x6A),  // header lines
    RGB(0xE6, 0xE6, 0xE6),  // plain text
    RGB(0x1F, 0x5A, 0x2A),  // added
    RGB(0x6B, 0x5A, 0x00),  // changed
    RGB(0x7A, 0x28, 0x28),  // vanished
    RGB(0xFF, 0xFF, 0xFF),  // mark text
};

Scheme g_scheme = Scheme::Light;

}  // namespace

COLORREF PaletteColor(Scheme scheme, PaletteRole role) {
    const auto i = static_cast<size_t>(role);
    if (i >= kRoleCount) return RGB(0, 0, 0);
    if (scheme == Scheme::Dark) return kDark[i];
    if (i < kSystemRoles) return ::GetSysColor(kSystemIndex[i]);
    if (scheme == Scheme::HighContrast) return ::GetSysColor(kHighContrastOwn[i - kSystemRoles]);
    return kLightOwn[i - kSystemRoles];
}

PaletteRole RoleOfSystemColor(int index) {
    for (size_t i = 0; i < kSystemRoles; ++i) {
        if (kSystemIndex[i] == index) return static_cast<PaletteRole>(i);
    }
    return PaletteRole::Count;
}

COLORREF SchemeSystemColor(Scheme scheme, int index) {
    const PaletteRole role = RoleOfSystemColor(index);
    if (role == PaletteRole::Count) return ::GetSysColor(index);
    return PaletteColor(scheme, role);
}

Scheme CurrentScheme() {
    return g_scheme;
}

void SetCurrentScheme(Scheme scheme) {
    g_scheme = scheme;
}

HBRUSH SolidBrushOf(COLORREF color) {
    static std::map<COLORREF, common::UniqueBrush> brushes;
    auto it = brushes.find(color);
    if (it == brushes.end()) {
        common::UniqueBrush brush(::CreateSolidBrush(color));
        if (!brush) return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        it = brushes.emplace(color, std::move(brush)).first;
    }
    return it->second.get();
}

HBRUSH CurrentSystemBrush(int index) {
    if (g_scheme == Scheme::Light) return ::GetSysColorBrush(index);
    return SolidBrushOf(CurrentSystemColor(index));
}

}  // namespace ui
