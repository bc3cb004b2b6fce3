#pragma once
// A window that holds controls: it fills its background with its colour, lays out its aligned
// children when its size changes, and passes the notifications of wrapped platform controls back
// to their wrappers. Forms and panels are containers.
#include <windows.h>

#include "ui/color.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

class ContainerWindow : public Window {
  public:
    AlignLayout& Layout() { return layout_; }
    // Lays out the aligned children now.
    void Realign();

    Color GetColor() const { return color_; }
    void SetColor(Color color);

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    LRESULT OnEraseBackground(HDC dc);

    AlignLayout layout_;
    Color color_ = kButtonFace;
};

}  // namespace ui
