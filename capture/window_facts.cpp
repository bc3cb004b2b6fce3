#include "capture/window_facts.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "winsys/winsys.h"

namespace capture {

CaptureOptions& Options() noexcept {
    static CaptureOptions options;
    return options;
}

namespace {

constexpr DWORD kLongestPath = 32767;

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

bool GetMousePos(common::Point& point) {
    return WS().GetPhysicalCursorPos(point) || WS().GetCursorPos(point);
}

common::Point GetMousePos() {
    common::Point pt{0, 0};
    if (!GetMousePos(pt)) return {0, 0};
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

std::wstring GetWindowClassName(HWND hwnd) {
    wchar_t buffer[256] = {};
    WS().GetClassName(hwnd, buffer, 255);
    return std::wstring(buffer, wcsnlen(buffer, 255));
}

std::wstring GetRealWindowClassName(HWND hwnd) {
    wchar_t buffer[256] = {};
    const UINT n = WS().RealGetWindowClass(hwnd, buffer, 255);
    return std::wstring(buffer, wcsnlen(buffer, std::min<UINT>(n, 255)));
}

std::wstring ReadCaption(HWND hwnd, size_t limit) {
    ReceivedText received;
    if (!received) return {};
    const size_t asked = std::min(std::max<size_t>(limit, 1), static_cast<size_t>(kMaxTextLength));
    return received.Text(
        WS().InternalGetWindowText(hwnd, received.Data(), static_cast<int>(asked) + 1));
}

std::wstring ReadWindowText(HWND hwnd, bool fast, size_t limit) {
    // The sizes handed to GetWindowText and WM_GETTEXT are the announced ones, or the limit when
    // that is less; the receiver behind them holds far more, for a window procedure of this
    // process that writes past them.
    const auto asked = [limit](LRESULT length) {
        return static_cast<int>(std::min(static_cast<size_t>(length), std::max<size_t>(limit, 1)));
    };
    const int n = WS().GetWindowTextLength(hwnd);
    if (IsTextLength(n)) {
        ReceivedText received;
        if (!received) return {};
        return received.Text(WS().GetWindowText(hwnd, received.Data(), asked(n) + 1));
    }
    if (fast) return {};

    LRESULT m = 0;
    if (Ask(hwnd, WM_GETTEXTLENGTH, 0, 0, m) && IsTextLength(m)) {
        ReceivedText received;
        LRESULT copied = 0;
        return received && Ask(hwnd, WM_GETTEXT, static_cast<WPARAM>(asked(m)) + 1,
                               received.Address(), copied)
                   ? received.Text(copied)
                   : std::wstring();
    }
    std::wstring text;
    if (ReadItemText(hwnd, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, false, text)) return text;
    ReadItemText(hwnd, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, true, text);
    return text;
}

common::Bounds GetWindowBounds(HWND hwnd) {
    common::Rect rc;
    if (!WS().GetWindowRect(hwnd, rc)) return {};
    common::Point topLeft{rc.left, rc.top};
    HWND parent = WS().GetAncestor(hwnd, GA_PARENT);
    common::Point converted = topLeft;
    if (parent && WS().ScreenToClient(parent, converted)) topLeft = converted;
    return {topLeft.x, topLeft.y, rc.right - rc.left, rc.bottom - rc.top};
}

bool IsDwmEnabled() {
    return WS().DwmIsCompositionEnabled();
}

common::Rect GetWindowFrameRect(HWND hwnd) {
    common::Rect rc{};
    if (IsDwmEnabled()) {
        RECT frame{};
        const winsys::DwmResult r = WS().DwmGetWindowAttribute(
            hwnd, 9 /* DWMWA_EXTENDED_FRAME_BOUNDS */, &frame, sizeof frame);
        if (!r.available) return rc;
        if (SUCCEEDED(r.hr)) return common::ToRect(frame);
        rc = {};
    }
    WS().GetWindowRect(hwnd, rc);
    return rc;
}

common::Rect GetWindowClientRect(HWND hwnd) {
    common::Rect rc{};
    WS().GetClientRect(hwnd, rc);
    return rc;
}

common::Point GetWindowClientOrigin(HWND hwnd) {
    common::Point pt{0, 0};
    WS().ClientToScreen(hwnd, pt);
    return pt;
}

std::wstring GetWindowExeName(HWND hwnd) {
    DWORD pid = 0;
    WS().GetWindowThreadProcessId(hwnd, &pid);
    // The longest path the system has (32,767 characters); a path that fills the buffer may have
    // been cut, and a cut path is no path.
    std::vector<wchar_t> buffer(kLongestPath + 1, L'\0');
    const auto read = [&](DWORD n) {
        return n == 0 || n >= kLongestPath ? std::wstring()
                                           : std::wstring(buffer.data(), wcsnlen(buffer.data(), n));
    };
    if (auto limited = WS().OpenProcessLimited(pid)) {
        std::wstring path = read(limited->QueryFullProcessImageName(buffer.data(), kLongestPath));
        if (!path.empty()) return path;
    }
    auto process = WS().OpenProcess(pid);
    if (!process) return {};
    std::fill(buffer.begin(), buffer.end(), L'\0');
    if (std::wstring path = read(process->GetModuleFileNameEx(buffer.data(), kLongestPath));
        !path.empty())
        return path;

    std::fill(buffer.begin(), buffer.end(), L'\0');
    std::wstring path = read(process->GetProcessImageFileName(buffer.data(), kLongestPath));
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

bool SearchChildWindowProc(HWND hwnd, WindowSearch& search) {
    if (!WS().IsWindowVisible(hwnd) || !GetWindowFrameRect(hwnd).Contains(search.point))
        return true;
    if (WS().GetAncestor(hwnd, GA_PARENT) != search.found) return false;
    search.found = hwnd;
    return true;
}

bool IsHighlightFrame(HWND hwnd) {
    return GetWindowClassName(hwnd) == kHighlightFrameClass;
}

namespace {

// The windows kept out of the search: a handful at most, usually none or one.
std::vector<HWND>& SkippedWindows() {
    static std::vector<HWND> windows;
    return windows;
}

}  // namespace

SearchSkip::SearchSkip(HWND hwnd) : hwnd_(hwnd) {
    if (hwnd_) SkippedWindows().push_back(hwnd_);
}

SearchSkip::~SearchSkip() {
    std::vector<HWND>& windows = SkippedWindows();
    const auto it = std::find(windows.begin(), windows.end(), hwnd_);
    if (it != windows.end()) windows.erase(it);
}

bool IsSkippedBySearch(HWND hwnd) {
    const std::vector<HWND>& windows = SkippedWindows();
    return hwnd && std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

bool SearchTopWindowProc(HWND hwnd, WindowSearch& search, Descendants* descendants) {
    if (IsSkippedBySearch(hwnd)) return true;
    const common::Rect frame = GetWindowFrameRect(hwnd);
    if (!WS().IsWindowVisible(hwnd) || !frame.Contains(search.point)) return true;
    const common::Point relative{search.point.x - frame.left, search.point.y - frame.top};
    if (WS().HitWindowRegion(hwnd, relative) == winsys::RegionHit::Outside) return true;
    // Only the windows under the point are asked for their class.
    if (IsHighlightFrame(hwnd)) return true;
    search.found = hwnd;
    const common::Rect client = GetWindowClientRect(hwnd);
    if (client.right > 0 || client.bottom > 0) {
        // The whole tree is listed once; the search goes down it in the same order and stops
        // where it would have stopped the enumeration.
        std::vector<HWND> children;
        WS().EnumChildWindows(hwnd, [&](HWND child) {
            children.push_back(child);
            return true;
        });
        for (HWND child : children) {
            if (!SearchChildWindowProc(child, search)) break;
        }
        if (descendants) *descendants = {hwnd, std::move(children)};
    }
    return false;
}

HWND GetWindowUnderPoint(common::Point point, Descendants* descendants) {
    HWND candidate = WS().WindowFromPoint(point);
    WindowSearch search{nullptr, point};
    WS().EnumWindows([&](HWND top) { return SearchTopWindowProc(top, search, descendants); });
    // WindowFromPoint passes over a click-through frame by itself; a skipped window that takes
    // the mouse would be its answer, and the search's own answer, the window beneath, stands in.
    if (candidate == search.found) return candidate;
    if (const HWND root = WS().GetAncestor(candidate, GA_ROOT);
        IsSkippedBySearch(root) || (root && IsHighlightFrame(root)))
        return search.found;

    HWND root = WS().GetAncestor(search.found, GA_ROOT);
    const LONG clickThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    if (root && (WS().GetWindowLong(root, GWL_EXSTYLE) & clickThrough) == clickThrough) {
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        if (!WS().GetLayeredWindowAttributes(root, &key, &alpha, &flags) || !(flags & LWA_ALPHA) ||
            alpha != 0)
            return search.found;
    }
    return candidate;
}

HWND GetTopWindowUnderPoint(common::Point point, Descendants* descendants) {
    return WS().GetAncestor(GetWindowUnderPoint(point, descendants), GA_ROOT);
}

common::Point CursorSampler::Read() {
    const DWORD tick = WS().GetTickCount();
    if (!valid_ || tick != tick_) {
        common::Point pt = valid_ ? pt_ : fallback_;
        if (GetMousePos(pt)) {
            tick_ = tick;
            valid_ = true;
        }
        pt_ = pt;
    }
    return pt_;
}

std::wstring TextBudget::Take(std::wstring text) {
    if (text.size() <= left_) {
        left_ -= text.size();
        return text;
    }
    size_t kept = left_;
    if (kept > 0 && IS_HIGH_SURROGATE(text[kept - 1])) --kept;  // never half a character
    text.resize(kept);
    left_ = 0;
    exhausted_ = true;
    text += kCutMark;
    text.shrink_to_fit();
    return text;
}

namespace {

// The facts of a record whose handle was found to be a window.
void FillFactsOfWindow(WindowRecord& record, bool fastText, TextBudget* budget,
                       bool captionOnly = false) {
    HWND h = record.hwnd;
    record.className = GetWindowClassName(h);
    record.realClassName = GetRealWindowClassName(h);
    // Past what is left of the budget only one more character is asked for: enough to tell a
    // text that is cut from one that fits.
    const size_t limit = budget ? budget->Left() + 1 : kMaxTextLength;
    record.text = captionOnly ? ReadCaption(h, limit) : ReadWindowText(h, fastText, limit);
    if (budget) record.text = budget->Take(std::move(record.text));
    record.windowBounds = GetWindowBounds(h);
    record.clientRect = GetWindowClientRect(h);
    record.clientOrigin = GetWindowClientOrigin(h);
    record.screenRect = GetWindowFrameRect(h);
    record.controlId = WS().GetWindowLong(h, GWL_ID);
    record.unicode = WS().IsWindowUnicode(h);
    record.visible = WS().IsWindowVisible(h);
    record.enabled = WS().IsWindowEnabled(h);
}

}  // namespace

void FillWindowFacts(WindowRecord& record, bool fastText, TextBudget* budget, bool captionOnly) {
    if (WS().IsWindow(record.hwnd)) FillFactsOfWindow(record, fastText, budget, captionOnly);
}

void FillWindowRecord(WindowRecord& record, const ApiTestTextProvider& apiTest,
                      CursorSampler* cursor, TextBudget* budget) {
    if (!WS().IsWindow(record.hwnd)) return;
    FillFactsOfWindow(record, Options().fastText, budget);
    if (apiTest) {
        CursorSampler own;
        record.apiTest = apiTest(record.hwnd, (cursor ? *cursor : own).Read());
        if (budget) record.apiTest = budget->Take(std::move(record.apiTest));
    }
}

void InheritFromParent(WindowRecord& record, const WindowRecord* parent) {
    if (parent) {
        record.clippedRect = common::IntersectRects(record.screenRect, parent->clippedRect);
        record.visibleInTree = record.visible && parent->visibleInTree;
    } else {
        record.clippedRect = record.screenRect;
        record.visibleInTree = record.visible;
    }
}

}  // namespace capture
