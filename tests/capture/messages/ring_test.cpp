// The shared ring of the message log: writers in threads and in other processes, the drop
// count of a writer that would lap the reader, and records that are garbage, torn or oversized.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "capture/messages/message_ring.h"
#include "hook/ring_writer.h"
#include "tests/support/test_windows.h"

namespace {

using capture::MessageEvent;
using capture::MessageRing;

// A whole record says the same thing three times: in wParam, in lParam and in its text.
bool WriteRecord(hook::RingHeader* header, uint32_t producer, uint64_t i,
                 const std::function<void(hook::RingRecord&)>& spoil = nullptr) {
    uint64_t index = 0;
    hook::RingRecord* r = hook::ClaimRecord(header, header->capacity, index);
    if (!r) return false;
    r->time = 0;
    r->hwnd = 0x1234;
    r->wParam = i;
    r->lParam = i * 7 + producer;
    r->result = 0;
    r->message = 0x0C;
    r->threadId = producer + 1;
    r->depth = 0;
    r->kind = hook::kKindSent;
    const std::wstring text = L"record " + std::to_wstring(i);
    for (size_t c = 0; c <= text.size(); ++c) r->payload.chars[c] = c < text.size() ? text[c] : 0;
    r->payloadKind = hook::kPayloadText;
    r->payloadLength = static_cast<uint16_t>((text.size() + 1) * 2);
    r->flags = 0;
    if (spoil) spoil(*r);
    hook::PublishRecord(r, index);
    return true;
}

bool IsWhole(const MessageEvent& e) {
    return e.lParam == e.wParam * 7 + (e.threadId - 1) &&
           e.text == L"record " + std::to_wstring(e.wParam);
}

// Drains until `done` says so and the ring is empty; returns everything read.
std::vector<MessageEvent> DrainUntil(MessageRing& ring, const std::function<bool()>& done) {
    std::vector<MessageEvent> events;
    for (;;) {
        const bool finished = done();
        const size_t n = ring.Drain(events);
        if (finished && n == 0) return events;
        if (n == 0) Sleep(1);
    }
}

TEST(MessageRing, OneWriterThreadIsReadInOrderAndWhole) {
    MessageRing ring;
    ASSERT_EQ(ring.Create(1024, nullptr, false, {}), 0u);
    constexpr int kCount = 20000;
    std::atomic<bool> done{false};
    int attempts = 0;
    std::thread writer([&] {
        for (int i = 0; i < kCount; ++i, ++attempts) WriteRecord(ring.Header(), 0, i);
        done = true;
    });
    const std::vector<MessageEvent> events = DrainUntil(ring, [&] { return done.load(); });
    writer.join();
    const capture::RingCounters counters = ring.Counters();
    EXPECT_EQ(counters.written + counters.dropped, kCount);
    EXPECT_EQ(static_cast<int64_t>(events.size()), counters.written);
    EXPECT_EQ(counters.bad, 0);
    uint64_t last = 0;
    for (size_t k = 0; k < events.size(); ++k) {
        ASSERT_TRUE(IsWhole(events[k])) << k;
        if (k > 0) {
            ASSERT_GT(events[k].wParam, last);
        }
        EXPECT_EQ(events[k].sequence, k + 1);
        last = events[k].wParam;
    }
}

TEST(MessageRing, SeveralWriterThreadsLapNothingAndLoseNothingUncounted) {
    MessageRing ring;
    ASSERT_EQ(ring.Create(256, nullptr, false, {}), 0u);
    constexpr int kThreads = 4, kEach = 20000;
    std::atomic<int> finished{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) WriteRecord(ring.Header(), t, i);
            ++finished;
        });
    }
    const std::vector<MessageEvent> events =
        DrainUntil(ring, [&] { return finished.load() == kThreads; });
    for (std::thread& w : writers) w.join();
    const capture::RingCounters counters = ring.Counters();
    EXPECT_EQ(static_cast<int64_t>(events.size()) + counters.dropped, kThreads * kEach);
    EXPECT_EQ(counters.bad, 0);
    std::map<uint32_t, uint64_t> lastOf;
    for (const MessageEvent& e : events) {
        ASSERT_TRUE(IsWhole(e));
        auto [it, first] = lastOf.try_emplace(e.threadId, e.wParam);
        if (!first) {
            ASSERT_GT(e.wParam, it->second) << "thread " << e.threadId;
            it->second = e.wParam;
        }
    }
}

