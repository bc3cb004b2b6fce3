#pragma once
// Plain geometry records shared by every subsystem: 32-bit signed edges, exclusive right and
// bottom.
#include <windows.h>

#include <cstdint>
#include <initializer_list>

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;

    // Left and top inclusive, right and bottom exclusive: the platform's own rule for a RECT.
    bool Contains(TPoint pt) const {
        return Left <= pt.X && pt.X < Right && Top <= pt.Y && pt.Y < Bottom;
    }
};

// Position in the parent's client coordinates with the window rectangle's size.
struct TMyBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TMyBounds&, const TMyBounds&) = default;
};

inline TRect ToTRect(const RECT& rc) {
    return {rc.left, rc.top, rc.right, rc.bottom};
}
inline RECT ToRECT(const TRect& rc) {
    return {rc.Left, rc.Top, rc.Right, rc.Bottom};
}
inline TPoint ToTPoint(const POINT& pt) {
    return {pt.x, pt.y};
}
inline POINT ToPOINT(const TPoint& pt) {
    return {pt.X, pt.Y};
}

// Width and height as 64-bit values: an edge pair of extreme 32-bit values cannot overflow here.
inline int64_t RectWidth(const TRect& rc) {
    return int64_t{rc.Right} - rc.Left;
}
inline int64_t RectHeight(const TRect& rc) {
    return int64_t{rc.Bottom} - rc.Top;
}

// Intersection of two or more rectangles. An empty intersection keeps zero width or height,
// never a negative one, so callers can test containment on it without special cases.
TRect IntersectRects(std::initializer_list<TRect> rects);
inline TRect IntersectRects(const TRect& a, const TRect& b) {
    return IntersectRects({a, b});
}
