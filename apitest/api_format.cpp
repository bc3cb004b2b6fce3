#include "apitest/api_format.h"

#include <iterator>

#include "common/text.h"
#include "capture/window_facts.h"
#include "winsys/winsys.h"

namespace apitest {

LineBuilder& LineBuilder::Decimal(int64_t value) {
    wchar_t digits[24];
    wchar_t* p = std::end(digits);
    // Negated as unsigned, so the most negative value needs no special case.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--p = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = L'-';
    return Text(std::wstring_view(p, static_cast<size_t>(std::end(digits) - p)));
}

LineBuilder& LineBuilder::Hex8(uint32_t value) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    wchar_t hex[10] = {L'0', L'x'};
    for (int i = 9; i >= 2; --i, value >>= 4) hex[i] = kDigits[value & 0xF];
    return Text(std::wstring_view(hex, 10));
}

std::wstring FormatInt(int32_t value) {
    return LineBuilder().Decimal(value).Str();
}

std::wstring FormatPoint(const common::Point& pt) {
    return LineBuilder().Char(L'(').Decimal(pt.x).Text(L", ").Decimal(pt.y).Char(L')').Str();
}
std::wstring FormatPoint(const POINT& pt) {
    return FormatPoint(common::ToPoint(pt));
}

std::wstring FormatRect(const common::Rect& rc) {
    LineBuilder line;
    line.Char(L'(').Decimal(rc.left).Text(L", ").Decimal(rc.top);
    line.Text(L", ").Decimal(rc.right).Text(L", ").Decimal(rc.bottom).Char(L')');
    return line.Str();
}
std::wstring FormatRect(const RECT& rc) {
    return FormatRect(common::ToRect(rc));
}

std::wstring FormatRectIf(const RECT& rc, bool ok) {
    return ok ? FormatRect(rc) : L"-";
}

std::wstring FormatHexValue(std::wstring_view name, uint32_t value) {
    return LineBuilder().Text(name).Char(L' ').Hex8(value).Char(L' ').Decimal(value).Str();
}

namespace {

// Appends s, or its first 64 units and "…" when it is longer. A surrogate pair across the cut
// goes whole into the ellipsis: half a character is never left at the end.
void AppendAbbreviated(LineBuilder& line, std::wstring_view s) {
    if (s.size() <= kAbbreviateLength) {
        line.Text(s);
        return;
    }
    size_t cut = kAbbreviateLength;
    if (IS_HIGH_SURROGATE(s[cut - 1]) && IS_LOW_SURROGATE(s[cut])) --cut;
    line.Text(s.substr(0, cut)).Char(L'\u2026');
}

}  // namespace

std::wstring AbbreviateText(std::wstring_view s) {
    LineBuilder line;
    AppendAbbreviated(line, s);
    return line.Str();
}

std::wstring FormatHandle(HWND hwnd) {
    if (!winsys::Current().IsWindow(hwnd)) return FormatHandleParts(hwnd, false, {}, {});
    // The complete text, whatever the fast-text option says: the line is about this one window.
    return FormatHandleParts(hwnd, true, capture::GetWindowClassName(hwnd),
                             capture::ReadWindowText(hwnd, false));
}

std::wstring FormatHandleParts(HWND hwnd, bool isWindow, std::wstring_view className,
                               std::wstring_view text) {
    const uint32_t bits = HandleBits(hwnd);
    LineBuilder line;
    line.Hex8(bits).Char(L' ').Decimal(static_cast<int32_t>(bits));
    if (!isWindow) return line.Text(L" ウィンドウハンドルが無効です").Str();
    line.Char(L' ').Text(className).Text(L" \"");
    AppendAbbreviated(line, text);
    return line.Char(L'"').Str();
}

std::wstring HResultName(HRESULT hr) {
    if (SUCCEEDED(hr)) return L"S_OK";
    struct Name {
        uint32_t value;
        const wchar_t* text;
    };
    static constexpr Name kNames[] = {
        {0x8000000A, L"E_PENDING"},     {0x80004001, L"E_NOTIMPL"},
        {0x80004002, L"E_NOINTERFACE"}, {0x80004003, L"E_POINTER"},
        {0x80004004, L"E_ABORT"},       {0x80004005, L"E_FAIL"},
        {0x8000FFFF, L"E_UNEXPECTED"},  {0x80070005, L"E_ACCESSDENIED"},
        {0x80070006, L"E_HANDLE"},      {0x8007000E, L"E_OUTOFMEMORY"},
        {0x80070057, L"E_INVALIDARG"},
    };
    const auto value = static_cast<uint32_t>(hr);
    for (const Name& n : kNames) {
        if (n.value == value) return n.text;
    }
    return L"その他のエラー";
}

