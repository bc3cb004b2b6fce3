// The result routines: numbers, rectangles, handles, abbreviations, HRESULT names and colours.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <set>
#include <string>

#include "apitest/api_format.h"
#include "apitest/api_window_functions.h"
#include "capture/window_facts.h"
#include "tests/apitest/api_test_util.h"
#include "tests/support/test_windows.h"

namespace {

using apitest_testing::HandleText;
using apitest_testing::InvalidHandleText;
using testing_support::CreateTestWindow;

TEST(ApiFormat, NumbersPointsAndRectangles) {
    EXPECT_EQ(apitest::FormatInt(0), L"0");
    EXPECT_EQ(apitest::FormatInt(-2147483647 - 1), L"-2147483648");
    EXPECT_EQ(apitest::FormatPoint(POINT{-1, 32000}), L"(-1, 32000)");
    EXPECT_EQ(apitest::FormatRect(RECT{-8, 0, 1928, 1048}), L"(-8, 0, 1928, 1048)");
    EXPECT_EQ(apitest::FormatRectIf(RECT{1, 2, 3, 4}, true), L"(1, 2, 3, 4)");
    EXPECT_EQ(apitest::FormatRectIf(RECT{1, 2, 3, 4}, false), L"-");
}

TEST(ApiFormat, HandleThatIsNoWindow) {
    EXPECT_EQ(apitest::FormatHandle(nullptr), L"0x00000000 0 ウィンドウハンドルが無効です");
    EXPECT_EQ(apitest::FormatHandle(reinterpret_cast<HWND>(0x12345678)),
              L"0x12345678 305419896 ウィンドウハンドルが無効です");
    // Handles are sign-extended 32-bit values: the decimal form is the signed one.
    EXPECT_EQ(apitest::FormatHandle(reinterpret_cast<HWND>(intptr_t{-2})),
              L"0xFFFFFFFE -2 ウィンドウハンドルが無効です");
    common::UniqueWindow gone = CreateTestWindow({.rect = {0, 0, 10, 10}, .style = 0});
    HWND h = gone.get();
    gone.reset();
    EXPECT_EQ(apitest::FormatHandle(h), InvalidHandleText(h));
}

TEST(ApiFormat, HandleOfAWindowShowsClassAndText) {
    const std::wstring text64(64, L'あ');
    const std::wstring text65 = text64 + L'い';
    for (const auto& [text, shown] :
         {std::pair{text64, text64}, std::pair{text65, text64 + L"\u2026"},
          std::pair{std::wstring(L"\"quoted\""), std::wstring(L"\"quoted\"")},
          std::pair{std::wstring(), std::wstring()}}) {
        common::UniqueWindow w =
            CreateTestWindow({.rect = {0, 0, 50, 20}, .text = text, .style = 0});
        EXPECT_EQ(apitest::FormatHandle(w.get()), HandleText(w.get(), L"KelvoTestPlain", shown));
    }
}

// The handle line reads the text the complete way, whatever the fast-text option says: a list
// box without window text shows its selected item.
TEST(ApiFormat, HandleTextIgnoresFastTextOption) {
    common::UniqueWindow top = CreateTestWindow({.rect = {0, 0, 200, 200}, .style = 0});
    common::UniqueWindow list = CreateTestWindow({.parent = top.get(),
                                                  .rect = {0, 0, 100, 100},
                                                  .style = WS_VISIBLE,
                                                  .className = L"LISTBOX"});
    for (const wchar_t* s : {L"alpha", L"beta"})
        SendMessageW(list.get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(list.get(), LB_SETCURSEL, 1, 0);
    capture::Options().fastText = true;
    EXPECT_EQ(apitest::FormatHandle(list.get()), HandleText(list.get(), L"ListBox", L"beta"));
}

TEST(ApiFormat, AbbreviateText) {
    const std::wstring a64(64, L'a');
    const std::wstring pair = L"\U0001F600";  // one character, two UTF-16 units
    struct Case {
        std::wstring in, out;
    };
    const Case cases[] = {
        {L"", L""},
        {a64, a64},
        {a64 + L"b", a64 + L"\u2026"},
        {a64 + std::wstring(1000, L'c'), a64 + L"\u2026"},
        // A surrogate pair across the cut goes whole into the ellipsis, never split in half.
        {std::wstring(63, L'a') + pair + L"z", std::wstring(63, L'a') + L"\u2026"},
        {std::wstring(62, L'a') + pair + L"z", std::wstring(62, L'a') + pair + L"\u2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apitest::AbbreviateText(c.in), c.out) << c.in.size();
    }
}

TEST(ApiFormat, HResultNames) {
    struct Case {
        uint32_t hr;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0x00000000, L"S_OK"},           {0x00000001, L"S_OK"},
        {0x7FFFFFFF, L"S_OK"},           {0x8000000A, L"E_PENDING"},
        {0x80004001, L"E_NOTIMPL"},      {0x80004002, L"E_NOINTERFACE"},
        {0x80004003, L"E_POINTER"},      {0x80004004, L"E_ABORT"},
        {0x80004005, L"E_FAIL"},         {0x8000FFFF, L"E_UNEXPECTED"},
        {0x80070005, L"E_ACCESSDENIED"}, {0x80070006, L"E_HANDLE"},
        {0x8007000E, L"E_OUTOFMEMORY"},  {0x80070057, L"E_INVALIDARG"},
        {0x80004006, L"その他のエラー"}, {0x80000000, L"その他のエラー"},
        {0xFFFFFFFF, L"その他のエラー"}, {0x80263001, L"その他のエラー"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apitest::HResultName(static_cast<HRESULT>(c.hr)), c.name) << std::hex << c.hr;
    }
}

TEST(ApiFormat, HResultLines) {
    const auto notImpl = static_cast<HRESULT>(0x80004001);
    EXPECT_EQ(apitest::FormatHResultBool(S_OK, 1), L"S_OK True");
    EXPECT_EQ(apitest::FormatHResultBool(S_FALSE, 0), L"S_OK False");
    EXPECT_EQ(apitest::FormatHResultBool(notImpl, 0), L"E_NOTIMPL False");
    EXPECT_EQ(apitest::FormatHResultBool(E_FAIL, 7),
              L"E_FAIL True");  // shown even when the call failed
    EXPECT_EQ(apitest::FormatHResultRect(S_OK, RECT{1, -2, 3, 4}), L"S_OK (1, -2, 3, 4)");
    EXPECT_EQ(apitest::FormatHResultRect(notImpl, RECT{1, 2, 3, 4}), L"E_NOTIMPL -");
    EXPECT_EQ(apitest::FormatHResultValue(S_OK, 2), L"S_OK 0x00000002 2");
    EXPECT_EQ(apitest::FormatHResultValue(E_HANDLE, 0xFFFFFFFF), L"E_HANDLE 0xFFFFFFFF 4294967295");
}

TEST(ApiFormat, ListAndComboResults) {
    EXPECT_EQ(apitest::FormatListResult(-1), L"LB_ERR(-1)");
    EXPECT_EQ(apitest::FormatListResult(-2), L"-2");
    EXPECT_EQ(apitest::FormatListResult(0), L"0");
    EXPECT_EQ(apitest::FormatComboResult(-1), L"CB_ERR(-1)");
    EXPECT_EQ(apitest::FormatComboResult(7), L"7");
}

TEST(ApiFormat, ComboButtonStates) {
    EXPECT_EQ(apitest::FormatComboButtonState(0), L"0x00000000 ボタンは存在し押されていない。");
    EXPECT_EQ(apitest::FormatComboButtonState(0x8000), L"0x00008000 ボタンは存在しない。");
    EXPECT_EQ(apitest::FormatComboButtonState(0x0008), L"0x00000008 ボタンは存在し押されている。");
    EXPECT_EQ(apitest::FormatComboButtonState(0x8008), L"0x00008008 -");
    EXPECT_EQ(apitest::FormatComboButtonState(0x0001), L"0x00000001 -");
}

// The extended colour keywords of CSS Color Module Level 3 with their standard values, and the
// name ColorName gives for each: keywords sharing a value share a joined name, and of each
// grey/gray pair the table keeps one form.
struct CssColor {
    const wchar_t* keyword;
    uint32_t rgb;
    const wchar_t* name;
};
constexpr CssColor kCssColors[] = {
    {L"aliceblue", 0xF0F8FF, L"AliceBlue"},
    {L"antiquewhite", 0xFAEBD7, L"AntiqueWhite"},
    {L"aqua", 0x00FFFF, L"Aqua/Cyan"},
    {L"aquamarine", 0x7FFFD4, L"Aquamarine"},
    {L"azure", 0xF0FFFF, L"Azure"},
    {L"beige", 0xF5F5DC, L"Beige"},
    {L"bisque", 0xFFE4C4, L"Bisque"},
    {L"black", 0x000000, L"Black"},
    {L"blanchedalmond", 0xFFEBCD, L"BlanchedAlmond"},
    {L"blue", 0x0000FF, L"Blue"},
    {L"blueviolet", 0x8A2BE2, L"BlueViolet"},
    {L"brown", 0xA52A2A, L"Brown"},
    {L"burlywood", 0xDEB887, L"BurlyWood"},
    {L"cadetblue", 0x5F9EA0, L"CadetBlue"},
    {L"chartreuse", 0x7FFF00, L"Chartreuse"},
    {L"chocolate", 0xD2691E, L"Chocolate"},
    {L"coral", 0xFF7F50, L"Coral"},
    {L"cornflowerblue", 0x6495ED, L"CornflowerBlue"},
    {L"cornsilk", 0xFFF8DC, L"Cornsilk"},
    {L"crimson", 0xDC143C, L"Crimson"},
    {L"cyan", 0x00FFFF, L"Aqua/Cyan"},
    {L"darkblue", 0x00008B, L"DarkBlue"},
    {L"darkcyan", 0x008B8B, L"DarkCyan"},
    {L"darkgoldenrod", 0xB8860B, L"DarkGoldenrod"},
    {L"darkgray", 0xA9A9A9, L"DarkGray"},
    {L"darkgreen", 0x006400, L"DarkGreen"},
    {L"darkgrey", 0xA9A9A9, L"DarkGray"},
    {L"darkkhaki", 0xBDB76B, L"DarkKhaki"},
    {L"darkmagenta", 0x8B008B, L"DarkMagenta"},
    {L"darkolivegreen", 0x556B2F, L"DarkOliveGreen"},
    {L"darkorange", 0xFF8C00, L"DarkOrange"},
    {L"darkorchid", 0x9932CC, L"DarkOrchid"},
    {L"darkred", 0x8B0000, L"DarkRed"},
    {L"darksalmon", 0xE9967A, L"DarkSalmon"},
    {L"darkseagreen", 0x8FBC8F, L"DarkSeaGreen"},
    {L"darkslateblue", 0x483D8B, L"DarkSlateBlue"},
    {L"darkslategray", 0x2F4F4F, L"DarkSlateGray"},
    {L"darkslategrey", 0x2F4F4F, L"DarkSlateGray"},
    {L"darkturquoise", 0x00CED1, L"DarkTurquoise"},
    {L"darkviolet", 0x9400D3, L"DarkViolet"},
    {L"deeppink", 0xFF1493, L"DeepPink"},
    {L"deepskyblue", 0x00BFFF, L"DeepSkyBlue"},
    {L"dimgray", 0x696969, L"DimGray"},
    {L"dimgrey", 0x696969, L"DimGray"},
    {L"dodgerblue", 0x1E90FF, L"DodgerBlue"},
    {L"firebrick", 0xB22222, L"FireBrick"},
    {L"floralwhite", 0xFFFAF0, L"FloralWhite"},
    {L"forestgreen", 0x228B22, L"ForestGreen"},
    {L"fuchsia", 0xFF00FF, L"Fuchsia/Magenta"},
    {L"gainsboro", 0xDCDCDC, L"Gainsboro"},
    {L"ghostwhite", 0xF8F8FF, L"GhostWhite"},
    {L"gold", 0xFFD700, L"Gold"},
    {L"goldenrod", 0xDAA520, L"Goldenrod"},
    {L"gray", 0x808080, L"Gray"},
    {L"grey", 0x808080, L"Gray"},
    {L"green", 0x008000, L"Green"},
    {L"greenyellow", 0xADFF2F, L"GreenYellow"},
    {L"honeydew", 0xF0FFF0, L"Honeydew"},
    {L"hotpink", 0xFF69B4, L"HotPink"},
    {L"indianred", 0xCD5C5C, L"IndianRed"},
    {L"indigo", 0x4B0082, L"Indigo"},
    {L"ivory", 0xFFFFF0, L"Ivory"},
    {L"khaki", 0xF0E68C, L"Khaki"},
    {L"lavender", 0xE6E6FA, L"Lavender"},
    {L"lavenderblush", 0xFFF0F5, L"LavenderBlush"},
    {L"lawngreen", 0x7CFC00, L"LawnGreen"},
    {L"lemonchiffon", 0xFFFACD, L"LemonChiffon"},
    {L"lightblue", 0xADD8E6, L"LightBlue"},
    {L"lightcoral", 0xF08080, L"LightCoral"},
    {L"lightcyan", 0xE0FFFF, L"LightCyan"},
    {L"lightgoldenrodyellow", 0xFAFAD2, L"LightGoldenrodYellow"},
    {L"lightgray", 0xD3D3D3, L"LightGrey"},
    {L"lightgreen", 0x90EE90, L"LightGreen"},
    {L"lightgrey", 0xD3D3D3, L"LightGrey"},
    {L"lightpink", 0xFFB6C1, L"LightPink"},
    {L"lightsalmon", 0xFFA07A, L"LightSalmon"},
    {L"lightseagreen", 0x20B2AA, L"LightSeaGreen"},
    {L"lightskyblue", 0x87CEFA, L"LightSkyBlue"},
    {L"lightslategray", 0x778899, L"LightSlateGray"},
    {L"lightslategrey", 0x778899, L"LightSlateGray"},
    {L"lightsteelblue", 0xB0C4DE, L"LightSteelBlue"},
    {L"lightyellow", 0xFFFFE0, L"LightYellow"},
    {L"lime", 0x00FF00, L"Lime"},
    {L"limegreen", 0x32CD32, L"LimeGreen"},
    {L"linen", 0xFAF0E6, L"Linen"},
    {L"magenta", 0xFF00FF, L"Fuchsia/Magenta"},
    {L"maroon", 0x800000, L"Maroon"},
    {L"mediumaquamarine", 0x66CDAA, L"MediumAquamarine"},
    {L"mediumblue", 0x0000CD, L"MediumBlue"},
    {L"mediumorchid", 0xBA55D3, L"MediumOrchid"},
    {L"mediumpurple", 0x9370DB, L"MediumPurple"},
    {L"mediumseagreen", 0x3CB371, L"MediumSeaGreen"},
    {L"mediumslateblue", 0x7B68EE, L"MediumSlateBlue"},
    {L"mediumspringgreen", 0x00FA9A, L"MediumSpringGreen"},
    {L"mediumturquoise", 0x48D1CC, L"MediumTurquoise"},
    {L"mediumvioletred", 0xC71585, L"MediumVioletRed"},
    {L"midnightblue", 0x191970, L"MidnightBlue"},
    {L"mintcream", 0xF5FFFA, L"MintCream"},
    {L"mistyrose", 0xFFE4E1, L"MistyRose"},
    {L"moccasin", 0xFFE4B5, L"Moccasin"},
    {L"navajowhite", 0xFFDEAD, L"NavajoWhite"},
    {L"navy", 0x000080, L"Navy"},
    {L"oldlace", 0xFDF5E6, L"OldLace"},
    {L"olive", 0x808000, L"Olive"},
    {L"olivedrab", 0x6B8E23, L"OliveDrab"},
    {L"orange", 0xFFA500, L"Orange"},
    {L"orangered", 0xFF4500, L"OrangeRed"},
    {L"orchid", 0xDA70D6, L"Orchid"},
    {L"palegoldenrod", 0xEEE8AA, L"PaleGoldenrod"},
    {L"palegreen", 0x98FB98, L"PaleGreen"},
    {L"paleturquoise", 0xAFEEEE, L"PaleTurquoise"},
    {L"palevioletred", 0xDB7093, L"PaleVioletRed"},
    {L"papayawhip", 0xFFEFD5, L"PapayaWhip"},
    {L"peachpuff", 0xFFDAB9, L"PeachPuff"},
    {L"peru", 0xCD853F, L"Peru"},
    {L"pink", 0xFFC0CB, L"Pink"},
    {L"plum", 0xDDA0DD, L"Plum"},
    {L"powderblue", 0xB0E0E6, L"PowderBlue"},
    {L"purple", 0x800080, L"Purple"},
    {L"red", 0xFF0000, L"Red"},
    {L"rosybrown", 0xBC8F8F, L"RosyBrown"},
    {L"royalblue", 0x4169E1, L"RoyalBlue"},
    {L"saddlebrown", 0x8B4513, L"SaddleBrown"},
    {L"salmon", 0xFA8072, L"Salmon"},
    {L"sandybrown", 0xF4A460, L"SandyBrown"},
    {L"seagreen", 0x2E8B57, L"SeaGreen"},
    {L"seashell", 0xFFF5EE, L"Seashell"},
    {L"sienna", 0xA0522D, L"Sienna"},
    {L"silver", 0xC0C0C0, L"Silver"},
    {L"skyblue", 0x87CEEB, L"SkyBlue"},
    {L"slateblue", 0x6A5ACD, L"SlateBlue"},
    {L"slategray", 0x708090, L"SlateGray"},
    {L"slategrey", 0x708090, L"SlateGray"},
    {L"snow", 0xFFFAFA, L"Snow"},
    {L"springgreen", 0x00FF7F, L"SpringGreen"},
    {L"steelblue", 0x4682B4, L"SteelBlue"},
    {L"tan", 0xD2B48C, L"Tan"},
    {L"teal", 0x008080, L"Teal"},
    {L"thistle", 0xD8BFD8, L"Thistle"},
    {L"tomato", 0xFF6347, L"Tomato"},
    {L"turquoise", 0x40E0D0, L"Turquoise"},
    {L"violet", 0xEE82EE, L"Violet"},
    {L"wheat", 0xF5DEB3, L"Wheat"},
    {L"white", 0xFFFFFF, L"White"},
    {L"whitesmoke", 0xF5F5F5, L"WhiteSmoke"},
    {L"yellow", 0xFFFF00, L"Yellow"},
    {L"yellowgreen", 0x9ACD32, L"YellowGreen"},
};

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

TEST(ApiFormat, ColorNameOfEveryCssKeyword) {
    ASSERT_EQ(std::size(kCssColors), 147u);
    for (const CssColor& c : kCssColors) {
        EXPECT_EQ(apitest::ColorName(c.rgb), c.name) << apitest_testing::U8(c.keyword);
    }
    EXPECT_EQ(apitest::ColorName(0x9966CC), L"Amethyst");
}

// Every name the table holds is one or more CSS keywords (joined by "/") of its own value, or
// Amethyst; the values are distinct; together they cover all 138 values of the keywords.
TEST(ApiFormat, ColorNameTableHoldsOnlyCssNamesAndAmethyst) {
    const auto table = apitest::ColorNameTable();
    ASSERT_EQ(table.size(), 139u);
    std::set<uint32_t> values;
    for (const apitest::ColorNameEntry& e : table) {
        EXPECT_TRUE(values.insert(e.rgb).second) << "value twice: " << std::hex << e.rgb;
        const std::wstring name = e.name;
        if (name == L"Amethyst") {
            EXPECT_EQ(e.rgb, 0x9966CCu);
            continue;
        }
        size_t start = 0;
        for (;;) {
            const size_t slash = name.find(L'/', start);
            const std::wstring part = Lower(name.substr(start, slash - start));
            const auto it = std::find_if(std::begin(kCssColors), std::end(kCssColors),
                                         [&](const CssColor& c) { return c.keyword == part; });
            ASSERT_NE(it, std::end(kCssColors))
                << "not a CSS keyword: " << apitest_testing::U8(part);
            EXPECT_EQ(it->rgb, e.rgb) << apitest_testing::U8(part);
            if (slash == std::wstring::npos) break;
            start = slash + 1;
        }
    }
    std::set<uint32_t> cssValues;
    for (const CssColor& c : kCssColors) cssValues.insert(c.rgb);
    EXPECT_EQ(cssValues.size(), 138u);
    for (uint32_t v : cssValues) EXPECT_TRUE(values.count(v)) << std::hex << v;
}

TEST(ApiFormat, ColorNameOfUnnamedValues) {
    for (uint32_t v : {0x000001u, 0x010203u, 0xFFFFFEu, 0x1000000u, 0xFF0000FFu}) {
        EXPECT_EQ(apitest::ColorName(v), L"") << std::hex << v;
    }
}

}  // namespace
