#include "storage/ini_support.h"

#include <windows.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "common/handles.h"
#include "storage/wstrings.h"

namespace storage {
namespace {

std::wstring DecimalSeparator() {
    wchar_t buffer[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) <= 1) return L".";
    return buffer;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring ChangeExtension(std::wstring_view path, std::wstring_view extension) {
    std::wstring ext(extension);
    if (ext.empty() || ext[0] != L'.') ext.insert(0, 1, L'.');
    for (size_t i = path.size(); i-- > 0;) {
        const wchar_t c = path[i];
        if (c == L'\\' || c == L'/' || c == L':') break;
        if (c == L'.') return std::wstring(path.substr(0, i)) + ext;
    }
    return std::wstring(path) + ext;
}

bool FileExistsWild(const std::wstring& path) {
    if (path.empty()) return false;
    if (path.find_first_of(L"*?") == std::wstring::npos) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    const size_t slash = path.find_last_of(L"\\/:");
    if (slash != std::wstring::npos) {
        std::wstring folder = path.substr(0, slash + 1);
        if (folder.back() == L':') folder += L'.';
        if (!IsFolder(folder)) return false;
    }
    WIN32_FIND_DATAW data{};
    common::UniqueFind find(FindFirstFileW(path.c_str(), &data));
    if (!find) return false;
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    } while (FindNextFileW(find.get(), &data));
    return false;
}

std::wstring TextBefore(std::wstring_view text, std::wstring_view separator) {
    const size_t at = text.find(separator);
    if (at == std::wstring_view::npos || at == 0) return {};
    return std::wstring(common::TrimControls(text.substr(0, at)));
}

std::wstring TextAfter(std::wstring_view text, std::wstring_view separator) {
    const size_t at = text.find(separator);
    if (at == std::wstring_view::npos) return std::wstring(text);
    return std::wstring(text.substr(at + separator.size()));
}

bool SameTextLocale(std::wstring_view a, std::wstring_view b) {
    if (a == b) return true;
    if (a.size() > INT_MAX || b.size() > INT_MAX) return false;
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::string LocaleKey(std::wstring_view text) {
    constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE;
    if (text.empty()) return {};
    if (text.size() <= INT_MAX / 8) {
        const int len = static_cast<int>(text.size());
        // LCMAP_SORTKEY writes bytes through the wide-character pointer.
        char small[512];
        int n = LCMapStringW(LOCALE_USER_DEFAULT, kFlags, text.data(), len,
                             reinterpret_cast<LPWSTR>(small), sizeof(small));
        if (n > 0) return std::string(small, static_cast<size_t>(n));
        n = LCMapStringW(LOCALE_USER_DEFAULT, kFlags, text.data(), len, nullptr, 0);
        if (n > 0) {
            std::string key(static_cast<size_t>(n), '\0');
            n = LCMapStringW(LOCALE_USER_DEFAULT, kFlags, text.data(), len,
                             reinterpret_cast<LPWSTR>(key.data()), n);
            if (n > 0) {
                key.resize(static_cast<size_t>(n));
                return key;
            }
        }
    }
    // No sort key: the text itself, marked so it cannot meet a real key.
    std::string key = "\x01";
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return key;
}

bool NameInList(std::wstring_view name, const StringList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        if (SameTextLocale(list.UStrings().Get(i), name)) return true;
    }
    return false;
}

bool ParseSectionHeader(std::wstring_view line, std::wstring& name) {
    const std::wstring_view trimmed = common::TrimControls(line);
    if (trimmed.empty() || trimmed[0] != L'[') return false;
    std::wstring_view rest = trimmed.substr(1);
    size_t skip = 0;
    while (skip < rest.size() && rest[skip] <= L' ') ++skip;
    rest.remove_prefix(skip);
    const size_t close = rest.find(L']');
    if (close == std::wstring_view::npos || close == 0) return false;
    const std::wstring_view found = common::TrimControls(rest.substr(0, close));
    if (found.empty()) return false;
    name.assign(found);
    return true;
}

std::wstring FormatIniFloat(long double value) {
    if (std::isnan(value)) return L"NAN";
    if (std::isinf(value)) return value < 0 ? L"-INF" : L"INF";
    if (value == 0) return L"0";
    // Fifteen significant digits; a double carries them exactly.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.14e", static_cast<double>(value));
    std::string text = buffer;
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const size_t e = text.find_first_of("eE");
    if (e == std::string::npos) return L"0";
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const std::wstring separator = DecimalSeparator();
    std::wstring out = negative ? L"-" : L"";
    auto widen = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += widen(digits) + std::wstring(whole - digits.size(), L'0');
            } else {
                out += widen(digits.substr(0, whole)) + separator + widen(digits.substr(whole));
            }
        } else {
            out += L"0" + separator + std::wstring(static_cast<size_t>(-exponent - 1), L'0') +
                   widen(digits);
        }
        return out;
    }
    out += widen(digits.substr(0, 1));
    if (digits.size() > 1) out += separator + widen(digits.substr(1));
    out += L"E" + std::to_wstring(exponent);
    return out;
}

bool ParseIniFloat(std::wstring_view text, long double& value) {
    std::wstring_view t = common::TrimControls(text);
    std::wstring upper(t);
    for (wchar_t& c : upper) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    }
    if (upper == L"NAN") {
        value = NAN;
        return true;
    }
    if (upper == L"INF" || upper == L"+INF" || upper == L"-INF") {
        value = upper[0] == L'-' ? -INFINITY : INFINITY;
        return true;
    }
    const std::wstring separator = DecimalSeparator();
    // The platform's syntax: sign, digits with one decimal separator, then an optional exponent.
    std::string plain;
    size_t i = 0;
    if (i < upper.size() && (upper[i] == L'+' || upper[i] == L'-'))
        plain += static_cast<char>(upper[i++]);
    size_t mantissaDigits = 0;
    bool seenSeparator = false;
    while (i < upper.size()) {
        if (upper[i] >= L'0' && upper[i] <= L'9') {
            plain += static_cast<char>(upper[i++]);
            ++mantissaDigits;
        } else if (!seenSeparator && upper.compare(i, separator.size(), separator) == 0) {
            plain += '.';
            i += separator.size();
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i < upper.size() && upper[i] == L'E') {
        plain += 'e';
        ++i;
        if (i < upper.size() && (upper[i] == L'+' || upper[i] == L'-'))
            plain += static_cast<char>(upper[i++]);
        size_t exponentDigits = 0;
        while (i < upper.size() && upper[i] >= L'0' && upper[i] <= L'9') {
            plain += static_cast<char>(upper[i++]);
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    if (i != upper.size()) return false;
    char* end = nullptr;
    const double parsed = std::strtod(plain.c_str(), &end);
    if (!end || *end != '\0') return false;
    value = parsed;
    return true;
}

}  // namespace storage
