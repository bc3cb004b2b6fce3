#pragma once
// A single-line edit of the platform, scrolling its text sideways, that says when the user (or
// the program) changed its text.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/native_control.h"

namespace ui {

class EditBox : public NativeControl {
  public:
    void Create(HWND parent, const RECT& bounds);

    // Grey text shown while the box is empty (EM_SETCUEBANNER); ignored where the system has none.
    void SetCueBanner(const std::wstring& text);

    // After every change of the text (EN_CHANGE).
    std::function<void(EditBox& sender)> OnChange;
    // A key the box itself does not use for editing (Up, Down, Page Up, Page Down): true when the
    // handler took it.
    std::function<bool(EditBox& sender, UINT key)> OnNavigationKey;

  protected:
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool OnControlMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ui
