#include "capture/messages/message_ring.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace capture {
namespace {

std::atomic<uint32_t> g_logCounter{0};

constexpr uint32_t PayloadValueCount(uint8_t kind) {
    switch (kind) {
        case hook::kPayloadWindowPos:
            return 7;
        case hook::kPayloadStyleStruct:
            return 2;
        case hook::kPayloadNotifyHeader:
            return 3;
        case hook::kPayloadRect:
            return 4;
        case hook::kPayloadMinMaxInfo:
            return 10;
        case hook::kPayloadItemData:
            return 1;
        default:
            return 0;
    }
}

// The NUL-terminated text at `chars[start]`, within `end` characters; npos when no NUL is there.
size_t TextEnd(const uint16_t* chars, size_t start, size_t end) {
    for (size_t i = start; i < end; ++i) {
        if (chars[i] == 0) return i;
    }
    return std::wstring::npos;
}

std::wstring TextAt(const uint16_t* chars, size_t start, size_t end) {
    return std::wstring(reinterpret_cast<const wchar_t*>(chars) + start, end - start);
}

}  // namespace

bool CheckRecord(const hook::RingRecord& record, int64_t startTime, int64_t frequency,
                 MessageEvent& event) {
    if (record.kind > hook::kKindReturned || record.message > 0xFFFF || record.threadId == 0 ||
        record.payloadKind >= hook::kPayloadKindCount ||
        record.payloadLength > hook::kPayloadBytes || (record.flags & ~hook::kRecordPayloadCut))
        return false;
    event = MessageEvent{};
    const size_t length = record.payloadLength;
    const size_t chars = length / 2;
    switch (record.payloadKind) {
        case hook::kPayloadNone:
            if (length != 0) return false;
            break;
        case hook::kPayloadText: {
            if (length < 2 || length % 2 != 0) return false;
            const size_t end = TextEnd(record.payload.chars, 0, chars);
            if (end != chars - 1) return false;  // exactly one NUL, at the end
            event.text = TextAt(record.payload.chars, 0, end);
            break;
        }
        case hook::kPayloadCreateStruct: {
            if (length < 4 || length % 2 != 0) return false;
            const size_t nameEnd = TextEnd(record.payload.chars, 0, chars);
            if (nameEnd == std::wstring::npos) return false;
            const size_t classEnd = TextEnd(record.payload.chars, nameEnd + 1, chars);
            if (classEnd != chars - 1) return false;
            event.text = TextAt(record.payload.chars, 0, nameEnd);
            event.className = TextAt(record.payload.chars, nameEnd + 1, classEnd);
            break;
        }
        default: {
            const uint32_t count = PayloadValueCount(record.payloadKind);
            if (length != count * 8) return false;
            for (uint32_t i = 0; i < count; ++i) event.values[i] = record.payload.values[i];
            break;
        }
    }
    event.sequence = (record.sequence >> 2) + 1;
    event.timeMs = static_cast<double>(record.time - startTime) * 1000.0 /
                   static_cast<double>(frequency > 0 ? frequency : 1);
    event.hwnd = record.hwnd;
    event.message = record.message;
    event.wParam = record.wParam;
    event.lParam = record.lParam;
    event.kind = static_cast<MessageKind>(record.kind);
    event.result = event.kind == MessageKind::Returned ? record.result : 0;
    event.threadId = record.threadId;
    event.depth = record.depth;
    event.payloadKind = static_cast<PayloadKind>(record.payloadKind);
    event.payloadCut = (record.flags & hook::kRecordPayloadCut) != 0;
    return true;
}

DWORD MessageRing::Create(uint32_t capacity, HWND target, bool children,
                          const MessageFilter& hidden, PSECURITY_DESCRIPTOR security) {
    if (capacity == 0 || (capacity & (capacity - 1)) != 0 || capacity > (1u << 24))
        return ERROR_INVALID_PARAMETER;
    const uint64_t bytes = hook::RingBytes(capacity);
    wchar_t name[hook::kNameChars];
    common::UniqueKernelHandle mapping;
    for (uint32_t attempt = 0; attempt < kNameAttempts && !mapping; ++attempt) {
        logCounter_ = ++g_logCounter;
        hook::RingName(name, ::GetCurrentProcessId(), logCounter_);
        SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
        mapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, security ? &attributes : nullptr,
                                           PAGE_READWRITE, static_cast<DWORD>(bytes >> 32),
                                           static_cast<DWORD>(bytes), name));
        if (!mapping) return ::GetLastError();
        // Somebody made this name first: its contents are theirs, not ours.
        if (::GetLastError() == ERROR_ALREADY_EXISTS) mapping.reset();
    }
    if (!mapping) return ERROR_ALREADY_EXISTS;
    common::UniqueMappedView view(::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0));
    if (!view) return ::GetLastError();

    auto* header = static_cast<hook::RingHeader*>(view.get());
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    header->magic = hook::kRingMagic;
    header->version = hook::kRingVersion;
    header->headerSize = sizeof(hook::RingHeader);
    header->recordSize = sizeof(hook::RingRecord);
    header->capacity = capacity;
    header->flags = children ? hook::kFlagChildren : 0;
    header->toolProcessId = ::GetCurrentProcessId();
    header->targetHwnd = reinterpret_cast<UINT_PTR>(target);
    header->startTime = now.QuadPart;
    for (uint32_t m = 0; m < 65536; ++m) {
        if (hidden[m]) header->filter[m >> 3] |= static_cast<uint8_t>(1u << (m & 7));
    }
    __atomic_store_n(&header->state, hook::kStateLogging, __ATOMIC_RELEASE);

    read_ = 0;
    bad_ = 0;
    lost_ = 0;
    stallIndex_ = UINT64_MAX;
    mapping_ = std::move(mapping);
    view_ = std::move(view);
    header_ = header;
    records_ = hook::RingRecords(header);
    capacity_ = capacity;
    name_ = name;
    startTime_ = now.QuadPart;
    frequency_ = frequency.QuadPart;
    return 0;
}

