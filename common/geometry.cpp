#include "common/geometry.h"

#include <algorithm>

TRect IntersectRects(std::initializer_list<TRect> rects) {
    TRect result{};
    bool first = true;
    for (const TRect& rc : rects) {
        if (first) {
            result = rc;
            first = false;
            continue;
        }
        result.Left = std::max(result.Left, rc.Left);
        result.Top = std::max(result.Top, rc.Top);
        result.Right = std::min(result.Right, rc.Right);
        result.Bottom = std::min(result.Bottom, rc.Bottom);
    }
    result.Right = std::max(result.Right, result.Left);
    result.Bottom = std::max(result.Bottom, result.Top);
    return result;
}
