#include "app/settings/settings_file.h"

#include <algorithm>

#include "app/rules/settings_ranges.h"
#include "capture/input.h"
#include "common/checked.h"
#include "ui/dpi.h"

namespace app {

bool SkipSettings() {
    return capture::AreKeysDown({VK_SHIFT, VK_CONTROL});
}

int LoadFormBounds(SettingsIniFile& ini, ui::Form& form, const std::wstring& formName,
                   SIZE usableClient) {
    int storedDpi = ui::kDesignDpi;
    LoadStep([&] { storedDpi = ReadStoredDpi(ini, formName); });
    LoadStep([&] {
        FormIniControl control(form, formName, StoredBoundsDpi(ini, formName, storedDpi),
                               usableClient);
        ini.SetMonitorBoundsRect(L"Bounds", control);
    });
    return storedDpi;
}

void SaveFormBounds(storage::IniFile& ini, ui::Form& form, const std::wstring& formName) {
    const FormIniControl control(form, formName);
    ini.WriteBoundsRect(L"Bounds", control);
    WriteStoredDpi(ini, formName, form.Dpi());
}

common::Rect FormIniControl::BoundsRect() const {
    return common::ToRect(form_.BoundsRect());
}

void FormIniControl::SetBoundsRect(const common::Rect& rect) {
    form_.SetBounds(rect.left, rect.top, common::checked::Cast<int>(common::RectWidth(rect)),
                    common::checked::Cast<int>(common::RectHeight(rect)));
}

common::Rect FormIniControl::FromStored(const common::Rect& stored) const {
    if (storedDpi_ <= 0) return stored;
    const int dpi = ui::DpiOfRect(common::ToRECT(stored));
    if (dpi == storedDpi_) return stored;
    const int64_t width = ui::ScaleBetween(
        static_cast<int>(std::clamp<int64_t>(common::RectWidth(stored), INT32_MIN, INT32_MAX)),
        storedDpi_, dpi);
    const int64_t height = ui::ScaleBetween(
        static_cast<int>(std::clamp<int64_t>(common::RectHeight(stored), INT32_MIN, INT32_MAX)),
        storedDpi_, dpi);
    return {stored.left, stored.top,
            static_cast<int32_t>(std::clamp<int64_t>(stored.left + width, INT32_MIN, INT32_MAX)),
            static_cast<int32_t>(std::clamp<int64_t>(stored.top + height, INT32_MIN, INT32_MAX))};
}

SIZE FormIniControl::MinSize() const {
    return {ui::SystemMetricForDpi(SM_CXMINTRACK, form_.Dpi()),
            ui::SystemMetricForDpi(SM_CYMINTRACK, form_.Dpi())};
}

// The frame around the client area as the window has it now, added to the usable client size.
SIZE FormIniControl::UsableSize() const {
    const RECT bounds = form_.BoundsRect();
    RECT client{};
    ::GetClientRect(form_.Hwnd(), &client);
    const LONG frameWidth = (bounds.right - bounds.left) - client.right;
    const LONG frameHeight = (bounds.bottom - bounds.top) - client.bottom;
    const SIZE least = MinSize();
    return {std::max<LONG>(least.cx, usableClient_.cx + frameWidth),
            std::max<LONG>(least.cy, usableClient_.cy + frameHeight)};
}

int32_t FormIniControl::CaptionHeight() const {
    return ui::SystemMetricForDpi(SM_CYCAPTION, form_.Dpi()) +
           ui::SystemMetricForDpi(SM_CYFRAME, form_.Dpi());
}

SIZE FormIniControl::MaxSize() const {
    return {ui::SystemMetricForDpi(SM_CXMAXTRACK, form_.Dpi()),
            ui::SystemMetricForDpi(SM_CYMAXTRACK, form_.Dpi())};
}

namespace {

constexpr int kMinStoredDpi = 48;
constexpr int kMaxStoredDpi = 960;

}  // namespace

int ReadStoredDpi(storage::IniFile& ini, const std::wstring& formName) {
    const int stored = ini.ReadInteger(L"Bounds", formName + L"_Dpi", ui::kDesignDpi);
    return stored >= kMinStoredDpi && stored <= kMaxStoredDpi ? stored : ui::kDesignDpi;
}

int StoredBoundsDpi(storage::IniFile& ini, const std::wstring& formName, int storedDpi) {
    return ini.ReadString(L"Bounds", formName + L"_Left", L"").empty() ? 0 : storedDpi;
}

void WriteStoredDpi(storage::IniFile& ini, const std::wstring& formName, int dpi) {
    ini.WriteInteger(L"Bounds", formName + L"_Dpi", dpi);
}

int32_t ReadPixels(storage::IniFile& ini, std::wstring_view section, std::wstring_view key,
                   int32_t current, int storedDpi, int dpi) {
    if (ini.ReadString(section, key, L"").empty()) return current;
    return ui::ScaleBetween(ini.ReadInteger(section, key, current), storedDpi, dpi);
}

bool SettingsIniFile::ReadBool(std::wstring_view section, std::wstring_view key,
                               bool defaultValue) {
    if (const std::optional<bool> word = BoolWord(ReadString(section, key, L""))) return *word;
    return IniFile::ReadBool(section, key, defaultValue);
}

void SettingsIniFile::SetBool(std::wstring_view section, std::wstring_view key, bool& value) {
    value = ReadBool(section, key, value);
}

std::unique_ptr<SettingsIniFile> OpenSettings() {
    try {
        return std::make_unique<SettingsIniFile>();
    } catch (...) {
        return nullptr;
    }
}

void LoadStep(const std::function<void()>& step) noexcept {
    try {
        step();
    } catch (...) {
        // The setting keeps its default.
    }
}

storage::FontSetting ToFontInfo(const ui::Font& font, int dpi) {
    const ui::FontDesc& d = font.Desc();
    storage::FontSetting info;
    info.name = d.name;
    info.size = font.Size(dpi);
    info.color = d.color;
    info.bold = d.bold;
    info.italic = d.italic;
    info.underline = d.underline;
    info.strikeOut = d.strikeOut;
    info.charset = d.charset;
    return info;
}

ui::Font FromFontInfo(const storage::FontSetting& info, const ui::Font& base, int dpi) {
    ui::Font font = base;
    font.SetName(info.name);
    if (info.size != font.Size(dpi)) font.SetSize(info.size, dpi);
    font.SetColor(info.color);
    font.SetStyle(info.bold, info.italic, info.underline, info.strikeOut);
    font.SetCharset(info.charset);
    return font;
}

}  // namespace app
