#include "winsys/fake_winsys.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace winsys {
namespace {

// Copies text into a caller's buffer of `size` units, always NUL-terminated, as the system does.
LRESULT CopyText(const std::wstring& text, wchar_t* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    const size_t n = std::min(text.size(), size - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = L'\0';
    return static_cast<LRESULT>(n);
}

class FakeProcessQuery final : public ProcessQuery {
  public:
    FakeProcessQuery(FakeProcess p, bool limited) : p_(std::move(p)), limited_(limited) {}
    DWORD QueryFullProcessImageName(wchar_t* buffer, DWORD size) override {
        if (p_.fullImageName.empty() || !buffer || p_.fullImageName.size() >= size) return 0;
        return static_cast<DWORD>(CopyText(p_.fullImageName, buffer, size));
    }
    DWORD GetModuleFileNameEx(wchar_t* buffer, DWORD size) override {
        // Reading the module list needs PROCESS_VM_READ.
        if (limited_ || p_.moduleFileName.empty()) return 0;
        return static_cast<DWORD>(CopyText(p_.moduleFileName, buffer, size));
    }
    DWORD GetProcessImageFileName(wchar_t* buffer, DWORD size) override {
        if (p_.imageFileName.empty()) return 0;
        return static_cast<DWORD>(CopyText(p_.imageFileName, buffer, size));
    }

  private:
    FakeProcess p_;
    bool limited_;
};

bool RegionContains(const std::vector<common::Rect>& region, common::Point pt) {
    return std::any_of(region.begin(), region.end(),
                       [&](const common::Rect& rc) { return rc.Contains(pt); });
}

}  // namespace

FakeWindowSystem::FakeWindowSystem() {
    auto desktop = std::make_unique<FakeWindow>();
    desktop->className = L"#32769";
    desktop->rect = {0, 0, 1920, 1080};
    desktop->handle = reinterpret_cast<HWND>(nextHandle_);
    nextHandle_ += 4;
    desktop_ = desktop->handle;
    windows_[desktop_] = std::move(desktop);
}

HWND FakeWindowSystem::Add(FakeWindowSpec setup) {
    auto w = std::make_unique<FakeWindow>();
    static_cast<FakeWindowSpec&>(*w) = std::move(setup);
    if (!w->parent) w->parent = desktop_;
    FakeWindow* parent = Find(w->parent);
    if (!parent) throw std::invalid_argument("FakeWindowSystem::Add: unknown parent");
    w->handle = reinterpret_cast<HWND>(nextHandle_);
    nextHandle_ += 4;
    parent->children.push_back(w->handle);
    HWND h = w->handle;
    windows_[h] = std::move(w);
    return h;
}

FakeWindow& FakeWindowSystem::Get(HWND hwnd) {
    FakeWindow* w = Find(hwnd);
    if (!w) throw std::invalid_argument("FakeWindowSystem::Get: no such window");
    return *w;
}

FakeWindow* FakeWindowSystem::Find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<HWND>& FakeWindowSystem::SiblingsOf(FakeWindow& w) {
    return Get(w.parent).children;
}

void FakeWindowSystem::CollectDescendants(HWND hwnd, std::vector<HWND>& out) {
    FakeWindow* w = Find(hwnd);
    if (!w) return;
    for (HWND child : w->children) {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

void FakeWindowSystem::Destroy(HWND hwnd) {
    FakeWindow* w = Find(hwnd);
    if (!w || hwnd == desktop_) return;
    std::vector<HWND> doomed{hwnd};
    CollectDescendants(hwnd, doomed);
    auto& siblings = SiblingsOf(*w);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    for (HWND h : doomed) windows_.erase(h);
}

void FakeWindowSystem::BringToTop(HWND hwnd) {
    auto& siblings = SiblingsOf(Get(hwnd));
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    siblings.insert(siblings.begin(), hwnd);
}

void FakeWindowSystem::SetKeyDown(int virtualKey, bool down) {
    if (down) {
        keysDown_.insert(virtualKey);
    } else {
        keysDown_.erase(virtualKey);
    }
}

common::Rect FakeWindowSystem::ClientScreenRect(const FakeWindow& w) const {
    return w.client ? *w.client : w.rect;
}

HWND FakeWindowSystem::ChildFromPoint(HWND parent, common::Point pt) {
    FakeWindow* p = Find(parent);
    if (!p) return parent;
    for (HWND child : p->children) {
        FakeWindow* c = Find(child);
        if (!c || !c->visible || !c->enabled || !c->rect.Contains(pt)) continue;
        if (c->region && !RegionContains(*c->region, {pt.x - c->rect.left, pt.y - c->rect.top}))
            continue;
        return ChildFromPoint(child, pt);
    }
    return parent;
}

// Like the real call: hidden and disabled windows are passed over, and so are layered
// click-through (WS_EX_LAYERED | WS_EX_TRANSPARENT) top-level windows.
HWND FakeWindowSystem::WindowFromPoint(common::Point pt) {
    ++calls;
    for (HWND top : Get(desktop_).children) {
        FakeWindow* w = Find(top);
        if (!w || !w->visible || !w->rect.Contains(pt)) continue;
        const LONG clickThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
        if ((w->exStyle & clickThrough) == clickThrough) continue;
        if (w->region && !RegionContains(*w->region, {pt.x - w->rect.left, pt.y - w->rect.top}))
            continue;
        return ChildFromPoint(top, pt);
    }
    return desktop_;
}

void FakeWindowSystem::EnumWindows(const EnumCallback& callback) {
    ++calls;
    const std::vector<HWND> snapshot = Get(desktop_).children;
    for (HWND h : snapshot) {
        if (!callback(h)) return;
    }
}

void FakeWindowSystem::EnumChildWindows(HWND parent, const EnumCallback& callback) {
    ++calls;
    std::vector<HWND> snapshot;
    CollectDescendants(parent, snapshot);
    for (HWND h : snapshot) {
        if (onEnumChild) onEnumChild(h);
        if (!Find(h)) continue;
        if (!callback(h)) return;
    }
}

HWND FakeWindowSystem::GetAncestor(HWND hwnd, UINT flags) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w) return nullptr;
    // The desktop has neither a parent nor a root, as the real system answers.
    if (hwnd == desktop_) return nullptr;
    if (flags == GA_PARENT) return w->parent;
    if (flags == GA_ROOT || flags == GA_ROOTOWNER) {
        while (w->parent != desktop_) w = &Get(w->parent);
        return w->handle;
    }
    return nullptr;
}

bool FakeWindowSystem::IsWindow(HWND hwnd) {
    ++calls;
    if (!Find(hwnd)) return false;
    if (onIsWindow) onIsWindow(hwnd);
    return true;
}

// Visible only when the window and every ancestor are, as IsWindowVisible answers.
bool FakeWindowSystem::IsWindowVisible(HWND hwnd) {
    ++calls;
    for (FakeWindow* w = Find(hwnd); w && w->handle != desktop_; w = Find(w->parent)) {
        if (!w->visible) return false;
    }
    return Find(hwnd) != nullptr;
}

bool FakeWindowSystem::IsWindowEnabled(HWND hwnd) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    return w && w->enabled;
}

