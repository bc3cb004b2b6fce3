// What the program installs into the storage library: the idle handler that its long loops call
// at most every 50 ms, and the sinks of its errors and notices. Without them nothing is called
// and nothing is shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "storage/program_hooks.h"
#include "storage/wstrings.h"
#include "tests/storage/test_support.h"

using namespace storage;

namespace {

using storage_test::IdleCount;

TEST(IdlePacer, CallsTheHandlerAtMostEvery50Ms) {
    IdleCount idle;
    IdlePacer pacer;
    const unsigned long long start = GetTickCount64();
    long long steps = 0;
    while (GetTickCount64() - start < 300) {
        pacer.Step();
        ++steps;
    }
    EXPECT_GT(steps, 1000);
    EXPECT_GE(idle.calls, 3);  // 300 ms, every 50 ms, with room for a slow machine
    EXPECT_LE(idle.calls, 6);
    EXPECT_GE(idle.firstAt, 50u);  // never on the first step
}

TEST(IdlePacer, WithoutAHandlerNothingIsCalled) {
    ASSERT_FALSE(SetIdleHandler(nullptr));
    IdlePacer pacer;
    const unsigned long long start = GetTickCount64();
    while (GetTickCount64() - start < 120) pacer.Step();
    RunIdleHandler();  // nothing to call
}

// A comparison slow enough that every sort below runs for well over 50 ms.
int SlowCompare(StringList& list, int a, int b) {
    Sleep(1);
    return list.Get(a).compare(list.Get(b));
}

void FillDescending(StringList& list, int count) {
    for (int i = count; i > 0; --i) list.Add(std::to_wstring(100000 + i));
}

TEST(IdleHandler, LongLoopsCallIt) {
    const struct {
        const char* name;
        int items;
        bool quick;  // may take less than 50 ms
        std::function<void(StringList&)> loop;
    } cases[] = {
        {"quick sort", 300, false, [](StringList& list) { list.QuickSort(SlowCompare); }},
        {"insertion sort", 60, false,
         [](StringList& list) { list.InsertionSort(SlowCompare, false); }},
        {"search", 1000000, true, [](StringList& list) { EXPECT_EQ(list.FindDown(L"x"), -1); }},
        {"text", 1000000, true, [](StringList& list) { EXPECT_FALSE(list.TextEx().empty()); }},
    };
    for (const auto& c : cases) {
        StringList list;
        FillDescending(list, c.items);
        IdleCount idle;
        const unsigned long long start = GetTickCount64();
        c.loop(list);
        const unsigned long long took = GetTickCount64() - start;
        // The sorts always take longer than 50 ms; a search or text of a million items takes
        // about 60 to 100 ms under Wine, and may be quicker elsewhere.
        if (took >= 60) {
            EXPECT_GE(idle.calls, 1) << c.name << " took " << took << " ms";
        } else {
            EXPECT_TRUE(c.quick) << c.name << " took only " << took << " ms";
            if (took < 50) {
                EXPECT_EQ(idle.calls, 0) << c.name;  // not before 50 ms
            }
        }
    }
}

TEST(ErrorSink, TakesTheReportsAndNothingLeavesIt) {
    {
        storage_test::ErrorCapture capture;
        ReportError(L"一");
        ReportError(L"二");
        EXPECT_EQ(capture.messages, (std::vector<std::wstring>{L"一", L"二"}));
        EXPECT_EQ(capture.captions.size(), 2u);
    }
    // Without a sink the report goes nowhere visible; a sink that fails lets nothing out.
    ASSERT_FALSE(SetErrorSink(nullptr));
    ReportError(L"誰も見ない");
    SetErrorSink([](const std::wstring&, const std::wstring&) { throw std::runtime_error("x"); });
    ReportError(L"失敗する");
    SetNoticeSink([](Notice) { throw std::runtime_error("x"); });
    Notify(Notice::ReadFailed);
    SetErrorSink(nullptr);
    SetNoticeSink(nullptr);
    Notify(Notice::NotDecodable);
}

}  // namespace
