#pragma once
// An in-memory window system for tests: a window tree in Z-order with geometry, regions, state
// flags, texts, list and combo boxes, processes, drives, a settable cursor and tick count. It
// stages what the real system cannot on demand: hung or hostile windows, windows vanishing in the
// middle of a capture, a tick counter about to wrap, missing run-time functions.
//
// Building a scene:
//     FakeWindowSystem fake;
//     HWND top = fake.Add({.className = L"Top", .rect = {0, 0, 400, 300}});
//     HWND list = fake.Add({.parent = top, .className = L"ListBox", .rect = {10, 10, 100, 80},
//                           .kind = FakeKind::ListBox, .items = {L"one", L"two"}});
// Siblings are kept in Z-order: each window added goes below the siblings added before it
// (as child controls created in order), so enumeration reports them in the order they were added.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "winsys/winsys.h"

namespace winsys {

enum class FakeKind { Plain, ListBox, ComboBox };

// A message handler that replaces the built-in answers of one window: returns false to leave the
// message unanswered, true with `result` set to answer it. It may write into the buffer in
// `lParam` as a window procedure would.
using FakeMessageHandler =
    std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

struct FakeWindowSpec {
    HWND parent = nullptr;  // none: a top-level window
    std::wstring className = L"FakeWindow";
    std::wstring realClassName;  // RealGetWindowClass; empty: the class name
    std::wstring text;
    common::Rect rect{};                 // window rectangle, screen coordinates
    std::optional<common::Rect> client;  // client area, screen coordinates; default: rect
    std::optional<std::vector<common::Rect>> region;  // window region, window-relative rectangles
    std::optional<common::Rect> extendedFrame;        // DWMWA_EXTENDED_FRAME_BOUNDS when composing
    HRESULT dwmResult = S_OK;  // a failure makes every DWM query fail with it
    bool visible = true;
    bool enabled = true;
    bool unicode = true;
    LONG style = 0;
    LONG exStyle = 0;
    LONG id = 0;
    DWORD processId = 1;
    // Layered attributes answered by GetLayeredWindowAttributes (when layeredOk).
    bool layeredOk = false;
    COLORREF layeredKey = 0;
    BYTE layeredAlpha = 255;
    DWORD layeredFlags = 0;
    FakeKind kind = FakeKind::Plain;
    std::vector<std::wstring> items;  // list-box or combo-box items
    int curSel = -1;
    bool hung = false;             // every send goes unanswered
    FakeMessageHandler onMessage;  // replaces the built-in answers
};

struct FakeWindow : FakeWindowSpec {
    HWND handle = nullptr;
    std::vector<HWND> children;  // Z-order, topmost first
};

struct FakeProcess {
    bool canOpen = true;          // with PROCESS_QUERY_INFORMATION | PROCESS_VM_READ
    std::wstring moduleFileName;  // empty: GetModuleFileNameExW fails
    std::wstring imageFileName;   // device form; empty: GetProcessImageFileNameW fails
    // With PROCESS_QUERY_LIMITED_INFORMATION: also an elevated process lets a normal one do that.
    bool canOpenLimited = true;
    std::wstring fullImageName;  // empty: QueryFullProcessImageNameW fails
};

struct SentMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
};

class FakeWindowSystem final : public WindowSystem {
  public:
    FakeWindowSystem();

    // Scene building.
    HWND Add(FakeWindowSpec setup);
    FakeWindow& Get(HWND hwnd);
    // Removes a window and its descendants; their handles stop being windows.
    void Destroy(HWND hwnd);
    // Moves a window to the top of its siblings.
    void BringToTop(HWND hwnd);
    HWND Desktop() const { return desktop_; }

    void SetCursor(common::Point pt) { cursor_ = pt; }
    void SetTick(DWORD tick) { tick_ = tick; }
    void AdvanceTick(DWORD ms) { tick_ += ms; }  // wraps modulo 2^32 like the real counter
    void SetProcess(DWORD pid, FakeProcess process) { processes_[pid] = std::move(process); }
    // Drive letter ('A'..'Z') to its device name, e.g. L"\\Device\\HarddiskVolume1".
    void SetDrive(wchar_t letter, std::wstring device) { drives_[letter] = std::move(device); }
    void SetSystemDirectory(std::wstring dir) { systemDirectory_ = std::move(dir); }
    void SetMetric(int index, int value) { metrics_[index] = value; }
    void SetKeyDown(int virtualKey, bool down);

