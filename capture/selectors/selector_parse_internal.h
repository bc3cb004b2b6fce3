#pragma once
// The readers' shared pieces: numbers, handles, blanks and each syntax's reader.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "capture/selectors/selector_syntax.h"

namespace capture::selector_parse {

using Result = std::variant<ParsedSelector, SelectorError>;

inline SelectorError Error(size_t position, std::wstring message) {
    return SelectorError{position, std::move(message)};
}
inline bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}
// A decimal (optionally negative) or "0x" hexadecimal number of at most 32 bits.
std::optional<int64_t> ParseNumber(std::wstring_view text);
std::optional<int32_t> ParseInt32(std::wstring_view text);
std::optional<HWND> ParseHwnd(std::wstring_view text);
std::wstring_view Trim(std::wstring_view text);

// Each reader takes the trimmed text and its offset in the whole.
Result ParsePywinauto(std::wstring_view text, size_t base);
Result ParsePath(std::wstring_view text, size_t base);

}  // namespace capture::selector_parse
