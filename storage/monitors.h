#pragma once
// Monitors and rectangles for restoring window bounds: the work area near a rectangle, the
// monitor under a point, centring one rectangle in another, and fitting a stored rectangle into
// a work area.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/geometry.h"

namespace storage {

struct TMyMonitor {
    HMONITOR Handle = nullptr;
    TRect BoundsRect;    // the whole monitor
    TRect WorkareaRect;  // the monitor without taskbars
};

// low when value < low, high when value > high, else value.
int64_t ClampInt64(int64_t value, int64_t low, int64_t high);

// The work area of the monitor nearest to the rectangle (MonitorFromRect, nearest).
TRect WorkAreaNearRect(const TRect& rect);

// The monitors in the platform's order (EnumDisplayMonitors), read afresh.
std::vector<TMyMonitor> Monitors();

// Index of the first rectangle containing the point (left and top inclusive, right and bottom
// exclusive); 0 when none does (also for an empty list).
size_t MonitorIndexAtPoint(const std::vector<TRect>& monitorBounds, TPoint point);

// The first monitor whose bounds contain the point, else the first monitor.
TMyMonitor MonitorAtPoint(TPoint point);

// A rectangle of the inner one's size, centred in the outer one (halves truncated towards zero).
// With an empty inner rectangle its corner is the middle of the outer one. Coordinates that
// would leave the 32-bit range are held at its ends.
TRect CenterRect(const TRect& outer, const TRect& inner);

// The stored rectangle moved into the work area: its size is kept; a side at least as large as
// the work area starts at the work area's edge. Coordinates that would leave the 32-bit range
// are held at its ends.
TRect FitRectToWorkArea(const TRect& rect, const TRect& workArea);

}  // namespace storage
