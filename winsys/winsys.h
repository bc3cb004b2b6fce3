#pragma once
// The window-system operations the capture relies on, behind one interface so that the capture
// logic runs both on the real window manager and on the in-memory fake of the tests.
//
// The operations keep the shape of the Win32 calls they stand for (buffers with sizes, out-values,
// Boolean results), so that the callers' defences against hostile windows - answered lengths that
// cannot be lengths, texts without a terminating NUL, unanswered messages - are exercised by the
// fake exactly as they run against the real system. Only the region test is folded into one call,
// so that the region object never outlives the query.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/geometry.h"

namespace winsys {

// Result of a run-time looked-up function: `available` is false when its library or the function
// itself is missing, which callers count as a failed call.
struct DwmResult {
    bool available = false;
    HRESULT hr = E_NOTIMPL;
};

enum class RegionHit { NoRegion, Inside, Outside };

// An opened process: with PROCESS_QUERY_LIMITED_INFORMATION (OpenProcessLimited), which a
// process of a higher integrity level (an elevated one) grants, or with PROCESS_QUERY_INFORMATION
// | PROCESS_VM_READ (OpenProcess), which it refuses. Destroying it closes the process handle.
class ProcessQuery {
  public:
    virtual ~ProcessQuery() = default;
    // QueryFullProcessImageNameW (Win32 path form): the characters written; 0 on failure,
    // including a path longer than `size` - 1.
    virtual DWORD QueryFullProcessImageName(wchar_t* buffer, DWORD size) = 0;
    // GetModuleFileNameExW for the main module; 0 on failure.
    virtual DWORD GetModuleFileNameEx(wchar_t* buffer, DWORD size) = 0;
    // GetProcessImageFileNameW (device-form path); 0 on failure or when the function is missing.
    virtual DWORD GetProcessImageFileName(wchar_t* buffer, DWORD size) = 0;
};

using EnumCallback = std::function<bool(HWND)>;

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // Finding windows.
    virtual HWND WindowFromPoint(common::Point pt) = 0;
    // Top-level windows, topmost first; the callback returns false to stop.
    virtual void EnumWindows(const EnumCallback& callback) = 0;
    // Every descendant, each window before its own descendants; false from the callback stops.
    virtual void EnumChildWindows(HWND parent, const EnumCallback& callback) = 0;

    // Relations and state.
    virtual HWND GetAncestor(HWND hwnd, UINT flags) = 0;  // GA_PARENT or GA_ROOT
    virtual bool IsWindow(HWND hwnd) = 0;
    virtual bool IsWindowVisible(HWND hwnd) = 0;
    virtual bool IsWindowEnabled(HWND hwnd) = 0;
    virtual bool IsWindowUnicode(HWND hwnd) = 0;
    virtual LONG GetWindowLong(HWND hwnd, int index) = 0;  // GWL_ID, GWL_EXSTYLE, GWL_STYLE
    // GetLayeredWindowAttributes from user32 loaded at run time; false when missing or failing.
    virtual bool GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha,
                                            DWORD* flags) = 0;
    virtual DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) = 0;

    // Geometry; each false on failure.
    virtual bool GetWindowRect(HWND hwnd, common::Rect& rc) = 0;
    virtual bool GetClientRect(HWND hwnd, common::Rect& rc) = 0;
    virtual bool ClientToScreen(HWND hwnd, common::Point& pt) = 0;
    virtual bool ScreenToClient(HWND hwnd, common::Point& pt) = 0;
    // GetWindowRgn into a fresh region and PtInRegion for a window-relative point.
    virtual RegionHit HitWindowRegion(HWND hwnd, common::Point windowRelative) = 0;
    // DwmIsCompositionEnabled: the Boolean it reports; false when dwmapi or the function is
    // missing.
    virtual bool DwmIsCompositionEnabled() = 0;
    // DwmGetWindowAttribute from dwmapi loaded at run time.
    virtual DwmResult DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value,
                                            DWORD size) = 0;

    // Text.
    virtual int GetClassName(HWND hwnd, wchar_t* buffer, int size) = 0;
    // RealGetWindowClassW: the class a window was derived from (a superclassed control gives
    // its base class, e.g. "Button"); the characters copied, 0 on failure.
    virtual UINT RealGetWindowClass(HWND hwnd, wchar_t* buffer, UINT size) = 0;
    virtual int GetWindowTextLength(HWND hwnd) = 0;
    virtual int GetWindowText(HWND hwnd, wchar_t* buffer, int size) = 0;
    // The caption as the window manager keeps it, never asking the window (no message, also for
    // a window of this process).
    virtual int InternalGetWindowText(HWND hwnd, wchar_t* buffer, int size) = 0;
    // SendMessageTimeoutW with SMTO_ABORTIFHUNG and 500 ms. True when the message was answered;
    // the answer is in `result`.
    virtual bool SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                    LRESULT* result) = 0;

    // Cursor and time.
    // GetPhysicalCursorPos looked up once at start; false when the system lacks it or the call
    // fails (a locked workstation, another desktop), with GetLastError's code set.
    virtual bool GetPhysicalCursorPos(common::Point& pt) = 0;
    // False when the call fails, with GetLastError's code set.
    virtual bool GetCursorPos(common::Point& pt) = 0;
    virtual DWORD GetTickCount() = 0;

    // Processes and drives.
    virtual std::unique_ptr<ProcessQuery> OpenProcess(DWORD processId) = 0;
    virtual std::unique_ptr<ProcessQuery> OpenProcessLimited(DWORD processId) = 0;
    virtual DWORD GetLogicalDrives() = 0;
    virtual DWORD QueryDosDevice(const wchar_t* deviceName, wchar_t* buffer, DWORD size) = 0;
    // GetSystemDirectoryW: with no buffer the size needed including the NUL; 0 on failure.
    virtual UINT GetSystemDirectory(wchar_t* buffer, UINT size) = 0;

    // Input state used by the key and gesture tests.
    virtual int GetSystemMetrics(int index) = 0;
    virtual SHORT GetAsyncKeyState(int virtualKey) = 0;

    // While held (the holds nest), the libraries of the run-time looked-up functions stay loaded
    // and their entry points resolved, instead of being loaded and freed on every call. A capture
    // holds them for its duration: loading and freeing Dwmapi.dll for each of thousands of
    // windows would cost far more than every query of the capture together.
    virtual void HoldLibraries() {}
    virtual void ReleaseLibraries() {}
};

// Holds the run-time libraries of a window system for one scope.
class LibraryHold {
  public:
    explicit LibraryHold(WindowSystem& ws) : ws_(ws) { ws_.HoldLibraries(); }
    ~LibraryHold() { ws_.ReleaseLibraries(); }
    LibraryHold(const LibraryHold&) = delete;
    LibraryHold& operator=(const LibraryHold&) = delete;

  private:
    WindowSystem& ws_;
};

// The window system in use: the real one unless a test installed another.
WindowSystem& Current();

// The real window system (one instance for the program's life).
WindowSystem& Win32();

// Installs a window system for the lifetime of the guard (tests); restores the previous one.
class ScopedWindowSystem {
  public:
    explicit ScopedWindowSystem(WindowSystem& ws);
    ~ScopedWindowSystem();
    ScopedWindowSystem(const ScopedWindowSystem&) = delete;
    ScopedWindowSystem& operator=(const ScopedWindowSystem&) = delete;

  private:
    WindowSystem* previous_;
};

// Timeout of every message sent to another window, in milliseconds.
inline constexpr UINT kSendTimeoutMs = 500;

}  // namespace winsys
