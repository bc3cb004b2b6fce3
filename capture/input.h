#pragma once
// Key and mouse-button tests and the geometry of right-button gestures.
#include <windows.h>

#include <initializer_list>
#include <string>

#include "common/geometry.h"

namespace capture {

// True while the key or mouse button is held down. With the mouse buttons swapped,
// VK_LBUTTON and VK_RBUTTON name the logical buttons.
bool IsKeyDown(int virtualKey);

// True when every key of the list is held down.
bool AreKeysDown(std::initializer_list<int> keys);

// Direction of the move from `start` to `end` in whole degrees counter-clockwise from the right
// (0 to 359); -1 when the move is too short (three drag widths or less on both axes). The drag
// width and height are the system's (SM_CXDRAG, SM_CYDRAG), or `dragSize` where given: a window
// on a monitor of higher density passes them at its DPI.
int GetDragAngle(common::Point start, common::Point end);
int GetDragAngle(common::Point start, common::Point end, SIZE dragSize);

// The right-button gestures: the direction of the move, or None for a move too short.
enum class Gesture { None, Right, Up, Left, Down };

// The gesture of the move: right up to 45 degrees either side, then up, left and down.
Gesture GetDragDirection(common::Point start, common::Point end);
Gesture GetDragDirection(common::Point start, common::Point end, SIZE dragSize);

}  // namespace capture
