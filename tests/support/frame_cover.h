#pragma once
// What the windows of a frame drawn on the screen cover, read back from the windows themselves:
// each visible window's rectangle, cut to its window region when it has one. Tests compare it
// pixel by pixel with the shape the frame should have.
#include <windows.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "common/handles.h"

namespace testing_support {

class FrameCover {
  public:
    template <typename Windows>
    explicit FrameCover(const Windows& windows) {
        for (HWND h : windows) {
            if (!h || !::IsWindowVisible(h)) continue;
            Part part;
            ::GetWindowRect(h, &part.rect);
            part.region.reset(::CreateRectRgn(0, 0, 0, 0));
            if (::GetWindowRgn(h, part.region.get()) == ERROR) part.region.reset();
            parts_.push_back(std::move(part));
        }
    }

    // The visible windows read.
    size_t WindowCount() const { return parts_.size(); }

    // Whether a screen pixel is covered.
    bool Covers(int x, int y) const {
        for (const Part& part : parts_) {
            const RECT& rc = part.rect;
            if (x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom) continue;
            if (!part.region || ::PtInRegion(part.region.get(), x - rc.left, y - rc.top))
                return true;
        }
        return false;
    }

    // The smallest rectangle around every visible window; empty when none is.
    common::Rect Bounds() const {
        if (parts_.empty()) return {};
        RECT all = parts_.front().rect;
        for (const Part& part : parts_) ::UnionRect(&all, &all, &part.rect);
        return common::ToRect(all);
    }

    // The pixels of `area` (screen coordinates) whose cover differs from `expected`, the first
    // few of them as text; empty when every pixel is as expected.
    std::string Differences(const common::Rect& area,
                            const std::function<bool(int x, int y)>& expected) const {
        std::ostringstream out;
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const bool covered = Covers(x, y);
                if (covered == expected(x, y)) continue;
                if (++count <= 8)
                    out << "(" << x << "," << y << (covered ? ") covered " : ") bare ");
            }
        }
        if (count > 8) out << "and " << count - 8 << " more";
        return out.str();
    }

  private:
    struct Part {
        RECT rect{};
        common::UniqueRegion region;  // null: the whole rectangle
    };
    std::vector<Part> parts_;
};

// Whether a pixel lies in one of the rectangles.
inline bool InRects(const std::vector<RECT>& rects, int x, int y) {
    for (const RECT& rc : rects) {
        if (rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom) return true;
    }
    return false;
}

// The rectangle grown by `by` pixels on every side: a frame's surroundings, to check that
// nothing outside it is covered either.
inline common::Rect Grown(const common::Rect& rc, int by) {
    return {rc.left - by, rc.top - by, rc.right + by, rc.bottom + by};
}

// Whether a screen pixel lies in the band `thickness` pixels wide along the inside of `rect`.
inline bool InBorderBand(const common::Rect& rect, int thickness, int x, int y) {
    const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    const bool inner = x >= rect.left + thickness && x < rect.right - thickness &&
                       y >= rect.top + thickness && y < rect.bottom - thickness;
    return inside && !inner;
}

}  // namespace testing_support
