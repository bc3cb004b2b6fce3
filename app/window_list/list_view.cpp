#include "app/window_list/list_view.h"

#include <algorithm>

#include "app/rules/grid_rules.h"
#include "common/text.h"

namespace app {
namespace {

// Process rows carry this mark in the upper half of their handle, which no window handle has.
constexpr uint64_t kProcessTag = uint64_t{0x4B4C} << 48;
constexpr uint64_t kTagMask = uint64_t{0xFFFF} << 48;
constexpr size_t kCancelCheck = 256;

// Blanks before the class name: the process under the desktop, the top-level window under its
// process (or the desktop), its marker ("+ "), and the tree under that as the main grid
// indents it.
constexpr int32_t kProcessBlanks = 1;
constexpr int32_t kMarkerBlanks = 2;

}  // namespace

HWND ProcessRowHandle(DWORD pid) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(kProcessTag | pid));
}

bool IsProcessRow(const capture::WindowRecord& record) {
    return (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record.hwnd)) & kTagMask) ==
           kProcessTag;
}

bool IsTopLevelRow(const capture::WindowRecord& record, const capture::RowMarks& marks) {
    return record.hwnd && record.indent == 0 && marks.indent > 0 && !IsProcessRow(record);
}

std::wstring ProcessDescription(const capture::ProcessFacts& process) {
    std::wstring text = common::FormatW(L"PID %lu", static_cast<unsigned long>(process.pid));
    if (process.bitness) text += common::FormatW(L", %d ビット", process.bitness);
    if (process.elevated) text += *process.elevated ? L", 管理者" : L", 標準";
    if (process.own) text += L", このツール";
    return text;
}

std::wstring ListCellText(Kind kind, const capture::WindowRecord& record) {
    if (!IsProcessRow(record)) return RowCellText(kind, record);
    if (kind == Kind::ClassName) return record.className;
    if (kind == Kind::Text) return record.text;
    return {};
}

std::wstring GroupedCount(size_t count) {
    std::wstring digits = std::to_wstring(count);
    std::wstring out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += L',';
        out += digits[i];
    }
    return out;
}

std::wstring ListCaption(const ListView& view) {
    std::wstring caption = std::wstring(kWindowListTitle) + L" - ";
    if (view.searching) caption += GroupedCount(view.matches) + L" / ";
    return caption + GroupedCount(view.windows) + L" 件";
}

std::optional<ListView> BuildListView(const capture::Desktop& desktop,
                                      const capture::WindowQuery* query,
                                      const ListViewOptions& options,
                                      const capture::WindowRecord& desktopWindow,
                                      const std::function<bool()>& cancelled) {
    const std::vector<capture::DesktopEntry>& entries = desktop.entries;
    const size_t n = entries.size();
    ListView view;
    view.searching = query && !query->empty();
    auto parentOf = [&](size_t i) { return entries[i].parent; };

    // Left out: invisible windows (when asked) with their trees. Shown: every window of an
    // expanded tree, or, searching, the matches and their ancestors.
    std::vector<uint8_t> left(n, 0), shown(n, 0), matched(n, 0);
    std::vector<size_t> topOf(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (cancelled && i % kCancelCheck == 0 && cancelled()) return std::nullopt;
        const int32_t parent = parentOf(i);
        const bool hasParent = parent >= 0 && static_cast<size_t>(parent) < i;
        topOf[i] = hasParent ? topOf[static_cast<size_t>(parent)] : i;
        left[i] = (options.hideInvisible && !entries[i].record.visible) ||
                  (hasParent && left[static_cast<size_t>(parent)]);
        if (left[i]) continue;
        ++view.windows;
        if (view.searching) {
            matched[i] = entries[i].record.hwnd != options.unmatched &&
                         query->Matches(capture::FieldsOf(desktop, i));
            view.matches += matched[i];
            shown[i] = matched[i];
        } else {
            shown[i] =
                !hasParent || std::binary_search(options.expanded.begin(), options.expanded.end(),
                                                 entries[topOf[i]].record.hwnd);
        }
    }
    if (view.searching) {
        for (size_t i = n; i-- > 0;) {
            const int32_t parent = parentOf(i);
            if (shown[i] && parent >= 0 && static_cast<size_t>(parent) < i)
                shown[static_cast<size_t>(parent)] = 1;
        }
    }

    auto picture = std::make_shared<capture::Picture>();
    auto add = [&](capture::WindowRecord record, int32_t blanks, bool invisible, bool match) {
        capture::RowMarks marks;
        marks.indent = blanks;
        marks.invisible = invisible;
        marks.frontmost = match;
        picture->records.Append(std::make_unique<capture::WindowRecord>(std::move(record)));
        picture->marks.push_back(marks);
    };
    add(desktopWindow, 0, false, false);
    const int32_t topBlanks = options.grouped ? kProcessBlanks + 1 : 1;
    // A top-level window and the shown windows of its tree, which follows it in the entries.
    auto addTree = [&](size_t top, size_t end) {
        for (size_t i = top; i < end; ++i) {
            if (!shown[i] || left[i]) continue;
            const capture::WindowRecord& record = entries[i].record;
            const int32_t blanks =
                i == top ? topBlanks : topBlanks + kMarkerBlanks + IndentBlankCount(record.indent);
            add(record, blanks, !record.visible, matched[i] != 0);
        }
    };
    // Each top-level window's end: the next top-level window.
    std::vector<size_t> tops;
    for (size_t i = 0; i < n; ++i) {
        if (topOf[i] == i) tops.push_back(i);
    }
    auto treeEnd = [&](size_t t) { return t + 1 < tops.size() ? tops[t + 1] : n; };

    if (!options.grouped) {
        for (size_t t = 0; t < tops.size(); ++t) addTree(tops[t], treeEnd(t));
    } else {
        std::vector<std::vector<size_t>> topsOf(desktop.processes.size());
        for (size_t t = 0; t < tops.size(); ++t) {
            const size_t top = tops[t];
            if (!shown[top] || left[top] || entries[top].process >= topsOf.size()) continue;
            topsOf[entries[top].process].push_back(t);
        }
        for (size_t p = 0; p < topsOf.size(); ++p) {
            if (topsOf[p].empty()) continue;
            if (cancelled && cancelled()) return std::nullopt;
            const capture::ProcessFacts& process = desktop.processes[p];
            capture::WindowRecord row;
            row.hwnd = ProcessRowHandle(process.pid);
            row.className = process.exeName.empty() ? L"(不明)" : process.exeName;
            row.realClassName = row.className;
            row.text = ProcessDescription(process);
            row.visible = true;
            add(std::move(row), kProcessBlanks, false, false);
            for (size_t t : topsOf[p]) addTree(tops[t], treeEnd(t));
        }
    }
    view.picture = std::move(picture);
    return view;
}

}  // namespace app
