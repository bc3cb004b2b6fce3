// The main window's settings: bounds, columns and widths, filter, options and the grid font, in
// the INI file beside the executable. Holding Shift and Ctrl skips both the load and the save,
// which gives the user a way back to the defaults without touching the file.
#include <windows.h>

#include "app/ini_adapters.h"
#include "app/main_window.h"
#include "capture/input.h"
#include "storage/ini_file.h"

namespace app {
namespace {

constexpr const wchar_t* kBounds = L"Bounds";
constexpr const wchar_t* kVisible = L"Visible";
constexpr const wchar_t* kWidth = L"Width";
constexpr const wchar_t* kWindow = L"Window";
constexpr const wchar_t* kOption = L"Option";
constexpr const wchar_t* kFormName = L"App_TOOLKelvo";
constexpr int32_t kMinClassWidth = 64;  // the grid's default column width
constexpr int32_t kMinWidth = 10;

bool SkipSettings() { return AreKeysDown({VK_SHIFT, VK_CONTROL}); }

}  // namespace

void TApp_TOOLKelvo::LoadSettings() {
    if (SkipSettings()) return;
    storage::TMyIniFile ini;
    FormIniControl form(*this, kFormName);
    ini.SetMonitorBoundsRect(kBounds, form);

    for (size_t i = 1; i < kKinds.size(); ++i) {
        columnItems_[i]->SetChecked(
            ini.ReadBool(kVisible, kKinds[i].settingsKey, columnItems_[i]->Checked()));
    }
    RECT gridClient{};
    ::GetClientRect(Grid_Kelvo.hwnd(), &gridClient);
    int32_t classWidth = ini.ReadInteger(kWidth, kKinds[0].settingsKey, columnItems_[0]->Tag());
    if (classWidth < kMinClassWidth) {
        classWidth = kMinClassWidth;
    } else if (classWidth > gridClient.right) {
        classWidth = gridClient.right;
    }
    columnItems_[0]->SetTag(classWidth);
    for (size_t i = 1; i < kKinds.size(); ++i) {
        const int32_t w = ini.ReadInteger(kWidth, kKinds[i].settingsKey, columnItems_[i]->Tag());
        columnItems_[i]->SetTag(std::max(w, kMinWidth));
    }
    MenuItem_Item_HandleClick();

    // One radio group read in this order: setting one checked unchecks the others, so with
    // consistent keys exactly the stored filter ends up checked.
    Action_Window_PtInRect->SetChecked(
        ini.ReadBool(kWindow, L"InRectWindow", Action_Window_PtInRect->Checked()));
    Action_Window_Visible->SetChecked(
        ini.ReadBool(kWindow, L"VisibleWindow", Action_Window_Visible->Checked()));
    Action_Window_All->SetChecked(ini.ReadBool(kWindow, L"AllWindow", Action_Window_All->Checked()));

    // The command toggles: set the opposite first, so that it applies the stored state.
    const bool onTop = ini.ReadBool(kOption, L"StayOnTop", Action_Opt_StayOnTop->Checked());
    Action_Opt_StayOnTop->SetChecked(!onTop);
    Action_Opt_StayOnTopExecute();
    Action_Opt_EnumChildWindow->SetChecked(true);
    Action_Opt_DispAPITest->SetChecked(
        ini.ReadBool(kOption, L"APITestWindow", Action_Opt_DispAPITest->Checked()));
    Action_Opt_TextFast->SetChecked(
        ini.ReadBool(kOption, L"TextFast", Action_Opt_TextFast->Checked()));

    storage::TMyFontInfo font = ToFontInfo(Grid_Kelvo.GetFont());
    ini.SetFont(kOption, L"Font", font);
    Grid_Kelvo.SetFont(FromFontInfo(font, Grid_Kelvo.GetFont()));
}

void TApp_TOOLKelvo::SaveSettings() {
    if (SkipSettings()) return;
    storage::TMyIniFile ini;
    const FormIniControl form(*this, kFormName);
    ini.WriteBoundsRect(kBounds, form);
    for (size_t i = 1; i < kKinds.size(); ++i)
        ini.WriteBool(kVisible, kKinds[i].settingsKey, columnItems_[i]->Checked());
    for (size_t i = 0; i < kKinds.size(); ++i)
        ini.WriteInteger(kWidth, kKinds[i].settingsKey, columnItems_[i]->Tag());
    ini.WriteBool(kWindow, L"InRectWindow", Action_Window_PtInRect->Checked());
    ini.WriteBool(kWindow, L"VisibleWindow", Action_Window_Visible->Checked());
    ini.WriteBool(kWindow, L"AllWindow", Action_Window_All->Checked());
    ini.WriteBool(kOption, L"StayOnTop", Action_Opt_StayOnTop->Checked());
    ini.WriteBool(kOption, L"APITestWindow", Action_Opt_DispAPITest->Checked());
    ini.WriteBool(kOption, L"TextFast", Action_Opt_TextFast->Checked());
    ini.WriteFont(kOption, L"Font", ToFontInfo(Grid_Kelvo.GetFont()));
    // Releasing the file object writes the file once.
}

}  // namespace app
