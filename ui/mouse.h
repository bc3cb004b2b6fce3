#pragma once
// Mouse buttons, the shift state of a mouse or key event, and the event signatures that the
// controls offer.
#include <windows.h>

#include <functional>

namespace ui {

enum class MouseButton { Left, Right, Middle };

// A shift state and its bits.
using ShiftState = unsigned;
inline constexpr ShiftState kShiftDown = 1u << 0;
inline constexpr ShiftState kAltDown = 1u << 1;
inline constexpr ShiftState kCtrlDown = 1u << 2;
inline constexpr ShiftState kLeftButtonDown = 1u << 3;
inline constexpr ShiftState kRightButtonDown = 1u << 4;
inline constexpr ShiftState kMiddleButtonDown = 1u << 5;
inline constexpr ShiftState kDoubleClick = 1u << 6;

// The shift state of a mouse message: buttons and Shift/Ctrl from its wParam, Alt from the
// keyboard state of the message's moment.
inline ShiftState MouseShiftState(WPARAM wParam, bool doubleClick = false) {
    ShiftState s = 0;
    if (wParam & MK_SHIFT) s |= kShiftDown;
    if (wParam & MK_CONTROL) s |= kCtrlDown;
    if (wParam & MK_LBUTTON) s |= kLeftButtonDown;
    if (wParam & MK_RBUTTON) s |= kRightButtonDown;
    if (wParam & MK_MBUTTON) s |= kMiddleButtonDown;
    if (::GetKeyState(VK_MENU) < 0) s |= kAltDown;
    if (doubleClick) s |= kDoubleClick;
    return s;
}

// x and y are in the client coordinates of the control that received the event.
using MouseEvent = std::function<void(MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(ShiftState shift, int x, int y)>;

}  // namespace ui
