// Reading the text of each syntax's selectors.
#include <cwctype>

#include "capture/selectors/selector_parse_internal.h"
#include "common/text.h"

namespace capture {
namespace selector_parse {

// A decimal (optionally negative) or "0x" hexadecimal number of at most 32 bits.
std::optional<int64_t> ParseNumber(std::wstring_view text) {
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        if (text.size() > 10) return std::nullopt;
        int64_t v = 0;
        for (wchar_t c : text.substr(2)) {
            const int d = common::HexDigitValue(c);
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        return v;
    }
    const bool negative = !text.empty() && text[0] == L'-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        v = v * 10 + (c - L'0');
    }
    if (v > 0xFFFFFFFFll) return std::nullopt;
    return negative ? -v : v;
}

std::optional<int32_t> ParseInt32(std::wstring_view text) {
    const auto v = ParseNumber(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<HWND> ParseHwnd(std::wstring_view text) {
    const auto v = ParseNumber(text);
    if (!v || *v < INT32_MIN) return std::nullopt;
    const auto bits = static_cast<uint32_t>(*v);
    return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(bits)));
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace selector_parse

namespace {

using namespace selector_parse;

std::wstring Upper(std::wstring_view text) {
    std::wstring upper(text);
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

// --- AutoIt: [KEY:value; KEY:value] -------------------------------------------------------------

Result ParseAutoIt(std::wstring_view text, size_t base) {
    if (text.empty() || text.front() != L'[')
        return Error(base, L"an AutoIt selector begins with \"[\"");
    if (text.size() < 2 || text.back() != L']')
        return Error(base + text.size(), L"an AutoIt selector ends with \"]\"");
    SelectorStep step{StepScope::Any, {}, true};
    Criteria& c = step.criteria;
    const size_t end = text.size() - 1;
    size_t i = 1;
    bool any = false;
    while (i < end) {
        while (i < end && IsBlank(text[i])) ++i;
        const size_t keyAt = i;
        while (i < end && text[i] != L':' && text[i] != L';') ++i;
        if (i >= end || text[i] != L':')
            return Error(base + keyAt, L"expected a property as KEY:value");
        const std::wstring key = Upper(text.substr(keyAt, i - keyAt));
        ++i;
        const size_t valueAt = i;
        std::wstring value;
        while (i < end) {
            if (text[i] == L';') {
                if (i + 1 < end && text[i + 1] == L';') {
                    value += L';';
                    i += 2;
                    continue;
                }
                break;
            }
            value += text[i++];
        }
        if (i < end) ++i;  // the separating ";"
        const auto bad = [&](const wchar_t* what) {
            return Error(base + valueAt, key + L" needs " + what);
        };
        if (key == L"CLASS") {
            c.className = value;
        } else if (key == L"TITLE") {
            c.title = value;
            c.titleMatch = TitleMatch::Prefix;  // the default WinTitleMatchMode 1
        } else if (key == L"ID") {
            if (!(c.controlId = ParseInt32(value))) return bad(L"a number");
        } else if (key == L"INSTANCE") {
            c.instance = ParseInt32(value);
            if (!c.instance || *c.instance < 1) return bad(L"a number from 1");
        } else if (key == L"CLASSNN") {
            c.classNN = value;
        } else if (key == L"HANDLE") {
            if (!(c.hwnd = ParseHwnd(value))) return bad(L"a window handle");
        } else {
            return Error(base + keyAt,
                         L"unknown or unsupported property \"" + key +
                             L"\" (CLASS, TITLE, ID, INSTANCE, CLASSNN and HANDLE are read)");
        }
        any = true;
    }
    if (!any) return Error(base + 1, L"an AutoIt selector needs at least one property");
    ParsedSelector parsed;
    parsed.syntax = SelectorSyntax::AutoIt;
    parsed.steps.push_back(std::move(step));
    return parsed;
}

// --- AutoHotkey: a WinTitle or a ClassNN ---------------------------------------------------------

constexpr std::wstring_view kAhkKeys[] = {L"ahk_class", L"ahk_exe", L"ahk_id", L"ahk_pid",
                                          L"ahk_group"};

// The position of the next ahk_ criterion at or after `from` (at the start or after a blank).
size_t NextAhkKey(std::wstring_view text, size_t from, std::wstring_view* key) {
    for (size_t i = from; i < text.size(); ++i) {
        if (i > 0 && !IsBlank(text[i - 1])) continue;
        for (std::wstring_view k : kAhkKeys) {
            if (text.substr(i, k.size()) == k &&
                (i + k.size() == text.size() || IsBlank(text[i + k.size()]))) {
                *key = k;
                return i;
            }
        }
    }
    return std::wstring_view::npos;
}

bool LooksLikeClassNN(std::wstring_view text) {
    if (text.empty() || text.back() < L'0' || text.back() > L'9') return false;
    for (wchar_t c : text) {
        if (IsBlank(c)) return false;
    }
    size_t digits = 0;
    while (digits < text.size() && text[text.size() - 1 - digits] >= L'0' &&
           text[text.size() - 1 - digits] <= L'9')
        ++digits;
    return digits < text.size();
}

Result ParseAhk(std::wstring_view text, size_t base) {
    ParsedSelector parsed;
    parsed.syntax = SelectorSyntax::Ahk;
    std::wstring_view key;
    size_t at = NextAhkKey(text, 0, &key);
    if (at == std::wstring_view::npos && LooksLikeClassNN(text)) {
        SelectorStep step{StepScope::Descendants, {}, false};
        step.criteria.classNN = std::wstring(text);
        parsed.steps.push_back(std::move(step));
        return parsed;
    }
    SelectorStep step{StepScope::TopLevel, {}, false};
    Criteria& c = step.criteria;
    c.visibleOnly = true;  // DetectHiddenWindows is off by default
    if (const std::wstring_view title = Trim(text.substr(0, std::min(at, text.size())));
        !title.empty()) {
        c.title = std::wstring(title);
        c.titleMatch = TitleMatch::Contains;  // SetTitleMatchMode 2, the default of v2
    }
    while (at != std::wstring_view::npos) {
        const std::wstring_view thisKey = key;
        const size_t valueAt = at + thisKey.size();
        const size_t next = NextAhkKey(text, valueAt, &key);
        const std::wstring_view value = Trim(
            text.substr(valueAt, (next == std::wstring_view::npos ? text.size() : next) - valueAt));
        if (value.empty()) return Error(base + valueAt, std::wstring(thisKey) + L" needs a value");
        if (thisKey == L"ahk_class") {
            c.className = std::wstring(value);
        } else if (thisKey == L"ahk_exe") {
            c.exe = std::wstring(value);
        } else if (thisKey == L"ahk_id") {
            if (!(c.hwnd = ParseHwnd(value)))
                return Error(base + valueAt, L"ahk_id needs a window handle");
        } else {
            return Error(base + at, std::wstring(thisKey) +
                                        L" is not read (ahk_class, ahk_exe and ahk_id are)");
        }
        at = next;
    }
    parsed.steps.push_back(std::move(step));
    return parsed;
}

}  // namespace

SelectorSyntax GuessSyntax(std::wstring_view text) {
    const std::wstring_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == L'[') return SelectorSyntax::AutoIt;
    if (trimmed.substr(0, 8) == L"Desktop(") return SelectorSyntax::Pywinauto;
    std::wstring_view key;
    if (NextAhkKey(trimmed, 0, &key) != std::wstring_view::npos || LooksLikeClassNN(trimmed))
        return SelectorSyntax::Ahk;
    return SelectorSyntax::Path;
}

std::variant<ParsedSelector, SelectorError> ParseSelector(std::wstring_view text,
                                                          SelectorSyntax syntax) {
    size_t base = 0;
    while (base < text.size() && IsBlank(text[base])) ++base;
    std::wstring_view trimmed = text.substr(base);
    while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
    if (trimmed.empty()) return Error(base, L"the selector is empty");
    switch (syntax) {
        case SelectorSyntax::AutoIt:
            return ParseAutoIt(trimmed, base);
        case SelectorSyntax::Ahk:
            return ParseAhk(trimmed, base);
        case SelectorSyntax::Pywinauto:
            return selector_parse::ParsePywinauto(trimmed, base);
        case SelectorSyntax::Path:
            break;
    }
    return selector_parse::ParsePath(trimmed, base);
}

}  // namespace capture
