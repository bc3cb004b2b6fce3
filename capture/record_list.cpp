#include "capture/record_list.h"

#include "common/checked.h"

void RecordList::Append(std::unique_ptr<T_Kelvo> record) {
    HWND h = record->hHandle;
    records_.push_back(std::move(record));
    if (!stale_ && h) first_.try_emplace(h, static_cast<int64_t>(records_.size() - 1) - base_);
}

void RecordList::InsertFront(std::unique_ptr<T_Kelvo> record) {
    HWND h = record->hHandle;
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
        if (records_[i]->hHandle) first_.try_emplace(records_[i]->hHandle, static_cast<int64_t>(i));
    }
    stale_ = false;
}

int32_t RecordList::IndexOf(HWND hWindow) const {
    if (!hWindow) return -1;
    if (stale_) Rebuild();
    auto it = first_.find(hWindow);
    return it == first_.end() ? -1 : checked::Cast<int32_t>(it->second + base_);
}

int32_t IndexOfWindow(HWND hWindow, const RecordList& list) {
    return list.IndexOf(hWindow);
}

void AddWindowRecord(HWND hWindow, RecordList& list, const ApiTestTextProvider& apiTest,
                     CursorSampler* cursor) {
    auto record = std::make_unique<T_Kelvo>();
    record->iIndent = 0;
    record->hHandle = hWindow;
    FillWindowRecord(*record, apiTest, cursor);
    record->rcInheritRect = record->rcBoundsRect;
    record->bInheritVisible = record->bVisible;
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
