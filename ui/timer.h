#pragma once
// A timer that runs its event on the user-interface thread, from the message loop, every
// interval while it is enabled.
#include <windows.h>

#include <functional>
#include <memory>

namespace ui {

class Timer {
  public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    UINT Interval() const { return interval_; }
    // Milliseconds; a running timer starts counting the new interval now. 0 stops the ticks.
    void SetInterval(UINT milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void(Timer& sender)> OnTimer;

  private:
    class Sink;
    void Update();
    void Fire();

    std::unique_ptr<Sink> sink_;
    UINT interval_ = 1000;
    bool enabled_ = false;
    bool running_ = false;
};

}  // namespace ui
