// The text of each syntax's selectors.
#include <cwchar>

#include "capture/selectors/selector_syntax.h"
#include "common/text.h"

namespace capture {
namespace {

bool IsLineBreaker(wchar_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

std::wstring HandleText(HWND hwnd) {
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
    return common::FormatW(L"0x%08X", bits);
}

// An AutoIt property value: every ";" doubled.
std::wstring AutoItValue(std::wstring_view value) {
    std::wstring text;
    for (wchar_t c : value) {
        text += c;
        if (c == L';') text += L';';
    }
    return text;
}

void AddArgument(std::wstring& text, const wchar_t* name, const std::wstring& value) {
    if (text.back() != L'(') text += L", ";
    text += name;
    text += L'=';
    text += value;
}

std::wstring PywinautoCall(const wchar_t* function, const Criteria& c) {
    std::wstring text = std::wstring(L".") + function + L"(";
    if (c.className) AddArgument(text, L"class_name", PythonString(*c.className));
    if (c.title) AddArgument(text, L"title", PythonString(*c.title));
    if (c.controlId) AddArgument(text, L"control_id", std::to_wstring(*c.controlId));
    if (c.hwnd) AddArgument(text, L"handle", HandleText(*c.hwnd));
    if (!c.visibleOnly) AddArgument(text, L"visible_only", L"False");
    if (c.enabledOnly) AddArgument(text, L"enabled_only", L"True");
    if (c.foundIndex) AddArgument(text, L"found_index", std::to_wstring(*c.foundIndex));
    return text + L")";
}

}  // namespace

const wchar_t* SyntaxName(SelectorSyntax syntax) {
    switch (syntax) {
        case SelectorSyntax::AutoIt:
            return L"autoit";
        case SelectorSyntax::Ahk:
            return L"ahk";
        case SelectorSyntax::Pywinauto:
            return L"pywinauto";
        case SelectorSyntax::Path:
            break;
    }
    return L"path";
}

std::optional<SelectorSyntax> SyntaxFromName(std::wstring_view name) {
    for (SelectorSyntax syntax : {SelectorSyntax::AutoIt, SelectorSyntax::Ahk,
                                  SelectorSyntax::Pywinauto, SelectorSyntax::Path}) {
        if (name == SyntaxName(syntax)) return syntax;
    }
    return std::nullopt;
}

std::wstring_view TitleOnOneLine(std::wstring_view title) {
    size_t end = 0;
    while (end < title.size() && !IsLineBreaker(title[end])) ++end;
    return title.substr(0, end);
}

std::wstring AutoItText(const Criteria& c) {
    std::wstring text = L"[";
    const auto add = [&text](const wchar_t* key, const std::wstring& value) {
        if (text.size() > 1) text += L"; ";
        text += key;
        text += L':';
        text += value;
    };
    if (c.hwnd) add(L"HANDLE", HandleText(*c.hwnd));
    if (c.controlId) add(L"ID", std::to_wstring(*c.controlId));
    if (c.className) add(L"CLASS", AutoItValue(*c.className));
    if (c.classNN) add(L"CLASSNN", AutoItValue(*c.classNN));
    if (c.title) add(L"TITLE", AutoItValue(*c.title));
    if (c.instance) add(L"INSTANCE", std::to_wstring(*c.instance));
    return text + L"]";
}

std::wstring AhkWinTitle(const Criteria& c) {
    std::wstring text;
    const auto add = [&text](const wchar_t* key, const std::wstring& value) {
        if (!text.empty()) text += L' ';
        text += key;
        text += L' ';
        text += value;
    };
    if (c.title) text = *c.title;
    if (c.className) add(L"ahk_class", *c.className);
    if (c.exe) add(L"ahk_exe", *c.exe);
    if (c.hwnd) add(L"ahk_id", HandleText(*c.hwnd));
    return text;
}

std::wstring PythonString(std::wstring_view value) {
    std::wstring text = L"\"";
    for (size_t i = 0; i < value.size(); ++i) {
        const wchar_t c = value[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (c == L'\\' || c == L'"') {
            text += L'\\';
            text += c;
        } else if (c == L'\n') {
            text += L"\\n";
        } else if (c == L'\r') {
            text += L"\\r";
        } else if (c == L'\t') {
            text += L"\\t";
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
            text += common::FormatW(L"\\x%02x", static_cast<unsigned>(c));
        } else if (c == 0x2028 || c == 0x2029) {
            text += common::FormatW(L"\\u%04x", static_cast<unsigned>(c));
        } else if (high && i + 1 < value.size() && value[i + 1] >= 0xDC00 &&
                   value[i + 1] <= 0xDFFF) {
            text += c;
            text += value[++i];
        } else if (high || low) {
            // A lone surrogate: Python keeps it in a str only as an escape.
            text += common::FormatW(L"\\u%04x", static_cast<unsigned>(c));
        } else {
            text += c;
        }
    }
    return text + L"\"";
}

std::wstring PywinautoText(const Criteria& window, const Criteria* control) {
    std::wstring text = L"Desktop(backend=\"win32\")" + PywinautoCall(L"window", window);
    if (control) text += PywinautoCall(L"child_window", *control);
    return text;
}

std::wstring PathText(const std::vector<PathLevel>& levels) {
    std::wstring text;
    for (const PathLevel& level : levels) {
        if (!text.empty()) text += L'/';
        for (wchar_t c : level.realClass) {
            if (c == L'\\' || c == L'/' || c == L'[' || c == L'#') {
                text += L'\\';
                text += c;
            } else if (IsLineBreaker(c)) {
                text +=
                    common::FormatW(c > 0xFF ? L"\\u%04X" : L"\\x%02X", static_cast<unsigned>(c));
            } else {
                text += c;
            }
        }
        if (level.controlId != 0) text += L"[" + std::to_wstring(level.controlId) + L"]";
        if (level.index != 0) text += L"#" + std::to_wstring(level.index);
    }
    return text;
}

}  // namespace capture
