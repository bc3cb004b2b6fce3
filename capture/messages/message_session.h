#pragma once
// One message log: the target window (and, when asked, its descendants, also those created
// while the log runs), one set of the three thread hooks of KelvoHook.dll per thread that owns
// a logged window, the shared ring, and the drain that a timer calls (every 50 ms or less).
// Every hook is installed by the thread that calls Start and Drain; the system removes them when
// that thread ends, so a tool that is killed leaves its targets running.
//
// The library stamps each hooked thread's directory once it has the ring ("attached"), or writes
// why it could not. After setting a thread's hooks the session sends that thread a probe
// (SendMessageCallbackW, answered through the caller's message loop): a probe answered without
// the stamp means the hook cannot attach there, and the log says why instead of logging nothing
// forever. What the tokens show is refused before any hook is set.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/messages/mapping_security.h"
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
    // Tests only: the log counter that the threads' directories name instead of the ring's, so
    // that the library looks for a ring the test made unreachable. 0: the ring's.
    uint32_t directoryLogCounter = 0;
};

enum class LogState {
    Logging,
    TargetGone,   // the target window was destroyed; the hooks are removed
    NotAttached,  // the library could not attach in the target's thread (Error() says why);
                  // the hooks are removed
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
    // the threads of new descendants (at most every 250 ms), notices a target that is gone and
    // a hook that could not attach. Once the log is over, what is still unfinished is lost.
    LogState Drain(std::vector<MessageEvent>& out, size_t limit = SIZE_MAX);

    // Unhooks at once; nothing written after this is read.
    void Stop() noexcept;

    [[nodiscard]] LogState State() const noexcept { return state_; }
    [[nodiscard]] const std::wstring& Error() const noexcept { return error_; }
    // Descendants that could not be logged, each said once; taken by the caller.
    [[nodiscard]] std::vector<std::wstring> TakeWarnings();
    [[nodiscard]] RingCounters Counters() const noexcept { return ring_.Counters(); }
    [[nodiscard]] size_t HookedThreadCount() const noexcept { return threads_.size(); }
    // Hooked threads whose library has stamped its directory (as of the last Drain).
    [[nodiscard]] size_t AttachedThreadCount() const noexcept;
    [[nodiscard]] MessageRing& Ring() noexcept { return ring_; }

  private:
    struct HookedThread {
        DWORD threadId = 0;
        HWND hwnd = nullptr;  // the window that led to the thread
        ULONGLONG hookedAt = 0;
        // Set by the probe's answer; null when the probe could not be sent.
        std::shared_ptr<std::atomic<bool>> probeAnswered;
        bool attached = false;
        bool judged = false;  // attached, or said not to be
        common::UniqueKernelHandle directory;
        common::UniqueMappedView directoryView;
        // Removed in reverse: WH_GETMESSAGE, WH_CALLWNDPROC, then WH_CALLWNDPROCRET (set in the
        // opposite order), so that no sent message is seen going in without coming out.
        common::UniqueHook hooks[3];
    };

    // A message saying why the window's thread cannot be hooked, empty when it can; the first
    // process checked (the target's) gives the tokens that the shared memory is made for.
    std::wstring CheckProcess(HWND hwnd, DWORD processId);
    // Looks at the stamps and the probes' answers; false when the target's own thread cannot
    // be attached (Error() says why).
    bool CheckAttached();
    // Hooks the thread of `hwnd` unless done already; false with `message` on failure.
    bool HookThreadOf(HWND hwnd, std::wstring& message);
    void ScanDescendants();
    void Unhook() noexcept;

    MessageLogOptions options_;
    TokenFacts tool_;
    TokenFacts target_;
    std::vector<BYTE> security_;  // of the ring and the directories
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
// The library did not attach in the thread, and nothing says why.
inline constexpr const wchar_t* kLogNotAttached = L"フックを取り付けられません";
// It said that opening the ring was denied.
inline constexpr const wchar_t* kLogRingDenied =
    L"アクセスが拒否されました (フックが共有メモリを開けません)";
// It had no free thread slot.
inline constexpr const wchar_t* kLogNoThreadSlot =
    L"フックを取り付けられません (フックが記録できるスレッドは 1 プロセスに 64 までです)";
// Waited for before a probe that could not be sent counts as unanswered.
inline constexpr ULONGLONG kAttachMs = 1000;

}  // namespace capture
