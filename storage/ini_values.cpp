// TMyIniFile: typed values, and the compound values (rectangles, points, sizes, bounds, fonts).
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

int32_t TMyIniFile::ReadInteger(std::wstring_view section, std::wstring_view key,
                                int32_t defaultValue) {
    const int64_t value = ParseIniInteger(ReadString(section, key, std::to_wstring(defaultValue)));
    if (value < INT32_MIN || value > INT32_MAX) return defaultValue;
    return static_cast<int32_t>(value);
}

void TMyIniFile::WriteInteger(std::wstring_view section, std::wstring_view key, int32_t value) {
    WriteString(section, key, std::to_wstring(value));
}

bool TMyIniFile::ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue) {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TMyIniFile::SetBool(std::wstring_view section, std::wstring_view key, bool& value) {
    value = ReadInteger(section, key, value ? 1 : 0) != 0;
}

void TMyIniFile::WriteBool(std::wstring_view section, std::wstring_view key, bool value) {
    WriteInteger(section, key, value ? 1 : 0);
}

long double TMyIniFile::ReadFloat(std::wstring_view section, std::wstring_view key,
                                  long double defaultValue) {
    const std::wstring text = ReadString(section, key, std::wstring());
    if (text.empty()) return defaultValue;
    long double value = 0;
    return ParseIniFloat(text, value) ? value : 0;
}

void TMyIniFile::WriteFloat(std::wstring_view section, std::wstring_view key, long double value) {
    WriteString(section, key, FormatIniFloat(value));
}

// ---- Rectangles, points, sizes ----

TRect TMyIniFile::ReadRect(std::wstring_view section, std::wstring_view key,
                           const TRect& defaultValue) {
    TRect rect;
    rect.Left = ReadInteger(section, Key(key, L"_Left"), defaultValue.Left);
    rect.Top = ReadInteger(section, Key(key, L"_Top"), defaultValue.Top);
    rect.Right = ReadInteger(section, Key(key, L"_Right"), defaultValue.Right);
    rect.Bottom = ReadInteger(section, Key(key, L"_Bottom"), defaultValue.Bottom);
    return rect;
}

void TMyIniFile::WriteRect(std::wstring_view section, std::wstring_view key, const TRect& value) {
    WriteInteger(section, Key(key, L"_Left"), value.Left);
    WriteInteger(section, Key(key, L"_Top"), value.Top);
    WriteInteger(section, Key(key, L"_Right"), value.Right);
    WriteInteger(section, Key(key, L"_Bottom"), value.Bottom);
}

TPoint TMyIniFile::ReadPoint(std::wstring_view section, std::wstring_view key,
                             const TPoint& defaultValue) {
    TPoint point;
    point.X = ReadInteger(section, Key(key, L"_X"), defaultValue.X);
    point.Y = ReadInteger(section, Key(key, L"_Y"), defaultValue.Y);
    return point;
}

void TMyIniFile::WritePoint(std::wstring_view section, std::wstring_view key, const TPoint& value) {
    WriteInteger(section, Key(key, L"_X"), value.X);
    WriteInteger(section, Key(key, L"_Y"), value.Y);
}

SIZE TMyIniFile::ReadSize(std::wstring_view section, std::wstring_view key,
                          const SIZE& defaultValue) {
    SIZE size;
    size.cx = ReadInteger(section, Key(key, L"_cx"), defaultValue.cx);
    size.cy = ReadInteger(section, Key(key, L"_cy"), defaultValue.cy);
    return size;
}

void TMyIniFile::WriteSize(std::wstring_view section, std::wstring_view key, const SIZE& value) {
    WriteInteger(section, Key(key, L"_cx"), value.cx);
    WriteInteger(section, Key(key, L"_cy"), value.cy);
}

// ---- Bounds of controls and forms ----

void TMyIniFile::WriteBoundsRect(std::wstring_view section, std::wstring_view key,
                                 const TRect& rect) {
    WriteRect(section, key, rect);
}

TRect TMyIniFile::ReadBoundsRect(std::wstring_view section, const IMyIniControl& control) {
    return ReadRect(section, control.Name(), control.BoundsRect());
}

void TMyIniFile::WriteBoundsRect(std::wstring_view section, const IMyIniControl& control) {
    WriteRect(section, control.Name(), control.BoundsRect());
}

TRect TMyIniFile::ReadBoundsRect(const IMyIniControl& control) {
    return ReadBoundsRect(kBoundsSection, control);
}

void TMyIniFile::WriteBoundsRect(const IMyIniControl& control) {
    WriteBoundsRect(kBoundsSection, control);
}

TRect TMyIniFile::ReadMonitorBoundsRect(std::wstring_view section, const IMyIniControl& form) {
    const TRect stored = ClampRectSize(form.FromStored(ReadBoundsRect(section, form)),
                                       form.MinSize(), form.MaxSize());
    return FitRectToWorkArea(stored, WorkAreaNearRect(stored));
}

TRect TMyIniFile::ReadMonitorBoundsRect(const IMyIniControl& form) {
    return ReadMonitorBoundsRect(kBoundsSection, form);
}

void TMyIniFile::SetMonitorBoundsRect(std::wstring_view section, IMyIniControl& form) {
    form.SetBoundsRect(ReadMonitorBoundsRect(section, form));
}

void TMyIniFile::SetMonitorBoundsRect(IMyIniControl& form) {
    SetMonitorBoundsRect(kBoundsSection, form);
}

// ---- Fonts ----

void TMyIniFile::SetFont(std::wstring_view section, std::wstring_view key, TMyFontInfo& font) {
    font.Name = ReadString(section, Key(key, L"_FontName"), font.Name);
    font.Size = ReadInteger(section, Key(key, L"_FontSize"), font.Size);
    font.Color = ReadInteger(section, Key(key, L"_FontColor"), font.Color);
    // Each style defaults to whether the font had it before.
    const TMyFontInfo before = font;
    font.Bold = ReadBool(section, Key(key, L"_FontStyleBold"), before.Bold);
    font.Italic = ReadBool(section, Key(key, L"_FontStyleItalic"), before.Italic);
    font.Underline = ReadBool(section, Key(key, L"_FontStyleUnderLine"), before.Underline);
    font.StrikeOut = ReadBool(section, Key(key, L"_FontStyleStrikeOut"), before.StrikeOut);
    font.Charset = static_cast<uint8_t>(
        ClampInt64(ReadInteger(section, Key(key, L"_FontCharset"), font.Charset), 0, 255));
}

void TMyIniFile::WriteFont(std::wstring_view section, std::wstring_view key,
                           const TMyFontInfo& font) {
    WriteString(section, Key(key, L"_FontName"), font.Name);
    WriteInteger(section, Key(key, L"_FontSize"), font.Size);
    WriteInteger(section, Key(key, L"_FontColor"), font.Color);
    WriteBool(section, Key(key, L"_FontStyleBold"), font.Bold);
    WriteBool(section, Key(key, L"_FontStyleItalic"), font.Italic);
    WriteBool(section, Key(key, L"_FontStyleUnderLine"), font.Underline);
    WriteBool(section, Key(key, L"_FontStyleStrikeOut"), font.StrikeOut);
    WriteInteger(section, Key(key, L"_FontCharset"), font.Charset);
}

void TMyIniFile::SetFont(std::wstring_view section, std::wstring_view key, IMyIniControl& control) {
    TMyFontInfo font;
    if (!control.GetFontInfo(font)) return;
    SetFont(section, key, font);
    control.SetFontInfo(font);
}

void TMyIniFile::WriteFont(std::wstring_view section, std::wstring_view key,
                           const IMyIniControl& control) {
    TMyFontInfo font;
    if (control.GetFontInfo(font)) WriteFont(section, key, font);
}

void TMyIniFile::SetFont(std::wstring_view section, IMyIniControl& control) {
    SetFont(section, control.Name(), control);
}

void TMyIniFile::WriteFont(std::wstring_view section, const IMyIniControl& control) {
    WriteFont(section, control.Name(), control);
}

}  // namespace storage
