#include "common/text.h"

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <vector>

namespace common {

std::wstring_view TrimControls(std::wstring_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] <= L' ') ++begin;
    while (end > begin && text[end - 1] <= L' ') --end;
    return text.substr(begin, end - begin);
}

namespace {

// True for what OneLine replaces: line breaks, controls but TAB, the Unicode line separators.
bool NeedsMark(wchar_t c) {
    return (c < 0x20 && c != L'\t') || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::wstring OneLine(std::wstring text) {
    size_t in = 0;
    while (in < text.size() && !NeedsMark(text[in])) ++in;
    if (in == text.size()) return text;  // the common case: nothing to change
    size_t out = in;
    for (; in < text.size(); ++in) {
        const wchar_t c = text[in];
        if (c == L'\r' || c == L'\n' || c == 0x85 || c == 0x2028 || c == 0x2029) {
            text[out++] = kLineBreakMark;
            if (c == L'\r' && in + 1 < text.size() && text[in + 1] == L'\n') ++in;
        } else if (c < 0x20 && c != L'\t') {
            text[out++] = static_cast<wchar_t>(kControlPictures + c);
        } else if (c == 0x7F) {
            text[out++] = kDeleteMark;
        } else if (c >= 0x80 && c <= 0x9F) {
            text[out++] = kC1ControlMark;
        } else {
            text[out++] = c;
        }
    }
    text.resize(out);
    return text;
}

std::wstring ToHalfWidth(std::wstring_view text) {
    if (text.empty() || text.size() > 0x3FFFFFFF) return std::wstring(text);
    const int inLen = static_cast<int>(text.size());
    const LCID lcid = GetUserDefaultLCID();
    int outLen = LCMapStringW(lcid, LCMAP_HALFWIDTH, text.data(), inLen, nullptr, 0);
    if (outLen <= 0) return std::wstring(text);
    std::wstring out(static_cast<size_t>(outLen), L'\0');
    outLen = LCMapStringW(lcid, LCMAP_HALFWIDTH, text.data(), inLen, out.data(), outLen);
    if (outLen <= 0) return std::wstring(text);
    out.resize(static_cast<size_t>(outLen));
    return out;
}

int HexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

bool ParseHex32(std::wstring_view digits, uint32_t& value) {
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t v = 0;
    for (wchar_t c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return false;
        v = (v << 4) | static_cast<uint32_t>(digit);
    }
    value = v;
    return true;
}

namespace {

// The standard integer syntax is read in upper case.
int HexDigit(wchar_t c) {
    return c >= L'a' && c <= L'f' ? -1 : HexDigitValue(c);
}

}  // namespace

bool TryParseInt64(std::wstring_view s, int64_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == L' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+')) {
        negative = s[i] == L'-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && (s[i] == L'$' || s[i] == L'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == L'0' && s[i + 1] == L'X') {
        hex = true;
        i += 2;
    }
    if (i >= s.size()) return false;
    uint64_t magnitude = 0;
    if (hex) {
        // Leading zeros carry no value: sixteen significant digits make the 64 bits.
        size_t significant = 0;
        for (; i < s.size(); ++i) {
            const int d = HexDigit(s[i]);
            if (d < 0) return false;
            if (significant == 0 && d == 0) continue;
            if (++significant > 16) return false;
            magnitude = (magnitude << 4) | static_cast<uint64_t>(d);
        }
        // Hexadecimal keeps its bit pattern: $FFFFFFFFFFFFFFFF is -1.
        const auto bits = static_cast<int64_t>(magnitude);
        value = negative ? static_cast<int64_t>(0 - magnitude) : bits;
        return true;
    }
    for (; i < s.size(); ++i) {
        if (s[i] < L'0' || s[i] > L'9') return false;
        const uint64_t d = static_cast<uint64_t>(s[i] - L'0');
        if (magnitude > (UINT64_MAX - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit) return false;
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

int64_t TextToInt64(std::wstring_view text) {
    const std::wstring_view trimmed = TrimControls(text);
    // Plain ASCII is already half-width: grid cells are read on every paint, so the common case
    // skips the locale call.
    const bool ascii =
        std::all_of(trimmed.begin(), trimmed.end(), [](wchar_t c) { return c < 0x80; });
    std::wstring s = ascii ? std::wstring(trimmed) : ToHalfWidth(trimmed);
    // Upper case for ASCII is all the syntax needs; other letters end the scan either way.
    for (wchar_t& c : s) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    int64_t value = 0;
    if (TryParseInt64(s, value)) return value;

    std::wstring n;
    for (wchar_t c : s) {
        if (c >= L'0' && c <= L'9') {
            n += c;
        } else if (c >= L'A' && c <= L'F') {
            if (n.empty() || n[0] != L'$') n.insert(0, 1, L'$');
            n += c;
        } else if ((c == L'$' || c == L'X') && n.empty()) {
            n = L"$";
        } else if ((c == L'-' || c == L'+') && n.empty()) {
            n = c;
        } else if (c == L',') {
            continue;
        } else if (c == L' ' && n.empty()) {
            continue;
        } else {
            break;
        }
    }
    if (n.empty() || !TryParseInt64(n, value)) return 0;
    return value;
}

std::wstring Utf8ToWide(std::string_view text) {
    if (text.empty() || text.size() > 0x3FFFFFFF) return {};
    const int len =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (len <= 0) return {};
    std::wstring out(static_cast<size_t>(len), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), len);
    return out;
}

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty() || text.size() > 0x3FFFFFFF) return {};
    const int len = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    if (len <= 0) return {};
    std::string out(static_cast<size_t>(len), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), len,
                        nullptr, nullptr);
    return out;
}

std::wstring FormatW(const wchar_t* format, ...) {
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = std::vswprintf(buf.data(), buf.size(), format, args);
        va_end(args);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) return std::wstring(buf.data(), n);
        if (buf.size() > (1u << 24)) return {};
        buf.resize(buf.size() * 2);
    }
}

}  // namespace common
