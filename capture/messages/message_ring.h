#pragma once
// The tool's side of one message log's shared ring (hook/ring_format.h): it creates the named
// mapping, writes the header, and drains the records that the hook library wrote. The ring is
// input from other processes: every record is checked before it becomes a MessageEvent, and a
// bad one is counted and skipped. Draining never waits for a writer.
#include <windows.h>

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/messages/message_event.h"
#include "common/handles.h"
#include "hook/ring_format.h"

namespace capture {

// Set bits: message numbers the hook library drops before they take ring space.
using MessageFilter = std::bitset<65536>;

struct RingCounters {
    int64_t written = 0;  // records claimed by writers
    // Messages the log missed: not written because the ring was full, or lost (below).
    int64_t dropped = 0;
    // Of `dropped`: records claimed but never finished for this reader: a writer that stalled
    // past kStallMs (or died), a writer kept out of its record by an earlier lap's stalled
    // writer, and every record still unfinished when the log ended.
    int64_t lost = 0;
    int64_t bad = 0;  // records this reader found bad and skipped
};

// Checks one record copied out of the ring and turns it into an event; false for a bad
// record (kind, message, payload kind and length, text termination, thread).
[[nodiscard]] bool CheckRecord(const hook::RingRecord& record, int64_t startTime, int64_t frequency,
                               MessageEvent& event);

class MessageRing {
  public:
    // A writer that claimed a record but has not published it for this long (it stalled, died,
    // or it is hostile) loses the record: it is counted lost and skipped.
    static constexpr ULONGLONG kStallMs = 500;
    // Names taken by somebody else are skipped, this many at most.
    static constexpr uint32_t kNameAttempts = 8;

    MessageRing() = default;
    MessageRing(const MessageRing&) = delete;
    MessageRing& operator=(const MessageRing&) = delete;

    // Creates the mapping "Local\KelvoMessageLog.<this process>.<counter>" with `capacity`
    // records (a power of two) and fills its header; `security` is its descriptor (see
    // BuildMappingSecurity; null: the default). 0, or the GetLastError code. A mapping of that
    // name that exists already is never used: the next counter is tried, and after
    // kNameAttempts of them the answer is ERROR_ALREADY_EXISTS.
    [[nodiscard]] DWORD Create(uint32_t capacity, HWND target, bool children,
                               const MessageFilter& hidden,
                               PSECURITY_DESCRIPTOR security = nullptr);

    // Writers stop writing (they look at the state before each record).
    void Stop() noexcept;

    // Appends the published records, in order, at most `limit` of them; returns how many
    // records it consumed (good, bad and lost). Never waits. `final` (the log is over): a record
    // still unfinished is lost at once, and the published ones after it are read.
    size_t Drain(std::vector<MessageEvent>& out, size_t limit = SIZE_MAX, bool final = false);

    [[nodiscard]] RingCounters Counters() const noexcept;
    [[nodiscard]] uint32_t LogCounter() const noexcept { return logCounter_; }
    [[nodiscard]] const std::wstring& Name() const noexcept { return name_; }
    [[nodiscard]] int64_t StartTime() const noexcept { return startTime_; }
    // The shared header, for the tests that play writer.
    [[nodiscard]] hook::RingHeader* Header() const noexcept { return header_; }

  private:
    common::UniqueKernelHandle mapping_;
    common::UniqueMappedView view_;
    hook::RingHeader* header_ = nullptr;
    hook::RingRecord* records_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t logCounter_ = 0;
    std::wstring name_;
    int64_t startTime_ = 0;
    int64_t frequency_ = 1;
    uint64_t read_ = 0;  // the next index to read; the shared readIndex is only published
    int64_t bad_ = 0;
    int64_t lost_ = 0;
    uint64_t stallIndex_ = UINT64_MAX;
    ULONGLONG stallSince_ = 0;
};

}  // namespace capture
