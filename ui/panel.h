#pragma once
// A panel (a flat container without a bevel, in its own colour, laying out its aligned children)
// and a splitter that resizes the control beside it while it is dragged.
#include <windows.h>

#include <functional>

#include "ui/container.h"
#include "ui/window.h"

namespace ui {

class Panel : public ContainerWindow {
  public:
    void Create(HWND parent, const RECT& bounds);
};

// A bar between two aligned controls of one container. Dragging it changes the height (or, for a
// vertical bar, the width) of `resized`, the control on the splitter's outer side, while the
// container lays out its children again at every move; neither control gets smaller than
// MinSize.
class Splitter : public Window {
  public:
    enum class Orientation { Horizontal, Vertical };  // Horizontal: a bar that moves up and down

    void Create(HWND parent, const RECT& bounds, Orientation orientation = Orientation::Horizontal);

    // `resized` lies below (right of) the bar when `resizedAfter`, above (left of) it otherwise;
    // `opposite`, on the other side, gives up the space.
    void SetControls(HWND resized, HWND opposite, bool resizedAfter);
    int MinSize() const { return minSize_; }
    void SetMinSize(int size) { minSize_ = size; }

    // After each change of size made by dragging.
    std::function<void(Splitter& sender)> OnMoved;

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    LRESULT OnPaint();
    LRESULT OnLeftButtonDown(LPARAM lParam);
    LRESULT OnMouseMove(LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    int Extent(HWND hwnd) const;
    int CursorAxis(LPARAM lParam) const;

    Orientation orientation_ = Orientation::Horizontal;
    HWND resized_ = nullptr;
    HWND opposite_ = nullptr;
    bool resizedAfter_ = true;
    int minSize_ = 30;
    bool dragging_ = false;
    int startCursor_ = 0;
    int startResized_ = 0;
    int startOpposite_ = 0;
};

}  // namespace ui
