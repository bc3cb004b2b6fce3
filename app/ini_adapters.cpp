#include "app/ini_adapters.h"

#include <algorithm>

#include "app/settings_ranges.h"
#include "common/checked.h"
#include "ui/dpi.h"

namespace app {

TRect FormIniControl::BoundsRect() const {
    return ToTRect(form_.BoundsRect());
}

void FormIniControl::SetBoundsRect(const TRect& rect) {
    form_.SetBounds(rect.Left, rect.Top, checked::Cast<int>(RectWidth(rect)),
                    checked::Cast<int>(RectHeight(rect)));
}

TRect FormIniControl::FromStored(const TRect& stored) const {
    if (storedDpi_ <= 0) return stored;
    const int dpi = ui::DpiOfRect(ToRECT(stored));
    if (dpi == storedDpi_) return stored;
    const int64_t width = ui::ScaleBetween(
        static_cast<int>(std::clamp<int64_t>(RectWidth(stored), INT32_MIN, INT32_MAX)), storedDpi_,
        dpi);
    const int64_t height = ui::ScaleBetween(
        static_cast<int>(std::clamp<int64_t>(RectHeight(stored), INT32_MIN, INT32_MAX)), storedDpi_,
        dpi);
    return {stored.Left, stored.Top,
            static_cast<int32_t>(std::clamp<int64_t>(stored.Left + width, INT32_MIN, INT32_MAX)),
            static_cast<int32_t>(std::clamp<int64_t>(stored.Top + height, INT32_MIN, INT32_MAX))};
}

SIZE FormIniControl::MinSize() const {
    return {ui::SystemMetricForDpi(SM_CXMINTRACK, form_.Dpi()),
            ui::SystemMetricForDpi(SM_CYMINTRACK, form_.Dpi())};
}

SIZE FormIniControl::MaxSize() const {
    return {ui::SystemMetricForDpi(SM_CXMAXTRACK, form_.Dpi()),
            ui::SystemMetricForDpi(SM_CYMAXTRACK, form_.Dpi())};
}

namespace {

constexpr int kMinStoredDpi = 48;
constexpr int kMaxStoredDpi = 960;

}  // namespace

int ReadStoredDpi(storage::TMyIniFile& ini, const std::wstring& formName) {
    const int stored = ini.ReadInteger(L"Bounds", formName + L"_Dpi", ui::kDesignDpi);
    return stored >= kMinStoredDpi && stored <= kMaxStoredDpi ? stored : ui::kDesignDpi;
}

int StoredBoundsDpi(storage::TMyIniFile& ini, const std::wstring& formName, int storedDpi) {
    return ini.ReadString(L"Bounds", formName + L"_Left", L"").empty() ? 0 : storedDpi;
}

void WriteStoredDpi(storage::TMyIniFile& ini, const std::wstring& formName, int dpi) {
    ini.WriteInteger(L"Bounds", formName + L"_Dpi", dpi);
}

int32_t ReadPixels(storage::TMyIniFile& ini, std::wstring_view section, std::wstring_view key,
                   int32_t current, int storedDpi, int dpi) {
    if (ini.ReadString(section, key, L"").empty()) return current;
    return ui::ScaleBetween(ini.ReadInteger(section, key, current), storedDpi, dpi);
}

bool SettingsIniFile::ReadBool(std::wstring_view section, std::wstring_view key,
                               bool defaultValue) {
    if (const std::optional<bool> word = BoolWord(ReadString(section, key, L""))) return *word;
    return TMyIniFile::ReadBool(section, key, defaultValue);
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

storage::TMyFontInfo ToFontInfo(const ui::Font& font, int dpi) {
    const ui::FontDesc& d = font.Desc();
    storage::TMyFontInfo info;
    info.Name = d.name;
    info.Size = font.Size(dpi);
    info.Color = d.color;
    info.Bold = d.bold;
    info.Italic = d.italic;
    info.Underline = d.underline;
    info.StrikeOut = d.strikeOut;
    info.Charset = d.charset;
    return info;
}

ui::Font FromFontInfo(const storage::TMyFontInfo& info, const ui::Font& base, int dpi) {
    ui::Font font = base;
    font.SetName(info.Name);
    if (info.Size != font.Size(dpi)) font.SetSize(info.Size, dpi);
    font.SetColor(info.Color);
    font.SetStyle(info.Bold, info.Italic, info.Underline, info.StrikeOut);
    font.SetCharset(info.Charset);
    return font;
}

}  // namespace app
