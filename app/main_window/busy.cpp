// Work that waits on other programs (a capture sends them messages with a time-out, a settings
// save may wait for a locked file) lets sent messages in while it waits. Whatever those messages
// ask for that would pull state from under the work (closing the window, a command, a new DPI,
// another capture) is deferred until the outermost such work has ended, and then runs from the
// message loop with a clean stack.
#include <utility>

#include "app/main_window/main_window.h"
#include "ui/dpi.h"
#include "ui/window.h"

namespace app {

MainWindow::BusyScope::BusyScope(MainWindow& window) : window_(window), outer_(!window.busy_) {
    window_.busy_ = true;
}

MainWindow::BusyScope::~BusyScope() {
    if (!outer_) return;
    window_.busy_ = false;
    if (!window_.deferred_.empty() && !window_.deferredPosted_ && window_.Hwnd())
        window_.deferredPosted_ = ::PostMessageW(window_.Hwnd(), kMsgRunDeferred, 0, 0) != FALSE;
}

// Every command of the window's action table waits for the end of busy work.
void MainWindow::GateActions() {
    actionList_.SetExecuteGate([this](ui::Action& action) {
        if (!busy_) return true;
        ui::Action* const deferred = &action;
        Defer([deferred] { deferred->Execute(); });
        return false;
    });
}

void MainWindow::Defer(std::function<void()> work) {
    deferred_.push_back(std::move(work));
}

void MainWindow::RunDeferred() {
    deferredPosted_ = false;
    std::vector<std::function<void()>> work = std::exchange(deferred_, {});
    for (auto& step : work) {
        // A step may end the window (a deferred close): the rest then has nothing to act on.
        if (!Hwnd()) break;
        ui::RunReported(step);
    }
}

void MainWindow::OnCaptureTick(bool fromTimer) {
    // A tick dispatched by a wait inside a capture (a modal error report) is dropped: the timer
    // is off during a capture and the next tick comes after it.
    if (busy_) return;
    BusyScope busy(*this);
    cycle_.Tick(fromTimer);
    ChangeMarksTick();
}

void MainWindow::CaptureNow() {
    if (busy_) {
        Defer([this] { CaptureNow(); });
        return;
    }
    BusyScope busy(*this);
    cycle_.CaptureNow();
}

bool MainWindow::CloseQuery() {
    if (!busy_) return true;
    Defer([this] { Close(); });
    return false;
}

// Messages that change what a running capture works on wait for its end; the others are
// handled at once (the end of the session saves the settings at once and stops capturing, which
// the capture tolerates).
bool MainWindow::DeferWhileBusy(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!busy_) return false;
    switch (msg) {
        case ui::kWmDpiChanged: {
            // From another program the pointer is not ours to read: the deferred message then
            // carries none, and the window scales its own bounds as it does for such a sender.
            if (::InSendMessage() || !lParam) {
                Defer([this, wParam] { ChangeDpi(HIWORD(wParam), nullptr); });
                return true;
            }
            const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
            Defer([this, wParam, suggested] {
                RECT copy = suggested;
                ::SendMessageW(Hwnd(), ui::kWmDpiChanged, wParam, reinterpret_cast<LPARAM>(&copy));
            });
            return true;
        }
        default:
            return false;
    }
}

}  // namespace app
