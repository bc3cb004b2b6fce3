#pragma once
// Monitors and rectangles for restoring window bounds: the work area near a rectangle, the
// monitor under a point, centring one rectangle in another, and fitting a stored rectangle into
// a work area.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/geometry.h"

namespace storage {

struct Monitor {
    HMONITOR handle = nullptr;
    common::Rect bounds;    // the whole monitor
    common::Rect workArea;  // the monitor without taskbars
};

// low when value < low, high when value > high, else value.
int64_t ClampInt64(int64_t value, int64_t low, int64_t high);

// The work area of the monitor nearest to the rectangle (MonitorFromRect, nearest).
common::Rect WorkAreaNearRect(const common::Rect& rect);

// The monitors in the platform's order (EnumDisplayMonitors), read afresh.
std::vector<Monitor> Monitors();

// Index of the first rectangle containing the point (left and top inclusive, right and bottom
// exclusive); 0 when none does (also for an empty list).
size_t MonitorIndexAtPoint(const std::vector<common::Rect>& monitorBounds, common::Point point);

// The first monitor whose bounds contain the point, else the first monitor.
Monitor MonitorAtPoint(common::Point point);

// A rectangle of the inner one's size, centred in the outer one (halves truncated towards zero).
// With an empty inner rectangle its corner is the middle of the outer one. Coordinates that
// would leave the 32-bit range are held at its ends.
common::Rect CenterRect(const common::Rect& outer, const common::Rect& inner);

// The rectangle with its width and height brought between the minimum and the maximum (the
// minimum wins where they cross); the left and top edges stay unless the right or bottom edge
// would leave the 32-bit range, in which case the rectangle moves back to fit it.
common::Rect ClampRectSize(const common::Rect& rect, SIZE minSize, SIZE maxSize);

// The stored rectangle moved into the work area: its size is kept; a side at least as large as
// the work area starts at the work area's edge. Coordinates that would leave the 32-bit range
// are held at its ends.
common::Rect FitRectToWorkArea(const common::Rect& rect, const common::Rect& workArea);

// Where a window of the rectangle's size goes to lie inside the work area: moved left or up as
// far as needed (right or down when it sticks out on the other side), and made narrower or
// lower only where it is larger than the work area, then starting at its left or top edge.
common::Rect KeepRectInWorkArea(const common::Rect& rect, const common::Rect& workArea);

}  // namespace storage
