#include "capture/text_receiver.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace capture {

namespace {

constexpr size_t kUnitBytes = TextReceiver::kUnits * sizeof(wchar_t);

size_t PageSize() {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwPageSize;
}

// Plain values only: MinGW's threads free their thread-local storage before the destructors of
// thread-local objects run, and such a destructor then frees memory that is no longer its own.
struct ThreadReceiver {
    TextReceiver* receiver = nullptr;  // owned; freed by ReleaseThreadTextReceiver
    bool busy = false;
};

thread_local ThreadReceiver activeReceiver;

}  // namespace

TextReceiver::TextReceiver() {
    const size_t page = PageSize();
    const size_t committed = (kUnitBytes + page - 1) / page * page;
    range_.reset(::VirtualAlloc(nullptr, committed + kGuardBytes, MEM_RESERVE, PAGE_NOACCESS));
    if (!range_) return;
    // Only the pages of the text are made accessible; the guard stays reserved, so touching it
    // faults. Fresh pages read as zero.
    if (!::VirtualAlloc(range_.get(), committed, MEM_COMMIT, PAGE_READWRITE)) return;
    // The text ends exactly where the accessible pages end: its last unit is followed by the
    // guard, not by the slack of a page.
    data_ = reinterpret_cast<wchar_t*>(static_cast<char*>(range_.get()) + committed - kUnitBytes);
}

void TextReceiver::Clear() {
    if (!data_ || dirty_ == 0) return;
    std::memset(data_, 0, dirty_ * sizeof(wchar_t));
    dirty_ = 0;
}

std::wstring TextReceiver::Text(int64_t answered) const {
    if (!data_ || data_[kUnits - 1] != L'\0') return {};
    const size_t length = wcsnlen(data_, kUnits);
    if (answered > static_cast<int64_t>(length)) return {};
    return std::wstring(data_, length);
}

void TextReceiver::Settle(int64_t answered) {
    if (!data_) return;
    // A copy stopped by the guard has written up to the last unit (copies run forward), though
    // not always from the first one: the receiver is cleared whole.
    if (data_[kUnits - 1] != L'\0') {
        dirty_ = kUnits;
        return;
    }
    size_t reached = wcsnlen(data_, kUnits) + 1;
    if (answered > 0)
        reached = std::max(reached, static_cast<size_t>(std::min<int64_t>(
                                        answered + 1, static_cast<int64_t>(kUnits))));
    dirty_ = std::max(dirty_, reached);
}

ReceivedText::ReceivedText() {
    if (activeReceiver.busy) {
        own_ = std::make_unique<TextReceiver>();
        receiver_ = own_.get();
        return;
    }
    // A receiver the system had no room for is tried again on the next read.
    if (!activeReceiver.receiver || !activeReceiver.receiver->Valid()) {
        auto made = std::make_unique<TextReceiver>();
        delete activeReceiver.receiver;
        activeReceiver.receiver = made.release();
    }
    receiver_ = activeReceiver.receiver;
    receiver_->Clear();
    activeReceiver.busy = true;
}

ReceivedText::~ReceivedText() {
    if (own_) return;
    if (receiver_) receiver_->Settle(answered_);
    activeReceiver.busy = false;
}

void ReleaseThreadTextReceiver() noexcept {
    if (activeReceiver.busy) return;  // a read of this thread still uses it
    delete activeReceiver.receiver;
    activeReceiver.receiver = nullptr;
}

std::wstring ReceivedText::Text(int64_t answered) {
    answered_ = std::max(answered_, answered);
    return receiver_->Text(answered);
}

}  // namespace capture
