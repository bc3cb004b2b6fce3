#include "common/geometry.h"

#include <algorithm>

namespace common {

Rect IntersectRects(std::initializer_list<Rect> rects) {
    Rect result{};
    bool first = true;
    for (const Rect& rc : rects) {
        if (first) {
            result = rc;
            first = false;
            continue;
        }
        result.left = std::max(result.left, rc.left);
        result.top = std::max(result.top, rc.top);
        result.right = std::min(result.right, rc.right);
        result.bottom = std::min(result.bottom, rc.bottom);
    }
    result.right = std::max(result.right, result.left);
    result.bottom = std::max(result.bottom, result.top);
    return result;
}

}  // namespace common
