#include "ui/application.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/action.h"
#include "ui/form.h"
#include "ui/window.h"
#include "common/window_classes.h"

namespace ui {

// The hidden owner window. It is "shown" at zero size in the middle of the screen while any form
// is visible: that gives the program one taskbar button, with the application's title and icon,
// however the captions of its forms change. Activating it (taskbar button, Alt+Tab) passes the
// focus on to the form the user worked in last.
class HiddenOwner final : public Window {
  public:
    explicit HiddenOwner(Application& app) : app_(app) {
        WindowClass cls{common::kApplicationClass};
        cls.style = 0;
        const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2;
        const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2;
        Create(cls, 0, app.Title().c_str(),
               WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
               nullptr, nullptr);
        // Nothing of the window's frame should show: only its taskbar button.
        ::SetWindowPos(Hwnd(), nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case WM_SETFOCUS:
                return OnSetFocus();
            case WM_SYSCOMMAND:
                return OnSysCommand(wParam, lParam);
            case WM_CLOSE:
                return OnClose();
            default:
                return DefaultHandler(msg, wParam, lParam);
        }
    }

  private:
    LRESULT OnSetFocus() {
        app_.FocusActiveForm();
        return 0;
    }

    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam) {
        switch (wParam & 0xFFF0) {
            case SC_MINIMIZE:
                app_.Minimize();
                return 0;
            case SC_RESTORE:
                app_.Restore();
                return 0;
            default:
                return DefaultHandler(WM_SYSCOMMAND, wParam, lParam);
        }
    }

    // Closing the taskbar button closes the program the way closing its main form does.
    LRESULT OnClose() {
        if (Form* main = app_.MainForm(); main && app_.FormExists(main)) main->Close();
        return 0;
    }

    Application& app_;
};

Application& Application::Instance() {
    static Application app;
    return app;
}

Application::Application() {
    // Until the program names itself, the title is the executable's name without its extension.
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, std::min<DWORD>(n, MAX_PATH));
    if (const size_t slash = name.find_last_of(L"\\/"); slash != std::wstring::npos) {
        name.erase(0, slash + 1);
    }
    if (const size_t dot = name.find_last_of(L'.'); dot != std::wstring::npos) name.erase(dot);
    title_ = name;
}

Application::~Application() = default;

HWND Application::OwnerWindow() {
    if (!owner_ || !owner_->Hwnd()) {
        owner_ = std::make_unique<HiddenOwner>(*this);
        if (icon_) SetIcon(icon_);
    }
    return owner_->Hwnd();
}

void Application::SetTitle(const std::wstring& title) {
    title_ = title;
    if (owner_ && owner_->Hwnd()) ::SetWindowTextW(owner_->Hwnd(), title_.c_str());
}

HICON Application::IconOfSize(int size) {
    if (!icon_ || size <= 0) return icon_;
    common::UniqueIcon& sized = sizedIcons_[size];
    if (!sized) {
        sized.reset(
            static_cast<HICON>(::CopyImage(icon_, IMAGE_ICON, size, size, LR_COPYFROMRESOURCE)));
    }
    return sized ? sized.get() : icon_;
}

