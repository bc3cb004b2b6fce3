#pragma once
// The style lines of the properties window: under GWL_STYLE, GWL_EXSTYLE and GCL_STYLE, one
// line per named bit or field value that applies to the window (WS_TABSTOP only on a child,
// the class's own names by its real class), each on or off, which Space or a double click
// toggles; the line of the whole value takes a value typed in hexadecimal.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/properties/property_list.h"
#include "capture/window_change/window_change.h"

namespace app {

struct StyleLine {
    capture::ChangeKind kind = capture::ChangeKind::Style;  // Style, ExStyle or ClassStyle
    bool whole = false;                                     // the line of the whole value
    DWORD mask = 0;  // a named line: the entry's bits and its value under them
    DWORD value = 0;
    std::wstring name;
    bool on = false;
};

// The named lines of one value: every entry of its tables whose condition holds, in table
// order, each on when the value's bits under its mask are its value.
std::vector<StyleLine> NamedStyleLines(capture::ChangeKind kind, DWORD value,
                                       std::wstring_view realClass);

// The change that toggles a named line: a flag flips; a field's value that is off is chosen
// (one that is on has nothing to toggle to: none).
std::optional<capture::WindowChange> ToggleChange(const StyleLine& line);

// The values a property list shows: GWL_STYLE, GWL_EXSTYLE and the class style as read
// ("0x94A00000 (...)"), none where the list says why it could not read one.
struct ShownStyles {
    std::optional<DWORD> style, exStyle, classStyle;
    std::wstring realClass;
};
ShownStyles ReadShownStyles(const capture::PropertyList& list);

// The text of a named line's value.
inline constexpr const wchar_t* kStyleOn = L"オン";
inline constexpr const wchar_t* kStyleOff = L"オフ";

}  // namespace app
