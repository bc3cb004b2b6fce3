#include "app/window_change/style_lines.h"

#include "capture/properties/style_names.h"
#include "capture/window_change/style_edit.h"

namespace app {
namespace {

std::optional<DWORD> HexPrefix(const std::wstring* text) {
    DWORD value = 0;
    if (!text || text->size() < 10 || text->compare(0, 2, L"0x") != 0) return std::nullopt;
    if (!capture::ParseStyleHex(std::wstring_view(*text).substr(0, 10), value)) return std::nullopt;
    return value;
}

}  // namespace

std::vector<StyleLine> NamedStyleLines(capture::ChangeKind kind, DWORD value,
                                       std::wstring_view realClass) {
    std::vector<capture::StyleTable> tables;
    if (kind == capture::ChangeKind::Style) {
        tables.push_back(capture::WindowStyleTable());
        for (const capture::StyleTable& table : capture::ClassStyleTables(realClass))
            tables.push_back(table);
    } else if (kind == capture::ChangeKind::ExStyle) {
        tables.push_back(capture::ExtendedStyleTable());
    } else {
        tables.push_back(capture::ClassStyleTable());
    }
    std::vector<StyleLine> lines;
    for (const capture::StyleTable& table : tables) {
        for (const capture::StyleName& entry : table) {
            if ((value & entry.requireMask) != entry.requireValue) continue;
            StyleLine line;
            line.kind = kind;
            line.mask = entry.mask;
            line.value = entry.value;
            line.name = entry.name;
            line.on = (value & entry.mask) == entry.value;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::optional<capture::WindowChange> ToggleChange(const StyleLine& line) {
    if (line.whole) return std::nullopt;
    capture::WindowChange change;
    change.kind = line.kind;
    if (line.mask == line.value) {  // a flag, or flags together
        if (line.on) {
            change.clearBits = line.mask;
        } else {
            change.setBits = line.mask;
        }
        return change;
    }
    if (line.on) return std::nullopt;
    change.setBits = line.value;
    change.clearBits = line.mask & ~line.value;
    return change;
}

ShownStyles ReadShownStyles(const capture::PropertyList& list) {
    ShownStyles shown;
    shown.style = HexPrefix(capture::FindProperty(list, L"Styles", L"GWL_STYLE"));
    shown.exStyle = HexPrefix(capture::FindProperty(list, L"Styles", L"GWL_EXSTYLE"));
    shown.classStyle = HexPrefix(capture::FindProperty(list, L"Class", L"Class style"));
    if (const std::wstring* real = capture::FindProperty(list, L"Window", L"Real class"))
        shown.realClass = *real;
    return shown;
}

}  // namespace app
