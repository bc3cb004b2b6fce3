#pragma once
// Plain geometry records shared by every subsystem: 32-bit signed edges, exclusive right and
// bottom.
#include <windows.h>

#include <cstdint>
#include <initializer_list>

namespace common {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;

    // left and top inclusive, right and bottom exclusive: the platform's own rule for a RECT.
    bool Contains(Point pt) const {
        return left <= pt.x && pt.x < right && top <= pt.y && pt.y < bottom;
    }
};

// Position in the parent's client coordinates with the window rectangle's size.
struct Bounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

inline Rect ToRect(const RECT& rc) {
    return {rc.left, rc.top, rc.right, rc.bottom};
}
inline RECT ToRECT(const Rect& rc) {
    return {rc.left, rc.top, rc.right, rc.bottom};
}
inline Point ToPoint(const POINT& pt) {
    return {pt.x, pt.y};
}
inline POINT ToPOINT(const Point& pt) {
    return {pt.x, pt.y};
}

// width and height as 64-bit values: an edge pair of extreme 32-bit values cannot overflow here.
inline int64_t RectWidth(const Rect& rc) {
    return int64_t{rc.right} - rc.left;
}
inline int64_t RectHeight(const Rect& rc) {
    return int64_t{rc.bottom} - rc.top;
}

// Intersection of two or more rectangles. An empty intersection keeps zero width or height,
// never a negative one, so callers can test containment on it without special cases.
Rect IntersectRects(std::initializer_list<Rect> rects);
inline Rect IntersectRects(const Rect& a, const Rect& b) {
    return IntersectRects({a, b});
}

}  // namespace common
