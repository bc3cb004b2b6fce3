#pragma once
// The result routines that turn what a Win32 call or a control message answered into the one
// line the grid shows. Every routine reports failure in its text ("-", an error name, the
// invalid-handle text); none raises an error for a bad value.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/geometry.h"

// Texts longer than this many UTF-16 units are shortened by AbbreviateText.
inline constexpr size_t kAbbreviateLength = 64;

std::wstring FormatInt(int32_t value);
// "(X, Y)".
std::wstring FormatPoint(const TPoint& pt);
std::wstring FormatPoint(const POINT& pt);
// "(Left, Top, Right, Bottom)".
std::wstring FormatRect(const TRect& rc);
std::wstring FormatRect(const RECT& rc);
// The rectangle when the call that filled it succeeded, otherwise "-".
std::wstring FormatRectIf(const RECT& rc, bool ok);

// A window handle in hexadecimal and decimal with the window's class name and its (abbreviated)
// text in double quotes; a handle that is no window gives the invalid-handle text.
std::wstring FormatHandle(HWND h);

// The text itself when it has at most 64 units, otherwise its first 64 units and "…".
std::wstring AbbreviateText(std::wstring_view s);

// "S_OK" for every success code; the name of a common failure, or "その他のエラー".
std::wstring HResultName(HRESULT hr);
// The HRESULT's name and the Boolean the call reported (shown even when it failed).
std::wstring FormatHResultBool(HRESULT hr, uint32_t value);
// The HRESULT's name and the rectangle, "-" in its place when the call failed.
std::wstring FormatHResultRect(HRESULT hr, const RECT& rc);
// The HRESULT's name and the value in hexadecimal and unsigned decimal.
std::wstring FormatHResultValue(HRESULT hr, uint32_t value);

// The name of a colour given as 0xRRGGBB, or empty when it has none.
std::wstring ColorName(uint32_t rgb);

struct ColorNameEntry {
    uint32_t rgb;  // 0xRRGGBB
    const wchar_t* name;
};
// The whole table ColorName searches, in its order.
std::span<const ColorNameEntry> ColorNameTable();

// A list-box or combo-box answer: its error value by name, any other value in decimal.
std::wstring FormatListResult(int32_t value);
std::wstring FormatComboResult(int32_t value);

// The 32 significant bits of a window handle: 64-bit Windows keeps handles within 32 bits
// (sign-extended) so that 32-bit and 64-bit programs can share them.
inline uint32_t HandleBits(HWND h) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
}