void MessageRing::Stop() noexcept {
    if (header_) __atomic_store_n(&header_->state, hook::kStateStopped, __ATOMIC_RELEASE);
}

size_t MessageRing::Drain(std::vector<MessageEvent>& out, size_t limit, bool final) {
    if (!header_) return 0;
    const uint64_t start = read_;
    const uint64_t mask = capacity_ - 1;
    MessageEvent event;
    hook::RingRecord copy;
    // Done with index `index`: its record is free for the next lap, unless a writer is still in
    // it (that writer publishes later, and the next lap's reader counts its index lost).
    auto release = [&](hook::RingRecord* slot, uint64_t seen, uint64_t index) {
        if ((seen & 3) == hook::kSequenceBusy) return;
        __atomic_compare_exchange_n(&slot->sequence, &seen,
                                    hook::SequenceFree(index + capacity_, capacity_), false,
                                    __ATOMIC_ACQ_REL, __ATOMIC_RELAXED);
    };
    while (read_ - start < limit && read_ - start < capacity_) {
        const uint64_t index = read_;
        hook::RingRecord* slot = records_ + (index & mask);
        const uint64_t sequence = __atomic_load_n(&slot->sequence, __ATOMIC_ACQUIRE);
        if (sequence == hook::SequencePublished(index)) {
            std::memcpy(&copy, slot, sizeof copy);
            std::atomic_thread_fence(std::memory_order_acquire);
            // A record rewritten while it was copied is torn: its sequence moved.
            if (__atomic_load_n(&slot->sequence, __ATOMIC_ACQUIRE) == sequence &&
                CheckRecord(copy, startTime_, frequency_, event)) {
                out.push_back(std::move(event));
            } else {
                ++bad_;
            }
            release(slot, sequence, index);
            ++read_;
            continue;
        }
        const int64_t claimed = __atomic_load_n(&header_->claimed, __ATOMIC_ACQUIRE);
        if (claimed <= static_cast<int64_t>(index)) break;  // nothing more was written
        // Claimed, and the record free for this index, being written for it, or still held by an
        // earlier lap's writer that this index's writer may yet follow: the writers are at work.
        // Waited for across drains, but not forever, and not at all once the log is over.
        const uint64_t owner = sequence >> 2;
        const uint64_t tag = sequence & 3;
        const bool pending = sequence == hook::SequenceFree(index, capacity_) ||
                             ((tag == hook::kSequenceBusy || tag == hook::kSequencePublished) &&
                              owner <= index && ((owner ^ index) & mask) == 0);
        if (pending && !final) {
            const ULONGLONG now = ::GetTickCount64();
            if (stallIndex_ != index) {
                stallIndex_ = index;
                stallSince_ = now;
                break;
            }
            if (now - stallSince_ < kStallMs) break;
        }
        // Given up: a writer that never finished loses its message; a value that belongs to no
        // lap of this index is bad.
        if (pending) {
            ++lost_;
        } else {
            ++bad_;
        }
        release(slot, sequence, index);
        ++read_;
    }
    if (read_ != start) {
        __atomic_store_n(&header_->readIndex, static_cast<int64_t>(read_), __ATOMIC_RELEASE);
        __atomic_store_n(&header_->bad, bad_, __ATOMIC_RELAXED);
    }
    return static_cast<size_t>(read_ - start);
}

RingCounters MessageRing::Counters() const noexcept {
    RingCounters counters;
    if (!header_) return counters;
    counters.written = __atomic_load_n(&header_->claimed, __ATOMIC_ACQUIRE);
    counters.dropped = __atomic_load_n(&header_->dropped, __ATOMIC_ACQUIRE) + lost_;
    counters.lost = lost_;
    counters.bad = bad_;
    return counters;
}

}  // namespace capture
