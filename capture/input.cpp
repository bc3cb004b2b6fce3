#include "capture/input.h"

#include <cmath>
#include <cstdlib>

#include "winsys/winsys.h"

namespace capture {

bool IsKeyDown(int virtualKey) {
    winsys::WindowSystem& ws = winsys::Current();
    if (ws.GetSystemMetrics(SM_SWAPBUTTON) != 0) {
        if (virtualKey == VK_LBUTTON) {
            virtualKey = VK_RBUTTON;
        } else if (virtualKey == VK_RBUTTON) {
            virtualKey = VK_LBUTTON;
        }
    }
    const auto state = static_cast<unsigned short>(ws.GetAsyncKeyState(virtualKey));
    return (state & 0xFF00u) != 0;
}

bool AreKeysDown(std::initializer_list<int> keys) {
    for (int key : keys) {
        if (!IsKeyDown(key)) return false;
    }
    return true;
}

namespace {

SIZE SystemDragSize() {
    winsys::WindowSystem& ws = winsys::Current();
    return {ws.GetSystemMetrics(SM_CXDRAG), ws.GetSystemMetrics(SM_CYDRAG)};
}

}  // namespace

int GetDragAngle(common::Point start, common::Point end) {
    return GetDragAngle(start, end, SystemDragSize());
}

int GetDragAngle(common::Point start, common::Point end, SIZE dragSize) {
    int64_t dx = int64_t{end.x} - start.x;
    int64_t dy = int64_t{start.y} - end.y;  // positive upwards on the screen
    if (std::llabs(dx) <= 3 * int64_t{dragSize.cx}) dx = 0;
    if (std::llabs(dy) <= 3 * int64_t{dragSize.cy}) dy = 0;
    if (dx == 0 && dy == 0) return -1;
    if (dx == 0) return dy > 0 ? 90 : 270;
    if (dy == 0) return dx > 0 ? 0 : 180;
    constexpr double kDegreesPerRadian = 57.29577951308232;
    // std::round rounds halves away from zero.
    const auto a = static_cast<int>(std::round(
        std::atan(static_cast<double>(dy) / static_cast<double>(dx)) * kDegreesPerRadian));
    int angle;
    if (dx < 0) {
        angle = a + 180;
    } else if (dy > 0) {
        angle = a;
    } else {
        angle = a + 360;
    }
    return angle == 360 ? 0 : angle;
}

Gesture GetDragDirection(common::Point start, common::Point end) {
    return GetDragDirection(start, end, SystemDragSize());
}

Gesture GetDragDirection(common::Point start, common::Point end, SIZE dragSize) {
    const int angle = GetDragAngle(start, end, dragSize);
    if (angle < 0) return Gesture::None;
    if (angle <= 45 || angle >= 316) return Gesture::Right;
    if (angle <= 135) return Gesture::Up;
    if (angle <= 225) return Gesture::Left;
    return Gesture::Down;
}

}  // namespace capture
