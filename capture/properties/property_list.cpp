#include "capture/properties/property_list.h"

#include "common/text.h"

namespace capture {

std::wstring FailureText(DWORD error, HWND hwnd) {
    // A window that is gone explains any failure; an error code alone may not (a query that
    // does not apply to another process's window can report an invalid handle).
    if (hwnd ? !::IsWindow(hwnd) : error == ERROR_INVALID_WINDOW_HANDLE) return kWindowGone;
    if (error == ERROR_ACCESS_DENIED) return kAccessDenied;
    if (error == ERROR_TIMEOUT) return kNotResponding;
    return common::FormatW(L"%ls (エラー %lu)", kCannotRead, static_cast<unsigned long>(error));
}

std::wstring PropertiesText(const PropertyList& list) {
    std::wstring text;
    for (const PropertySection& section : list) {
        text += L"[" + section.name + L"]\r\n";
        for (const PropertyLine& line : section.lines)
            text += line.name + L"\t" + line.value + L"\r\n";
    }
    return text;
}

const std::wstring* FindProperty(const PropertyList& list, std::wstring_view section,
                                 std::wstring_view name) {
    for (const PropertySection& s : list) {
        if (s.name != section) continue;
        for (const PropertyLine& line : s.lines) {
            if (line.name == name) return &line.value;
        }
    }
    return nullptr;
}

}  // namespace capture
