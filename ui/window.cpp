#include "ui/window.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

#include "common/errors.h"
#include "common/text.h"

namespace ui {
namespace {

ExceptionHandler& Handler() {
    static ExceptionHandler handler;
    return handler;
}

}  // namespace

ExceptionHandler SetExceptionHandler(ExceptionHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void ReportCurrentException() noexcept {
    // The reports that came while one was shown, to be shown after it, at most a few.
    static bool showing = false;
    static std::deque<std::wstring> waiting;
    constexpr size_t kMaxWaiting = 8;
    try {
        std::wstring message = common::CurrentExceptionMessage();
        if (showing) {
            if (waiting.size() < kMaxWaiting &&
                std::find(waiting.begin(), waiting.end(), message) == waiting.end()) {
                waiting.push_back(std::move(message));
            }
            return;
        }
        showing = true;
        for (;;) {
            if (Handler()) {
                Handler()(message);
            } else {
                ::MessageBoxW(nullptr, message.c_str(), L"ウィンドウ情報", MB_OK | MB_ICONERROR);
            }
            // A report of the text just dismissed that came meanwhile is not shown again.
            std::erase(waiting, message);
            if (waiting.empty()) break;
            message = std::move(waiting.front());
            waiting.pop_front();
        }
        showing = false;
    } catch (...) {
        // Reporting failed (out of memory, or the handler itself threw): nothing more can be
        // done safely here.
        showing = false;
        waiting.clear();
    }
}

Window::~Window() {
    if (hwnd_) {
        HWND hwnd = std::exchange(hwnd_, nullptr);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd);
    }
}

Window* Window::FromHandle(HWND hwnd) {
    return hwnd ? reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

HWND Window::Create(const WindowClass& cls, DWORD exStyle, const wchar_t* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menuOrId) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{sizeof existing};
    if (!::GetClassInfoExW(instance, cls.name, &existing)) {
        WNDCLASSEXW wc{sizeof wc};
        wc.style = cls.style;
        wc.lpfnWndProc = StaticWindowProc;
        wc.hInstance = instance;
        wc.hCursor = cls.cursor ? cls.cursor : ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = cls.background;
        wc.hIcon = cls.icon;
        wc.hIconSm = cls.smallIcon;
        wc.lpszClassName = cls.name;
        common::ThrowLastErrorIf(!::RegisterClassExW(&wc), "ウィンドウクラスを登録できません");
    }
    HWND hwnd = ::CreateWindowExW(exStyle, cls.name, title, style, x, y, width, height, parent,
                                  menuOrId, instance, this);
    common::ThrowLastErrorIf(!hwnd, "ウィンドウを作成できません");
    return hwnd;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefaultHandler(msg, wParam, lParam);
}

LRESULT CALLBACK Window::StaticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* self = nullptr;
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        self = static_cast<Window*>(cs->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = FromHandle(hwnd);
    }
    if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);

    LRESULT result = 0;
    try {
        bool handled = false;
        if (self->hook_) {
            // A copy, so that a hook may replace or remove itself while it runs.
            const MessageHook hook = self->hook_;
            handled = hook(msg, wParam, lParam, result);
        }
        if (!handled) result = self->HandleMessage(msg, wParam, lParam);
    } catch (...) {
        ReportCurrentException();
        result = msg == WM_NCCREATE ? FALSE : 0;
    }
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        try {
            self->OnHandleReleased();
        } catch (...) {
            ReportCurrentException();
        }
    }
    return result;
}

}  // namespace ui
