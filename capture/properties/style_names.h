#pragma once
// Names of window, class and control styles, decoded from tables with masks.
//
// Each table entry names one value of the bits under its mask: a single flag (mask and value
// the same bit), one member of an enumerated field (the button type under BS_TYPEMASK, where
// BS_PUSHBUTTON is 0), or a composite of several flags (WS_CAPTION, WS_OVERLAPPEDWINDOW), listed
// before its parts. An entry may also require other bits to have a given value (WS_TABSTOP only
// on a child window, where the same bit is WS_MAXIMIZEBOX on a top-level one). The first entry
// that matches claims the bits of its mask; a later entry whose mask touches claimed bits is
// passed over. Bits that no entry claims are kept as a hexadecimal remainder, never dropped.
#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

struct StyleName {
    DWORD mask = 0;
    DWORD value = 0;
    const wchar_t* name = L"";
    DWORD requireMask = 0;  // the entry applies only when (style & requireMask) == requireValue
    DWORD requireValue = 0;
};

using StyleTable = std::span<const StyleName>;

struct DecodedStyle {
    std::vector<std::wstring> names;
    DWORD remainder = 0;  // bits no entry claimed
};

// Decodes `style` through the tables in order; the bits one table claims are closed to the next.
[[nodiscard]] DecodedStyle DecodeStyle(DWORD style, std::span<const StyleTable> tables);

// "WS_CHILD | WS_VISIBLE | 0x00000100": the names, then the remainder (when not 0) in eight
// hexadecimal digits; "0" when there is neither.
[[nodiscard]] std::wstring JoinStyleNames(const DecodedStyle& decoded);

// "0x50010000 (WS_CHILD | WS_VISIBLE | WS_TABSTOP)": the value, then its names.
[[nodiscard]] std::wstring FormatStyle(DWORD style, std::span<const StyleTable> tables);

// The generic WS_ names (high 16 bits, chosen by WS_CHILD where bits mean two things).
[[nodiscard]] StyleTable WindowStyleTable();
// The WS_EX_ names.
[[nodiscard]] StyleTable ExtendedStyleTable();
// The class-specific tables for a real class name (case-insensitive): the control's own names,
// then CCS_ for the common-control bars. Empty for a class without its own names.
[[nodiscard]] std::vector<StyleTable> ClassStyleTables(std::wstring_view realClass);
// The full decoding of GWL_STYLE for a real class: generic names, then the class's own.
[[nodiscard]] std::wstring FormatWindowStyle(DWORD style, std::wstring_view realClass);
[[nodiscard]] std::wstring FormatExtendedStyle(DWORD exStyle);
// LVS_EX_ names of a list view's extended style.
[[nodiscard]] StyleTable ListViewExtendedStyleTable();
// CS_ names of a class style.
[[nodiscard]] StyleTable ClassStyleTable();

// The windows a control's own style name applies to: those whose real class is `name`, or starts
// with it when `prefix` (RichEdit20W), case-insensitively.
struct StyleClass {
    const wchar_t* name = L"";
    bool prefix = false;
};
[[nodiscard]] bool StyleClassMatches(const StyleClass& styleClass, std::wstring_view realClass);

// One meaning of a style name: its entry, whether it is a bit of GWL_EXSTYLE rather than of
// GWL_STYLE, and the classes it belongs to (none for the WS_ and WS_EX_ names, which every window
// has). A name such as ES_MULTILINE has one meaning for the edit and the rich edit together.
struct StyleNameUse {
    StyleName entry;
    bool extended = false;
    std::vector<StyleClass> classes;
};
// Every meaning of a GWL_STYLE or GWL_EXSTYLE name (case-insensitive) in the tables above; empty
// for a name that none of them has.
[[nodiscard]] std::vector<StyleNameUse> FindStyleName(std::wstring_view name);
// Whether the style bits of one window hold the meaning: its class, required bits and value.
[[nodiscard]] bool StyleNameHolds(const StyleNameUse& use, DWORD style, DWORD exStyle,
                                  std::wstring_view realClass);

// "0x0000ABCD".
[[nodiscard]] std::wstring Hex8(DWORD value);

}  // namespace capture
