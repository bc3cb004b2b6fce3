#include "storage/monitors.h"

#include <algorithm>

namespace storage {
namespace {

int32_t To32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

TRect PrimaryWorkArea() {
    RECT rc{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0)) {
        rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return ToTRect(rc);
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<TMyMonitor>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        try {
            list->push_back({monitor, ToTRect(info.rcMonitor), ToTRect(info.rcWork)});
        } catch (...) {
            return FALSE;  // nothing may be thrown through the platform's callback
        }
    }
    return TRUE;
}

}  // namespace

int64_t ClampInt64(int64_t value, int64_t low, int64_t high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

TRect WorkAreaNearRect(const TRect& rect) {
    const RECT rc = ToRECT(rect);
    const HMONITOR monitor = MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return PrimaryWorkArea();
    return ToTRect(info.rcWork);
}

std::vector<TMyMonitor> Monitors() {
    std::vector<TMyMonitor> list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

size_t MonitorIndexAtPoint(const std::vector<TRect>& monitorBounds, TPoint point) {
    for (size_t i = 0; i < monitorBounds.size(); ++i) {
        if (monitorBounds[i].Contains(point)) return i;
    }
    return 0;
}

TMyMonitor MonitorAtPoint(TPoint point) {
    const std::vector<TMyMonitor> list = Monitors();
    if (list.empty()) {
        const TRect work = PrimaryWorkArea();
        return {MonitorFromPoint(ToPOINT(point), MONITOR_DEFAULTTOPRIMARY),
                {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                work};
    }
    std::vector<TRect> bounds;
    for (const TMyMonitor& m : list) bounds.push_back(m.BoundsRect);
    return list[MonitorIndexAtPoint(bounds, point)];
}

TRect CenterRect(const TRect& outer, const TRect& inner) {
    const int64_t w = RectWidth(inner);
    const int64_t h = RectHeight(inner);
    // Integer division truncates towards zero, as the placement rule asks.
    const int64_t left = outer.Left + (RectWidth(outer) - w) / 2;
    const int64_t top = outer.Top + (RectHeight(outer) - h) / 2;
    return {To32(left), To32(top), To32(left + w), To32(top + h)};
}

TRect ClampRectSize(const TRect& rect, SIZE minSize, SIZE maxSize) {
    const int64_t w = std::max<int64_t>(minSize.cx, std::min<int64_t>(RectWidth(rect), maxSize.cx));
    const int64_t h =
        std::max<int64_t>(minSize.cy, std::min<int64_t>(RectHeight(rect), maxSize.cy));
    const int64_t left = std::min<int64_t>(rect.Left, INT32_MAX - w);
    const int64_t top = std::min<int64_t>(rect.Top, INT32_MAX - h);
    return {To32(left), To32(top), To32(left + w), To32(top + h)};
}

TRect FitRectToWorkArea(const TRect& rect, const TRect& workArea) {
    const int64_t w = RectWidth(rect);
    const int64_t h = RectHeight(rect);
    const int64_t areaW = RectWidth(workArea);
    const int64_t areaH = RectHeight(workArea);
    const int64_t left =
        w < areaW ? ClampInt64(rect.Left, workArea.Left, workArea.Left + areaW - w) : workArea.Left;
    const int64_t top =
        h < areaH ? ClampInt64(rect.Top, workArea.Top, workArea.Top + areaH - h) : workArea.Top;
    return {To32(left), To32(top), To32(left + w), To32(top + h)};
}

TRect KeepRectInWorkArea(const TRect& rect, const TRect& workArea) {
    const int64_t w = std::min(RectWidth(rect), RectWidth(workArea));
    const int64_t h = std::min(RectHeight(rect), RectHeight(workArea));
    const int64_t left = std::clamp<int64_t>(rect.Left, workArea.Left, workArea.Right - w);
    const int64_t top = std::clamp<int64_t>(rect.Top, workArea.Top, workArea.Bottom - h);
    return {To32(left), To32(top), To32(left + w), To32(top + h)};
}

}  // namespace storage
