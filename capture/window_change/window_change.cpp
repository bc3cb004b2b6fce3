#include "capture/window_change/window_change.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "capture/properties/style_names.h"
#include "capture/properties/window_properties.h"
#include "common/errors.h"
#include "common/text.h"
#include "common/window_classes.h"
#include "winsys/winsys.h"

namespace capture {
namespace {

// The longest text read back for an undo of a text change.
constexpr size_t kLongestText = 1048576;

constexpr UINT kZOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
constexpr UINT kFrameChanged =
    SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

// The words for a failed call's code, with the system's text.
std::wstring RefusalText(DWORD error, HWND hwnd) {
    if (!winsys::Current().IsWindow(hwnd)) return kGoneRefusal;
    if (error == ERROR_TIMEOUT) return kNoAnswerRefusal;
    const std::wstring system = common::SystemErrorText(error);
    const std::wstring code = common::FormatW(L"エラー %lu", static_cast<unsigned long>(error));
    const std::wstring detail = system.empty() ? code : code + L": " + system;
    if (error == ERROR_ACCESS_DENIED)
        return std::wstring(kAccessDeniedRefusal) + L" (" + detail + L")";
    return L"変更できません (" + detail + L")";
}

ChangeResult Refused(DWORD error, HWND hwnd) {
    ChangeResult result;
    result.error = error;
    result.refusal = RefusalText(error, hwnd);
    return result;
}

// A bounded message; false with GetLastError's code in `error` (a time-out as ERROR_TIMEOUT).
bool SendBounded(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& answer, DWORD& error) {
    ::SetLastError(0);
    if (winsys::Current().SendMessageTimeout(hwnd, msg, wParam, lParam, &answer)) return true;
    error = ::GetLastError();
    if (error == 0) error = ERROR_TIMEOUT;
    return false;
}

bool IsToolClass(const wchar_t* name) {
    for (const wchar_t* tool :
         {common::kMainWindowClass, common::kApiTestWindowClass, common::kPropertiesWindowClass,
          common::kMessagesWindowClass, common::kMessageDialogClass, common::kVersionDialogClass,
          common::kHighlightFrameClass, common::kApplicationClass}) {
        if (std::wcscmp(name, tool) == 0) return true;
    }
    return false;
}

// The last error, or "cannot complete" for a call that failed without saying why.
DWORD LastErrorOr() {
    const DWORD error = ::GetLastError();
    return error != 0 ? error : ERROR_CAN_NOT_COMPLETE;
}

LONG_PTR WindowLong(HWND hwnd, int index) {
    return ::GetWindowLongPtrW(hwnd, index);
}

// Sets one of the window's longs; false with the error when the system refused.
bool SetStyleLong(HWND hwnd, ChangeKind kind, DWORD value, DWORD& error) {
    ::SetLastError(0);
    const ULONG_PTR previous =
        kind == ChangeKind::ClassStyle
            ? ::SetClassLongPtrW(hwnd, GCL_STYLE, static_cast<LONG_PTR>(value))
            : static_cast<ULONG_PTR>(
                  ::SetWindowLongPtrW(hwnd, kind == ChangeKind::Style ? GWL_STYLE : GWL_EXSTYLE,
                                      static_cast<LONG_PTR>(value)));
    if (previous == 0 && (error = ::GetLastError()) != 0) return false;
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kFrameChanged);
    return true;
}

DWORD StyleOf(HWND hwnd, ChangeKind kind) {
    if (kind == ChangeKind::ClassStyle)
        return static_cast<DWORD>(::GetClassLongPtrW(hwnd, GCL_STYLE));
    return static_cast<DWORD>(
        WindowLong(hwnd, kind == ChangeKind::Style ? GWL_STYLE : GWL_EXSTYLE));
}

const wchar_t* StyleLongName(ChangeKind kind) {
    return kind == ChangeKind::Style     ? L"GWL_STYLE"
           : kind == ChangeKind::ExStyle ? L"GWL_EXSTYLE"
                                         : L"GCL_STYLE";
}

WindowChange Simple(ChangeKind kind) {
    WindowChange change;
    change.kind = kind;
    return change;
}

// The change that sets a whole style value.
WindowChange WholeStyle(ChangeKind kind, DWORD value) {
    WindowChange change = Simple(kind);
    change.setBits = value;
    change.clearBits = ~value;
    return change;
}

// Applies the change to a window that answers; fills the undo and sets `error` when refused.
bool Apply(HWND hwnd, const WindowChange& change, ChangeResult& result, DWORD& error) {
    const DWORD style = static_cast<DWORD>(WindowLong(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(WindowLong(hwnd, GWL_EXSTYLE));
    switch (change.kind) {
        case ChangeKind::Show:
        case ChangeKind::Hide: {
            result.undo = Simple((style & WS_VISIBLE) ? ChangeKind::Show : ChangeKind::Hide);
            ::ShowWindow(hwnd, change.kind == ChangeKind::Show ? SW_SHOWNA : SW_HIDE);
            const bool visible = (WindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
            if (visible != (change.kind == ChangeKind::Show)) error = LastErrorOr();
            return visible == (change.kind == ChangeKind::Show);
        }
        case ChangeKind::Enable:
        case ChangeKind::Disable: {
            result.undo = Simple((style & WS_DISABLED) ? ChangeKind::Disable : ChangeKind::Enable);
            ::EnableWindow(hwnd, change.kind == ChangeKind::Enable);
            const bool enabled = ::IsWindowEnabled(hwnd) != FALSE;
            if (enabled != (change.kind == ChangeKind::Enable)) error = LastErrorOr();
            return enabled == (change.kind == ChangeKind::Enable);
        }
        case ChangeKind::Topmost:
        case ChangeKind::NoTopmost: {
            result.undo =
                Simple((exStyle & WS_EX_TOPMOST) ? ChangeKind::Topmost : ChangeKind::NoTopmost);
            const bool on = change.kind == ChangeKind::Topmost;
            if (!::SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                                kZOrderOnly)) {
                error = ::GetLastError();
                return false;
            }
            return true;
        }
        case ChangeKind::Front: {
            const HWND above = ::GetWindow(hwnd, GW_HWNDPREV);
            result.undo = Simple(ChangeKind::PlaceBelow);
            result.undo->below = above;
            if (!::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)) {
                error = ::GetLastError();
                return false;
            }
            if (!(style & WS_CHILD)) ::SetForegroundWindow(hwnd);
            return true;
        }
        case ChangeKind::PlaceBelow:
            result.undo = Simple(ChangeKind::Front);
            if (!::SetWindowPos(hwnd, change.below ? change.below : HWND_TOP, 0, 0, 0, 0,
                                kZOrderOnly)) {
                error = ::GetLastError();
                return false;
            }
            return true;
        case ChangeKind::Minimize:
        case ChangeKind::Maximize:
        case ChangeKind::Restore: {
            result.undo = Simple(::IsIconic(hwnd)   ? ChangeKind::Minimize
                                 : ::IsZoomed(hwnd) ? ChangeKind::Maximize
                                                    : ChangeKind::Restore);
            ::ShowWindow(hwnd, change.kind == ChangeKind::Minimize   ? SW_MINIMIZE
                               : change.kind == ChangeKind::Maximize ? SW_MAXIMIZE
                                                                     : SW_RESTORE);
            return true;
        }
        case ChangeKind::Close:
            if (!::PostMessageW(hwnd, WM_CLOSE, 0, 0)) {
                error = ::GetLastError();
                return false;
            }
            return true;
        case ChangeKind::Text: {
            const std::optional<std::wstring> old = ReadTextBounded(hwnd);
            if (!old) {
                error = ERROR_TIMEOUT;
                return false;
            }
            result.undo = Simple(ChangeKind::Text);
            result.undo->text = *old;
            LRESULT answer = 0;
            return SendBounded(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(change.text.c_str()),
                               answer, error);
        }
        case ChangeKind::Bounds: {
            WindowChange old = Simple(ChangeKind::Bounds);
            if (!ReadBounds(hwnd, old)) {
                error = ::GetLastError();
                return false;
            }
            result.undo = old;
            if (!::SetWindowPos(hwnd, nullptr, change.x, change.y, change.width, change.height,
                                SWP_NOZORDER | SWP_NOACTIVATE)) {
                error = ::GetLastError();
                return false;
            }
            return true;
        }
        case ChangeKind::Style:
        case ChangeKind::ExStyle:
        case ChangeKind::ClassStyle: {
            ::SetLastError(0);
            const DWORD old = StyleOf(hwnd, change.kind);
            if (old == 0 && (error = ::GetLastError()) != 0) return false;
            result.undo = WholeStyle(change.kind, old);
            const DWORD value = (old & ~change.clearBits) | change.setBits;
            if (!SetStyleLong(hwnd, change.kind, value, error)) return false;
            result.description = std::wstring(StyleLongName(change.kind)) + L" " + Hex8(old) +
                                 L" → " + Hex8(StyleOf(hwnd, change.kind));
            return true;
        }
    }
    return false;
}

}  // namespace

bool ReadBounds(HWND hwnd, WindowChange& bounds) {
    RECT rc{};
    if (!::GetWindowRect(hwnd, &rc)) return false;
    if (WindowLong(hwnd, GWL_STYLE) & WS_CHILD) {
        const HWND parent = ::GetAncestor(hwnd, GA_PARENT);
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rc), 2);
    }
    bounds.x = rc.left;
    bounds.y = rc.top;
    bounds.width = rc.right - rc.left;
    bounds.height = rc.bottom - rc.top;
    return true;
}

