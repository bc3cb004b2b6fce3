#include "ui/dpi.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/handles.h"
#include "winsys/system_library.h"

namespace ui {
namespace {

// MDT_EFFECTIVE_DPI of shellscalingapi.h.
constexpr int kEffectiveDpi = 0;

template <typename Fn>
Fn User32Function(const char* name) {
    // User32 is in every window program's process anyway; it stays loaded for the program's
    // life, as for the cursor function.
    static const common::UniqueModule user32 = winsys::LoadSystemLibrary(L"User32.dll");
    return user32 ? reinterpret_cast<Fn>(::GetProcAddress(user32.get(), name)) : nullptr;
}

DpiFunctions& Active() {
    static DpiFunctions functions = PlatformDpiFunctions();
    return functions;
}

int Valid(UINT dpi) {
    return dpi > 0 && dpi < 10000 ? static_cast<int>(dpi) : 0;
}

// value * to / from, rounded half away from zero, held at the ends of the 32-bit range (where
// MulDiv would answer -1).
int ScaleRounded(int value, int to, int from) {
    if (from <= 0 || to <= 0) return value;
    const int64_t product = int64_t{value} * to;
    const int64_t magnitude = ((product < 0 ? -product : product) + from / 2) / from;
    const int64_t result = product < 0 ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

}  // namespace

int Scale(int designValue, int dpi) {
    return ScaleRounded(designValue, dpi, kDesignDpi);
}

int Unscale(int value, int dpi) {
    return ScaleRounded(value, kDesignDpi, dpi);
}

int ScaleBetween(int value, int fromDpi, int toDpi) {
    return ScaleRounded(value, toDpi, fromDpi);
}

DpiFunctions PlatformDpiFunctions() {
    DpiFunctions f;
    if (auto fn = User32Function<UINT(WINAPI*)()>("GetDpiForSystem")) f.dpiForSystem = fn;
    if (auto fn = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow")) f.dpiForWindow = fn;
    if (auto fn = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi"))
        f.systemMetricsForDpi = fn;
    if (auto fn = User32Function<BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT)>(
            "SystemParametersInfoForDpi"))
        f.systemParametersInfoForDpi = fn;
    if (auto fn = User32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(
            "AdjustWindowRectExForDpi"))
        f.adjustWindowRectExForDpi = fn;
    // Shcore is loaded for each question and freed after it, as every other library the
    // program looks up.
    f.dpiForMonitor = [](HMONITOR monitor) -> UINT {
        const winsys::SystemFunction<HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*)> fn(
            L"Shcore.dll", "GetDpiForMonitor");
        UINT x = 0, y = 0;
        return fn && SUCCEEDED(fn(monitor, kEffectiveDpi, &x, &y)) ? x : 0;
    };
    return f;
}

ScopedDpiFunctions::ScopedDpiFunctions(DpiFunctions functions)
    : previous_(std::exchange(Active(), std::move(functions))) {}

ScopedDpiFunctions::~ScopedDpiFunctions() {
    Active() = std::move(previous_);
}

int SystemDpi() {
    if (Active().dpiForSystem) {
        if (const int dpi = Valid(Active().dpiForSystem())) return dpi;
    }
    common::ScopedWindowDC dc(nullptr);
    const int dpi = dc ? ::GetDeviceCaps(dc.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : kDesignDpi;
}

int WindowDpi(HWND hwnd) {
    if (hwnd && Active().dpiForWindow) {
        if (const int dpi = Valid(Active().dpiForWindow(hwnd))) return dpi;
    }
    return SystemDpi();
}

int MonitorDpi(HMONITOR monitor) {
    if (monitor && Active().dpiForMonitor) {
        if (const int dpi = Valid(Active().dpiForMonitor(monitor))) return dpi;
    }
    return SystemDpi();
}

int DpiAtPoint(POINT point) {
    return MonitorDpi(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

int DpiOfRect(const RECT& rect) {
    return MonitorDpi(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
}

int SystemMetricForDpi(int index, int dpi) {
    if (Active().systemMetricsForDpi) {
        return Active().systemMetricsForDpi(index, static_cast<UINT>(dpi));
    }
    return ScaleBetween(::GetSystemMetrics(index), SystemDpi(), dpi);
}

int DesignMetricForDpi(int index, int dpi) {
    return Scale(SystemMetricForDpi(index, kDesignDpi), dpi);
}

NONCLIENTMETRICSW NonClientMetricsForDpi(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (Active().systemParametersInfoForDpi &&
        Active().systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                            static_cast<UINT>(dpi))) {
        return metrics;
    }
    metrics = NONCLIENTMETRICSW{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return NONCLIENTMETRICSW{};
    }
    const int system = SystemDpi();
    for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                           &metrics.lfStatusFont, &metrics.lfMessageFont}) {
        font->lfHeight = ScaleBetween(font->lfHeight, system, dpi);
    }
    return metrics;
}

RECT AdjustWindowRectForDpi(RECT client, DWORD style, DWORD exStyle, int dpi) {
    RECT rc = client;
    if (Active().adjustWindowRectExForDpi &&
        Active().adjustWindowRectExForDpi(&rc, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
        return rc;
    }
    rc = client;
    ::AdjustWindowRectEx(&rc, style, FALSE, exStyle);
    return rc;
}

}  // namespace ui
