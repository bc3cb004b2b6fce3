// IniFile: typed values, and the compound values (rectangles, points, sizes, bounds, fonts).
#include <algorithm>
#include <climits>

#include "storage/ini_file.h"
#include "storage/ini_support.h"
#include "storage/monitors.h"

namespace storage {
namespace {

const wchar_t kBoundsSection[] = L"Bounds";

std::wstring Key(std::wstring_view key, const wchar_t* suffix) {
    std::wstring name(key);
    name += suffix;
    return name;
}

}  // namespace

// ---- Typed values ----

int32_t IniFile::ReadInteger(std::wstring_view section, std::wstring_view key,
                             int32_t defaultValue) {
    const int64_t value = ParseIniInteger(ReadString(section, key, std::to_wstring(defaultValue)));
    if (value < INT32_MIN || value > INT32_MAX) return defaultValue;
    return static_cast<int32_t>(value);
}

void IniFile::WriteInteger(std::wstring_view section, std::wstring_view key, int32_t value) {
    WriteString(section, key, std::to_wstring(value));
}

bool IniFile::ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue) {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::SetBool(std::wstring_view section, std::wstring_view key, bool& value) {
    value = ReadInteger(section, key, value ? 1 : 0) != 0;
}

void IniFile::WriteBool(std::wstring_view section, std::wstring_view key, bool value) {
    WriteInteger(section, key, value ? 1 : 0);
}

long double IniFile::ReadFloat(std::wstring_view section, std::wstring_view key,
                               long double defaultValue) {
    const std::wstring text = ReadString(section, key, std::wstring());
    if (text.empty()) return defaultValue;
    long double value = 0;
    return ParseIniFloat(text, value) ? value : 0;
}

void IniFile::WriteFloat(std::wstring_view section, std::wstring_view key, long double value) {
    WriteString(section, key, FormatIniFloat(value));
}

// ---- Rectangles, points, sizes ----

common::Rect IniFile::ReadRect(std::wstring_view section, std::wstring_view key,
                               const common::Rect& defaultValue) {
    common::Rect rect;
    rect.left = ReadInteger(section, Key(key, L"_Left"), defaultValue.left);
    rect.top = ReadInteger(section, Key(key, L"_Top"), defaultValue.top);
    rect.right = ReadInteger(section, Key(key, L"_Right"), defaultValue.right);
    rect.bottom = ReadInteger(section, Key(key, L"_Bottom"), defaultValue.bottom);
    return rect;
}

void IniFile::WriteRect(std::wstring_view section, std::wstring_view key,
                        const common::Rect& value) {
    WriteInteger(section, Key(key, L"_Left"), value.left);
    WriteInteger(section, Key(key, L"_Top"), value.top);
    WriteInteger(section, Key(key, L"_Right"), value.right);
    WriteInteger(section, Key(key, L"_Bottom"), value.bottom);
}

common::Point IniFile::ReadPoint(std::wstring_view section, std::wstring_view key,
                                 const common::Point& defaultValue) {
    common::Point point;
    point.x = ReadInteger(section, Key(key, L"_X"), defaultValue.x);
    point.y = ReadInteger(section, Key(key, L"_Y"), defaultValue.y);
    return point;
}

void IniFile::WritePoint(std::wstring_view section, std::wstring_view key,
                         const common::Point& value) {
    WriteInteger(section, Key(key, L"_X"), value.x);
    WriteInteger(section, Key(key, L"_Y"), value.y);
}

SIZE IniFile::ReadSize(std::wstring_view section, std::wstring_view key, const SIZE& defaultValue) {
    SIZE size;
    size.cx = ReadInteger(section, Key(key, L"_cx"), defaultValue.cx);
    size.cy = ReadInteger(section, Key(key, L"_cy"), defaultValue.cy);
    return size;
}

void IniFile::WriteSize(std::wstring_view section, std::wstring_view key, const SIZE& value) {
    WriteInteger(section, Key(key, L"_cx"), value.cx);
    WriteInteger(section, Key(key, L"_cy"), value.cy);
}

// ---- Bounds of controls and forms ----

void IniFile::WriteBoundsRect(std::wstring_view section, std::wstring_view key,
                              const common::Rect& rect) {
    WriteRect(section, key, rect);
}

common::Rect IniFile::ReadBoundsRect(std::wstring_view section, const IniControl& control) {
    return ReadRect(section, control.Name(), control.BoundsRect());
}

void IniFile::WriteBoundsRect(std::wstring_view section, const IniControl& control) {
    WriteRect(section, control.Name(), control.BoundsRect());
}

common::Rect IniFile::ReadBoundsRect(const IniControl& control) {
    return ReadBoundsRect(kBoundsSection, control);
}

void IniFile::WriteBoundsRect(const IniControl& control) {
    WriteBoundsRect(kBoundsSection, control);
}

namespace {

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Stored bounds that would make a window nobody can see or use: a size that cannot show the
// caption and the least content takes the default size, a caption on no monitor the default
// position (the default is the control's current bounds).
common::Rect UsableBounds(const common::Rect& stored, const IniControl& form) {
    const common::Rect current = form.BoundsRect();
    const SIZE usable = form.UsableSize();
    int64_t left = stored.left, top = stored.top;
    int64_t width = common::RectWidth(stored), height = common::RectHeight(stored);
    if (width < usable.cx || height < usable.cy) {
        width = common::RectWidth(current);
        height = common::RectHeight(current);
    }
    if (const int32_t caption = form.CaptionHeight(); caption > 0) {
        const RECT strip{ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + width),
                         ClampToInt32(top + caption)};
        if (strip.right - strip.left < width || strip.bottom - strip.top < caption ||
            !::MonitorFromRect(&strip, MONITOR_DEFAULTTONULL)) {
            left = current.left;
            top = current.top;
        }
    }
    return {ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + width),
            ClampToInt32(top + height)};
}

}  // namespace

