#include "capture/changes/record_rows.h"

#include <cwchar>

namespace capture {
namespace {

void Numbers(std::wstring& out, std::initializer_list<int64_t> values) {
    out.clear();
    wchar_t buffer[24];
    bool first = true;
    for (int64_t v : values) {
        if (!first) out += L',';
        first = false;
        const int n = std::swprintf(buffer, 24, L"%lld", static_cast<long long>(v));
        out.append(buffer, static_cast<size_t>(n > 0 ? n : 0));
    }
}

void Flag(std::wstring& out, bool value) {
    out.assign(value ? L"1" : L"0");
}

}  // namespace

int32_t RecordDepth(const WindowRecord& record) {
    return record.indent <= 0 ? 0 : record.indent - 1;
}

void WriteRowFromRecord(const WindowRecord& r, TreeRow& row) {
    row.depth = RecordDepth(r);
    row.realClass.assign(r.realClassName.empty() ? r.className : r.realClassName);
    row.controlId = r.controlId;
    // The handle's 32-bit value, as the grid and the JSON show it.
    row.handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(r.hwnd));
    row.present.set();
    auto& c = row.cells;
    c[Index(ChangeCell::Class)].assign(r.className);
    Numbers(c[Index(ChangeCell::Handle)], {row.handle});
    c[Index(ChangeCell::Text)].assign(r.text);
    Numbers(c[Index(ChangeCell::WindowSize)],
            {r.windowBounds.left, r.windowBounds.top, r.windowBounds.width, r.windowBounds.height});
    Numbers(c[Index(ChangeCell::ClientSize)], {r.clientRect.right, r.clientRect.bottom});
    Numbers(c[Index(ChangeCell::ClientOrigin)], {r.clientOrigin.x, r.clientOrigin.y});
    Numbers(c[Index(ChangeCell::Rect)],
            {r.screenRect.left, r.screenRect.top, r.screenRect.right, r.screenRect.bottom});
    Numbers(c[Index(ChangeCell::ControlId)], {r.controlId});
    Flag(c[Index(ChangeCell::Unicode)], r.unicode);
    Flag(c[Index(ChangeCell::Visible)], r.visible);
    Flag(c[Index(ChangeCell::Enabled)], r.enabled);
}

TreeRow RowFromRecord(const WindowRecord& record) {
    TreeRow row;
    WriteRowFromRecord(record, row);
    return row;
}

void RowsFromRecords(const RecordList& list, std::vector<TreeRow>& rows) {
    rows.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) WriteRowFromRecord(list[i], rows[i]);
}

}  // namespace capture
