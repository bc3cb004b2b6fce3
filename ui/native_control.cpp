#include "ui/native_control.h"
#include "common/errors.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/window.h"

namespace ui {
namespace {

constexpr UINT_PTR kSubclassId = 0x4B4C564F;  // "KLVO"
// The wrapper of a control, found from the control's handle.
constexpr const wchar_t* kWrapperProperty = L"KelvoNativeControl";

// The control being created: owner-drawn controls ask their parent for item sizes from inside
// CreateWindowExW, before the wrapper is attached to the handle.
thread_local NativeControl* t_creating = nullptr;

int NextControlId() {
    // IDs 1 to 999 stay free for dialog-style IDs such as IDOK and IDCANCEL.
    static int next = 0;
    next = (next + 1) % 60000;
    return 1000 + next;
}

}  // namespace

NativeControl::~NativeControl() {
    if (hwnd_) {
        HWND hwnd = std::exchange(hwnd_, nullptr);
        ::RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        ::RemovePropW(hwnd, kWrapperProperty);
        ::DestroyWindow(hwnd);
    }
}

NativeControl* NativeControl::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<NativeControl*>(::GetPropW(hwnd, kWrapperProperty)) : nullptr;
}

bool NativeControl::Reflect(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND child = nullptr;
    NativeControl* control = nullptr;
    switch (msg) {
        case WM_COMMAND:
            child = reinterpret_cast<HWND>(lParam);
            break;
        case WM_NOTIFY:
            child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
            break;
        case WM_DRAWITEM: {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (dis->CtlType != ODT_MENU) child = dis->hwndItem;
            break;
        }
        case WM_MEASUREITEM: {
            const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
            if (mis->CtlType == ODT_MENU) break;
            if (t_creating && t_creating->id_ == static_cast<int>(mis->CtlID)) {
                control = t_creating;
            } else {
                child = ::GetDlgItem(parent, static_cast<int>(mis->CtlID));
            }
            break;
        }
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            child = reinterpret_cast<HWND>(lParam);
            break;
        default:
            return false;
    }
    if (!control) control = FromHandle(child);
    if (!control) return false;
    return control->OnReflected(msg, wParam, lParam, result);
}

void NativeControl::SetFont(const Font& font) {
    font_ = font;
    if (hwnd_) ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
}

void NativeControl::SetBounds(int x, int y, int width, int height) {
    if (hwnd_) {
        ::SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void NativeControl::SetVisible(bool visible) {
    if (hwnd_) ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void NativeControl::SetEnabled(bool enabled) {
    if (hwnd_) ::EnableWindow(hwnd_, enabled);
}

std::wstring NativeControl::Text() const {
    if (!hwnd_) return {};
    // Our own control: its length answer is trusted only as a buffer size.
    const int length = ::GetWindowTextLengthW(hwnd_);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(hwnd_, buffer.data(), length + 1);
    return std::wstring(buffer.data(), static_cast<size_t>(std::clamp(copied, 0, length)));
}

void NativeControl::SetText(const std::wstring& text) {
    if (hwnd_) ::SetWindowTextW(hwnd_, text.c_str());
}

void NativeControl::CreateControl(const wchar_t* className, DWORD style, DWORD exStyle,
                                  const RECT& bounds, HWND parent, const wchar_t* text) {
    if (hwnd_) throw std::logic_error("コントロールは作成済みです");
    id_ = NextControlId();
    NativeControl* const previous = std::exchange(t_creating, this);
    HWND hwnd = ::CreateWindowExW(
        exStyle, className, text, style | WS_CHILD, bounds.left, bounds.top,
        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), ::GetModuleHandleW(nullptr), nullptr);
    t_creating = previous;
    common::ThrowLastErrorIf(!hwnd, "コントロールを作成できません");
    if (!::SetPropW(hwnd, kWrapperProperty, this) ||
        !::SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        const DWORD code = ::GetLastError();
        ::RemovePropW(hwnd, kWrapperProperty);
        ::DestroyWindow(hwnd);
        throw common::Win32Error("コントロールを作成できません", code);
    }
    hwnd_ = hwnd;
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
}

bool NativeControl::OnReflected(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

bool NativeControl::OnControlMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

LRESULT CALLBACK NativeControl::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<NativeControl*>(refData);
    if (msg == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        ::RemovePropW(hwnd, kWrapperProperty);
        if (self) self->hwnd_ = nullptr;
        return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    LRESULT result = 0;
    try {
        if (self && self->OnControlMessage(msg, wParam, lParam, result)) return result;
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace ui
