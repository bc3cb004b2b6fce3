// The main window's settings: bounds, columns and widths, filter, options and the grid font, in
// the INI file beside the executable. Holding Shift and Ctrl skips both the load and the save,
// which gives the user a way back to the defaults without touching the file.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "app/settings/settings_file.h"
#include "app/main_window/main_window.h"
#include "app/rules/settings_ranges.h"
#include "capture/input.h"
#include "storage/ini_file.h"
#include "ui/dpi.h"

namespace app {
namespace {

constexpr const wchar_t* kVisible = L"Visible";
constexpr const wchar_t* kWidth = L"Width";
constexpr const wchar_t* kWindow = L"Window";
constexpr const wchar_t* kOption = L"Option";
constexpr const wchar_t* kFormName = L"App_TOOLKelvo";

}  // namespace

// Every value is brought into its range before it is used, and each key is a step of its own:
// an error in one keeps that key's default, and the window starts whatever the file holds.
void MainWindow::LoadSettings() {
    BusyScope busy(*this);  // the file may be read again with messages let in
    if (SkipSettings()) return;
    const std::unique_ptr<SettingsIniFile> file = OpenSettings();
    if (!file) return;
    SettingsIniFile& ini = *file;

    // The caption, the path label and the header with one row; the pixel values of the file
    // are at the DPI they were written at.
    const int storedDpi =
        LoadFormBounds(ini, *this, kFormName,
                       {Scale(kMinClassWidth),
                        Scale(kLabelHeight) + kBorderHeight + 2 * grid_.DefaultRowHeight()});
    for (size_t i = 1; i < kKinds.size(); ++i) {
        LoadStep([&] {
            columnItems_[i]->SetChecked(
                ini.ReadBool(kVisible, kKinds[i].settingsKey, columnItems_[i]->Checked()));
        });
    }
    // No column can usefully be wider than all the monitors together.
    const int32_t widest = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    auto readWidth = [&](size_t i) {
        return ReadPixels(ini, kWidth, kKinds[i].settingsKey, columnWidths_[i], storedDpi, Dpi());
    };
    LoadStep([&] {
        RECT gridClient{};
        ::GetClientRect(grid_.Hwnd(), &gridClient);
        columnWidths_[0] = ClampToRange(readWidth(0), Scale(kMinClassWidth),
                                        std::min<int32_t>(gridClient.right, widest));
    });
    for (size_t i = 1; i < kKinds.size(); ++i) {
        LoadStep(
            [&] { columnWidths_[i] = ClampToRange(readWidth(i), Scale(kMinColumnWidth), widest); });
    }
    LoadStep([&] { ApplyColumnChoice(); });

    auto readChecked = [&](const wchar_t* section, const wchar_t* key, ui::Action* action) {
        LoadStep([&] { action->SetChecked(ini.ReadBool(section, key, action->Checked())); });
    };
    // One radio group read in this order: setting one checked unchecks the others, so with
    // consistent keys exactly the stored filter ends up checked.
    readChecked(kWindow, L"InRectWindow", &ActionOf(MainAction::UnderMouse));
    readChecked(kWindow, L"VisibleWindow", &ActionOf(MainAction::VisibleUnderMouse));
    readChecked(kWindow, L"AllWindow", &ActionOf(MainAction::AllWindows));

    // The command toggles: set the opposite first, so that it applies the stored state.
    LoadStep([&] {
        const bool onTop =
            ini.ReadBool(kOption, L"StayOnTop", ActionOf(MainAction::StayOnTop).Checked());
        ActionOf(MainAction::StayOnTop).SetChecked(!onTop);
        ToggleStayOnTop();
    });
    ActionOf(MainAction::EnumChildren).SetChecked(true);
    readChecked(kOption, L"APITestWindow", &ActionOf(MainAction::ApiTestWindow));
    readChecked(kOption, L"PropertiesWindow", &ActionOf(MainAction::Properties));
    readChecked(kOption, L"WindowList", &ActionOf(MainAction::WindowList));
    readChecked(kOption, L"TextFast", &ActionOf(MainAction::FastText));
    readChecked(kOption, L"ChangeMarks", &ActionOf(MainAction::ChangeMarks));
    changeMarks_.SetEnabled(ActionOf(MainAction::ChangeMarks).Checked());
    // "system" (the default), "light" or "dark"; another word keeps the default.
    LoadStep([&] {
        const std::wstring theme =
            ini.ReadString(kOption, L"Theme", ui::ThemeSettingName(ChosenTheme()));
        if (const auto setting = ui::ThemeSettingFromName(theme)) SetChosenTheme(*setting);
    });
    LoadStep([&] {
        const std::wstring syntax = ini.ReadString(kOption, L"SelectorSyntax",
                                                   capture::SyntaxName(tools_.Selectors().last));
        tools_.Selectors().last = capture::SyntaxFromName(syntax).value_or(tools_.Selectors().last);
        UpdateSelectorAction();
    });

    LoadStep([&] {
        const ui::Font current = grid_.GetFont();
        const storage::FontSetting before = ToFontInfo(current, Dpi());
        storage::FontSetting read = before;
        ini.SetFont(kOption, L"Font", read);
        ui::Font font = FromFontInfo(SaneFontInfo(read, before), current, Dpi());
        font.Handle();  // a font the system cannot make leaves the grid's font as it is
        grid_.SetFont(font);
    });
}

void MainWindow::SaveSettings() {
    BusyScope busy(*this);
    if (SkipSettings()) return;
    storage::IniFile ini;
    SaveFormBounds(ini, *this, kFormName);
    for (size_t i = 1; i < kKinds.size(); ++i)
        ini.WriteBool(kVisible, kKinds[i].settingsKey, columnItems_[i]->Checked());
    for (size_t i = 0; i < kKinds.size(); ++i)
        ini.WriteInteger(kWidth, kKinds[i].settingsKey, columnWidths_[i]);
    ini.WriteBool(kWindow, L"InRectWindow", ActionOf(MainAction::UnderMouse).Checked());
    ini.WriteBool(kWindow, L"VisibleWindow", ActionOf(MainAction::VisibleUnderMouse).Checked());
    ini.WriteBool(kWindow, L"AllWindow", ActionOf(MainAction::AllWindows).Checked());
    ini.WriteBool(kOption, L"StayOnTop", ActionOf(MainAction::StayOnTop).Checked());
    ini.WriteBool(kOption, L"APITestWindow", ActionOf(MainAction::ApiTestWindow).Checked());
    ini.WriteBool(kOption, L"PropertiesWindow", ActionOf(MainAction::Properties).Checked());
    ini.WriteBool(kOption, L"WindowList", ActionOf(MainAction::WindowList).Checked());
    ini.WriteBool(kOption, L"TextFast", ActionOf(MainAction::FastText).Checked());
    ini.WriteBool(kOption, L"ChangeMarks", ActionOf(MainAction::ChangeMarks).Checked());
    ini.WriteString(kOption, L"Theme", ui::ThemeSettingName(ChosenTheme()));
    ini.WriteString(kOption, L"SelectorSyntax", capture::SyntaxName(tools_.Selectors().last));
    ini.WriteFont(kOption, L"Font", ToFontInfo(grid_.GetFont(), Dpi()));
    // Releasing the file object writes the file once.
}

}  // namespace app