void Application::SetIcon(HICON icon) {
    if (icon != icon_) sizedIcons_.clear();
    icon_ = icon;
    if (owner_ && owner_->Hwnd()) {
        ::SendMessageW(owner_->Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        ::SendMessageW(owner_->Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

int Application::Run(Form& mainForm) {
    mainForm_ = &mainForm;
    MSG msg{};
    for (;;) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (!PreTranslate(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    terminated_ = true;
    return static_cast<int>(msg.wParam);
}

void Application::ProcessMessages() {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!PreTranslate(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

void Application::DispatchWaitingMessages() {
    constexpr int kMessagesPerCall = 1000;
    MSG msg{};
    for (int i = 0; i < kMessagesPerCall && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool Application::PreTranslate(MSG& msg) noexcept {
    bool used = false;
    // The actions report what they throw themselves; anything else on the way is reported here,
    // and the message is used up.
    if (!RunReported([&] { used = PreTranslateForm(msg); })) return true;
    return used;
}

bool Application::PreTranslateForm(MSG& msg) {
    if (!msg.hwnd) return false;
    Form* form = FormOf(msg.hwnd);
    if (!form) return false;
    if (SwallowAltRelease(msg)) return true;
    // A form disabled behind a modal one (an error report shown from inside a command) takes no
    // key: one queued before the modal form appeared would otherwise run the form's commands
    // inside the modal loop, even the command whose failure is being reported.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && form->Hwnd() &&
        !::IsWindowEnabled(form->Hwnd())) {
        return true;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        ShortCut key{static_cast<UINT>(msg.wParam), 0};
        if (::GetKeyState(VK_SHIFT) < 0) key.modifiers |= ShortCut::kShift;
        if (::GetKeyState(VK_CONTROL) < 0) key.modifiers |= ShortCut::kCtrl;
        if (HIWORD(msg.lParam) & KF_ALTDOWN) key.modifiers |= ShortCut::kAlt;
        if (form->PreviewKey(key)) {
            altShortCutUsed_ = altShortCutUsed_ || (key.modifiers & ShortCut::kAlt) != 0;
            f10Used_ = f10Used_ || key.key == VK_F10;
            return true;
        }
        // The handler may have closed the form.
        if (!FormExists(form)) return true;
    }
    return form->DialogKeys() && ::IsDialogMessageW(form->Hwnd(), &msg);
}

// An Alt shortcut that an action used up never reached the default window procedure, which then
// takes the release of Alt for Alt pressed alone and enters the menu mode of whichever window has
// the focus by then (under Wine a modal menu loop, which the end of the program does not end).
// That release is not passed on.
bool Application::SwallowAltRelease(const MSG& msg) {
    // Likewise the release of an F10 that a shortcut used (the menu key, Shift+F10): the default
    // window procedure would take it for F10 and enter the menu mode.
    if (msg.wParam == VK_F10 && (msg.message == WM_SYSKEYUP || msg.message == WM_KEYUP))
        return std::exchange(f10Used_, false);
    if (msg.wParam != VK_MENU) return false;
    if (msg.message == WM_SYSKEYDOWN && !(HIWORD(msg.lParam) & KF_REPEAT)) {
        altShortCutUsed_ = false;  // Alt pressed anew
        return false;
    }
    if (msg.message != WM_SYSKEYUP && msg.message != WM_KEYUP) return false;
    return std::exchange(altShortCutUsed_, false);
}

bool Application::FormExists(const void* form) const {
    return form && std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

Form* Application::FormOf(HWND hwnd) const {
    if (!hwnd) return nullptr;
    HWND root = ::GetAncestor(hwnd, GA_ROOT);
    for (Form* form : forms_) {
        if (form->Hwnd() && form->Hwnd() == root) return form;
    }
    return nullptr;
}

void Application::SetTopMost(bool topMost) {
    HWND owner = OwnerWindow();
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ::SetWindowPos(owner, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
    // Windows moves the owned windows with their owner. Wine leaves some of them behind, and
    // keeps owned windows in the band while their owner stands above the other windows: there
    // the owner goes to the bottom and each form is moved by itself.
    auto inBand = [](HWND hwnd) {
        return (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    const bool allMoved = std::all_of(forms_.begin(), forms_.end(), [&](const Form* f) {
        return !f->Hwnd() || inBand(f->Hwnd()) == topMost;
    });
    if (allMoved) return;
    if (!topMost) ::SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, kFlags);
    for (const Form* f : forms_) {
        if (f->Hwnd() && inBand(f->Hwnd()) != topMost) {
            ::SetWindowPos(f->Hwnd(), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
        }
    }
}

void Application::Minimize() {
    HWND owner = OwnerWindow();
    if (!::IsIconic(owner)) ::ShowWindow(owner, SW_MINIMIZE);
}

void Application::Restore() {
    HWND owner = OwnerWindow();
    if (::IsIconic(owner)) ::ShowWindow(owner, SW_RESTORE);
    FocusActiveForm();
}

void Application::UpdateVisible() {
    if (!owner_ || !owner_->Hwnd()) return;
    HWND owner = owner_->Hwnd();
    // A minimised owner has hidden its forms itself; the button must stay to restore them.
    if (::IsIconic(owner)) return;
    const bool anyVisible = std::any_of(forms_.begin(), forms_.end(), [](const Form* f) {
        return f->Hwnd() && ::IsWindowVisible(f->Hwnd());
    });
    if (anyVisible == static_cast<bool>(::IsWindowVisible(owner))) return;
    ::SetWindowPos(owner, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                       (anyVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void Application::SetHint(const std::wstring& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    if (OnHint) OnHint(hint_);
}

void Application::AddForm(Form* form) {
    if (!FormExists(form)) forms_.push_back(form);
}

void Application::RemoveForm(Form* form) {
    std::erase(forms_, form);
    if (activeForm_ == form) activeForm_ = nullptr;
    if (mainForm_ == form) mainForm_ = nullptr;
    UpdateVisible();
}

void Application::FocusActiveForm() {
    Form* target = ActiveForm();
    if (!target && FormExists(mainForm_)) target = mainForm_;
    if (!target || !target->Hwnd()) return;
    if (::IsWindowVisible(target->Hwnd()) && ::IsWindowEnabled(target->Hwnd())) {
        ::SetActiveWindow(target->Hwnd());
    }
}

}  // namespace ui