TEST(MessageRing, AWriterThatWouldLapTheReaderCountsDropsAndOverwritesNothing) {
    MessageRing ring;
    ASSERT_EQ(ring.Create(64, nullptr, false, {}), 0u);
    for (int i = 0; i < 1000; ++i) WriteRecord(ring.Header(), 0, i);
    std::vector<MessageEvent> events;
    ring.Drain(events);
    ASSERT_EQ(events.size(), 64u);
    for (size_t k = 0; k < events.size(); ++k) EXPECT_EQ(events[k].wParam, k);
    EXPECT_EQ(ring.Counters().written, 64);
    EXPECT_EQ(ring.Counters().dropped, 936);
    // Read, the slots are free again.
    EXPECT_TRUE(WriteRecord(ring.Header(), 0, 5000));
    events.clear();
    ring.Drain(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].wParam, 5000u);
    EXPECT_EQ(events[0].sequence, 65u);
}

TEST(MessageRing, WritersInOtherProcesses) {
    MessageRing ring;
    ASSERT_EQ(ring.Create(4096, nullptr, false, {}), 0u);
    const std::wstring fixture = testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe");
    constexpr int kEach = 30000;
    testing_support::ChildProcess a(L"\"" + fixture + L"\" --ring-write " + ring.Name() + L" " +
                                    std::to_wstring(kEach));
    testing_support::ChildProcess b(L"\"" + fixture + L"\" --ring-write " + ring.Name() + L" " +
                                    std::to_wstring(kEach));
    const std::vector<MessageEvent> events = DrainUntil(ring, [&] {
        return WaitForSingleObject(a.Handle(), 0) == WAIT_OBJECT_0 &&
               WaitForSingleObject(b.Handle(), 0) == WAIT_OBJECT_0;
    });
    DWORD writtenA = 0, writtenB = 0;
    GetExitCodeProcess(a.Handle(), &writtenA);
    GetExitCodeProcess(b.Handle(), &writtenB);
    EXPECT_EQ(events.size(), static_cast<size_t>(writtenA + writtenB));
    EXPECT_EQ(static_cast<int64_t>(events.size()) + ring.Counters().dropped, 2 * kEach);
    EXPECT_EQ(ring.Counters().bad, 0);
    std::map<uint64_t, std::vector<uint64_t>> byProcess;
    for (const MessageEvent& e : events) {
        ASSERT_EQ(e.message, e.wParam & 0xFFFF);
        byProcess[e.lParam].push_back(e.wParam);
    }
    ASSERT_EQ(byProcess.size(), 2u);
    EXPECT_EQ(byProcess[a.Id()].size(), writtenA);
    EXPECT_EQ(byProcess[b.Id()].size(), writtenB);
    for (auto& [process, values] : byProcess) {
        for (size_t k = 1; k < values.size(); ++k) ASSERT_GT(values[k], values[k - 1]);
    }
}

