#include "capture/window_change/change_action.h"

#include <vector>

#include "capture/window_change/style_edit.h"
#include <cstdint>

namespace capture {
namespace {

constexpr struct {
    const wchar_t* word;
    ChangeKind kind;
} kWords[] = {
    {L"show", ChangeKind::Show},         {L"hide", ChangeKind::Hide},
    {L"enable", ChangeKind::Enable},     {L"disable", ChangeKind::Disable},
    {L"topmost", ChangeKind::Topmost},   {L"notopmost", ChangeKind::NoTopmost},
    {L"front", ChangeKind::Front},       {L"minimize", ChangeKind::Minimize},
    {L"maximize", ChangeKind::Maximize}, {L"restore", ChangeKind::Restore},
    {L"close", ChangeKind::Close},
};

// Decimal digits with an optional minus sign, within the signed 32-bit range.
bool ParseInt32(std::wstring_view text, int64_t& value) {
    const bool negative = !text.empty() && text.front() == L'-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 10) return false;
    int64_t v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        v = v * 10 + (c - L'0');
    }
    value = negative ? -v : v;
    return value >= INT32_MIN && value <= INT32_MAX;
}

// "X,Y,W,H": four signed 32-bit decimals, the width and height not negative.
bool ParseBounds(std::wstring_view text, WindowChange& change) {
    int64_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? text.find(L',') : text.size();
        if (comma == std::wstring_view::npos) return false;
        std::wstring_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == L' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == L' ') part.remove_suffix(1);
        if (!ParseInt32(part, values[i])) return false;
        text.remove_prefix(i < 3 ? comma + 1 : comma);
    }
    if (values[2] < 0 || values[3] < 0) return false;
    change.x = static_cast<int>(values[0]);
    change.y = static_cast<int>(values[1]);
    change.width = static_cast<int>(values[2]);
    change.height = static_cast<int>(values[3]);
    return true;
}

}  // namespace

std::wstring ParseChangeAction(std::wstring_view text, ChangeAction& action) {
    ChangeAction result;
    const size_t eq = text.find(L'=');
    const std::wstring_view word = text.substr(0, eq);
    if (eq == std::wstring_view::npos) {
        for (const auto& entry : kWords) {
            if (word == entry.word) {
                result.change.kind = entry.kind;
                action = result;
                return L"";
            }
        }
        return L"unknown action: \"" + std::wstring(text) + L"\"";
    }
    const std::wstring_view value = text.substr(eq + 1);
    if (word == L"text") {
        result.change.kind = ChangeKind::Text;
        result.change.text = value;
    } else if (word == L"bounds") {
        result.change.kind = ChangeKind::Bounds;
        if (!ParseBounds(value, result.change))
            return L"malformed bounds: \"" + std::wstring(value) +
                   L"\" (expected X,Y,W,H with W and H not negative)";
    } else if (word == L"style" || word == L"exstyle") {
        result.change.kind = word == L"style" ? ChangeKind::Style : ChangeKind::ExStyle;
        result.styleItems = value;
        // The names are read once the window's class is known.
        if (value.empty()) return std::wstring(word) + L"= needs at least one item";
    } else {
        return L"unknown action: \"" + std::wstring(text) + L"\"";
    }
    action = result;
    return L"";
}

std::wstring ResolveStyleAction(ChangeAction& action, std::wstring_view realClass) {
    if (action.change.kind != ChangeKind::Style && action.change.kind != ChangeKind::ExStyle)
        return L"";
    std::vector<StyleTable> tables;
    if (action.change.kind == ChangeKind::ExStyle) {
        tables.push_back(ExtendedStyleTable());
    } else {
        tables.push_back(WindowStyleTable());
        for (const StyleTable& table : ClassStyleTables(realClass)) tables.push_back(table);
    }
    StyleEdit edit;
    if (std::wstring error = ParseStyleEdit(action.styleItems, tables, edit); !error.empty())
        return error;
    action.change.setBits = edit.setBits;
    action.change.clearBits = edit.clearBits;
    return L"";
}

}  // namespace capture
