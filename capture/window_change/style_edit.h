#pragma once
// Style bits by name: "+WS_VISIBLE,-WS_DISABLED" read through the tables of style names into
// the bits to set and the bits to clear. An item is "+NAME" (set the flag, or choose that value
// of its field: BS_AUTORADIOBUTTON sets 9 under BS_TYPEMASK), "-NAME" (clear the flag; a value
// of a field cannot be cleared), "+0x00800000" or "-0x00800000" (bits by value), or, alone,
// "0x50010000" (the whole value). Names are matched in any case. Two items that touch the same
// bits conflict.
#include <windows.h>

#include <span>
#include <string>
#include <string_view>

#include "capture/properties/style_names.h"

namespace capture {

struct StyleEdit {
    DWORD setBits = 0;
    DWORD clearBits = 0;
};

// Reads `styleText` through `tables`; returns what is wrong with it, empty when it is good.
[[nodiscard]] std::wstring ParseStyleEdit(std::wstring_view styleText,
                                          std::span<const StyleTable> tables, StyleEdit& edit);

// "0x50010000" or "50010000": up to eight hexadecimal digits; false for anything else.
[[nodiscard]] bool ParseStyleHex(std::wstring_view text, DWORD& value);

}  // namespace capture
