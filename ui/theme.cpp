#include "ui/theme.h"

#include <dwmapi.h>

#include <cwchar>
#include <cwctype>
#include <string>

#include "common/handles.h"
#include "ui/application.h"
#include "ui/form.h"
#include "winsys/system_library.h"

namespace ui {
namespace {

constexpr const wchar_t* kPersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr DWORD kDarkModeAttribute = 20;
constexpr DWORD kDarkModeAttributeBefore20H1 = 19;

using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

}  // namespace

const wchar_t* ThemeSettingName(ThemeSetting setting) {
    switch (setting) {
        case ThemeSetting::Light:
            return L"light";
        case ThemeSetting::Dark:
            return L"dark";
        default:
            return L"system";
    }
}

std::optional<ThemeSetting> ThemeSettingFromName(std::wstring_view name) {
    for (ThemeSetting s : {ThemeSetting::System, ThemeSetting::Light, ThemeSetting::Dark}) {
        if (SameName(name, ThemeSettingName(s))) return s;
    }
    return std::nullopt;
}

bool SystemAppsUseDark() {
    common::UniqueRegistryKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_QUERY_VALUE, key.put()) !=
        ERROR_SUCCESS)
        return false;
    DWORD value = 1;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LSTATUS status = ::RegQueryValueExW(key.get(), L"AppsUseLightTheme", nullptr, &type,
                                              reinterpret_cast<BYTE*>(&value), &size);
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value && value == 0;
}

bool HighContrastOn() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    if (!::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0)) return false;
    return (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

Scheme ResolveScheme(ThemeSetting setting, bool systemDark, bool highContrast) {
    if (highContrast) return Scheme::HighContrast;
    if (setting == ThemeSetting::Dark) return Scheme::Dark;
    if (setting == ThemeSetting::System && systemDark) return Scheme::Dark;
    return Scheme::Light;
}

bool IsSchemeChangeMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SYSCOLORCHANGE) return true;
    if (msg != WM_SETTINGCHANGE) return false;
    if (wParam == SPI_SETHIGHCONTRAST) return true;
    // The system copies the area's name into the receiver for this message; it is read only
    // up to a little past the length of the one name looked for.
    const auto* area = reinterpret_cast<const wchar_t*>(lParam);
    if (!area) return false;
    return std::wstring_view(area, ::wcsnlen(area, 32)) == L"ImmersiveColorSet";
}

bool SetDarkTitleBar(HWND hwnd, bool dark) {
    static const winsys::SystemFunction<DwmSetWindowAttributeFn> set(L"dwmapi.dll",
                                                                     "DwmSetWindowAttribute");
    if (!set || !hwnd) return false;
    const BOOL value = dark ? TRUE : FALSE;
    if (SUCCEEDED(set(hwnd, kDarkModeAttribute, &value, static_cast<DWORD>(sizeof value))))
        return true;
    return SUCCEEDED(
        set(hwnd, kDarkModeAttributeBefore20H1, &value, static_cast<DWORD>(sizeof value)));
}

void ApplyScheme(Scheme scheme) {
    const bool changed = scheme != CurrentScheme();
    SetCurrentScheme(scheme);
    for (Form* form : Application::Instance().Forms()) {
        if (!form->Hwnd()) continue;
        if (changed || scheme == Scheme::Dark)
            SetDarkTitleBar(form->Hwnd(), scheme == Scheme::Dark);
        if (changed)
            ::RedrawWindow(form->Hwnd(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

}  // namespace ui
