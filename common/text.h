#pragma once
// Small text helpers shared by every subsystem. Text is UTF-16 everywhere; UTF-8 appears only at
// the edges (exception messages, test output, files).
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// "True" or "False", the texts the grid and the API tests show for a Boolean.
inline const wchar_t* BoolToText(bool value) {
    return value ? L"True" : L"False";
}

// The mark that stands for a line break in a text shown or copied as one line: "↵" (U+21B5).
inline constexpr wchar_t kLineBreakMark = L'\u21B5';

// The marks of the other control characters: the Control Pictures block (U+2400 + the C0 code,
// U+2421 for DEL), and U+2426 ("␦") for every C1 control.
inline constexpr wchar_t kControlPictures = L'\u2400';
inline constexpr wchar_t kDeleteMark = L'\u2421';
inline constexpr wchar_t kC1ControlMark = L'\u2426';

// The text as one line of visible characters, so that it keeps to its row in the grid, in the
// copied tree, in the API-test results and in the command line's text form, and no window text
// can steer a terminal (ESC, OSC, BEL) or fake rows for a line-based reader: each line break
// (CR LF, a lone CR, a lone LF, NEL U+0085, U+2028, U+2029) becomes one kLineBreakMark, every
// other C0 control but TAB its Control Picture, DEL U+2421 and every other C1 control U+2426.
std::wstring OneLine(std::wstring text);

// Reads the integer in a text the lenient way the grid cells and the INI file are read: trimmed,
// half-width, upper-case; the whole text when it is a standard integer (decimal, or hexadecimal
// after "$", "X" or "0X"), otherwise the number gathered by scanning "$X-+, 0123456789ABCDEF".
// 0 when no number is found or it does not fit 64 bits.
int64_t TextToInt64(std::wstring_view text);

// Parses the standard integer syntax only: optional blanks and sign, then decimal digits, or
// hexadecimal digits after "$", "X" or "0X" of which at most 16 follow the leading zeros (a full
// 16-digit value keeps its bit pattern).
// The text is expected in upper case. False when the text is not such an integer.
bool TryParseInt64(std::wstring_view text, int64_t& value);

// The value of a hexadecimal digit in either case; -1 for any other character.
int HexDigitValue(wchar_t c);
// 1 to 8 hexadecimal digits, without a prefix, as 32 bits; false for anything else.
bool ParseHex32(std::wstring_view digits, uint32_t& value);

// LCMapStringW with LCMAP_HALFWIDTH in the user's default locale; the text unchanged on failure.
std::wstring ToHalfWidth(std::wstring_view text);

// Removes characters up to U+0020 at both ends, the trimming rule of names, keys and cells.
std::wstring_view TrimControls(std::wstring_view text);

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// printf-style formatting into a UTF-16 string (swprintf with a growing buffer).
std::wstring FormatW(const wchar_t* format, ...);

}  // namespace common