    // Run-time looked-up functions; each can be made missing.
    bool physicalCursorAvailable = true;
    // A cursor query that fails (a locked workstation, another desktop): the call returns false
    // with ERROR_ACCESS_DENIED and leaves the point as it was.
    bool physicalCursorFails = false;
    bool cursorFails = false;
    bool layeredAvailable = true;
    bool dwmAvailable = true;
    bool compositionEnabled = false;

    // Called before a child is reported by EnumChildWindows; lets a test change the scene in the
    // middle of an enumeration. As on the real system, a window destroyed before its turn is not
    // reported, and one created meanwhile is not either.
    std::function<void(HWND)> onEnumChild;
    // Called when IsWindow has found a window alive, before it answers: destroying the window
    // here stages a window that vanishes between two queries of the same capture.
    std::function<void(HWND)> onIsWindow;

    // Every message sent, in order.
    std::vector<SentMessage> sent;
    // Number of calls made through the interface, for cost comparisons.
    size_t calls = 0;

    // WindowSystem
    HWND WindowFromPoint(common::Point pt) override;
    void EnumWindows(const EnumCallback& callback) override;
    void EnumChildWindows(HWND parent, const EnumCallback& callback) override;
    HWND GetAncestor(HWND hwnd, UINT flags) override;
    bool IsWindow(HWND hwnd) override;
    bool IsWindowVisible(HWND hwnd) override;
    bool IsWindowEnabled(HWND hwnd) override;
    bool IsWindowUnicode(HWND hwnd) override;
    LONG GetWindowLong(HWND hwnd, int index) override;
    bool GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) override;
    DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) override;
    bool GetWindowRect(HWND hwnd, common::Rect& rc) override;
    bool GetClientRect(HWND hwnd, common::Rect& rc) override;
    bool ClientToScreen(HWND hwnd, common::Point& pt) override;
    bool ScreenToClient(HWND hwnd, common::Point& pt) override;
    RegionHit HitWindowRegion(HWND hwnd, common::Point windowRelative) override;
    bool DwmIsCompositionEnabled() override;
    DwmResult DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size) override;
    int GetClassName(HWND hwnd, wchar_t* buffer, int size) override;
    UINT RealGetWindowClass(HWND hwnd, wchar_t* buffer, UINT size) override;
    int GetWindowTextLength(HWND hwnd) override;
    int GetWindowText(HWND hwnd, wchar_t* buffer, int size) override;
    int InternalGetWindowText(HWND hwnd, wchar_t* buffer, int size) override {
        return GetWindowText(hwnd, buffer, size);
    }
    bool SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                            LRESULT* result) override;
    bool GetPhysicalCursorPos(common::Point& pt) override;
    bool GetCursorPos(common::Point& pt) override;
    DWORD GetTickCount() override;
    std::unique_ptr<ProcessQuery> OpenProcess(DWORD processId) override;
    std::unique_ptr<ProcessQuery> OpenProcessLimited(DWORD processId) override;
    DWORD GetLogicalDrives() override;
    DWORD QueryDosDevice(const wchar_t* deviceName, wchar_t* buffer, DWORD size) override;
    UINT GetSystemDirectory(wchar_t* buffer, UINT size) override;
    int GetSystemMetrics(int index) override;
    SHORT GetAsyncKeyState(int virtualKey) override;

  private:
    FakeWindow* Find(HWND hwnd);
    std::vector<HWND>& SiblingsOf(FakeWindow& w);
    common::Rect ClientScreenRect(const FakeWindow& w) const;
    bool BuiltInAnswer(FakeWindow& w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void CollectDescendants(HWND hwnd, std::vector<HWND>& out);
    HWND ChildFromPoint(HWND parent, common::Point pt);

    HWND desktop_;
    uintptr_t nextHandle_ = 0x10010;
    std::map<HWND, std::unique_ptr<FakeWindow>> windows_;
    common::Point cursor_{};
    DWORD tick_ = 1000;
    std::map<DWORD, FakeProcess> processes_;
    std::map<wchar_t, std::wstring> drives_;
    std::wstring systemDirectory_ = L"C:\\windows\\system32";
    std::map<int, int> metrics_;
    std::set<int> keysDown_;
};

}  // namespace winsys