// Each spoiled record is counted bad and skipped; the good ones around it come through.
TEST(MessageRing, GarbageTornAndOversizedRecordsAreCountedAndSkipped) {
    using Spoil = std::function<void(hook::RingRecord&)>;
    const std::vector<std::pair<const char*, Spoil>> spoils = {
        {"kind", [](hook::RingRecord& r) { r.kind = 4; }},
        {"message range", [](hook::RingRecord& r) { r.message = 0x10000; }},
        {"payload kind", [](hook::RingRecord& r) { r.payloadKind = hook::kPayloadKindCount; }},
        {"oversized payload",
         [](hook::RingRecord& r) { r.payloadLength = hook::kPayloadBytes + 2; }},
        {"unterminated text",
         [](hook::RingRecord& r) {
             for (uint32_t c = 0; c < hook::kPayloadChars; ++c) r.payload.chars[c] = L'X';
             r.payloadLength = hook::kPayloadBytes;
         }},
        {"odd text length", [](hook::RingRecord& r) { r.payloadLength -= 1; }},
        {"text before its end", [](hook::RingRecord& r) { r.payload.chars[2] = 0; }},
        {"no text at all", [](hook::RingRecord& r) { r.payloadLength = 0; }},
        {"create struct without its class",
         [](hook::RingRecord& r) { r.payloadKind = hook::kPayloadCreateStruct; }},
        {"window pos of the wrong size",
         [](hook::RingRecord& r) {
             r.payloadKind = hook::kPayloadWindowPos;
             r.payloadLength = 6 * 8;
         }},
        {"values with a length too long",
         [](hook::RingRecord& r) {
             r.payloadKind = hook::kPayloadMinMaxInfo;
             r.payloadLength = 0xFFFF;
         }},
        {"unknown flags", [](hook::RingRecord& r) { r.flags = 0x80; }},
        {"no thread", [](hook::RingRecord& r) { r.threadId = 0; }},
        {"random bytes",
         [](hook::RingRecord& r) {
             std::mt19937 random(7);
             for (size_t b = offsetof(hook::RingRecord, time); b < sizeof r; ++b)
                 reinterpret_cast<uint8_t*>(&r)[b] = static_cast<uint8_t>(random() | 0x80);
         }},
    };
    MessageRing ring;
    ASSERT_EQ(ring.Create(64, nullptr, false, {}), 0u);
    std::vector<MessageEvent> events;
    uint64_t good = 0;
    for (const auto& [name, spoil] : spoils) {
        ASSERT_TRUE(WriteRecord(ring.Header(), 0, good++));
        ASSERT_TRUE(WriteRecord(ring.Header(), 0, 999, spoil)) << name;
        const int64_t badBefore = ring.Counters().bad;
        const size_t before = events.size();
        ring.Drain(events);
        EXPECT_EQ(ring.Counters().bad, badBefore + 1) << name;
        EXPECT_EQ(events.size(), before + 1) << name;
    }
    const int64_t badBefore = ring.Counters().bad;

    // A sequence number that belongs to no lap.
    {
        uint64_t index = 0;
        hook::RingRecord* r = hook::ClaimRecord(ring.Header(), 64, index);
        ASSERT_NE(r, nullptr);
        hook::PublishRecord(r, index + 1000);
    }
    ASSERT_TRUE(WriteRecord(ring.Header(), 0, good++));
    ring.Drain(events);
    EXPECT_EQ(ring.Counters().bad, badBefore + 1);

    // A torn record: claimed and half written by a writer that never published it (it died).
    // The reader waits for it without blocking, then gives it up: the message is lost.
    {
        uint64_t index = 0;
        hook::RingRecord* r = hook::ClaimRecord(ring.Header(), 64, index);
        ASSERT_NE(r, nullptr);
        r->message = 0x0C;
    }
    ASSERT_TRUE(WriteRecord(ring.Header(), 0, good++));
    const size_t before = events.size();
    const ULONGLONG start = GetTickCount64();
    while (events.size() == before && GetTickCount64() - start < 5000) {
        const ULONGLONG drainStart = GetTickCount64();
        ring.Drain(events);
        EXPECT_LT(GetTickCount64() - drainStart, 100u) << "a drain waited for a writer";
        Sleep(20);
    }
    EXPECT_EQ(ring.Counters().bad, badBefore + 1);
    EXPECT_EQ(ring.Counters().lost, 1);
    EXPECT_GE(GetTickCount64() - start, MessageRing::kStallMs - 50);

    ASSERT_EQ(events.size(), good);
    for (size_t k = 0; k < events.size(); ++k) {
        EXPECT_EQ(events[k].wParam, k);
        EXPECT_TRUE(IsWhole(events[k]));
    }
}

