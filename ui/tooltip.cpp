#include "ui/tooltip.h"

#include <commctrl.h>

#include <vector>

namespace ui {
namespace {

constexpr size_t kMaxHint = 4096;

TTTOOLINFOW ToolFor(HWND owner, HWND control) {
    // The version 2 size is understood by every version of the common controls.
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = owner;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    return ti;
}

}  // namespace

ToolTip::~ToolTip() {
    if (tip_ && ::IsWindow(tip_)) ::DestroyWindow(tip_);
}

bool ToolTip::EnsureCreated() {
    if (tip_ && ::IsWindow(tip_)) return true;
    tip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
    if (!tip_) return false;
    // Long hints wrap instead of running off the screen.
    ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 600);
    return true;
}

void ToolTip::SetHint(HWND control, const std::wstring& text) {
    if (!control) return;
    if (text.empty()) {
        if (!tip_) return;
        TTTOOLINFOW ti = ToolFor(owner_, control);
        ::SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        return;
    }
    if (!EnsureCreated()) return;
    // Reading a hint back uses a buffer of kMaxHint characters.
    std::wstring shown = text.substr(0, kMaxHint - 1);
    TTTOOLINFOW ti = ToolFor(owner_, control);
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.lpszText = shown.data();
    TTTOOLINFOW probe = ToolFor(owner_, control);
    if (::SendMessageW(tip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&probe))) {
        ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    } else {
        ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

std::wstring ToolTip::Hint(HWND control) const {
    if (!tip_ || !control) return {};
    TTTOOLINFOW probe = ToolFor(owner_, control);
    if (!::SendMessageW(tip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&probe))) return {};
    // TTM_GETTEXTW has no buffer size: the buffer is as large as a tooltip text can be.
    std::vector<wchar_t> buffer(kMaxHint, L'\0');
    TTTOOLINFOW ti = ToolFor(owner_, control);
    ti.lpszText = buffer.data();
    ::SendMessageW(tip_, TTM_GETTEXTW, static_cast<WPARAM>(buffer.size()),
                   reinterpret_cast<LPARAM>(&ti));
    buffer.back() = L'\0';
    return buffer.data();
}

}  // namespace ui