bool FakeWindowSystem::IsWindowUnicode(HWND hwnd) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    return w && w->unicode;
}

LONG FakeWindowSystem::GetWindowLong(HWND hwnd, int index) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_ID:
            return w->id;
        case GWL_EXSTYLE:
            return w->exStyle;
        case GWL_STYLE:
            return w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED);
        default:
            return 0;
    }
}

bool FakeWindowSystem::GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha,
                                                  DWORD* flags) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!layeredAvailable || !w || !(w->exStyle & WS_EX_LAYERED) || !w->layeredOk) return false;
    if (key) *key = w->layeredKey;
    if (alpha) *alpha = w->layeredAlpha;
    if (flags) *flags = w->layeredFlags;
    return true;
}

DWORD FakeWindowSystem::GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (processId) *processId = w ? w->processId : 0;
    return w ? 1 : 0;
}

bool FakeWindowSystem::GetWindowRect(HWND hwnd, common::Rect& rc) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w) return false;
    rc = w->rect;
    return true;
}

bool FakeWindowSystem::GetClientRect(HWND hwnd, common::Rect& rc) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w) return false;
    const common::Rect c = ClientScreenRect(*w);
    rc = {0, 0, c.right - c.left, c.bottom - c.top};
    return true;
}

bool FakeWindowSystem::ClientToScreen(HWND hwnd, common::Point& pt) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w) return false;
    const common::Rect c = ClientScreenRect(*w);
    pt = {pt.x + c.left, pt.y + c.top};
    return true;
}

