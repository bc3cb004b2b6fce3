#include "capture/properties/style_names.h"

#include <cwchar>
#include <cwctype>

namespace capture {

DecodedStyle DecodeStyle(DWORD style, std::span<const StyleTable> tables) {
    DecodedStyle decoded;
    DWORD claimed = 0;
    for (const StyleTable& table : tables) {
        for (const StyleName& entry : table) {
            if ((entry.mask & claimed) != 0) continue;
            if ((style & entry.requireMask) != entry.requireValue) continue;
            if ((style & entry.mask) != entry.value) continue;
            decoded.names.emplace_back(entry.name);
            claimed |= entry.mask;
        }
    }
    decoded.remainder = style & ~claimed;
    return decoded;
}

std::wstring Hex8(DWORD value) {
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"0x%08lX", static_cast<unsigned long>(value));
    return buffer;
}

std::wstring JoinStyleNames(const DecodedStyle& decoded) {
    std::wstring text;
    for (const std::wstring& name : decoded.names) {
        if (!text.empty()) text += L" | ";
        text += name;
    }
    if (decoded.remainder != 0) {
        if (!text.empty()) text += L" | ";
        text += Hex8(decoded.remainder);
    }
    return text.empty() ? L"0" : text;
}

std::wstring FormatStyle(DWORD style, std::span<const StyleTable> tables) {
    return Hex8(style) + L" (" + JoinStyleNames(DecodeStyle(style, tables)) + L")";
}

std::wstring FormatWindowStyle(DWORD style, std::wstring_view realClass) {
    std::vector<StyleTable> tables{WindowStyleTable()};
    for (const StyleTable& table : ClassStyleTables(realClass)) tables.push_back(table);
    return FormatStyle(style, tables);
}

std::wstring FormatExtendedStyle(DWORD exStyle) {
    const StyleTable tables[] = {ExtendedStyleTable()};
    return FormatStyle(exStyle, tables);
}

}  // namespace capture
