#include "ui/form.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/action.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/menu.h"
#include "ui/standard_controls.h"
#include "ui/theme.h"

namespace ui {
namespace {

struct DisabledWindows {
    HWND keep;
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND hwnd, LPARAM param) {
    auto* state = reinterpret_cast<DisabledWindows*>(param);
    if (hwnd != state->keep && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
        ::EnableWindow(hwnd, FALSE);
        state->windows.push_back(hwnd);
    }
    return TRUE;
}

}  // namespace

Form::~Form() {
    // The window goes with the object; it no longer counts as an open form.
    Application::Instance().RemoveForm(this);
}

void Form::CreateForm(const FormParams& params) {
    Application& app = Application::Instance();
    WindowClass cls{params.className};
    cls.icon = app.Icon();
    cls.smallIcon = app.Icon();
    if (params.dpi > 0) {
        dpi_ = params.dpi;
    } else if (params.x == CW_USEDEFAULT || params.y == CW_USEDEFAULT) {
        dpi_ = SystemDpi();
    } else {
        dpi_ = DpiAtPoint({params.x, params.y});
    }
    const RECT rc =
        AdjustWindowRectForDpi({0, 0, Scale(params.clientWidth), Scale(params.clientHeight)},
                               params.style, params.exStyle, dpi_);
    Create(cls, params.exStyle, params.caption.c_str(), params.style & ~WS_VISIBLE, params.x,
           params.y, rc.right - rc.left, rc.bottom - rc.top, app.OwnerWindow(), nullptr);
    app.AddForm(this);
    if (CurrentScheme() == Scheme::Dark) SetDarkTitleBar(Hwnd(), true);
    // The system may have put the window on a monitor of another density than was foreseen.
    const int actual = WindowDpi(Hwnd());
    if (actual != dpi_) {
        const int width = ScaleBetween(ClientWidth(), dpi_, actual);
        const int height = ScaleBetween(ClientHeight(), dpi_, actual);
        dpi_ = actual;
        SetClientSize(width, height);
    }
    SetIcons();
}

int Form::Scale(int designValue) const {
    return ui::Scale(designValue, dpi_);
}

void Form::SetIcons() {
    Application& app = Application::Instance();
    if (!app.Icon() || !Hwnd()) return;
    const HICON big = app.IconOfSize(SystemMetricForDpi(SM_CXICON, dpi_));
    const HICON small = app.IconOfSize(SystemMetricForDpi(SM_CXSMICON, dpi_));
    ::SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

// The system sends WM_DPICHANGED from the window's own thread, with the suggested bounds in
// our memory. The same message sent by another program carries a pointer into that program: it
// is never read, and the window scales its own bounds instead.
LRESULT Form::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    const bool foreign = ::InSendMessage() != FALSE;
    ChangeDpi(HIWORD(wParam), lParam && !foreign ? reinterpret_cast<const RECT*>(lParam) : nullptr);
    return 0;
}

// A DPI outside what any monitor has is ignored.

void Form::ChangeDpi(int newDpi, const RECT* suggested) {
    const int oldDpi = dpi_;
    if (newDpi < kMinDpi || newDpi > kMaxDpi) return;
    dpi_ = newDpi;
    if (!placing_ && suggested) {
        ::SetWindowPos(Hwnd(), nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (!placing_ && newDpi != oldDpi) {
        const RECT bounds = BoundsRect();
        ::SetWindowPos(Hwnd(), nullptr, 0, 0, ::MulDiv(bounds.right - bounds.left, newDpi, oldDpi),
                       ::MulDiv(bounds.bottom - bounds.top, newDpi, oldDpi),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (newDpi != oldDpi) {
        SetIcons();
        ApplyDpi(oldDpi, newDpi);
        Realign();
    }
}

void Form::Show() {
    if (!Hwnd()) return;
    ::ShowWindow(Hwnd(), SW_SHOW);
    ::UpdateWindow(Hwnd());
}

void Form::Hide() {
    if (Hwnd()) ::ShowWindow(Hwnd(), SW_HIDE);
}

void Form::Close() {
    if (!Hwnd()) return;
    if (modal_) {
        modalResult_ = IDCANCEL;
        return;
    }
    if (!CloseQuery()) return;
    Application& app = Application::Instance();
    CloseAction action = app.MainForm() == this ? CloseAction::Free : CloseAction::Hide;
    OnClose(action);
    switch (action) {
        case CloseAction::None:
            break;
        case CloseAction::Hide:
            Hide();
            break;
        case CloseAction::Minimize:
            ::ShowWindow(Hwnd(), SW_MINIMIZE);
            break;
        case CloseAction::Free:
            ::DestroyWindow(Hwnd());
            break;
    }
}

bool Form::EndModal(CloseAction& action) {
    if (!CloseQuery()) return false;
    action = CloseAction::Hide;
    OnClose(action);
    return action != CloseAction::None;
}

int Form::ShowModal() {
    if (!Hwnd()) throw std::logic_error("フォームが作成されていません");
    if (modal_ || Visible()) throw std::logic_error("表示中のフォームはモーダル表示できません");
    Application& app = Application::Instance();
    HWND previousActive = ::GetActiveWindow();
    if (::GetCapture()) ::SendMessageW(::GetCapture(), WM_CANCELMODE, 0, 0);
    ::ReleaseCapture();

    DisabledWindows disabled{Hwnd(), {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
    modal_ = true;
    modalResult_ = 0;
    CloseAction action = CloseAction::Hide;
    try {
        Show();
        ::SetActiveWindow(Hwnd());
        MSG msg{};
        for (;;) {
            if (!Hwnd()) break;  // destroyed while shown
            if (modalResult_ != 0) {
                if (EndModal(action)) break;
                modalResult_ = 0;
            }
            const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
            if (got == -1) break;
            if (got == 0) {
                // The program is ending: the main loop must see WM_QUIT too.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                if (modalResult_ == 0) modalResult_ = IDCANCEL;
                break;
            }
            if (!app.PreTranslate(msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    } catch (...) {
        modal_ = false;
        for (HWND w : disabled.windows) {
            if (::IsWindow(w)) ::EnableWindow(w, TRUE);
        }
        throw;
    }
    modal_ = false;
    // The other windows come back before this one hides, so that the activation returns to the
    // window the user came from instead of some other program.
    for (HWND w : disabled.windows) {
        if (::IsWindow(w)) ::EnableWindow(w, TRUE);
    }
    if (Hwnd()) {
        if (previousActive && ::IsWindow(previousActive)) ::SetActiveWindow(previousActive);
        switch (action) {
            case CloseAction::Free:
                ::DestroyWindow(Hwnd());
                break;
            case CloseAction::Minimize:
                ::ShowWindow(Hwnd(), SW_MINIMIZE);
                break;
            default:
                Hide();
                break;
        }
    }
    return modalResult_;
}

std::wstring Form::Caption() const {
    if (!Hwnd()) return {};
    const int length = ::GetWindowTextLengthW(Hwnd());
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(Hwnd(), buffer.data(), length + 1);
    return std::wstring(buffer.data(), static_cast<size_t>(std::clamp(copied, 0, length)));
}

void Form::SetCaption(const std::wstring& caption) {
    if (Hwnd()) ::SetWindowTextW(Hwnd(), caption.c_str());
}

int Form::ClientWidth() const {
    RECT rc{};
    if (Hwnd()) ::GetClientRect(Hwnd(), &rc);
    return rc.right;
}

int Form::ClientHeight() const {
    RECT rc{};
    if (Hwnd()) ::GetClientRect(Hwnd(), &rc);
    return rc.bottom;
}

void Form::SetClientSize(int width, int height) {
    if (!Hwnd()) return;
    // The frame as the window has it now: the system draws it at its own density, which a form
    // told of a new DPI cannot foresee.
    RECT window{}, client{};
    if (::IsIconic(Hwnd())) {
        // A minimised window has no client area to measure the frame by.
        const DWORD style = static_cast<DWORD>(::GetWindowLongW(Hwnd(), GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(Hwnd(), GWL_EXSTYLE));
        window = AdjustWindowRectForDpi({0, 0, 0, 0}, style, exStyle, dpi_);
    } else {
        ::GetWindowRect(Hwnd(), &window);
        ::GetClientRect(Hwnd(), &client);
    }
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    ::SetWindowPos(Hwnd(), nullptr, 0, 0, width + frameWidth, height + frameHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Form::BoundsRect() const {
    RECT rc{};
    if (Hwnd()) ::GetWindowRect(Hwnd(), &rc);
    return rc;
}

void Form::SetBounds(int x, int y, int width, int height) {
    if (!Hwnd()) return;
    const bool wasPlacing = std::exchange(placing_, true);
    ::SetWindowPos(Hwnd(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    placing_ = wasPlacing;
}

bool Form::PreviewKey(const ShortCut& key) {
    // The menu key, taken here rather than from the default window procedure, whose Shift+F10
    // also starts the menu mode of F10.
    if (OnMenuKey &&
        ((key.key == VK_APPS && !(key.modifiers & ShortCut::kAlt)) ||
         (key.key == VK_F10 && (key.modifiers & ~ShortCut::kCtrl) == ShortCut::kShift))) {
        RECT rc{};
        HWND focus = ::GetFocus();
        ::GetWindowRect(focus && ::IsChild(Hwnd(), focus) ? focus : Hwnd(), &rc);
        const auto handler = OnMenuKey;
        handler(POINT{rc.left, rc.top});
        return true;
    }
    // A copy: a handler may add lists, or close and destroy the form.
    const std::vector<ActionList*> lists = actionLists_;
    bool own = false;
    for (ActionList* list : lists) {
        if (list->HandleShortCut(key)) return true;
        for (const Action& action : list->Actions()) own = own || action.HasShortCut(key);
    }
    if (own || !OnUnhandledShortCut || ControlUsesKey(key)) return false;
    const auto handler = OnUnhandledShortCut;  // a copy: the handler may destroy the form
    return handler(key);
}

bool Form::ControlUsesKey(const ShortCut& key) {
    // Copy, and the undo of a text box.
    const bool used = (key.key == 'C' && (key.modifiers & ~ShortCut::kShift) == ShortCut::kCtrl) ||
                      (key.key == 'Z' && key.modifiers == ShortCut::kCtrl) ||
                      (key.modifiers == 0 && (key.key == VK_F4 || key.key == VK_ESCAPE));
    if (!used) return false;
    HWND focus = ::GetFocus();
    wchar_t name[16] = {};
    for (int level = 0; focus && level < 2; ++level, focus = ::GetParent(focus)) {
        if (!::GetClassNameW(focus, name, 16)) continue;
        if (_wcsicmp(name, L"Edit") == 0 || _wcsicmp(name, L"ComboBox") == 0) return true;
    }
    return false;
}

ToolTip& Form::Hints() {
    if (!hints_) hints_ = std::make_unique<ToolTip>(Hwnd());
    return *hints_;
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            if (lParam == 0) return OnCommand(wParam, lParam);
            break;
        case DM_GETDEFID:
            return defaultButton_ && defaultButton_->Hwnd()
                       ? MAKELRESULT(defaultButton_->Id(), DC_HASDEFID)
                       : 0;
        case WM_CLOSE: {
            const bool was = std::exchange(closeFromOutside_, !userCloseCommand_);
            Close();
            closeFromOutside_ = was;
            return 0;
        }
        case WM_ACTIVATE:
            return OnActivate(wParam, lParam);
        case WM_SETFOCUS:
            return OnSetFocus();
        case WM_SYSCOMMAND:
            return OnSysCommand(wParam, lParam);
        case WM_WINDOWPOSCHANGED:
            return OnWindowPosChanged(wParam, lParam);
        case WM_MENUSELECT:
            PopupMenu::HandleMenuSelect(wParam, lParam);
            return 0;
        case WM_DESTROY:
            return OnDestroy();
        case kWmDpiChanged:
            return OnDpiChanged(wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            return OnMouseButton(msg, wParam, lParam);
        default:
            break;
    }
    return ContainerWindow::HandleMessage(msg, wParam, lParam);
}

// Commands without a control: Enter and Esc as the dialog manager reports them.
LRESULT Form::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    if (id == IDCANCEL && cancelButton_ && cancelButton_->Hwnd()) {
        cancelButton_->Click();
    } else if (defaultButton_ && defaultButton_->Hwnd() &&
               (id == IDOK || id == defaultButton_->Id())) {
        defaultButton_->Click();
    }
    return 0;
}

LRESULT Form::OnActivate(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        // Remember where the focus was, to give it back when the form is activated again.
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(Hwnd(), focus)) focusedChild_ = focus;
        return DefaultHandler(WM_ACTIVATE, wParam, lParam);
    }
    Application::Instance().SetActiveForm(this);
    if (!HIWORD(wParam) && focusedChild_ && ::IsChild(Hwnd(), focusedChild_)) {
        ::SetFocus(focusedChild_);
        return 0;
    }
    return DefaultHandler(WM_ACTIVATE, wParam, lParam);
}

// The form passes the focus on to the control that had it last, or to its first control that
// takes the focus, so that keys reach a control from the start.
LRESULT Form::OnSetFocus() {
    HWND target = focusedChild_;
    if (!target || !::IsChild(Hwnd(), target) || !::IsWindowVisible(target) ||
        !::IsWindowEnabled(target)) {
        target = ::GetNextDlgTabItem(Hwnd(), nullptr, FALSE);
    }
    if (target && target != Hwnd()) ::SetFocus(target);
    return 0;
}

LRESULT Form::OnSysCommand(WPARAM wParam, LPARAM lParam) {
    // The main form minimises the whole program to its taskbar button: a form owned by the
    // hidden owner window would otherwise shrink to a caption bar of its own above the taskbar.
    if ((wParam & 0xFFF0) == SC_MINIMIZE && Application::Instance().MainForm() == this) {
        Application::Instance().Minimize();
        return 0;
    }
    // The user's close command becomes WM_CLOSE in the default handler.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        const bool was = std::exchange(userCloseCommand_, true);
        const LRESULT result = DefaultHandler(WM_SYSCOMMAND, wParam, lParam);
        userCloseCommand_ = was;
        return result;
    }
    return DefaultHandler(WM_SYSCOMMAND, wParam, lParam);
}

bool Form::PassOutsideCloseToMainForm(CloseAction& action) {
    Application& app = Application::Instance();
    Form* main = app.MainForm();
    if (!closeFromOutside_ || main == this || !main || !app.FormExists(main)) return false;
    action = CloseAction::None;
    main->Close();
    return true;
}

LRESULT Form::OnWindowPosChanged(WPARAM wParam, LPARAM lParam) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // The default handler sends WM_SIZE and WM_MOVE, which lay out the children.
    const LRESULT result = DefaultHandler(WM_WINDOWPOSCHANGED, wParam, lParam);
    if (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) Application::Instance().UpdateVisible();
    return result;
}

LRESULT Form::OnDestroy() {
    OnDestroyForm();
    hints_.reset();
    if (Application::Instance().MainForm() == this) ::PostQuitMessage(0);
    return 0;
}

LRESULT Form::OnMouseButton(UINT msg, WPARAM wParam, LPARAM lParam) {
    MouseButton button = MouseButton::Left;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) button = MouseButton::Right;
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) button = MouseButton::Middle;
    const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    const MouseEvent& handler = down ? OnMouseDown : OnMouseUp;
    if (handler) {
        const MouseEvent copy = handler;
        copy(button, MouseShiftState(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    }
    return 0;
}

void Form::OnHandleReleased() {
    Application::Instance().RemoveForm(this);
}

}  // namespace ui
