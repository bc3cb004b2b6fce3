#include "capture/window_change/change_history.h"

#include "winsys/winsys.h"

namespace capture {

void ChangeHistory::Record(HWND hwnd, const ChangeResult& result) {
    if (!result.done || !result.undo) return;
    entries_.push_back({hwnd, *result.undo, result.description});
}

ChangeResult ChangeHistory::Undo() {
    bool dropped = false;
    while (!entries_.empty() && !winsys::Current().IsWindow(entries_.back().hwnd)) {
        entries_.pop_back();
        dropped = true;
    }
    if (entries_.empty()) {
        ChangeResult none;
        none.refusal = dropped ? kGoneRefusal : kNothingToUndo;
        none.error = dropped ? ERROR_INVALID_WINDOW_HANDLE : 0;
        return none;
    }
    const Entry entry = entries_.back();
    ChangeResult result = ApplyWindowChange(entry.hwnd, entry.undo);
    if (!result.done) return result;
    entries_.pop_back();
    result.description = L"元に戻しました: " + entry.description;
    return result;
}

}  // namespace capture