common::Rect IniFile::ReadMonitorBoundsRect(std::wstring_view section, const IniControl& form) {
    const common::Rect stored =
        ClampRectSize(UsableBounds(form.FromStored(ReadBoundsRect(section, form)), form),
                      form.MinSize(), form.MaxSize());
    return FitRectToWorkArea(stored, WorkAreaNearRect(stored));
}

common::Rect IniFile::ReadMonitorBoundsRect(const IniControl& form) {
    return ReadMonitorBoundsRect(kBoundsSection, form);
}

void IniFile::SetMonitorBoundsRect(std::wstring_view section, IniControl& form) {
    form.SetBoundsRect(ReadMonitorBoundsRect(section, form));
}

void IniFile::SetMonitorBoundsRect(IniControl& form) {
    SetMonitorBoundsRect(kBoundsSection, form);
}

// ---- Fonts ----

void IniFile::SetFont(std::wstring_view section, std::wstring_view key, FontSetting& font) {
    font.name = ReadString(section, Key(key, L"_FontName"), font.name);
    font.size = ReadInteger(section, Key(key, L"_FontSize"), font.size);
    font.color = ReadInteger(section, Key(key, L"_FontColor"), font.color);
    // Each style defaults to whether the font had it before.
    const FontSetting before = font;
    font.bold = ReadBool(section, Key(key, L"_FontStyleBold"), before.bold);
    font.italic = ReadBool(section, Key(key, L"_FontStyleItalic"), before.italic);
    font.underline = ReadBool(section, Key(key, L"_FontStyleUnderLine"), before.underline);
    font.strikeOut = ReadBool(section, Key(key, L"_FontStyleStrikeOut"), before.strikeOut);
    font.charset = static_cast<uint8_t>(
        ClampInt64(ReadInteger(section, Key(key, L"_FontCharset"), font.charset), 0, 255));
}

void IniFile::WriteFont(std::wstring_view section, std::wstring_view key, const FontSetting& font) {
    WriteString(section, Key(key, L"_FontName"), font.name);
    WriteInteger(section, Key(key, L"_FontSize"), font.size);
    WriteInteger(section, Key(key, L"_FontColor"), font.color);
    WriteBool(section, Key(key, L"_FontStyleBold"), font.bold);
    WriteBool(section, Key(key, L"_FontStyleItalic"), font.italic);
    WriteBool(section, Key(key, L"_FontStyleUnderLine"), font.underline);
    WriteBool(section, Key(key, L"_FontStyleStrikeOut"), font.strikeOut);
    WriteInteger(section, Key(key, L"_FontCharset"), font.charset);
}

void IniFile::SetFont(std::wstring_view section, std::wstring_view key, IniControl& control) {
    FontSetting font;
    if (!control.GetFontInfo(font)) return;
    SetFont(section, key, font);
    control.SetFontInfo(font);
}

void IniFile::WriteFont(std::wstring_view section, std::wstring_view key,
                        const IniControl& control) {
    FontSetting font;
    if (control.GetFontInfo(font)) WriteFont(section, key, font);
}

void IniFile::SetFont(std::wstring_view section, IniControl& control) {
    SetFont(section, control.Name(), control);
}

void IniFile::WriteFont(std::wstring_view section, const IniControl& control) {
    WriteFont(section, control.Name(), control);
}

}  // namespace storage
