#pragma once
// Reads everything the window manager knows about one window into a property list: the groups
// Window, Styles, Class, Process and thread, DPI, Properties and Scroll bars, in that order.
// Every message sent to the window is bounded (SendMessageTimeoutW, SMTO_ABORTIFHUNG, 500 ms);
// functions that older systems lack are looked up at run time; a value that cannot be read says
// why, and the rest still shows.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "capture/properties/property_list.h"

namespace capture {

// The names of the sections, in their order.
inline constexpr const wchar_t* kSectionWindow = L"Window";
inline constexpr const wchar_t* kSectionStyles = L"Styles";
inline constexpr const wchar_t* kSectionClass = L"Class";
inline constexpr const wchar_t* kSectionProcess = L"Process and thread";
inline constexpr const wchar_t* kSectionDpi = L"DPI";
inline constexpr const wchar_t* kSectionProperties = L"Properties";
inline constexpr const wchar_t* kSectionScrollBars = L"Scroll bars";

struct PropertyReadOptions {
    // Called before each section is read, with its name (tests stage a window that goes away
    // in the middle of a read).
    std::function<void(std::wstring_view)> beforeSection;
};

[[nodiscard]] PropertyList ReadWindowProperties(HWND hwnd, const PropertyReadOptions& options = {});

// "000100F0 (65776)": the handle in eight hexadecimal digits and in decimal.
[[nodiscard]] std::wstring HandleText(HWND hwnd);
// "Edit 000100F0", the window named in a caption; "000100F0" when the class cannot be read.
[[nodiscard]] std::wstring WindowTitleText(HWND hwnd);

}  // namespace capture
