#include "capture/window_facts.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "winsys/winsys.h"

bool gbTextFast = true;

namespace {

winsys::WindowSystem& WS() {
    return winsys::Current();
}

// Sends a message bounded by the time-out; the answer, or nothing when unanswered.
bool Ask(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    answer = 0;
    return WS().SendMessageTimeout(hwnd, msg, wParam, lParam, &answer);
}

// One list-box or combo-box step: the selected item (the first when none), its length, its text.
// Returns true when the step decided the text (possibly empty), false to go on.
bool ReadItemText(HWND hwnd, UINT curSelMsg, UINT lenMsg, UINT textMsg, bool lastStep,
                  std::wstring& text) {
    LRESULT sel = 0;
    if (!Ask(hwnd, curSelMsg, 0, 0, sel) || sel == -1) sel = 0;
    LRESULT len = 0;
    const bool answered = Ask(hwnd, lenMsg, static_cast<WPARAM>(sel), 0, len);
    if (answered && len == -1) {
        text.clear();
        return true;
    }
    if (!answered || !IsTextLength(len)) {
        text.clear();
        return lastStep;
    }
    // The item may have grown since its length was answered: the receiver holds any text up
    // to the bound, whatever length the system copies.
    ReceivedText received;
    LRESULT copied = 0;
    text = received && Ask(hwnd, textMsg, static_cast<WPARAM>(sel), received.Address(), copied)
               ? received.Text(copied)
               : std::wstring();
    return true;
}

}  // namespace

void GetMousePos(TPoint& point) {
    if (!WS().GetPhysicalCursorPos(point)) WS().GetCursorPos(point);
}

TPoint GetMousePos() {
    TPoint pt;
    GetMousePos(pt);
    return pt;
}

std::wstring GetSystemFolder() {
    const UINT needed = WS().GetSystemDirectory(nullptr, 0);
    if (needed == 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(needed) + 1, L'\0');
    const UINT len = WS().GetSystemDirectory(buffer.data(), needed);
    if (len == 0 || len >= needed) return {};
    std::wstring folder(buffer.data(), wcsnlen(buffer.data(), len));
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring GetWindowClassName(HWND hWindow) {
    wchar_t buffer[256] = {};
    WS().GetClassName(hWindow, buffer, 255);
    return std::wstring(buffer, wcsnlen(buffer, 255));
}

std::wstring ReadWindowText(HWND hWindow, bool bFast) {
    // The sizes handed to GetWindowText and WM_GETTEXT are the announced ones; the receiver
    // behind them holds far more, for a window procedure of this process that writes past them.
    const int n = WS().GetWindowTextLength(hWindow);
    if (IsTextLength(n)) {
        ReceivedText received;
        if (!received) return {};
        return received.Text(WS().GetWindowText(hWindow, received.Data(), n + 1));
    }
    if (bFast) return {};

    LRESULT m = 0;
    if (Ask(hWindow, WM_GETTEXTLENGTH, 0, 0, m) && IsTextLength(m)) {
        ReceivedText received;
        LRESULT copied = 0;
        return received && Ask(hWindow, WM_GETTEXT, static_cast<WPARAM>(m) + 1, received.Address(),
                               copied)
                   ? received.Text(copied)
                   : std::wstring();
    }
    std::wstring text;
    if (ReadItemText(hWindow, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, false, text)) return text;
    ReadItemText(hWindow, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, true, text);
    return text;
}

TMyBounds GetWindowBounds(HWND hWindow) {
    TRect rc;
    if (!WS().GetWindowRect(hWindow, rc)) return {};
    TPoint topLeft{rc.Left, rc.Top};
    HWND parent = WS().GetAncestor(hWindow, GA_PARENT);
    TPoint converted = topLeft;
    if (parent && WS().ScreenToClient(parent, converted)) topLeft = converted;
    return {topLeft.X, topLeft.Y, rc.Right - rc.Left, rc.Bottom - rc.Top};
}

bool IsDwmEnabled() {
    return WS().DwmIsCompositionEnabled();
}

TRect GetWindowFrameRect(HWND hWindow) {
    TRect rc{};
    if (IsDwmEnabled()) {
        RECT frame{};
        const winsys::DwmResult r = WS().DwmGetWindowAttribute(
            hWindow, 9 /* DWMWA_EXTENDED_FRAME_BOUNDS */, &frame, sizeof frame);
        if (!r.available) return rc;
        if (SUCCEEDED(r.hr)) return ToTRect(frame);
        rc = {};
    }
    WS().GetWindowRect(hWindow, rc);
    return rc;
}

TRect GetWindowClientRect(HWND hWindow) {
    TRect rc{};
    WS().GetClientRect(hWindow, rc);
    return rc;
}

TPoint GetWindowClientOrigin(HWND hWindow) {
    TPoint pt{0, 0};
    WS().ClientToScreen(hWindow, pt);
    return pt;
}

std::wstring GetWindowExeName(HWND hWindow) {
    DWORD pid = 0;
    WS().GetWindowThreadProcessId(hWindow, &pid);
    auto process = WS().OpenProcess(pid);
    if (!process) return {};

    wchar_t buffer[261] = {};
    if (process->GetModuleFileNameEx(buffer, 260) != 0)
        return std::wstring(buffer, wcsnlen(buffer, 261));

    std::fill(std::begin(buffer), std::end(buffer), L'\0');
    process->GetProcessImageFileName(buffer, 260);
    std::wstring path(buffer, wcsnlen(buffer, 261));
    if (path.empty()) return path;

    // The image name begins with a device name (\Device\HarddiskVolume2\...): give it the drive
    // letter of the first drive mapped to that device.
    const DWORD drives = WS().GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const wchar_t drive[3] = {static_cast<wchar_t>(L'A' + i), L':', L'\0'};
        wchar_t device[261] = {};
        if (WS().QueryDosDevice(drive, device, 260) == 0) continue;
        const std::wstring prefix = std::wstring(device, wcsnlen(device, 261)) + L'\\';
        if (prefix.size() > 1 && path.compare(0, prefix.size(), prefix) == 0) {
            return std::wstring(drive) + path.substr(prefix.size() - 1);
        }
    }
    return path;
}

