#pragma once
// The picture one capture makes of a top-level window's tree: its records in tree order, each
// with its typed row marks, the frontmost window under the cursor, the point, the executable and
// the errors met. Every view and command reads it; none writes it back.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/record_list.h"
#include "common/geometry.h"

namespace capture {

// How one record's row stands: its depth marker and its relation to the cursor.
struct RowMarks {
    int32_t indent = 0;          // the record's indent: 0 top-level, 2 its children, then + 1
    bool frontmost = false;      // the frontmost window under the cursor
    bool outsideCursor = false;  // its own rectangle does not contain the cursor
    bool invisible = false;      // the window itself is not visible

    bool operator==(const RowMarks&) const = default;
};

struct Picture {
    RecordList records;
    std::vector<RowMarks> marks;  // one per record
    int32_t frontmost = -1;       // the record of the frontmost window; -1 without records
    common::Point point{-1, -1};  // the cursor position the capture was made for
    HWND top = nullptr;           // the top-level window captured
    std::wstring exePath;         // of the top-level window's process
    std::vector<std::wstring> errors;

    [[nodiscard]] size_t size() const { return records.size(); }
    [[nodiscard]] bool empty() const { return records.empty(); }
    const WindowRecord& operator[](size_t i) const { return records[i]; }
    // The record of the frontmost window; null without records.
    [[nodiscard]] const WindowRecord* Frontmost() const {
        return frontmost >= 0 && static_cast<size_t>(frontmost) < records.size()
                   ? &records[static_cast<size_t>(frontmost)]
                   : nullptr;
    }
};

}  // namespace capture
