#include "capture/window_change/style_edit.h"

#include <cwctype>

#include "common/text.h"

namespace capture {
namespace {

bool SameName(std::wstring_view a, const wchar_t* b) {
    const std::wstring_view other(b);
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(a[i]) != std::towupper(other[i])) return false;
    }
    return true;
}

const StyleName* FindName(std::wstring_view name, std::span<const StyleTable> tables) {
    for (const StyleTable& table : tables) {
        for (const StyleName& entry : table) {
            if (SameName(name, entry.name)) return &entry;
        }
    }
    return nullptr;
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool ParseStyleHex(std::wstring_view text, DWORD& value) {
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        text.remove_prefix(2);
    uint32_t v = 0;
    if (!common::ParseHex32(text, v)) return false;
    value = v;
    return true;
}

std::wstring ParseStyleEdit(std::wstring_view styleText, std::span<const StyleTable> tables,
                            StyleEdit& edit) {
    StyleEdit result;
    DWORD touched = 0;
    bool whole = false;
    size_t items = 0;
    size_t start = 0;
    while (start <= styleText.size()) {
        size_t end = styleText.find(L',', start);
        if (end == std::wstring_view::npos) end = styleText.size();
        const std::wstring_view item = Trim(styleText.substr(start, end - start));
        start = end + 1;
        if (item.empty()) return L"an empty style item in \"" + std::wstring(styleText) + L"\"";
        ++items;
        const wchar_t sign = item.front();
        if (sign != L'+' && sign != L'-') {
            DWORD value = 0;
            if (!ParseStyleHex(item, value))
                return L"a style item needs + or - before its name: \"" + std::wstring(item) +
                       L"\"";
            whole = true;
            result = {value, ~value};
            continue;
        }
        const std::wstring_view name = item.substr(1);
        DWORD mask = 0, value = 0;
        if (DWORD bits = 0;
            name.size() > 2 && name[0] == L'0' && (name[1] == L'x' || name[1] == L'X')) {
            if (!ParseStyleHex(name, bits) || bits == 0)
                return L"malformed style bits: \"" + std::wstring(item) + L"\"";
            mask = value = bits;
        } else if (const StyleName* entry = FindName(name, tables)) {
            mask = entry->mask;
            value = entry->value;
            if (sign == L'-' && mask != value)
                return std::wstring(entry->name) + L" is a value of a field and cannot be cleared";
        } else {
            return L"unknown style name: \"" + std::wstring(name) + L"\"";
        }
        if (mask & touched)
            return L"conflicting style bits: \"" + std::wstring(item) +
                   L"\" touches bits named before";
        touched |= mask;
        if (sign == L'+') {
            result.setBits |= value;
            result.clearBits |= mask & ~value;
        } else {
            result.clearBits |= mask;
        }
    }
    if (whole && items > 1)
        return L"a whole style value stands alone: \"" + std::wstring(styleText) + L"\"";
    edit = result;
    return L"";
}

}  // namespace capture