std::wstring FormatHResultBool(HRESULT hr, uint32_t value) {
    return HResultName(hr) + L' ' + common::BoolToText(value != 0);
}

std::wstring FormatHResultRect(HRESULT hr, const RECT& rc) {
    return HResultName(hr) + L' ' + FormatRectIf(rc, SUCCEEDED(hr));
}

std::wstring FormatHResultValue(HRESULT hr, uint32_t value) {
    return FormatHexValue(HResultName(hr), value);
}

namespace {

// One name per value of the extended colour keywords (CSS Color Level 3, the SVG named colours);
// keywords that share a value share a name joined by "/", and of the grey/gray pairs one form is
// kept. Amethyst is the one name from outside that list.
constexpr ColorNameEntry kColorNames[] = {
    {0xCD5C5C, L"IndianRed"},
    {0xF08080, L"LightCoral"},
    {0xFA8072, L"Salmon"},
    {0xE9967A, L"DarkSalmon"},
    {0xFFA07A, L"LightSalmon"},
    {0xDC143C, L"Crimson"},
    {0xFF0000, L"Red"},
    {0xB22222, L"FireBrick"},
    {0x8B0000, L"DarkRed"},
    {0xFFC0CB, L"Pink"},
    {0xFFB6C1, L"LightPink"},
    {0xFF69B4, L"HotPink"},
    {0xFF1493, L"DeepPink"},
    {0xC71585, L"MediumVioletRed"},
    {0xDB7093, L"PaleVioletRed"},
    {0xFF7F50, L"Coral"},
    {0xFF6347, L"Tomato"},
    {0xFF4500, L"OrangeRed"},
    {0xFF8C00, L"DarkOrange"},
    {0xFFA500, L"Orange"},
    {0xFFD700, L"Gold"},
    {0xFFFF00, L"Yellow"},
    {0xFFFFE0, L"LightYellow"},
    {0xFFFACD, L"LemonChiffon"},
    {0xFAFAD2, L"LightGoldenrodYellow"},
    {0xFFEFD5, L"PapayaWhip"},
    {0xFFE4B5, L"Moccasin"},
    {0xFFDAB9, L"PeachPuff"},
    {0xEEE8AA, L"PaleGoldenrod"},
    {0xF0E68C, L"Khaki"},
    {0xBDB76B, L"DarkKhaki"},
    {0xE6E6FA, L"Lavender"},
    {0xD8BFD8, L"Thistle"},
    {0xDDA0DD, L"Plum"},
    {0xEE82EE, L"Violet"},
    {0xDA70D6, L"Orchid"},
    {0xFF00FF, L"Fuchsia/Magenta"},
    {0xBA55D3, L"MediumOrchid"},
    {0x9370DB, L"MediumPurple"},
    {0x9966CC, L"Amethyst"},
    {0x8A2BE2, L"BlueViolet"},
    {0x9400D3, L"DarkViolet"},
    {0x9932CC, L"DarkOrchid"},
    {0x8B008B, L"DarkMagenta"},
    {0x800080, L"Purple"},
    {0x4B0082, L"Indigo"},
    {0x6A5ACD, L"SlateBlue"},
    {0x483D8B, L"DarkSlateBlue"},
    {0x7B68EE, L"MediumSlateBlue"},
    {0xADFF2F, L"GreenYellow"},
    {0x7FFF00, L"Chartreuse"},
    {0x7CFC00, L"LawnGreen"},
    {0x00FF00, L"Lime"},
    {0x32CD32, L"LimeGreen"},
    {0x98FB98, L"PaleGreen"},
    {0x90EE90, L"LightGreen"},
    {0x00FA9A, L"MediumSpringGreen"},
    {0x00FF7F, L"SpringGreen"},
    {0x3CB371, L"MediumSeaGreen"},
    {0x2E8B57, L"SeaGreen"},
    {0x228B22, L"ForestGreen"},
    {0x008000, L"Green"},
    {0x006400, L"DarkGreen"},
    {0x9ACD32, L"YellowGreen"},
    {0x6B8E23, L"OliveDrab"},
    {0x808000, L"Olive"},
    {0x556B2F, L"DarkOliveGreen"},
    {0x66CDAA, L"MediumAquamarine"},
    {0x8FBC8F, L"DarkSeaGreen"},
    {0x20B2AA, L"LightSeaGreen"},
    {0x008B8B, L"DarkCyan"},
    {0x008080, L"Teal"},
    {0x00FFFF, L"Aqua/Cyan"},
    {0xE0FFFF, L"LightCyan"},
    {0xAFEEEE, L"PaleTurquoise"},
    {0x7FFFD4, L"Aquamarine"},
    {0x40E0D0, L"Turquoise"},
    {0x48D1CC, L"MediumTurquoise"},
    {0x00CED1, L"DarkTurquoise"},
    {0x5F9EA0, L"CadetBlue"},
    {0x4682B4, L"SteelBlue"},
    {0xB0C4DE, L"LightSteelBlue"},
    {0xB0E0E6, L"PowderBlue"},
    {0xADD8E6, L"LightBlue"},
    {0x87CEEB, L"SkyBlue"},
    {0x87CEFA, L"LightSkyBlue"},
    {0x00BFFF, L"DeepSkyBlue"},
    {0x1E90FF, L"DodgerBlue"},
    {0x6495ED, L"CornflowerBlue"},
    {0x4169E1, L"RoyalBlue"},
    {0x0000FF, L"Blue"},
    {0x0000CD, L"MediumBlue"},
    {0x00008B, L"DarkBlue"},
    {0x000080, L"Navy"},
    {0x191970, L"MidnightBlue"},
    {0xFFF8DC, L"Cornsilk"},
    {0xFFEBCD, L"BlanchedAlmond"},
    {0xFFE4C4, L"Bisque"},
    {0xFFDEAD, L"NavajoWhite"},
    {0xF5DEB3, L"Wheat"},
    {0xDEB887, L"BurlyWood"},
    {0xD2B48C, L"Tan"},
    {0xBC8F8F, L"RosyBrown"},
    {0xF4A460, L"SandyBrown"},
    {0xDAA520, L"Goldenrod"},
    {0xB8860B, L"DarkGoldenrod"},
    {0xCD853F, L"Peru"},
    {0xD2691E, L"Chocolate"},
    {0x8B4513, L"SaddleBrown"},
    {0xA0522D, L"Sienna"},
    {0xA52A2A, L"Brown"},
    {0x800000, L"Maroon"},
    {0xFFFFFF, L"White"},
    {0xFFFAFA, L"Snow"},
    {0xF0FFF0, L"Honeydew"},
    {0xF5FFFA, L"MintCream"},
    {0xF0FFFF, L"Azure"},
    {0xF0F8FF, L"AliceBlue"},
    {0xF8F8FF, L"GhostWhite"},
    {0xF5F5F5, L"WhiteSmoke"},
    {0xFFF5EE, L"Seashell"},
    {0xF5F5DC, L"Beige"},
    {0xFDF5E6, L"OldLace"},
    {0xFFFAF0, L"FloralWhite"},
    {0xFFFFF0, L"Ivory"},
    {0xFAEBD7, L"AntiqueWhite"},
    {0xFAF0E6, L"Linen"},
    {0xFFF0F5, L"LavenderBlush"},
    {0xFFE4E1, L"MistyRose"},
    {0xDCDCDC, L"Gainsboro"},
    {0xD3D3D3, L"LightGrey"},
    {0xC0C0C0, L"Silver"},
    {0xA9A9A9, L"DarkGray"},
    {0x808080, L"Gray"},
    {0x696969, L"DimGray"},
    {0x778899, L"LightSlateGray"},
    {0x708090, L"SlateGray"},
    {0x2F4F4F, L"DarkSlateGray"},
    {0x000000, L"Black"},
};

}  // namespace

std::span<const ColorNameEntry> ColorNameTable() {
    return kColorNames;
}

std::wstring ColorName(uint32_t rgb) {
    for (const ColorNameEntry& c : kColorNames) {
        if (c.rgb == rgb) return c.name;
    }
    return {};
}

std::wstring FormatListResult(int32_t value) {
    return value == LB_ERR ? L"LB_ERR(-1)" : FormatInt(value);
}

std::wstring FormatComboResult(int32_t value) {
    return value == CB_ERR ? L"CB_ERR(-1)" : FormatInt(value);
}

}  // namespace apitest
