#pragma once
// Base of the wrappers of the platform's own controls (button, combo box, edit). The wrapper
// subclasses the control to learn when it is destroyed, and its container passes back to it the
// notifications the control sends to its parent (commands, owner drawing, colours), so that each
// wrapper handles its own events.
#include <windows.h>

#include <string>

#include "ui/font.h"

namespace ui {

class NativeControl {
  public:
    NativeControl() = default;
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;
    // Destroys the control if it still exists.
    virtual ~NativeControl();

    HWND Hwnd() const { return hwnd_; }
    int Id() const { return id_; }

    // The wrapper of a control created through this class, or null.
    static NativeControl* FromHandle(HWND hwnd);

    // Finds the wrapper a parent's notification is about and lets it handle the notification.
    // True when a wrapper handled it; `result` is then the answer to the parent's message.
    static bool Reflect(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font);

    void SetBounds(int x, int y, int width, int height);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    std::wstring Text() const;
    void SetText(const std::wstring& text);

  protected:
    // Creates the control as a child of `parent` with a control ID of its own. Throws
    // std::runtime_error when the control cannot be created.
    void CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, const RECT& bounds,
                       HWND parent, const wchar_t* text = L"");

    // A notification the control sent to its parent (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
    // WM_MEASUREITEM, WM_CTLCOLOR...). Return true when handled, with `result` set.
    virtual bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // A message to the control itself, before the control's own procedure. Return true when
    // handled, with `result` set.
    virtual bool OnControlMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR idSubclass, DWORD_PTR refData);

    HWND hwnd_ = nullptr;
    int id_ = 0;
    Font font_;
};

}  // namespace ui
