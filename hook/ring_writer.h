#pragma once
// The writer's side of the ring: claim an index with an interlocked compare-and-swap, take its
// record for that lap with another, fill it, publish it with its sequence number. Lock-free,
// bounded and freestanding (no runtime), so the hook library uses it inside other programs, and
// tests use it as producers.
#include "hook/ring_format.h"

namespace hook {

// Whether a mapped ring header can be written to at all: the fields a writer relies on are
// sane. The view must hold RingBytes(capacity) bytes; the caller checks the view's size.
inline bool RingHeaderUsable(const RingHeader* header) {
    const uint32_t capacity = header->capacity;
    return header->magic == kRingMagic && header->version == kRingVersion &&
           header->headerSize == sizeof(RingHeader) && header->recordSize == sizeof(RingRecord) &&
           capacity != 0 && (capacity & (capacity - 1)) == 0 && capacity <= (1u << 24);
}

inline bool MessageHidden(const RingHeader* header, uint32_t message) {
    if (message > 0xFFFF) return true;
    const uint8_t bits = __atomic_load_n(&header->filter[message >> 3], __ATOMIC_RELAXED);
    return (bits >> (message & 7)) & 1;
}

inline bool RingLogging(const RingHeader* header) {
    return __atomic_load_n(&header->state, __ATOMIC_ACQUIRE) == kStateLogging;
}

// A record to fill, or null: when the ring is full a drop is counted (the writer never laps the
// reader); when the claimed index's record is not free for it (an earlier lap's writer stalled
// in it, or the reader gave the index up) nothing is written and the reader counts the index
// lost. `index` receives the record's index for PublishRecord. `capacity` is the value the
// writer checked when it mapped the ring, not the one in shared memory now.
inline RingRecord* ClaimRecord(RingHeader* header, uint32_t capacity, uint64_t& index) {
    int64_t claimed = __atomic_load_n(&header->claimed, __ATOMIC_RELAXED);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int64_t read = __atomic_load_n(&header->readIndex, __ATOMIC_ACQUIRE);
        if (claimed < 0 || claimed - read >= static_cast<int64_t>(capacity)) break;
        if (__atomic_compare_exchange_n(&header->claimed, &claimed, claimed + 1, true,
                                        __ATOMIC_ACQ_REL, __ATOMIC_RELAXED)) {
            index = static_cast<uint64_t>(claimed);
            RingRecord* record = RingRecords(header) + (index & (capacity - 1));
            uint64_t expected = SequenceFree(index, capacity);
            if (__atomic_compare_exchange_n(&record->sequence, &expected, SequenceBusy(index),
                                            false, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED))
                return record;
            // An earlier lap's record published after the reader gave it up: the reader is done
            // with it (it is past index - capacity), so it is free for this lap too.
            const uint64_t owner = expected >> 2;
            if ((expected & 3) == kSequencePublished && owner < index &&
                ((owner ^ index) & (capacity - 1)) == 0 &&
                __atomic_compare_exchange_n(&record->sequence, &expected, SequenceBusy(index),
                                            false, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED))
                return record;
            return nullptr;
        }
    }
    __atomic_fetch_add(&header->dropped, 1, __ATOMIC_RELAXED);
    return nullptr;
}

// Makes the filled record visible to the reader.
inline void PublishRecord(RingRecord* record, uint64_t index) {
    __atomic_store_n(&record->sequence, SequencePublished(index), __ATOMIC_RELEASE);
}

}  // namespace hook
