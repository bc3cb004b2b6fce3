#include "storage/monitors.h"

#include <algorithm>

namespace storage {
namespace {

int32_t To32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

common::Rect PrimaryWorkArea() {
    RECT rc{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0)) {
        rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return common::ToRect(rc);
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<Monitor>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        try {
            list->push_back({monitor, common::ToRect(info.rcMonitor), common::ToRect(info.rcWork)});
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

common::Rect WorkAreaNearRect(const common::Rect& rect) {
    const RECT rc = common::ToRECT(rect);
    const HMONITOR monitor = MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return PrimaryWorkArea();
    return common::ToRect(info.rcWork);
}

std::vector<Monitor> Monitors() {
    std::vector<Monitor> list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

size_t MonitorIndexAtPoint(const std::vector<common::Rect>& monitorBounds, common::Point point) {
    for (size_t i = 0; i < monitorBounds.size(); ++i) {
        if (monitorBounds[i].Contains(point)) return i;
    }
    return 0;
}

Monitor MonitorAtPoint(common::Point point) {
    const std::vector<Monitor> list = Monitors();
    if (list.empty()) {
        const common::Rect work = PrimaryWorkArea();
        return {MonitorFromPoint(common::ToPOINT(point), MONITOR_DEFAULTTOPRIMARY),
                {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                work};
    }
    std::vector<common::Rect> bounds;
    for (const Monitor& m : list) bounds.push_back(m.bounds);
    return list[MonitorIndexAtPoint(bounds, point)];
}

common::Rect CenterRect(const common::Rect& outer, const common::Rect& inner) {
    const int64_t w = common::RectWidth(inner);
    const int64_t h = common::RectHeight(inner);
    // Integer division truncates towards zero, as the placement rule asks.
    const int64_t left = outer.left + (common::RectWidth(outer) - w) / 2;
    const int64_t top = outer.top + (common::RectHeight(outer) - h) / 2;
    return {To32(left), To32(top), To32(left + w), To32(top + h)};
}

common::Rect ClampRectSize(const common::Rect& rect, SIZE minSize, SIZE maxSize) {
    const int64_t w =
        std::max<int64_t>(minSize.cx, std::min<int64_t>(common::RectWidth(rect), maxSize.cx));
    const int64_t h =
        std::max<int64_t>(minSize.cy, std::min<int64_t>(common::RectHeight(rect), maxSize.cy));
    const int64_t left = std::min<int64_t>(rect.left, INT32_MAX - w);
    const int64_t top = std::min<int64_t>(rect.top, INT32_MAX - h);
    return {To32(left), To32(top), To32(left + w), To32(top + h)};
}

common::Rect FitRectToWorkArea(const common::Rect& rect, const common::Rect& workArea) {
    const int64_t w = common::RectWidth(rect);
    const int64_t h = common::RectHeight(rect);
    const int64_t areaW = common::RectWidth(workArea);
    const int64_t areaH = common::RectHeight(workArea);
    const int64_t left =
        w < areaW ? ClampInt64(rect.left, workArea.left, workArea.left + areaW - w) : workArea.left;
    const int64_t top =
        h < areaH ? ClampInt64(rect.top, workArea.top, workArea.top + areaH - h) : workArea.top;
    return {To32(left), To32(top), To32(left + w), To32(top + h)};
}

common::Rect KeepRectInWorkArea(const common::Rect& rect, const common::Rect& workArea) {
    const int64_t w = std::min(common::RectWidth(rect), common::RectWidth(workArea));
    const int64_t h = std::min(common::RectHeight(rect), common::RectHeight(workArea));
    const int64_t left = std::clamp<int64_t>(rect.left, workArea.left, workArea.right - w);
    const int64_t top = std::clamp<int64_t>(rect.top, workArea.top, workArea.bottom - h);
    return {To32(left), To32(top), To32(left + w), To32(top + h)};
}

}  // namespace storage