// Drains until `count` events are there or 3 s have passed (a stalled writer is waited for
// kStallMs).
void DrainFor(MessageRing& ring, std::vector<MessageEvent>& events, size_t count) {
    const ULONGLONG start = GetTickCount64();
    while (events.size() < count && GetTickCount64() - start < 3000) {
        ring.Drain(events);
        Sleep(20);
    }
}

// A writer that claims its record and stalls before publishing it; `Finish` writes the record
// (a whole one that says 999) and publishes it late.
struct StalledWriter {
    explicit StalledWriter(hook::RingHeader* header) {
        record = hook::ClaimRecord(header, header->capacity, index);
    }
    void Write() const {
        record->wParam = 999;
        record->lParam = 999 * 7;
        record->threadId = 1;
        record->message = 0x0C;
        record->kind = hook::kKindSent;
        const wchar_t text[] = L"record 999";
        for (size_t c = 0; c < std::size(text); ++c) record->payload.chars[c] = text[c];
        record->payloadKind = hook::kPayloadText;
        record->payloadLength = sizeof text;
        record->flags = 0;
    }
    void Publish() const { hook::PublishRecord(record, index); }
    hook::RingRecord* record = nullptr;
    uint64_t index = 0;
};

// Writers that stall between claim and publish, and a log that ends while one is unfinished:
// every message is read whole, or counted lost; none is read with another's content.
TEST(MessageRing, StalledAndUnfinishedWritersLoseTheirMessageAndNothingElse) {
    const struct {
        const char* name;
        uint32_t capacity;
        // Writes through the ring; returns the wParams of the records it wrote that must be read.
        std::function<std::vector<uint64_t>(MessageRing&, std::vector<MessageEvent>&)> run;
        int64_t lost;
    } cases[] = {
        {"a writer stalled past the wait publishes late: its index was given up", 64,
         [](MessageRing& ring, std::vector<MessageEvent>& events) {
             StalledWriter stalled(ring.Header());
             EXPECT_NE(stalled.record, nullptr);
             for (uint64_t i = 1; i <= 3; ++i) WriteRecord(ring.Header(), 0, i);
             DrainFor(ring, events, 3);
             stalled.Write();
             stalled.Publish();
             WriteRecord(ring.Header(), 0, 4);
             return std::vector<uint64_t>{1, 2, 3, 4};
         },
         1},
        {"a writer stalled into the next lap never overwrites that lap's record", 4,
         [](MessageRing& ring, std::vector<MessageEvent>& events) {
             StalledWriter stalled(ring.Header());
             for (uint64_t i = 1; i <= 3; ++i) WriteRecord(ring.Header(), 0, i);
             DrainFor(ring, events, 3);
             // The next lap's writer of the stalled record's place, then the stalled writer
             // wakes and fills it, while the reader looks.
             const bool lapWritten = WriteRecord(ring.Header(), 0, 4);
             stalled.Write();
             ring.Drain(events);
             stalled.Publish();
             std::vector<uint64_t> expected{1, 2, 3};
             if (lapWritten) expected.push_back(4);
             // The place is whole again for the laps after.
             for (uint64_t i = 5; i <= 12; ++i) {
                 const ULONGLONG start = GetTickCount64();
                 while (ring.Header()->claimed - ring.Header()->readIndex >= 4 &&
                        GetTickCount64() - start < 3000) {
                     ring.Drain(events);
                     Sleep(5);
                 }
                 EXPECT_TRUE(WriteRecord(ring.Header(), 0, i)) << i;
                 expected.push_back(i);
             }
             return expected;
         },
         2},
        {"records published after an unfinished one at the end are read, it is lost", 64,
         [](MessageRing& ring, std::vector<MessageEvent>& events) {
             WriteRecord(ring.Header(), 0, 1);
             StalledWriter unfinished(ring.Header());
             WriteRecord(ring.Header(), 0, 2);
             WriteRecord(ring.Header(), 0, 3);
             ring.Stop();
             const ULONGLONG start = GetTickCount64();
             ring.Drain(events, SIZE_MAX, true);
             EXPECT_LT(GetTickCount64() - start, 100u) << "the last drain waited";
             EXPECT_EQ(events.size(), 3u) << "the last drain stopped at the unfinished record";
             EXPECT_EQ(ring.Counters().lost, 1);
             return std::vector<uint64_t>{1, 2, 3};
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRing ring;
        ASSERT_EQ(ring.Create(c.capacity, nullptr, false, {}), 0u);
        std::vector<MessageEvent> events;
        const std::vector<uint64_t> expected = c.run(ring, events);
        DrainFor(ring, events, expected.size());
        ring.Drain(events, SIZE_MAX, true);
        std::vector<uint64_t> read;
        for (const MessageEvent& e : events) {
            EXPECT_TRUE(IsWhole(e)) << e.wParam;
            read.push_back(e.wParam);
        }
        EXPECT_EQ(read, expected);
        EXPECT_EQ(ring.Counters().lost, c.lost);
        EXPECT_EQ(ring.Counters().bad, 0);
        EXPECT_EQ(ring.Counters().dropped, c.lost) << "lost messages count as dropped";
    }
}

// Any bytes at all in the records and in the shared counters: the reader ends every drain,
// never crashes, and accounts for every record it consumed.
TEST(MessageRing, ARingFullOfNoiseNeverHangsTheReader) {
    MessageRing ring;
    ASSERT_EQ(ring.Create(256, nullptr, false, {}), 0u);
    std::mt19937_64 random(42);
    std::vector<MessageEvent> events;
    for (int round = 0; round < 20; ++round) {
        auto* bytes = reinterpret_cast<uint64_t*>(hook::RingRecords(ring.Header()));
        for (size_t w = 0; w < 256 * sizeof(hook::RingRecord) / 8; ++w) bytes[w] = random();
        // Some records carry the sequence the reader wants next.
        for (uint64_t s = 0; s < 256; s += 3) hook::RingRecords(ring.Header())[s].sequence = s + 1;
        ring.Header()->claimed = static_cast<int64_t>(random() >> 1);
        ring.Header()->readIndex = static_cast<int64_t>(random());
        const ULONGLONG start = GetTickCount64();
        ring.Drain(events);
        EXPECT_LT(GetTickCount64() - start, 1000u);
    }
    for (const MessageEvent& e : events) {
        EXPECT_LE(e.message, 0xFFFFu);
        EXPECT_LE(e.text.size(), hook::kPayloadChars);
    }
}

TEST(MessageRing, NamesSomebodyElseMadeFirstAreNotUsed) {
    // The ring names follow a counter; a squatter takes the next ones.
    MessageRing probe;
    ASSERT_EQ(probe.Create(64, nullptr, false, {}), 0u);
    std::vector<common::UniqueKernelHandle> squatters;
    auto squat = [&](uint32_t from, uint32_t count) {
        for (uint32_t counter = from; counter < from + count; ++counter) {
            wchar_t name[hook::kNameChars];
            hook::RingName(name, GetCurrentProcessId(), counter);
            squatters.emplace_back(
                CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name));
        }
    };
    squat(probe.LogCounter() + 1, 3);
    MessageRing ring;
    ASSERT_EQ(ring.Create(64, nullptr, false, {}), 0u);
    EXPECT_EQ(ring.LogCounter(), probe.LogCounter() + 4);
    EXPECT_EQ(ring.Header()->capacity, 64u);

    squat(ring.LogCounter() + 1, MessageRing::kNameAttempts);
    MessageRing refused;
    EXPECT_EQ(refused.Create(64, nullptr, false, {}), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(refused.Header(), nullptr);
}

}  // namespace
