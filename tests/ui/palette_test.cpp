// The palette as a table: the light scheme is the system's colours and the program's fixed ones
// as they always were, high contrast is the system's colours for every role, the dark scheme's
// text reads on its backgrounds; the scheme each setting gives, the setting's names, and the
// messages after which the scheme is read again.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "tests/support/contrast.h"
#include "ui/color.h"
#include "ui/palette.h"
#include "ui/theme.h"

namespace {

using ui::PaletteColor;
using ui::PaletteRole;
using ui::Scheme;

struct RoleCase {
    PaletteRole role;
    int systemIndex;   // the system colour the role reads, or -1
    COLORREF fixed;    // the light scheme's value when it reads none
    int highContrast;  // the system colour it reads in high contrast
};

constexpr RoleCase kRoles[] = {
    {PaletteRole::Window, COLOR_WINDOW, 0, COLOR_WINDOW},
    {PaletteRole::WindowText, COLOR_WINDOWTEXT, 0, COLOR_WINDOWTEXT},
    {PaletteRole::Face, COLOR_BTNFACE, 0, COLOR_BTNFACE},
    {PaletteRole::FaceText, COLOR_BTNTEXT, 0, COLOR_BTNTEXT},
    {PaletteRole::FaceShadow, COLOR_BTNSHADOW, 0, COLOR_BTNSHADOW},
    {PaletteRole::Highlight, COLOR_HIGHLIGHT, 0, COLOR_HIGHLIGHT},
    {PaletteRole::HighlightText, COLOR_HIGHLIGHTTEXT, 0, COLOR_HIGHLIGHTTEXT},
    {PaletteRole::InfoBackground, COLOR_INFOBK, 0, COLOR_INFOBK},
    {PaletteRole::InfoText, COLOR_INFOTEXT, 0, COLOR_INFOTEXT},
    {PaletteRole::GrayText, COLOR_GRAYTEXT, 0, COLOR_GRAYTEXT},
    {PaletteRole::GridLine, -1, RGB(0xC0, 0xC0, 0xC0), COLOR_GRAYTEXT},
    {PaletteRole::FixedLine, -1, RGB(0, 0, 0), COLOR_WINDOWTEXT},
    {PaletteRole::PlainText, -1, RGB(0, 0, 0), COLOR_WINDOWTEXT},
    {PaletteRole::AddedMark, -1, RGB(0xB8, 0xF0, 0xB8), COLOR_WINDOW},
    {PaletteRole::ChangedMark, -1, RGB(0xFF, 0xF0, 0x80), COLOR_WINDOW},
    {PaletteRole::RemovedMark, -1, RGB(0xFF, 0xB8, 0xB8), COLOR_WINDOW},
    {PaletteRole::MarkText, -1, RGB(0, 0, 0), COLOR_WINDOWTEXT},
};

TEST(Palette, LightIsTheSystemsColoursAndTheFixedOnesAsBefore) {
    for (const RoleCase& c : kRoles) {
        const COLORREF expected = c.systemIndex >= 0 ? GetSysColor(c.systemIndex) : c.fixed;
        EXPECT_EQ(PaletteColor(Scheme::Light, c.role), expected)
            << "role " << static_cast<int>(c.role);
        if (c.systemIndex >= 0) {
            EXPECT_EQ(ui::RoleOfSystemColor(c.systemIndex), c.role);
        }
    }
    EXPECT_EQ(ui::RoleOfSystemColor(COLOR_MENUBAR), PaletteRole::Count);
    EXPECT_EQ(ui::SchemeSystemColor(Scheme::Dark, COLOR_MENUBAR), GetSysColor(COLOR_MENUBAR));
}

TEST(Palette, HighContrastIsTheSystemsColoursForEveryRole) {
    for (const RoleCase& c : kRoles) {
        EXPECT_EQ(PaletteColor(Scheme::HighContrast, c.role), GetSysColor(c.highContrast))
            << "role " << static_cast<int>(c.role);
    }
}

TEST(Palette, DarkTextReadsOnEveryDarkBackground) {
    struct Pair {
        PaletteRole text, background;
    };
    constexpr Pair kPairs[] = {
        {PaletteRole::WindowText, PaletteRole::Window},
        {PaletteRole::PlainText, PaletteRole::Window},
        {PaletteRole::GrayText, PaletteRole::Window},
        {PaletteRole::FaceText, PaletteRole::Face},
        {PaletteRole::HighlightText, PaletteRole::Highlight},
        {PaletteRole::InfoText, PaletteRole::InfoBackground},
        {PaletteRole::MarkText, PaletteRole::AddedMark},
        {PaletteRole::MarkText, PaletteRole::ChangedMark},
        {PaletteRole::MarkText, PaletteRole::RemovedMark},
    };
    for (const Pair& p : kPairs) {
        const COLORREF text = PaletteColor(Scheme::Dark, p.text);
        const COLORREF back = PaletteColor(Scheme::Dark, p.background);
        EXPECT_GE(testing_support::ContrastRatio(text, back), 4.5)
            << std::hex << text << " on " << back;
    }
    for (PaletteRole back : {PaletteRole::Window, PaletteRole::Face, PaletteRole::InfoBackground,
                             PaletteRole::AddedMark, PaletteRole::RemovedMark}) {
        EXPECT_TRUE(testing_support::IsDark(PaletteColor(Scheme::Dark, back)))
            << static_cast<int>(back);
    }
}

// The colours the windows store (system colours, roles) are drawn in the current scheme.
TEST(Palette, StoredColoursAreDrawnInTheCurrentScheme) {
    ui::SetCurrentScheme(Scheme::Dark);
    EXPECT_EQ(ui::ColorToRGB(ui::kWindowColor), PaletteColor(Scheme::Dark, PaletteRole::Window));
    EXPECT_EQ(ui::ColorToRGB(ui::kGridLineColor),
              PaletteColor(Scheme::Dark, PaletteRole::GridLine));
    EXPECT_EQ(ui::ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3)) << "a plain colour stays";
    ui::SetCurrentScheme(Scheme::Light);
    EXPECT_EQ(ui::ColorToRGB(ui::kWindowColor), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ui::ColorToRGB(ui::kGridLineColor), RGB(0xC0, 0xC0, 0xC0));
}

