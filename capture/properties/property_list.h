#pragma once
// The properties of one window as the user sees them: an ordered list of sections (Window,
// Styles, Class, ...), each an ordered list of name and value lines. A value that could not be
// read is never blank: it says why, in words.
#include <windows.h>

#include <string>
#include <vector>

namespace capture {

struct PropertyLine {
    std::wstring name;
    std::wstring value;
    bool operator==(const PropertyLine&) const = default;
};

struct PropertySection {
    std::wstring name;
    std::vector<PropertyLine> lines;
};

using PropertyList = std::vector<PropertySection>;

// Why a value is missing.
inline constexpr const wchar_t* kAccessDenied = L"アクセスが拒否されました";
inline constexpr const wchar_t* kNotResponding = L"応答なし";
inline constexpr const wchar_t* kWindowGone = L"ウィンドウがありません";
inline constexpr const wchar_t* kNotOnThisSystem = L"このシステムにはありません";
inline constexpr const wchar_t* kCannotRead = L"取得できません";

// The words for a failed call's error code: the window gone (`hwnd` no longer a window; without
// a window, ERROR_INVALID_WINDOW_HANDLE), access denied, not responding (ERROR_TIMEOUT), else
// "取得できません (エラー N)".
[[nodiscard]] std::wstring FailureText(DWORD error, HWND hwnd);

// The text that F2 copies: "[Section]" for each heading, then one "name<TAB>value" line for each
// line, every line ended by CR LF.
[[nodiscard]] std::wstring PropertiesText(const PropertyList& list);

// The value of the first line of that name in that section; null when there is none.
[[nodiscard]] const std::wstring* FindProperty(const PropertyList& list, std::wstring_view section,
                                               std::wstring_view name);

}  // namespace capture
