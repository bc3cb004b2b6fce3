// The window list's settings in Kelvo.ini: its bounds and their DPI ("Bounds"/
// "App_TOOL_WindowList_*"), its column widths at that DPI ("WindowListWidth", keyed as the main
// grid's "Width") and its two options ("WindowList"). Whether it is open is the main window's
// option ("Option"/"WindowList").
#include <windows.h>

#include <memory>

#include "app/rules/settings_ranges.h"
#include "app/settings/settings_file.h"
#include "app/window_list/window_list_window.h"
#include "storage/ini_file.h"

namespace app {
namespace {

constexpr const wchar_t* kFormName = L"App_TOOL_WindowList";
constexpr const wchar_t* kWidthSection = L"WindowListWidth";
constexpr const wchar_t* kOptionSection = L"WindowList";
constexpr const wchar_t* kHideInvisible = L"HideInvisible";
constexpr const wchar_t* kGrouped = L"Grouped";

}  // namespace

void WindowListWindow::LoadSettings() {
    if (SkipSettings()) return;
    const std::unique_ptr<SettingsIniFile> file = OpenSettings();
    if (!file) return;
    SettingsIniFile& ini = *file;
    // The box and a few rows.
    const int storedDpi = LoadFormBounds(
        ini, *this, kFormName,
        {Scale(kMinClassWidth), Scale(kSearchHeight) + 4 * grid_.DefaultRowHeight()});
    const int32_t widest = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    for (size_t i = 0; i < kColumnCount; ++i) {
        LoadStep([&] {
            const int32_t width = ReadPixels(ini, kWidthSection, kKinds[i].settingsKey,
                                             columnWidths_[i], storedDpi, Dpi());
            columnWidths_[i] = ClampToRange(width, Scale(kMinColumnWidth), widest);
            grid_.SetColWidth(static_cast<int>(i) + 1, columnWidths_[i]);
        });
    }
    for (auto [id, key] : {std::pair{ListAction::HideInvisible, kHideInvisible},
                           std::pair{ListAction::Grouped, kGrouped}}) {
        LoadStep([&] {
            ui::Action& action = ActionOf(id);
            action.SetChecked(ini.ReadBool(kOptionSection, key, action.Checked()));
        });
    }
}

void WindowListWindow::SaveSettings() {
    if (SkipSettings()) return;
    storage::IniFile ini;
    SaveFormBounds(ini, *this, kFormName);
    for (size_t i = 0; i < kColumnCount; ++i)
        ini.WriteInteger(kWidthSection, kKinds[i].settingsKey, columnWidths_[i]);
    ini.WriteBool(kOptionSection, kHideInvisible, ActionOf(ListAction::HideInvisible).Checked());
    ini.WriteBool(kOptionSection, kGrouped, ActionOf(ListAction::Grouped).Checked());
}

}  // namespace app
