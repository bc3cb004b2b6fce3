#pragma once
// The program's side of the window changes: it applies a change to a window (asking first for
// the text, the bounds or the confirmation of a close), keeps every done change's undo for the
// run, undoes the last one still undoable, and tells its listener what was done. A refusal is
// thrown as the command's error, which the program's error dialog shows with the reason.
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "capture/window_change/change_history.h"
#include "capture/window_change/window_change.h"

namespace app {

// A change that was not done: the change, the window and why.
class ChangeRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class WindowChanger {
  public:
    // Does the change on `hwnd` and keeps its undo; throws ChangeRefused when not done.
    void Apply(HWND hwnd, const capture::WindowChange& change);
    // Undoes the last change still undoable; "元に戻す変更はありません" is a note, not a
    // refusal. Throws ChangeRefused when the undo was refused or every change left is of a
    // window that is gone.
    void Undo();

    // The changes that ask first, with `owner` as the owner of the box: the text (prefilled
    // with the window's), the bounds ("left, top, width, height", prefilled), a close after a
    // confirmation that names the window, and a style value typed in hexadecimal (Style,
    // ExStyle or ClassStyle). Nothing happens when the user cancels.
    void AskText(HWND owner, HWND hwnd);
    void AskBounds(HWND owner, HWND hwnd);
    void ConfirmClose(HWND owner, HWND hwnd);
    void AskStyleValue(HWND owner, HWND hwnd, capture::ChangeKind kind);

    [[nodiscard]] const capture::ChangeHistory& History() const { return history_; }

    // After a change or an undo was done (or there was nothing to undo), with its description:
    // the listener shows it and captures again.
    std::function<void(const std::wstring& note)> OnChanged;

  private:
    void Tell(const std::wstring& note);

    capture::ChangeHistory history_;
};

}  // namespace app
