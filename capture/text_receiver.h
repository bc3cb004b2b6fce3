#pragma once
// Where the texts of other windows land in this process.
//
// A window's text is read with two messages: a length query, then the text message with a
// buffer. The second copy is not sized by us. LB_GETTEXT and CB_GETLBTEXT carry no buffer size
// at all: the system copies the item as the target holds it when the text message arrives, so an
// item that grew since the length answer overruns a buffer sized from that answer. WM_GETTEXT
// and GetWindowText carry a size, which the system honours across processes, but a window
// procedure of this process is called with our buffer itself and may write past it.
//
// So no buffer is ever sized from a length answer. Every text read goes into the receiver of its
// thread: kMaxTextLength + 1 units, the longest text the tool accepts and its NUL, reserved once
// and reused for every window of every capture. An item that grows up to that bound between the
// two messages is read whole. A text that arrives cut (shorter than the count its message
// answered) is not whole and reads as empty: a text is shown whole or not at all.
//
// Beyond the bound: the last unit of the receiver is the last accessible byte of its address
// range. Directly behind it lies a guard region of kGuardBytes that is reserved but never
// committed, so any write to it faults. A copy that runs past the bound therefore stops with a
// fault at the guard before it can reach any other memory: copies run forward, and the guard is
// far wider than the distance any copy routine stores ahead of its position. The system's copy of
// a reply into our buffer is made inside a system call (by the kernel on Windows, by the
// system's Unix side under Wine), which fails the call when it faults instead of raising the
// fault in our code: the read counts as unanswered and its text is empty. (Whatever the copy
// left reaches the receiver's last unit, and the next read clears the whole receiver.) Only a
// window procedure of this very thread writes into the receiver with its own instructions; such
// a procedure is code of this program, and its overrun would end it at the guard, not corrupt it
// silently.
//
// The length answer still decides whether the text message is sent at all: an answer that cannot
// be a length (above the bound, or negative) sends nothing (see the callers).
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/handles.h"

namespace capture {

// The longest text the tool reads from a window, in UTF-16 units. A window answers text-length
// messages itself; an answer above this, or negative (other than the -1 with which list and
// combo boxes report an error), cannot be the length of a real text and is treated as no answer,
// so that a hostile or broken window can never make the tool allocate gigabytes.
inline constexpr int32_t kMaxTextLength = 1 << 20;

// True for an answer that can size a text read: 1 to kMaxTextLength units.
inline bool IsTextLength(int64_t n) {
    return n > 0 && n <= kMaxTextLength;
}

class TextReceiver {
  public:
    // Units a text can occupy, NUL included.
    static constexpr size_t kUnits = static_cast<size_t>(kMaxTextLength) + 1;
    // Inaccessible address space right behind the last unit.
    static constexpr size_t kGuardBytes = size_t{16} << 20;

    // Reserves the range; Valid() is false when the system has no room for it.
    TextReceiver();
    TextReceiver(const TextReceiver&) = delete;
    TextReceiver& operator=(const TextReceiver&) = delete;

    bool Valid() const { return data_ != nullptr; }
    wchar_t* Data() { return data_; }

    // Zeroes what earlier reads left, so that the next text ends where its writer stopped: only
    // the units those reads reached, not the whole receiver.
    void Clear();
    // The text up to the first NUL, for a read that answered it copied `answered` units. Empty
    // when the receiver holds a text beyond the bound (no NUL within it, or a copy that ran into
    // the guard), and when the text is shorter than the count answered: the system sizes its own
    // copy from a length it asks for itself just before the text message, so an item that grows
    // in between arrives cut, without its NUL, while the message answers its full length.
    std::wstring Text(int64_t answered) const;
    // Notes how far the last read wrote, answered or not: to its NUL, as far as it said it copied
    // (`answered` units), and to the end when a copy ran into the guard.
    void Settle(int64_t answered);

  private:
    common::UniqueVirtualMemory range_;
    wchar_t* data_ = nullptr;
    size_t dirty_ = 0;  // leading units that may be non-zero; every unit behind them is 0
};

// One text read into the receiver of this thread, cleared for it. While a read waits for its
// answer the thread handles messages sent to its own windows, and such a handler may read a
// text itself: that inner read gets a receiver of its own, so it never disturbs the outer one.
class ReceivedText {
  public:
    ReceivedText();
    // Settles the receiver for the next read, whatever this one left in it.
    ~ReceivedText();
    ReceivedText(const ReceivedText&) = delete;
    ReceivedText& operator=(const ReceivedText&) = delete;

    // False when no receiver could be made: nothing must be asked then.
    explicit operator bool() const { return receiver_ && receiver_->Valid(); }
    wchar_t* Data() { return receiver_->Data(); }
    LPARAM Address() { return reinterpret_cast<LPARAM>(receiver_->Data()); }
    // The text of an answered read, whole or empty; `answered` is the count of units the message
    // or call says it copied.
    std::wstring Text(int64_t answered = 0);

  private:
    TextReceiver* receiver_ = nullptr;
    std::unique_ptr<TextReceiver> own_;  // the inner read's receiver
    int64_t answered_ = 0;
};

// Frees the receiver of this thread; the next read makes it again. A thread that read texts
// calls it before it ends (a worker thread): the receiver is held by a plain thread-local
// pointer, since MinGW's threads free their thread-local storage before the destructors of
// thread-local objects run.
void ReleaseThreadTextReceiver() noexcept;

}  // namespace capture
