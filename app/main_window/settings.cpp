// The main window's settings: bounds, columns and widths, filter, options and the grid font, in
// the INI file beside the executable. Holding Shift and Ctrl skips both the load and the save,
// which gives the user a way back to the defaults without touching the file.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "app/main_window/ini_adapters.h"
#include "app/main_window/main_window.h"
#include "app/rules/settings_ranges.h"
#include "capture/input.h"
#include "storage/ini_file.h"
#include "ui/dpi.h"

namespace app {
namespace {

constexpr const wchar_t* kBounds = L"Bounds";
constexpr const wchar_t* kVisible = L"Visible";
constexpr const wchar_t* kWidth = L"Width";
constexpr const wchar_t* kWindow = L"Window";
constexpr const wchar_t* kOption = L"Option";
constexpr const wchar_t* kFormName = L"App_TOOLKelvo";

bool SkipSettings() {
    return capture::AreKeysDown({VK_SHIFT, VK_CONTROL});
}

}  // namespace

// Every value is brought into its range before it is used, and each key is a step of its own:
// an error in one keeps that key's default, and the window starts whatever the file holds.
void MainWindow::LoadSettings() {
    BusyScope busy(*this);  // the file may be read again with messages let in
    if (SkipSettings()) return;
    const std::unique_ptr<SettingsIniFile> file = OpenSettings();
    if (!file) return;
    SettingsIniFile& ini = *file;

    // The pixel values of the file, at the DPI they were written at.
    int storedDpi = ui::kDesignDpi;
    LoadStep([&] { storedDpi = ReadStoredDpi(ini, kFormName); });
    LoadStep([&] {
        // The caption, the path label and the header with one row.
        const SIZE usable{Scale(kMinClassWidth),
                          Scale(kLabelHeight) + kBorderHeight + 2 * grid_.DefaultRowHeight()};
        FormIniControl form(*this, kFormName, StoredBoundsDpi(ini, kFormName, storedDpi), usable);
        ini.SetMonitorBoundsRect(kBounds, form);
    });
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
    readChecked(kWindow, L"InRectWindow", underMouseAction_);
    readChecked(kWindow, L"VisibleWindow", visibleUnderMouseAction_);
    readChecked(kWindow, L"AllWindow", allWindowsAction_);

    // The command toggles: set the opposite first, so that it applies the stored state.
    LoadStep([&] {
        const bool onTop = ini.ReadBool(kOption, L"StayOnTop", stayOnTopAction_->Checked());
        stayOnTopAction_->SetChecked(!onTop);
        ToggleStayOnTop();
    });
    enumChildrenAction_->SetChecked(true);
    readChecked(kOption, L"APITestWindow", apiTestAction_);
    readChecked(kOption, L"TextFast", fastTextAction_);
    readChecked(kOption, L"ChangeMarks", changeMarksAction_);
    changeMarks_.SetEnabled(changeMarksAction_->Checked());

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
    const FormIniControl form(*this, kFormName);
    ini.WriteBoundsRect(kBounds, form);
    WriteStoredDpi(ini, kFormName, Dpi());
    for (size_t i = 1; i < kKinds.size(); ++i)
        ini.WriteBool(kVisible, kKinds[i].settingsKey, columnItems_[i]->Checked());
    for (size_t i = 0; i < kKinds.size(); ++i)
        ini.WriteInteger(kWidth, kKinds[i].settingsKey, columnWidths_[i]);
    ini.WriteBool(kWindow, L"InRectWindow", underMouseAction_->Checked());
    ini.WriteBool(kWindow, L"VisibleWindow", visibleUnderMouseAction_->Checked());
    ini.WriteBool(kWindow, L"AllWindow", allWindowsAction_->Checked());
    ini.WriteBool(kOption, L"StayOnTop", stayOnTopAction_->Checked());
    ini.WriteBool(kOption, L"APITestWindow", apiTestAction_->Checked());
    ini.WriteBool(kOption, L"TextFast", fastTextAction_->Checked());
    ini.WriteBool(kOption, L"ChangeMarks", changeMarksAction_->Checked());
    ini.WriteFont(kOption, L"Font", ToFontInfo(grid_.GetFont(), Dpi()));
    // Releasing the file object writes the file once.
}

}  // namespace app
