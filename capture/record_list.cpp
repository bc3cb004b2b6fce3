#include "capture/record_list.h"

#include "common/checked.h"

namespace capture {

void RecordList::Append(std::unique_ptr<WindowRecord> record) {
    HWND h = record->hwnd;
    records_.push_back(std::move(record));
    if (!stale_ && h) first_.try_emplace(h, static_cast<int64_t>(records_.size() - 1) - base_);
}

void RecordList::InsertFront(std::unique_ptr<WindowRecord> record) {
    HWND h = record->hwnd;
    records_.insert(records_.begin(), std::move(record));
    if (stale_) return;
    ++base_;
    if (h) first_[h] = -base_;  // now the first record with this handle
}

void RecordList::RemoveAt(size_t index) {
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
    stale_ = true;
}

void RecordList::Clear() {
    while (!records_.empty()) records_.pop_back();
    first_.clear();
    base_ = 0;
    stale_ = false;
}

void RecordList::Rebuild() const {
    first_.clear();
    base_ = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i]->hwnd) first_.try_emplace(records_[i]->hwnd, static_cast<int64_t>(i));
    }
    stale_ = false;
}

int32_t RecordList::IndexOf(HWND hwnd) const {
    if (!hwnd) return -1;
    if (stale_) Rebuild();
    auto it = first_.find(hwnd);
    return it == first_.end() ? -1 : common::checked::Cast<int32_t>(it->second + base_);
}

int32_t IndexOfWindow(HWND hwnd, const RecordList& list) {
    return list.IndexOf(hwnd);
}

void AddWindowRecord(HWND hwnd, RecordList& list, const ApiTestTextProvider& apiTest,
                     CursorSampler* cursor, TextBudget* budget) {
    auto record = std::make_unique<WindowRecord>();
    record->indent = 0;
    record->hwnd = hwnd;
    FillWindowRecord(*record, apiTest, cursor, budget);
    InheritFromParent(*record, nullptr);
    list.InsertFront(std::move(record));
}

void ClearRecordList(RecordList& list) {
    list.Clear();
}

void FreeRecordList(std::unique_ptr<RecordList>& list) {
    if (!list) return;
    list->Clear();
    list.reset();
}

}  // namespace capture
