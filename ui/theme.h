#pragma once
// Which scheme the program shows (ui/palette.h): the setting (follow the system, light or dark),
// the system's app mode and high contrast, and the scheme applied to every form, title bars
// included.
#include <windows.h>

#include <optional>
#include <string_view>

#include "ui/palette.h"

namespace ui {

enum class ThemeSetting { System, Light, Dark };

// "system", "light", "dark": the setting's name in the settings file.
const wchar_t* ThemeSettingName(ThemeSetting setting);
// A name in any case; nothing for another text.
std::optional<ThemeSetting> ThemeSettingFromName(std::wstring_view name);

// The system's app mode: the value AppsUseLightTheme of the current user's key
// Software\Microsoft\Windows\CurrentVersion\Themes\Personalize is 0. Light when the value
// is missing (older systems).
bool SystemAppsUseDark();
// SPI_GETHIGHCONTRAST says high contrast is on.
bool HighContrastOn();
// High contrast wins over the setting; "system" follows the app mode.
Scheme ResolveScheme(ThemeSetting setting, bool systemDark, bool highContrast);

// A message after which the scheme may have changed: WM_SETTINGCHANGE for "ImmersiveColorSet"
// (the app mode) or SPI_SETHIGHCONTRAST, and WM_SYSCOLORCHANGE.
bool IsSchemeChangeMessage(UINT msg, WPARAM wParam, LPARAM lParam);

// Asks the window manager for a dark or light title bar (DwmSetWindowAttribute with
// DWMWA_USE_IMMERSIVE_DARK_MODE, 20, or 19 on Windows 10 before build 18985), looked up at run
// time. False where the system has no such attribute: the title bar stays light.
bool SetDarkTitleBar(HWND hwnd, bool dark);

// Makes `scheme` the current one, gives every open form its title bar and repaints it whole.
void ApplyScheme(Scheme scheme);

}  // namespace ui