std::optional<std::wstring> ReadTextBounded(HWND hwnd) {
    LRESULT length = 0;
    DWORD error = 0;
    if (!SendBounded(hwnd, WM_GETTEXTLENGTH, 0, 0, length, error)) return std::nullopt;
    if (length < 0) length = 0;
    const size_t size = std::min<size_t>(static_cast<size_t>(length), kLongestText) + 1;
    std::vector<wchar_t> buffer(size, L'\0');
    LRESULT copied = 0;
    if (!SendBounded(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer.data()), copied,
                     error))
        return std::nullopt;
    buffer.back() = L'\0';
    return std::wstring(buffer.data(), ::wcsnlen(buffer.data(), size));
}

bool IsOwnWindow(HWND hwnd) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (process == ::GetCurrentProcessId()) return true;
    wchar_t name[64] = {};
    const HWND root = ::GetAncestor(hwnd, GA_ROOT);
    return ::GetClassNameW(root ? root : hwnd, name, 64) > 0 && IsToolClass(name);
}

ChangeResult ApplyWindowChange(HWND hwnd, const WindowChange& change) {
    if (!hwnd || !winsys::Current().IsWindow(hwnd))
        return Refused(ERROR_INVALID_WINDOW_HANDLE, hwnd);
    if (IsOwnWindow(hwnd)) {
        ChangeResult result;
        result.refusal = kOwnWindowRefusal;
        result.error = ERROR_ACCESS_DENIED;
        return result;
    }
    // A thread that does not answer within the bound is not made to wait for.
    LRESULT answer = 0;
    DWORD error = 0;
    if (!SendBounded(hwnd, WM_NULL, 0, 0, answer, error)) return Refused(error, hwnd);
    const std::wstring title = WindowTitleText(hwnd);
    ChangeResult result;
    if (!Apply(hwnd, change, result, error)) {
        return Refused(error, hwnd);
    }
    result.done = true;
    if (change.kind == ChangeKind::Close) result.undo.reset();
    if (result.description.empty()) result.description = ChangeName(change);
    result.description += L" - " + title;
    return result;
}

