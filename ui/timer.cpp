#include "ui/timer.h"

#include "ui/window.h"
#include "common/window_classes.h"

namespace ui {

// A message-only window that receives the timer's WM_TIMER.
class Timer::Sink final : public Window {
  public:
    explicit Sink(Timer& timer) : timer_(timer) {
        Create(WindowClass{common::kTimerClass, 0}, 0, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_TIMER) {
            timer_.Fire();
            return 0;
        }
        return DefaultHandler(msg, wParam, lParam);
    }

  private:
    Timer& timer_;
};

namespace {
constexpr UINT_PTR kTimerId = 1;
}

Timer::Timer() = default;

Timer::~Timer() {
    if (sink_ && sink_->Hwnd() && running_) ::KillTimer(sink_->Hwnd(), kTimerId);
}

void Timer::SetInterval(UINT milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Update();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
}

void Timer::Update() {
    if (sink_ && sink_->Hwnd() && running_) ::KillTimer(sink_->Hwnd(), kTimerId);
    running_ = false;
    if (!enabled_ || interval_ == 0) return;
    if (!sink_ || !sink_->Hwnd()) sink_ = std::make_unique<Sink>(*this);
    running_ = ::SetTimer(sink_->Hwnd(), kTimerId, interval_, nullptr) != 0;
}

void Timer::Fire() {
    if (!enabled_ || !OnTimer) return;
    // A copy: the handler may replace itself or stop the timer.
    const auto handler = OnTimer;
    RunReported([&] { handler(*this); });
}

}  // namespace ui
