#pragma once
// The ordered list of window records of one capture. It owns its records; releasing the list or
// a record releases the texts with it. Looking a window up by handle takes constant time, so a
// capture's cost grows linearly with the window tree.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "capture/window_facts.h"

namespace capture {

class RecordList {
  public:
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    WindowRecord& operator[](size_t i) { return *records_[i]; }
    const WindowRecord& operator[](size_t i) const { return *records_[i]; }

    void Append(std::unique_ptr<WindowRecord> record);
    void InsertFront(std::unique_ptr<WindowRecord> record);
    void RemoveAt(size_t index);
    // Releases every record, from the last to the first.
    void Clear();

    // Index of the first record with this handle; -1 when there is none or the handle is null.
    int32_t IndexOf(HWND hwnd) const;

  private:
    void Rebuild() const;

    std::vector<std::unique_ptr<WindowRecord>> records_;
    // First position of each handle, stored relative to `base_` so that inserting at the front
    // does not touch every entry: index = stored + base_.
    mutable std::unordered_map<HWND, int64_t> first_;
    mutable int64_t base_ = 0;
    mutable bool stale_ = false;
};

int32_t IndexOfWindow(HWND hwnd, const RecordList& list);
// Creates a zero-filled record for the handle, fills it, gives it its own rectangle and
// visibility as inherited ones, and inserts it at the front of the list.
void AddWindowRecord(HWND hwnd, RecordList& list, const ApiTestTextProvider& apiTest,
                     CursorSampler* cursor = nullptr, TextBudget* budget = nullptr);
void ClearRecordList(RecordList& list);
void FreeRecordList(std::unique_ptr<RecordList>& list);

}  // namespace capture
