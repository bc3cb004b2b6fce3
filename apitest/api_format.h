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

namespace apitest {

// Texts longer than this many UTF-16 units are shortened by AbbreviateText.
inline constexpr size_t kAbbreviateLength = 64;

std::wstring FormatInt(int32_t value);
// "(X, Y)".
std::wstring FormatPoint(const common::Point& pt);
std::wstring FormatPoint(const POINT& pt);
// "(Left, Top, Right, Bottom)".
std::wstring FormatRect(const common::Rect& rc);
std::wstring FormatRect(const RECT& rc);
// The rectangle when the call that filled it succeeded, otherwise "-".
std::wstring FormatRectIf(const RECT& rc, bool ok);

// A window handle in hexadecimal and decimal with the window's class name and its (abbreviated)
// text in double quotes; a handle that is no window gives the invalid-handle text.
std::wstring FormatHandle(HWND hwnd);
// The same line from what was read of the window: whether it is one, its class and whole text.
std::wstring FormatHandleParts(HWND hwnd, bool isWindow, std::wstring_view className,
                               std::wstring_view text);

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

// The name, the value in hexadecimal (0x and eight upper-case digits) and the value in unsigned
// decimal, separated by spaces.
std::wstring FormatHexValue(std::wstring_view name, uint32_t value);

// Builds one result line in a buffer on the stack and hands it out as one string: lines are made
// for every window on every capture, so there is no format parsing and a single allocation.
// Text beyond the capacity is dropped; callers bound their parts far below it (a class name has
// at most 255 units, a shown text 65).
class LineBuilder {
  public:
    LineBuilder() = default;
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;

    LineBuilder& Text(std::wstring_view s) {
        // The parts are short: a plain loop beats a call to the runtime's copy.
        const size_t n = s.size() < Free() ? s.size() : Free();
        for (size_t i = 0; i < n; ++i) *end_++ = s[i];
        return *this;
    }
    LineBuilder& Char(wchar_t c) {
        if (Free() > 0) *end_++ = c;
        return *this;
    }
    // A signed decimal.
    LineBuilder& Decimal(int64_t value);
    // "0x" and eight upper-case hexadecimal digits.
    LineBuilder& Hex8(uint32_t value);
    std::wstring Str() const { return std::wstring(buffer_, static_cast<size_t>(end_ - buffer_)); }

  private:
    size_t Free() const { return static_cast<size_t>(buffer_ + kCapacity - end_); }

    static constexpr size_t kCapacity = 512;
    wchar_t buffer_[kCapacity];
    wchar_t* end_ = buffer_;
};

// The 32 significant bits of a window handle: 64-bit Windows keeps handles within 32 bits
// (sign-extended) so that 32-bit and 64-bit programs can share them.
inline uint32_t HandleBits(HWND hwnd) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
}

}  // namespace apitest
