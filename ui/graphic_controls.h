#pragma once
// Small drawn controls: a shape (a rectangle outlined in its pen colour; one pixel high it is a
// line) and an image that shows an icon.
#include <windows.h>

#include "common/handles.h"
#include "ui/color.h"
#include "ui/window.h"

namespace ui {

class Shape : public Window {
  public:
    void Create(HWND parent, const RECT& bounds);

    void SetPenColor(Color color);
    void SetBrushColor(Color color);
    Color PenColor() const { return pen_; }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    LRESULT OnPaint();
    void Paint(HDC dc);

    Color pen_ = kBlack;
    Color brush_ = kWhite;
};

class Image : public Window {
  public:
    void Create(HWND parent, const RECT& bounds);

    // Shows a copy of the icon in the top-left corner, `size` pixels square (0: its own size);
    // null shows nothing.
    void SetIcon(HICON icon, int size = 0);
    HICON Icon() const { return icon_.get(); }
    void SetColor(Color color);

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    LRESULT OnPaint();
    void Paint(HDC dc);

    common::UniqueIcon icon_;
    Color color_ = kButtonFace;
};

}  // namespace ui