bool FakeWindowSystem::ScreenToClient(HWND hwnd, common::Point& pt) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w) return false;
    const common::Rect c = ClientScreenRect(*w);
    pt = {pt.x - c.left, pt.y - c.top};
    return true;
}

RegionHit FakeWindowSystem::HitWindowRegion(HWND hwnd, common::Point windowRelative) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w || !w->region) return RegionHit::NoRegion;
    return RegionContains(*w->region, windowRelative) ? RegionHit::Inside : RegionHit::Outside;
}

bool FakeWindowSystem::DwmIsCompositionEnabled() {
    ++calls;
    return dwmAvailable && compositionEnabled;
}

DwmResult FakeWindowSystem::DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value,
                                                  DWORD size) {
    ++calls;
    if (!dwmAvailable) return {};
    FakeWindow* w = Find(hwnd);
    if (!w) return {true, E_HANDLE};
    if (!compositionEnabled) return {true, E_NOTIMPL};
    if (FAILED(w->dwmResult)) return {true, w->dwmResult};
    if (attribute == 9 /* DWMWA_EXTENDED_FRAME_BOUNDS */ && size == sizeof(RECT)) {
        const RECT rc = common::ToRECT(w->extendedFrame ? *w->extendedFrame : w->rect);
        std::memcpy(value, &rc, sizeof rc);
        return {true, S_OK};
    }
    return {true, E_INVALIDARG};
}

int FakeWindowSystem::GetClassName(HWND hwnd, wchar_t* buffer, int size) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w || size <= 0) return 0;
    return static_cast<int>(CopyText(w->className, buffer, static_cast<size_t>(size)));
}

UINT FakeWindowSystem::RealGetWindowClass(HWND hwnd, wchar_t* buffer, UINT size) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w || size == 0) return 0;
    const std::wstring& name = w->realClassName.empty() ? w->className : w->realClassName;
    return static_cast<UINT>(CopyText(name, buffer, static_cast<size_t>(size)));
}

int FakeWindowSystem::GetWindowTextLength(HWND hwnd) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    return w ? static_cast<int>(w->text.size()) : 0;
}

int FakeWindowSystem::GetWindowText(HWND hwnd, wchar_t* buffer, int size) {
    ++calls;
    FakeWindow* w = Find(hwnd);
    if (!w || size <= 0) return 0;
    return static_cast<int>(CopyText(w->text, buffer, static_cast<size_t>(size)));
}

