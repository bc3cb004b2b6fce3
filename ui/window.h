#pragma once
// Base of every window of the program: one static window procedure that finds the C++ object
// bound to the handle at WM_NCCREATE and dispatches to its virtual message handler, and releases
// the binding at WM_NCDESTROY. Nothing thrown by a handler crosses the window procedure: it is
// caught there and passed to the application-wide exception handler.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace ui {

// Receives the message of every exception caught at a window procedure or another OS callback.
using ExceptionHandler = std::function<void(const std::wstring& message)>;

// Installs the application-wide handler; returns the previous one. Without one, a plain message
// box shows the text.
ExceptionHandler SetExceptionHandler(ExceptionHandler handler);

// Reports the exception being handled through the application-wide handler. Never throws. A
// report made while another one is shown (the handler's modal dialog runs a message loop, in
// which a timer or a queued message may fail too) is not shown inside it: it waits until that one
// has been dismissed, and a report of the text already shown or waiting is dropped.
void ReportCurrentException() noexcept;

// Runs the body of an event at one of the points where the program is entered from the message
// loop (a command, a menu item, a timer): what it throws is reported and goes no further. False
// when it threw.
template <class Work>
bool RunReported(Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

struct WindowClass {
    const wchar_t* name;
    UINT style = CS_DBLCLKS;
    HCURSOR cursor = nullptr;     // default: the arrow
    HBRUSH background = nullptr;  // default: none (the window paints everything)
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
};

class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Destroys the window if it still exists (without calling back into the object).
    virtual ~Window();

    HWND Hwnd() const { return hwnd_; }

    // The object bound to a window created through this class, or null.
    static Window* FromHandle(HWND hwnd);

    // A hook that sees every message before the window's own handler (the way a window procedure
    // is replaced in front of another). Returning true with `result` set swallows the message;
    // false passes it on to HandleMessage. An empty hook removes it.
    using MessageHook =
        std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
    void SetMessageHook(MessageHook hook) { hook_ = std::move(hook); }

  protected:
    // Registers the class once per process and creates the window bound to this object.
    // Throws std::runtime_error when the window cannot be created.
    HWND Create(const WindowClass& cls, DWORD exStyle, const wchar_t* title, DWORD style, int x,
                int y, int width, int height, HWND parent, HMENU menuOrId);

    // The message handler; the default passes everything to DefWindowProcW.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    LRESULT DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam) {
        return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
    }

    // Called after WM_NCDESTROY, once the handle is gone from the object.
    virtual void OnHandleReleased() {}

  private:
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    MessageHook hook_;
};

}  // namespace ui
