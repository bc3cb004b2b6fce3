#pragma once
// The changes of this run, in memory only, each with the change that puts its old value back.
// Undo takes the last change whose window still exists; the changes of windows that are gone are
// dropped on the way.
#include <windows.h>

#include <string>
#include <vector>

#include "capture/window_change/window_change.h"

namespace capture {

class ChangeHistory {
  public:
    // Keeps a done change's undo (a change without one, a close, is not kept).
    void Record(HWND hwnd, const ChangeResult& result);

    // Undoes the last change still undoable. Not done, with the reason, when there is none
    // ("元に戻す変更はありません"), when every one left is of a window that is gone
    // ("ウィンドウがありません"), or when the system refuses (the change stays on the list).
    ChangeResult Undo();

    [[nodiscard]] size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        HWND hwnd;
        WindowChange undo;
        std::wstring description;
    };
    std::vector<Entry> entries_;
};

inline constexpr const wchar_t* kNothingToUndo = L"元に戻す変更はありません";

}  // namespace capture
