#pragma once
// One message log: the target window (and, when asked, its descendants, also those created
// while the log runs), one set of the three thread hooks of KelvoHook.dll per thread that owns
// a logged window, the shared ring, and the drain that a timer calls (every 50 ms or less).
// Every hook is installed by the thread that calls Start and Drain; the system removes them when
// that thread ends, so a tool that is killed leaves its targets running.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/messages/message_event.h"
#include "capture/messages/message_ring.h"
#include "common/handles.h"

namespace capture {

struct MessageLogOptions {
    HWND hwnd = nullptr;
    bool children = false;
    // Message numbers the library drops unwritten (see MessageFilter).
    MessageFilter hidden;
    uint32_t capacity = 65536;  // records, a power of two
    // KelvoHook.dll; empty: the one beside this program's executable.
    std::wstring library;
};

enum class LogState {
    Logging,
    TargetGone,  // the target window was destroyed; the hooks are removed
    Stopped,
};

class MessageSession {
  public:
    MessageSession() = default;
    ~MessageSession();
    MessageSession(const MessageSession&) = delete;
    MessageSession& operator=(const MessageSession&) = delete;

    // Starts the log; false with Error() saying why: the window is gone, it belongs to this
    // process or to a 32-bit process, access is denied, the library or a hook failed.
    [[nodiscard]] bool Start(const MessageLogOptions& options);

    // Appends what the ring holds, never waiting for the target. While logging it also hooks
    // the threads of new descendants (at most every 250 ms) and notices a target that is gone.
    LogState Drain(std::vector<MessageEvent>& out, size_t limit = SIZE_MAX);

    // Unhooks at once; nothing written after this is read.
    void Stop() noexcept;

    [[nodiscard]] LogState State() const noexcept { return state_; }
    [[nodiscard]] const std::wstring& Error() const noexcept { return error_; }
    // Descendants that could not be logged, each said once; taken by the caller.
    [[nodiscard]] std::vector<std::wstring> TakeWarnings();
    [[nodiscard]] RingCounters Counters() const noexcept { return ring_.Counters(); }
    [[nodiscard]] size_t HookedThreadCount() const noexcept { return threads_.size(); }
    [[nodiscard]] MessageRing& Ring() noexcept { return ring_; }

  private:
    struct HookedThread {
        DWORD threadId = 0;
        common::UniqueKernelHandle directory;
        common::UniqueMappedView directoryView;
        common::UniqueHook hooks[3];
    };

    // A message saying why the window's thread cannot be hooked, empty when it can.
    std::wstring CheckProcess(HWND hwnd, DWORD processId);
    // Hooks the thread of `hwnd` unless done already; false with `message` on failure.
    bool HookThreadOf(HWND hwnd, std::wstring& message);
    void ScanDescendants();
    void Unhook() noexcept;

    MessageLogOptions options_;
    MessageRing ring_;
    common::UniqueModule library_;
    HOOKPROC procs_[3] = {};
    std::vector<std::unique_ptr<HookedThread>> threads_;
    std::vector<DWORD> refusedProcesses_;
    std::vector<DWORD> checkedProcesses_;
    std::vector<std::wstring> warnings_;
    std::wstring error_;
    LogState state_ = LogState::Stopped;
    ULONGLONG lastScan_ = 0;
};

// The messages of the failures that Start reports.
inline constexpr const wchar_t* kLogOtherBitness =
    L"32 ビットのプロセスのウィンドウは記録できません";
inline constexpr const wchar_t* kLogOwnProcess = L"このプログラム自身のウィンドウは記録できません";
inline constexpr const wchar_t* kLogWindowGone = L"ウィンドウがありません";
inline constexpr const wchar_t* kLogAccessDenied =
    L"アクセスが拒否されました (管理者として実行中のプロセスか、保護されたプロセスです)";

}  // namespace capture
