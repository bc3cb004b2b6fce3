// Every test against windows of another process whose thread has stopped answering: once the
// system considers the thread hung, every send gives up at once instead of waiting its 500 ms,
// and no call waits for the window at all.
#include <gtest/gtest.h>

#include "tests/apitest/unanswered_lines.h"

#include <windows.h>

#include <string>

#include "apitest/api_test.h"
#include "tests/apitest/api_test_util.h"
#include "tests/support/test_windows.h"

namespace {

using apitest_testing::RunTest;
using apitest_testing::U8;

TEST(HungTarget, EveryTestAnswersAtOnce) {
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --hang KelvoApiHung");
    HWND top = testing_support::WaitForWindow(L"KelvoFixture", L"KelvoApiHung", 10000);
    ASSERT_NE(top, nullptr);
    // The child comes a moment after the window that was found.
    HWND child = nullptr;
    for (DWORD start = GetTickCount(); !child && GetTickCount() - start < 5000; Sleep(20)) {
        child = GetWindow(top, GW_CHILD);
    }
    ASSERT_NE(child, nullptr);
    // The fixture stops pumping after a second; the system calls it hung some seconds later.
    const DWORD waitStart = GetTickCount();
    while (!IsHungAppWindow(top)) {
        ASSERT_LT(GetTickCount() - waitStart, 20000u) << "the fixture never counted as hung";
        Sleep(100);
    }

    apitest::Engine engine;
    std::vector<apitest_testing::UnansweredLine> cases = apitest_testing::UnansweredLines();
    cases.insert(cases.end(),
                 {
                     {L"GetComboBoxInfo", 2, L"0x00000000 ボタンは存在し押されていない。"},
                     {L"GetWindowText", 0, L""},
                     {L"GetWindowTextLength", 0, L"0"},
                 });
    const DWORD start = GetTickCount();
    for (const auto& c : cases) {
        EXPECT_EQ(RunTest(engine, c.test, child, c.choice), c.line)
            << U8(c.test) << " " << c.choice;
    }
    // Every choice of every test, on both windows: the handle lines read the texts of windows
    // of the hung thread by message too.
    size_t runs = 0;
    for (const apitest::TestItem& item : engine.Items()) {
        engine.SetName(item.text);
        const auto choices = static_cast<int32_t>(engine.Params().size());
        for (HWND h : {top, child}) {
            for (int32_t choice = 0; choice < choices; ++choice) {
                engine.Execute(item.text, h, {}, choice);
                ++runs;
            }
        }
    }
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GT(runs, 100u);
    // Waiting 500 ms per send would take well over a minute here.
    EXPECT_LT(elapsed, 10000u) << "every send to the hung thread gives up at once";
    EXPECT_EQ(RunTest(engine, L"GetWindowText", top, 0), L"KelvoApiHung");
}

}  // namespace