TEST(Theme, EachSettingGivesItsSchemeAndHighContrastWins) {
    using ui::ThemeSetting;
    struct Case {
        ThemeSetting setting;
        bool systemDark, highContrast;
        Scheme scheme;
    };
    constexpr Case kCases[] = {
        {ThemeSetting::System, false, false, Scheme::Light},
        {ThemeSetting::System, true, false, Scheme::Dark},
        {ThemeSetting::Light, true, false, Scheme::Light},
        {ThemeSetting::Dark, false, false, Scheme::Dark},
        {ThemeSetting::System, true, true, Scheme::HighContrast},
        {ThemeSetting::Dark, false, true, Scheme::HighContrast},
        {ThemeSetting::Light, false, true, Scheme::HighContrast},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ui::ResolveScheme(c.setting, c.systemDark, c.highContrast), c.scheme)
            << static_cast<int>(c.setting) << " " << c.systemDark << " " << c.highContrast;
    }
}

TEST(Theme, SettingNamesInAnyCase) {
    EXPECT_EQ(ui::ThemeSettingFromName(L"system"), ui::ThemeSetting::System);
    EXPECT_EQ(ui::ThemeSettingFromName(L"Light"), ui::ThemeSetting::Light);
    EXPECT_EQ(ui::ThemeSettingFromName(L"DARK"), ui::ThemeSetting::Dark);
    EXPECT_EQ(ui::ThemeSettingFromName(L""), std::nullopt);
    EXPECT_EQ(ui::ThemeSettingFromName(L"darker"), std::nullopt);
    for (auto s : {ui::ThemeSetting::System, ui::ThemeSetting::Light, ui::ThemeSetting::Dark})
        EXPECT_EQ(ui::ThemeSettingFromName(ui::ThemeSettingName(s)), s);
}

TEST(Theme, MessagesAfterWhichTheSchemeIsReadAgain) {
    const wchar_t* immersive = L"ImmersiveColorSet";
    const wchar_t* policy = L"Policy";
    EXPECT_TRUE(
        ui::IsSchemeChangeMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(immersive)));
    EXPECT_TRUE(ui::IsSchemeChangeMessage(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0));
    EXPECT_TRUE(ui::IsSchemeChangeMessage(WM_SYSCOLORCHANGE, 0, 0));
    EXPECT_FALSE(ui::IsSchemeChangeMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(policy)));
    EXPECT_FALSE(ui::IsSchemeChangeMessage(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0));
    EXPECT_FALSE(
        ui::IsSchemeChangeMessage(WM_DISPLAYCHANGE, 0, reinterpret_cast<LPARAM>(immersive)));
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The Windows build number as the system has it (GetVersionEx lies to programs without a
// manifest that names the version).
DWORD BuildNumber() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto get = reinterpret_cast<RtlGetVersionFn>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion"));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    return get && get(&info) == 0 ? info.dwBuildNumber : 0;
}

// The dark title bar is asked of the window manager, which takes it from Windows 10 1809 on;
// without a window there is nothing to ask.
TEST(Theme, DarkTitleBarWhereTheSystemHasTheAttribute) {
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"title", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    const bool dark = ui::SetDarkTitleBar(hwnd, true);
    const bool light = ui::SetDarkTitleBar(hwnd, false);
    DestroyWindow(hwnd);
    if (UnderWine()) {
        // Wine's DWM answers S_OK to every attribute and draws its own, light, title bars.
        std::printf("under Wine the dark title bar answers %d, the light one %d\n", dark, light);
    } else if (BuildNumber() >= 17763) {
        EXPECT_TRUE(dark) << "build " << BuildNumber();
        EXPECT_TRUE(light);
    }
    EXPECT_FALSE(ui::SetDarkTitleBar(nullptr, true));
}

}  // namespace
