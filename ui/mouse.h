#pragma once
// Mouse buttons, the shift state of a mouse or key event, and the event signatures that the
// controls offer.
#include <windows.h>

#include <functional>

namespace ui {

enum class MouseButton { Left, Right, Middle };

// Bits of a shift state.
enum : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using ShiftState = unsigned;

// The shift state of a mouse message: buttons and Shift/Ctrl from its wParam, Alt from the
// keyboard state of the message's moment.
inline ShiftState MouseShiftState(WPARAM wParam, bool doubleClick = false) {
    ShiftState s = 0;
    if (wParam & MK_SHIFT) s |= ssShift;
    if (wParam & MK_CONTROL) s |= ssCtrl;
    if (wParam & MK_LBUTTON) s |= ssLeft;
    if (wParam & MK_RBUTTON) s |= ssRight;
    if (wParam & MK_MBUTTON) s |= ssMiddle;
    if (::GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (doubleClick) s |= ssDouble;
    return s;
}

// x and y are in the client coordinates of the control that received the event.
using MouseEvent = std::function<void(MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(ShiftState shift, int x, int y)>;

}  // namespace ui