bool SearchChildWindowProc(HWND hWindow, TWindowSearch& search) {
    if (!WS().IsWindowVisible(hWindow) || !GetWindowFrameRect(hWindow).Contains(search.ptSearch))
        return true;
    if (WS().GetAncestor(hWindow, GA_PARENT) != search.hFound) return false;
    search.hFound = hWindow;
    return true;
}

namespace {

// The windows kept out of the search: a handful at most, usually none or one.
std::vector<HWND>& SkippedWindows() {
    static std::vector<HWND> windows;
    return windows;
}

}  // namespace

SearchSkip::SearchSkip(HWND hWindow) : hWindow_(hWindow) {
    if (hWindow_) SkippedWindows().push_back(hWindow_);
}

SearchSkip::~SearchSkip() {
    std::vector<HWND>& windows = SkippedWindows();
    const auto it = std::find(windows.begin(), windows.end(), hWindow_);
    if (it != windows.end()) windows.erase(it);
}

bool IsSkippedBySearch(HWND hWindow) {
    const std::vector<HWND>& windows = SkippedWindows();
    return hWindow && std::find(windows.begin(), windows.end(), hWindow) != windows.end();
}

bool SearchTopWindowProc(HWND hWindow, TWindowSearch& search, TDescendants* descendants) {
    if (IsSkippedBySearch(hWindow)) return true;
    const TRect frame = GetWindowFrameRect(hWindow);
    if (!WS().IsWindowVisible(hWindow) || !frame.Contains(search.ptSearch)) return true;
    const TPoint relative{search.ptSearch.X - frame.Left, search.ptSearch.Y - frame.Top};
    if (WS().HitWindowRegion(hWindow, relative) == winsys::RegionHit::Outside) return true;
    search.hFound = hWindow;
    const TRect client = GetWindowClientRect(hWindow);
    if (client.Right > 0 || client.Bottom > 0) {
        // The whole tree is listed once; the search goes down it in the same order and stops
        // where it would have stopped the enumeration.
        std::vector<HWND> children;
        WS().EnumChildWindows(hWindow, [&](HWND child) {
            children.push_back(child);
            return true;
        });
        for (HWND child : children) {
            if (!SearchChildWindowProc(child, search)) break;
        }
        if (descendants) *descendants = {hWindow, std::move(children)};
    }
    return false;
}

HWND GetWindowUnderPoint(TPoint point, TDescendants* descendants) {
    HWND candidate = WS().WindowFromPoint(point);
    TWindowSearch search{nullptr, point};
    WS().EnumWindows([&](HWND top) { return SearchTopWindowProc(top, search, descendants); });
    // WindowFromPoint passes over a click-through frame by itself; a skipped window that takes
    // the mouse would be its answer, and the search's own answer, the window beneath, stands in.
    if (!SkippedWindows().empty() && IsSkippedBySearch(WS().GetAncestor(candidate, GA_ROOT)))
        candidate = search.hFound;
    if (candidate == search.hFound) return candidate;

    HWND root = WS().GetAncestor(search.hFound, GA_ROOT);
    const LONG clickThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    if (root && (WS().GetWindowLong(root, GWL_EXSTYLE) & clickThrough) == clickThrough) {
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        if (!WS().GetLayeredWindowAttributes(root, &key, &alpha, &flags) || !(flags & LWA_ALPHA) ||
            alpha != 0)
            return search.hFound;
    }
    return candidate;
}

HWND GetTopWindowUnderPoint(TPoint point, TDescendants* descendants) {
    return WS().GetAncestor(GetWindowUnderPoint(point, descendants), GA_ROOT);
}

TPoint CursorSampler::Read() {
    const DWORD tick = WS().GetTickCount();
    if (!valid_ || tick != tick_) {
        pt_ = GetMousePos();
        tick_ = tick;
        valid_ = true;
    }
    return pt_;
}

void FillWindowRecord(T_Kelvo& record, const ApiTestTextProvider& apiTest, CursorSampler* cursor) {
    HWND h = record.hHandle;
    if (!WS().IsWindow(h)) return;
    record.sClassName = GetWindowClassName(h);
    record.sText = ReadWindowText(h, gbTextFast);
    record.szWindowSize = GetWindowBounds(h);
    record.rcClientRect = GetWindowClientRect(h);
    record.ptClientOrigin = GetWindowClientOrigin(h);
    record.rcBoundsRect = GetWindowFrameRect(h);
    record.iControlID = WS().GetWindowLong(h, GWL_ID);
    record.bUnicode = WS().IsWindowUnicode(h);
    record.bVisible = WS().IsWindowVisible(h);
    record.bEnabled = WS().IsWindowEnabled(h);
    if (apiTest) record.sAPITest = apiTest(h, cursor ? cursor->Read() : GetMousePos());
}
