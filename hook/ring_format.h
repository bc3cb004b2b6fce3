#pragma once
// The shared memory of one message log: what the tool and the hook library (KelvoHook.dll,
// loaded into the target process) agree on. Fixed-width fields only, no pointers and no
// padding left to the compiler, so that a 32-bit build of the library writes the same bytes as
// the 64-bit one. Freestanding: the library includes it without any C or C++ runtime.
//
// Two named file mappings, both private to the user's session ("Local\"):
//   - the ring of one log, "Local\KelvoMessageLog.<tool process id>.<log counter>": a RingHeader
//     followed by `capacity` RingRecords;
//   - per hooked thread a small ThreadDirectory, "Local\KelvoMessageLog.Thread.<thread id>",
//     that names the ring of the log which hooks that thread. The library knows its own thread
//     id, opens the directory, then the ring: it never calls the tool.
#include <stddef.h>
#include <stdint.h>

namespace hook {

inline constexpr uint32_t kRingMagic = 0x474C4D4B;       // "KMLG"
inline constexpr uint32_t kDirectoryMagic = 0x52444D4B;  // "KMDR"
inline constexpr uint32_t kRingVersion = 2;

inline constexpr uint32_t kPayloadBytes = 192;
inline constexpr uint32_t kPayloadChars = kPayloadBytes / 2;  // text with its terminating NUL
inline constexpr uint32_t kPayloadValues = kPayloadBytes / 8;
inline constexpr uint32_t kFilterBytes = 65536 / 8;

// RingHeader::state
inline constexpr uint32_t kStateLogging = 1;
inline constexpr uint32_t kStateStopped = 2;

// RingHeader::flags
inline constexpr uint32_t kFlagChildren = 1;  // the target's descendants count too

// RingRecord::kind, as capture::MessageKind
inline constexpr uint8_t kKindSent = 0;
inline constexpr uint8_t kKindSentOtherThread = 1;
inline constexpr uint8_t kKindPosted = 2;
inline constexpr uint8_t kKindReturned = 3;

// RingRecord::payloadKind, as capture::PayloadKind
inline constexpr uint8_t kPayloadNone = 0;
inline constexpr uint8_t kPayloadText = 1;          // UTF-16 with its NUL, length in bytes
inline constexpr uint8_t kPayloadCreateStruct = 2;  // name NUL class NUL (class "#atom")
inline constexpr uint8_t kPayloadWindowPos = 3;     // 7 int64 values
inline constexpr uint8_t kPayloadStyleStruct = 4;   // 2 values
inline constexpr uint8_t kPayloadNotifyHeader = 5;  // 3 values
inline constexpr uint8_t kPayloadRect = 6;          // 4 values
inline constexpr uint8_t kPayloadMinMaxInfo = 7;    // 10 values
inline constexpr uint8_t kPayloadItemData = 8;      // 1 value: LB_GETTEXT/CB_GETLBTEXT of a list
                                                    // without strings (owner-drawn, no HASSTRINGS)
inline constexpr uint8_t kPayloadKindCount = 9;

// RingRecord::flags
inline constexpr uint16_t kRecordPayloadCut = 1;  // the text was longer than the payload

// RingRecord::sequence says which index (lap) owns the record and how far it is:
//   free for index i     i * 4 (0 too for every index of the first lap: untouched pages stay so)
//   written by index i   i * 4 + 1: a writer took it with a compare-and-swap from "free for i"
//   published index i    i * 4 + 2: whole, for the reader of index i
// The reader frees a record for index i + capacity once it is done with index i. A writer that
// finds its record not free for its own index (an earlier lap's writer stalled in it, or the
// reader gave the index up) writes nothing: a stalled writer can never overwrite a later lap.
inline constexpr uint64_t kSequenceBusy = 1;
inline constexpr uint64_t kSequencePublished = 2;
inline constexpr uint64_t SequenceFree(uint64_t index, uint32_t capacity) {
    return index < capacity ? 0 : index * 4;
}
inline constexpr uint64_t SequenceBusy(uint64_t index) {
    return index * 4 + kSequenceBusy;
}
inline constexpr uint64_t SequencePublished(uint64_t index) {
    return index * 4 + kSequencePublished;
}

// ThreadDirectory::attachError, beside the Win32 error codes of opening the ring.
inline constexpr uint32_t kAttachNoRing = 0x20000001;  // the ring is not a usable ring
inline constexpr uint32_t kAttachNoSlot = 0x20000002;  // every thread slot of the library is taken

// WM_NULL with this wParam: the tool's probe that a hooked thread has run its hooks (the
// library takes no record of it).
inline constexpr uint32_t kAttachProbe = 0x4B4C5650;  // "KLVP"

// Written once by the tool before any hook is installed, except the counters and `state`.
struct RingHeader {
    uint32_t magic;       // kRingMagic
    uint32_t version;     // kRingVersion
    uint32_t headerSize;  // sizeof(RingHeader)
    uint32_t recordSize;  // sizeof(RingRecord)
    uint32_t capacity;    // records in the ring, a power of two
    uint32_t flags;       // kFlagChildren
    uint32_t state;       // kStateLogging, then kStateStopped: writers stop at once
    uint32_t toolProcessId;
    uint64_t targetHwnd;  // the logged window, zero-extended from a 32-bit handle
    int64_t startTime;    // the tool's QueryPerformanceCounter when the log began
    // Counters, only touched with atomic operations. `claimed` is the next record index a writer
    // takes (interlocked); `readIndex` the next one the reader wants, published by the reader after
    // each drain; `dropped` the records not written because the ring was full.
    int64_t claimed;
    int64_t readIndex;
    int64_t dropped;
    int64_t bad;  // records the reader found bad and skipped (for other readers)
    uint8_t reserved[48];
    // One bit per message number 0 to 65535: set = hidden, the writer drops it unwritten.
    uint8_t filter[kFilterBytes];
};

struct RingRecord {
    // Which index owns the record and how far it is (SequenceFree, SequenceBusy,
    // SequencePublished): taken first by the writer (compare-and-swap), published last (atomic
    // release), loaded first and again last by the reader.
    uint64_t sequence;
    int64_t time;  // QueryPerformanceCounter in the target
    uint64_t hwnd;
    uint64_t wParam;
    uint64_t lParam;
    int64_t result;  // kKindReturned only
    uint32_t message;
    uint32_t threadId;
    uint16_t depth;  // nesting of sent messages in the thread, 0 outermost
    uint8_t kind;
    uint8_t payloadKind;
    uint16_t payloadLength;  // bytes used of `payload`
    uint16_t flags;          // kRecordPayloadCut
    union {
        uint8_t bytes[kPayloadBytes];
        uint16_t chars[kPayloadChars];
        int64_t values[kPayloadValues];
    } payload;
};

struct ThreadDirectory {
    uint32_t magic;  // kDirectoryMagic
    uint32_t version;
    uint32_t toolProcessId;
    uint32_t logCounter;
    // Written by the library in the thread: 1 once it has mapped the ring (the "attached"
    // stamp); else why it could not: the Win32 error of opening the ring, kAttachNoRing or
    // kAttachNoSlot.
    uint32_t attached;
    uint32_t attachError;
    uint32_t reserved[2];
};

static_assert(sizeof(RingRecord) == 256);
static_assert(offsetof(RingRecord, time) == 8);
static_assert(offsetof(RingRecord, result) == 40);
static_assert(offsetof(RingRecord, message) == 48);
static_assert(offsetof(RingRecord, depth) == 56);
static_assert(offsetof(RingRecord, payloadLength) == 60);
static_assert(offsetof(RingRecord, payload) == 64);
static_assert(offsetof(RingHeader, targetHwnd) == 32);
static_assert(offsetof(RingHeader, claimed) == 48);
static_assert(offsetof(RingHeader, bad) == 72);
static_assert(offsetof(RingHeader, filter) == 128);
static_assert(sizeof(RingHeader) == 128 + kFilterBytes);
static_assert(sizeof(ThreadDirectory) == 32);

inline constexpr uint64_t RingBytes(uint32_t capacity) {
    return sizeof(RingHeader) + uint64_t{capacity} * sizeof(RingRecord);
}

// The records follow the header.
inline RingRecord* RingRecords(RingHeader* header) {
    return reinterpret_cast<RingRecord*>(reinterpret_cast<uint8_t*>(header) + sizeof(RingHeader));
}

// "Local\KelvoMessageLog.<pid>.<counter>" and "Local\KelvoMessageLog.Thread.<tid>" into `out`
// (at least kNameChars), without any runtime.
inline constexpr int kNameChars = 64;

inline wchar_t* AppendText(wchar_t* out, const wchar_t* text) {
    while (*text) *out++ = *text++;
    *out = 0;
    return out;
}

inline wchar_t* AppendDecimal(wchar_t* out, uint32_t value) {
    wchar_t digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) *out++ = digits[--n];
    *out = 0;
    return out;
}

inline void RingName(wchar_t* out, uint32_t toolProcessId, uint32_t logCounter) {
    out = AppendText(out, L"Local\\KelvoMessageLog.");
    out = AppendDecimal(out, toolProcessId);
    out = AppendText(out, L".");
    AppendDecimal(out, logCounter);
}

inline void DirectoryName(wchar_t* out, uint32_t threadId) {
    out = AppendText(out, L"Local\\KelvoMessageLog.Thread.");
    AppendDecimal(out, threadId);
}

}  // namespace hook
