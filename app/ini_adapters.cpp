#include "app/ini_adapters.h"

#include "app/settings_ranges.h"
#include "common/checked.h"

namespace app {

TRect FormIniControl::BoundsRect() const { return ToTRect(form_.BoundsRect()); }

void FormIniControl::SetBoundsRect(const TRect& rect) {
    form_.SetBounds(rect.Left, rect.Top, checked::Cast<int>(RectWidth(rect)),
                    checked::Cast<int>(RectHeight(rect)));
}

SIZE FormIniControl::MinSize() const {
    return {::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)};
}

SIZE FormIniControl::MaxSize() const {
    return {::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)};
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

storage::TMyFontInfo ToFontInfo(const ui::Font& font) {
    const ui::FontDesc& d = font.Desc();
    storage::TMyFontInfo info;
    info.Name = d.name;
    info.Size = font.Size();
    info.Color = d.color;
    info.Bold = d.bold;
    info.Italic = d.italic;
    info.Underline = d.underline;
    info.StrikeOut = d.strikeOut;
    info.Charset = d.charset;
    return info;
}

ui::Font FromFontInfo(const storage::TMyFontInfo& info, const ui::Font& base) {
    ui::Font font = base;
    font.SetName(info.Name);
    if (info.Size != font.Size()) font.SetSize(info.Size);
    font.SetColor(info.Color);
    font.SetStyle(info.Bold, info.Italic, info.Underline, info.StrikeOut);
    font.SetCharset(info.Charset);
    return font;
}

}  // namespace app
