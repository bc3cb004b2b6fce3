#pragma once
// Pixel density. The program is per-monitor DPI aware, so the system does not scale it: every
// size of its design is a value at 96 pixels per inch, converted here with the DPI of the
// monitor the window is on, when the window is created and again when it moves to a monitor of
// another density (WM_DPICHANGED). The newer functions that give a window's or a monitor's DPI
// are looked up at run time; an older system (or one that answers nothing) gives its one system
// DPI, read from the screen's device context.
#include <windows.h>

#include <functional>

namespace ui {

// The density every design size of the program is given in: 100 %.
inline constexpr int kDesignDpi = 96;

// WM_DPICHANGED (Windows 8.1 on; the program builds for Vista, whose headers lack it): wParam
// holds the new DPI in both words, lParam points to the suggested window rectangle.
inline constexpr UINT kWmDpiChanged = 0x02E0;
// The densities a window can be told of: 50 % to 1000 %.
inline constexpr int kMinDpi = 48;
inline constexpr int kMaxDpi = 960;

// A design size (96 DPI) at `dpi`, rounded to the nearest pixel, halves away from zero.
int Scale(int designValue, int dpi);
// A size at `dpi` back at 96 DPI, rounded the same way.
int Unscale(int value, int dpi);
// A size measured at one DPI at another.
int ScaleBetween(int value, int fromDpi, int toDpi);

// The system's DPI: GetDpiForSystem, else LOGPIXELSX of the screen.
int SystemDpi();
// The DPI of the window's monitor as the window has it: GetDpiForWindow, else the system's.
int WindowDpi(HWND hwnd);
// The effective DPI of a monitor: GetDpiForMonitor (Windows 8.1 on), else the system's.
int MonitorDpi(HMONITOR monitor);
// The DPI of the monitor at (or nearest to) a screen point, or a rectangle.
int DpiAtPoint(POINT point);
int DpiOfRect(const RECT& rect);

// A system metric at `dpi`: GetSystemMetricsForDpi, else the system's metric scaled from the
// system DPI.
int SystemMetricForDpi(int index, int dpi);
// A user setting in pixels (such as SM_CXDRAG, the drag threshold) at `dpi`: its 96-DPI value
// scaled here, so that it grows with the density also where the platform answers the same value
// for every DPI.
int DesignMetricForDpi(int index, int dpi);
// The fonts and sizes of captions, menus and message boxes at `dpi`:
// SystemParametersInfoForDpi, else the system's, their fonts scaled from the system DPI.
NONCLIENTMETRICSW NonClientMetricsForDpi(int dpi);
// The window rectangle for a client rectangle at `dpi`: AdjustWindowRectExForDpi, else
// AdjustWindowRectEx.
RECT AdjustWindowRectForDpi(RECT client, DWORD style, DWORD exStyle, int dpi);

// The platform's DPI functions the helpers above use. An empty function is one the system lacks;
// an answer of 0 counts as none too (Wine's GetDpiForMonitor answers 0).
struct DpiFunctions {
    std::function<UINT()> dpiForSystem;
    std::function<UINT(HWND)> dpiForWindow;
    std::function<UINT(HMONITOR)> dpiForMonitor;
    std::function<int(int index, UINT dpi)> systemMetricsForDpi;
    std::function<BOOL(UINT action, UINT param, void* data, UINT winIni, UINT dpi)>
        systemParametersInfoForDpi;
    std::function<BOOL(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi)>
        adjustWindowRectExForDpi;
};

// The functions as this system has them, looked up once.
DpiFunctions PlatformDpiFunctions();

// Puts other functions in place of the platform's while the object lives; an empty set gives
// every fallback of an older system. For tests.
class ScopedDpiFunctions {
  public:
    explicit ScopedDpiFunctions(DpiFunctions functions);
    ~ScopedDpiFunctions();
    ScopedDpiFunctions(const ScopedDpiFunctions&) = delete;
    ScopedDpiFunctions& operator=(const ScopedDpiFunctions&) = delete;

  private:
    DpiFunctions previous_;
};

}  // namespace ui
