#include "app/rules/settings_ranges.h"

#include <algorithm>
#include <array>

#include "common/text.h"
#include "ui/color.h"
#include "ui/font_dialog.h"

namespace app {
namespace {

bool EqualsIgnoringCase(std::wstring_view text, std::wstring_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<bool> BoolWord(std::wstring_view text) {
    static constexpr std::array<std::pair<std::wstring_view, bool>, 6> kWords = {{
        {L"true", true},
        {L"yes", true},
        {L"on", true},
        {L"false", false},
        {L"no", false},
        {L"off", false},
    }};
    const std::wstring_view trimmed = common::TrimControls(text);
    for (const auto& [word, value] : kWords) {
        if (EqualsIgnoringCase(trimmed, word)) return value;
    }
    return std::nullopt;
}

int32_t ClampToRange(int32_t value, int32_t minimum, int32_t maximum) {
    return std::clamp(value, minimum, std::max(minimum, maximum));
}

int32_t ClampFontSize(int32_t points) {
    return std::clamp(points, ui::kFontDialogMinSize, ui::kFontDialogMaxSize);
}

bool IsUsableFontName(std::wstring_view name) {
    if (name.empty() || name.size() > LF_FACESIZE - 1) return false;
    return std::none_of(name.begin(), name.end(), [](wchar_t c) { return c < L' ' || c == 0x7F; });
}

bool IsColorValue(int32_t color) {
    if (ui::IsSystemColor(color)) return (color & 0x00FFFFFF) <= COLOR_MENUBAR;
    return color >= 0 && color <= 0xFFFFFF;
}

storage::FontSetting SaneFontInfo(const storage::FontSetting& read,
                                  const storage::FontSetting& fallback) {
    storage::FontSetting font = read;
    if (!IsUsableFontName(font.name)) font.name = fallback.name;
    font.size = ClampFontSize(font.size);
    if (!IsColorValue(font.color)) font.color = fallback.color;
    return font;
}

int32_t IndexInRange(int32_t index, int32_t count, int32_t fallback) {
    return index >= 0 && index < count ? index : fallback;
}

}  // namespace app
