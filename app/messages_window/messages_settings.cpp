// The messages window's settings: its bounds and DPI under "Bounds" as every window's, and in a
// section of its own the column widths, the shown groups, the children option and the line
// limit. Every value is brought into its range before it is used; Shift and Ctrl held skip the
// load and the save, as for the other windows.
#include <windows.h>

#include "app/settings/settings_file.h"
#include "app/messages_window/messages_window.h"
#include "app/rules/settings_ranges.h"
#include "capture/input.h"
#include "storage/ini_file.h"
#include "ui/dpi.h"

namespace app {
namespace {

// The keys of the column widths, in MessageColumn order.
constexpr const wchar_t* kWidthKeys[kMessageColumnCount] = {
    L"Width_Number",  L"Width_Time",   L"Width_Handle", L"Width_Class",   L"Width_Kind",
    L"Width_Message", L"Width_WParam", L"Width_LParam", L"Width_Content", L"Width_Result",
};

std::wstring GroupKey(size_t group) {
    return L"Group_" + std::wstring(capture::GroupName(static_cast<capture::MessageGroup>(group)));
}

}  // namespace

void MessagesWindow::LoadSettings() {
    if (SkipSettings()) return;
    const std::unique_ptr<SettingsIniFile> file = OpenSettings();
    if (!file) return;
    SettingsIniFile& ini = *file;
    // The caption, the status line and the header with one row.
    const int storedDpi =
        LoadFormBounds(ini, *this, kFormName,
                       {Scale(kMinClassWidth) * 2, Scale(18) + 2 * grid_.DefaultRowHeight()});
    // No column can usefully be wider than all the monitors together.
    const int32_t widest = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    for (size_t i = 0; i < columnWidths_.size(); ++i) {
        LoadStep([&] {
            const int32_t width =
                ReadPixels(ini, kSection, kWidthKeys[i], columnWidths_[i], storedDpi, Dpi());
            columnWidths_[i] = ClampToRange(width, Scale(kMinColumnWidth), widest);
        });
    }
    ArrangeControls();
    for (size_t i = 0; i < groupActions_.size(); ++i) {
        LoadStep([&] {
            groupActions_[i]->SetChecked(
                ini.ReadBool(kSection, GroupKey(i), groupActions_[i]->Checked()));
        });
    }
    LoadStep([&] {
        childrenAction_->SetChecked(
            ini.ReadBool(kSection, L"Children", childrenAction_->Checked()));
    });
    LoadStep([&] {
        const int64_t limit =
            ini.ReadInteger(kSection, L"LineLimit", static_cast<int32_t>(lines_.Limit()));
        lines_.SetLimit(MessageLines::ClampLimit(limit));
        UpdateLimitChecks();
    });
}

void MessagesWindow::SaveSettings() {
    if (SkipSettings()) return;
    storage::IniFile ini;
    SaveFormBounds(ini, *this, kFormName);
    for (size_t i = 0; i < columnWidths_.size(); ++i)
        ini.WriteInteger(kSection, kWidthKeys[i], columnWidths_[i]);
    for (size_t i = 0; i < groupActions_.size(); ++i)
        ini.WriteBool(kSection, GroupKey(i), groupActions_[i]->Checked());
    ini.WriteBool(kSection, L"Children", childrenAction_->Checked());
    ini.WriteInteger(kSection, L"LineLimit", static_cast<int32_t>(lines_.Limit()));
}

void MessagesWindow::SetLineLimit(size_t limit) {
    const size_t dropped = lines_.SetLimit(limit);
    UpdateLimitChecks();
    SyncGrid(dropped);
    UpdateCaption();
}

void MessagesWindow::UpdateLimitChecks() {
    for (size_t i = 0; i < kLimitChoices.size(); ++i) {
        if (limitActions_[i]) limitActions_[i]->SetChecked(lines_.Limit() == kLimitChoices[i]);
    }
}

}  // namespace app