std::wstring ChangeName(const WindowChange& change) {
    switch (change.kind) {
        case ChangeKind::Show:
            return L"表示";
        case ChangeKind::Hide:
            return L"非表示";
        case ChangeKind::Enable:
            return L"有効";
        case ChangeKind::Disable:
            return L"無効";
        case ChangeKind::Topmost:
            return L"最前面に固定";
        case ChangeKind::NoTopmost:
            return L"最前面の固定を解除";
        case ChangeKind::Front:
            return L"前面へ移動";
        case ChangeKind::PlaceBelow:
            return L"Z オーダーを戻す";
        case ChangeKind::Minimize:
            return L"最小化";
        case ChangeKind::Maximize:
            return L"最大化";
        case ChangeKind::Restore:
            return L"元のサイズに戻す";
        case ChangeKind::Close:
            return L"閉じる";
        case ChangeKind::Text:
            return L"テキスト \"" + common::OneLine(change.text) + L"\"";
        case ChangeKind::Bounds:
            return common::FormatW(L"位置とサイズ %d, %d, %d, %d", change.x, change.y, change.width,
                                   change.height);
        case ChangeKind::Style:
        case ChangeKind::ExStyle:
        case ChangeKind::ClassStyle:
            return std::wstring(StyleLongName(change.kind)) + L" +" + Hex8(change.setBits) + L" -" +
                   Hex8(change.clearBits & ~change.setBits);
    }
    return L"";
}

}  // namespace capture
