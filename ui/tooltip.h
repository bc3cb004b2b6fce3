#pragma once
// Hints of a window's controls, shown as the platform's tooltips when the pointer rests on a
// control.
#include <windows.h>

#include <string>

namespace ui {

class ToolTip {
  public:
    // The tooltip window is created on first use, owned by `owner`.
    explicit ToolTip(HWND owner) : owner_(owner) {}
    ~ToolTip();
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    // Sets the hint of a control; an empty text removes it.
    void SetHint(HWND control, const std::wstring& text);
    // The hint the tooltip holds for a control, empty when none.
    std::wstring Hint(HWND control) const;

    HWND Hwnd() const { return tip_; }

  private:
    bool EnsureCreated();

    HWND owner_;
    HWND tip_ = nullptr;
};

}  // namespace ui