bool FakeWindowSystem::BuiltInAnswer(FakeWindow& w, UINT msg, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result) {
    auto* buffer = reinterpret_cast<wchar_t*>(lParam);
    const bool list = w.kind == FakeKind::ListBox;
    const bool combo = w.kind == FakeKind::ComboBox;
    auto itemAt = [&](WPARAM index) -> const std::wstring* {
        return index < w.items.size() ? &w.items[index] : nullptr;
    };
    if (msg == WM_GETTEXTLENGTH) {
        result = static_cast<LRESULT>(w.text.size());
    } else if (msg == WM_GETTEXT) {
        result = CopyText(w.text, buffer, wParam);
    } else if ((list && msg == LB_GETCOUNT) || (combo && msg == CB_GETCOUNT)) {
        result = static_cast<LRESULT>(w.items.size());
    } else if ((list && msg == LB_GETCURSEL) || (combo && msg == CB_GETCURSEL)) {
        result = w.curSel >= 0 && static_cast<size_t>(w.curSel) < w.items.size() ? w.curSel : -1;
    } else if ((list && msg == LB_GETTEXTLEN) || (combo && msg == CB_GETLBTEXTLEN)) {
        const std::wstring* item = itemAt(wParam);
        result = item ? static_cast<LRESULT>(item->size()) : -1;
    } else if ((list && msg == LB_GETTEXT) || (combo && msg == CB_GETLBTEXT)) {
        const std::wstring* item = itemAt(wParam);
        result = item ? CopyText(*item, buffer, item->size() + 1) : -1;
    } else {
        result = 0;  // what DefWindowProc answers to a message it does not know
    }
    return true;
}

bool FakeWindowSystem::SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                          LRESULT* result) {
    ++calls;
    sent.push_back({hwnd, msg, wParam});
    LRESULT answer = 0;
    FakeWindow* w = Find(hwnd);
    bool answered = false;
    if (w && !w->hung) {
        answered = w->onMessage ? w->onMessage(msg, wParam, lParam, answer)
                                : BuiltInAnswer(*w, msg, wParam, lParam, answer);
    }
    if (result) *result = answered ? answer : 0;
    return answered;
}

bool FakeWindowSystem::GetPhysicalCursorPos(common::Point& pt) {
    ++calls;
    if (!physicalCursorAvailable) return false;
    if (physicalCursorFails) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    pt = cursor_;
    return true;
}

bool FakeWindowSystem::GetCursorPos(common::Point& pt) {
    ++calls;
    if (cursorFails) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    pt = cursor_;
    return true;
}

DWORD FakeWindowSystem::GetTickCount() {
    ++calls;
    return tick_;
}

std::unique_ptr<ProcessQuery> FakeWindowSystem::OpenProcess(DWORD processId) {
    ++calls;
    auto it = processes_.find(processId);
    if (it == processes_.end() || !it->second.canOpen) return nullptr;
    return std::make_unique<FakeProcessQuery>(it->second, false);
}

std::unique_ptr<ProcessQuery> FakeWindowSystem::OpenProcessLimited(DWORD processId) {
    ++calls;
    auto it = processes_.find(processId);
    if (it == processes_.end() || !it->second.canOpenLimited) return nullptr;
    return std::make_unique<FakeProcessQuery>(it->second, true);
}

DWORD FakeWindowSystem::GetLogicalDrives() {
    ++calls;
    DWORD mask = 0;
    for (const auto& [letter, device] : drives_) mask |= 1u << (letter - L'A');
    return mask;
}

DWORD FakeWindowSystem::QueryDosDevice(const wchar_t* deviceName, wchar_t* buffer, DWORD size) {
    ++calls;
    if (!deviceName || std::wcslen(deviceName) != 2 || deviceName[1] != L':') return 0;
    auto it = drives_.find(deviceName[0]);
    if (it == drives_.end() || size < it->second.size() + 2) return 0;
    std::copy(it->second.begin(), it->second.end(), buffer);
    buffer[it->second.size()] = L'\0';
    buffer[it->second.size() + 1] = L'\0';
    return static_cast<DWORD>(it->second.size() + 2);
}

UINT FakeWindowSystem::GetSystemDirectory(wchar_t* buffer, UINT size) {
    ++calls;
    const auto len = static_cast<UINT>(systemDirectory_.size());
    if (!buffer || size <= len) return len + 1;
    CopyText(systemDirectory_, buffer, size);
    return len;
}

int FakeWindowSystem::GetSystemMetrics(int index) {
    ++calls;
    auto it = metrics_.find(index);
    return it == metrics_.end() ? 0 : it->second;
}

SHORT FakeWindowSystem::GetAsyncKeyState(int virtualKey) {
    ++calls;
    return keysDown_.count(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

}  // namespace winsys
