// The log of the messages window: the session on the target, the drain that the timer runs, and
// the groups that decide which messages become lines.
#include <windows.h>

#include "app/cli/messages_command.h"
#include "app/messages_window/messages_window.h"
#include "common/errors.h"

namespace app {
namespace {

// At most this many records are taken per drain: a target that floods its log cannot hold the
// window up for longer than one batch.
constexpr size_t kDrainBatch = 20000;
constexpr const wchar_t* kLogging = L"記録中";
constexpr const wchar_t* kStopped = L"停止";

std::wstring ClassName(HWND hwnd, bool real) {
    wchar_t name[257] = {};
    const int n = real ? static_cast<int>(::RealGetWindowClassW(hwnd, name, 256))
                       : ::GetClassNameW(hwnd, name, 256);
    return std::wstring(name, static_cast<size_t>(std::clamp(n, 0, 256)));
}

double CounterMs(int64_t ticks) {
    LARGE_INTEGER frequency{};
    ::QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart ? static_cast<double>(ticks) * 1000.0 / frequency.QuadPart : 0.0;
}

}  // namespace

void MessagesWindow::LogWindow(HWND hwnd) {
    if (!Visible()) Show();
    ::SetForegroundWindow(Hwnd());
    if (hwnd == target_ && hwnd && Logging()) return;
    if (Logging()) StopLog();
    if (hwnd != target_) {
        ClearLog();
        originCounter_ = 0;
        droppedBefore_ = 0;
    }
    target_ = hwnd;
    targetClass_ = hwnd ? ClassName(hwnd, false) : std::wstring();
    StartLog();
}

void MessagesWindow::ToggleLog() {
    if (Logging()) {
        StopLog();
    } else {
        StartLog();
    }
}

// A log that cannot start says why in the window, and the window stays as it was otherwise.
void MessagesWindow::StartLog() {
    if (Logging()) return;
    if (!target_ || !::IsWindow(target_)) {
        state_ = capture::kLogWindowGone;
        SetStatus(state_);
        UpdateCaption();
        return;
    }
    try {
        capture::MessageLogOptions options;
        options.hwnd = target_;
        options.children = childrenAction_->Checked();
        options.hidden = RingFilter(HiddenGroups(), options.children, target_);
        auto session = std::make_unique<capture::MessageSession>();
        if (!session->Start(options)) {
            state_ = session->Error();
            SetStatus(state_);
            UpdateCaption();
            return;
        }
        const int64_t start = session->Ring().StartTime();
        if (originCounter_ == 0) originCounter_ = start;
        timeOffsetMs_ = CounterMs(start - originCounter_);
        session_ = std::move(session);
    } catch (...) {
        state_ = common::CurrentExceptionMessage();
        SetStatus(state_);
        UpdateCaption();
        return;
    }
    state_ = kLogging;
    SetStatus(L"");
    logAction_->SetChecked(true);
    drainTimer_.SetEnabled(true);
    UpdateCaption();
}

void MessagesWindow::StopLog(const std::wstring& reason) {
    drainTimer_.SetEnabled(false);
    if (session_) {
        session_->Stop();
        // What the library wrote before the stop still counts.
        events_.clear();
        session_->Drain(events_);
        AddEvents(events_);
        droppedBefore_ += session_->Counters().dropped;
        session_.reset();
    }
    logAction_->SetChecked(false);
    state_ = reason;
    if (reason != kStopped) SetStatus(reason);
    UpdateCaption();
}

// Runs from the timer; the ring is read without waiting and nothing here lets messages in, so
// the window and the session stay as they are for the whole drain.
void MessagesWindow::DrainNow() {
    if (!session_ || draining_) return;
    draining_ = true;
    try {
        events_.clear();
        const capture::LogState state = session_->Drain(events_, kDrainBatch);
        AddEvents(events_);
        for (const std::wstring& warning : session_->TakeWarnings()) SetStatus(warning);
        if (state == capture::LogState::TargetGone) {
            StopLog(capture::kLogWindowGone);
        } else if (state == capture::LogState::NotAttached) {
            const std::wstring why = session_->Error();  // StopLog lets the session go
            StopLog(why);
        } else if (state == capture::LogState::Stopped) {
            StopLog();
        }
        UpdateCaption();
    } catch (...) {
        StopLog(common::CurrentExceptionMessage());
    }
    draining_ = false;
}

const std::pair<std::wstring, std::wstring>& MessagesWindow::ClassesOf(uint64_t hwnd) {
    auto it = classes_.find(hwnd);
    if (it != classes_.end()) return it->second;
    if (classes_.size() > 4096) classes_.clear();
    const HWND h = reinterpret_cast<HWND>(static_cast<UINT_PTR>(hwnd));
    return classes_[hwnd] = {ClassName(h, false), ClassName(h, true)};
}

// One batch: the lines of the shown groups, then the grid once.
void MessagesWindow::AddEvents(const std::vector<capture::MessageEvent>& events) {
    if (events.empty()) return;
    const std::array<bool, capture::kMessageGroupCount> hidden = HiddenGroups();
    size_t dropped = 0;
    for (const capture::MessageEvent& event : events) {
        const auto& [className, realClass] = ClassesOf(event.hwnd);
        if (hidden[static_cast<size_t>(capture::GroupOf(event.message, realClass))]) continue;
        const capture::DecodedMessage decoded =
            capture::DecodeMessage(event, realClass, RegisteredNames(), RealClasses());
        dropped += lines_.Add(
            BuildMessageRow(event, lines_.Added() + 1, timeOffsetMs_, className, decoded));
    }
    SyncGrid(dropped);
}

std::array<bool, capture::kMessageGroupCount> MessagesWindow::HiddenGroups() const {
    std::array<bool, capture::kMessageGroupCount> hidden{};
    for (size_t i = 0; i < hidden.size(); ++i)
        hidden[i] = groupActions_[i] && !groupActions_[i]->Checked();
    return hidden;
}

bool MessagesWindow::GroupShown(capture::MessageGroup group) const {
    return !HiddenGroups()[static_cast<size_t>(group)];
}

// A changed group applies to the lines still to come: the running log's library is told which
// messages to drop from now on (the writers read the filter before each record).
void MessagesWindow::ApplyGroups() {
    if (!session_) return;
    hook::RingHeader* header = session_->Ring().Header();
    if (!header) return;
    const capture::MessageFilter filter =
        RingFilter(HiddenGroups(), childrenAction_->Checked(), target_);
    for (uint32_t byte = 0; byte < hook::kFilterBytes; ++byte) {
        uint8_t bits = 0;
        for (uint32_t bit = 0; bit < 8; ++bit) {
            if (filter[byte * 8 + bit]) bits |= static_cast<uint8_t>(1u << bit);
        }
        __atomic_store_n(&header->filter[byte], bits, __ATOMIC_RELAXED);
    }
}

void MessagesWindow::ClearLog() {
    lines_.Clear();
    // The caption counts the drops from here on.
    droppedBefore_ = session_ ? -session_->Counters().dropped : 0;
    anchor_ = 0;
    rangeSelected_ = false;
    userSelected_ = false;
    grid_.BeginUpdate();
    grid_.SetRowCount(1);
    grid_.SetTopRow(1);
    grid_.Repaint();
    grid_.EndUpdate();
    UpdateCaption();
}

}  // namespace app
