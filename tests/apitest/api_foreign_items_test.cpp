// A real list box and combo box of another process whose item 0 grows right after its length
// was answered (kelvo_fixture.exe --grow N): the system copies the grown item into whatever
// buffer the text message brings. Up to the bound of the tool's texts the item is read whole, by
// the window-text path and by the item-text API tests; beyond it the read gives an empty text, and
// the process and its heap stay whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "apitest/api_test.h"
#include "capture/window_facts.h"
#include "tests/apitest/api_test_util.h"
#include "tests/support/test_windows.h"

namespace {

using apitest_testing::RunTest;

struct GrowingItems {
    explicit GrowingItems(size_t length)
        : fixture(L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
                  L"\" --grow " + std::to_wstring(length)) {
        top = testing_support::WaitForWindow(L"KelvoFixture", L"Fixture Grow", 20000);
        // The controls come a moment after the window that was found.
        for (DWORD start = GetTickCount(); top && !combo && GetTickCount() - start < 10000;
             Sleep(20)) {
            list = GetDlgItem(top, 101);
            combo = GetDlgItem(top, 102);
        }
    }
    testing_support::ChildProcess fixture;
    HWND top = nullptr;
    HWND list = nullptr;
    HWND combo = nullptr;
};

TEST(ForeignItems, ItemThatGrowsBetweenLengthAndTextIsReadWhole) {
    GrowingItems items(3000);
    ASSERT_NE(items.combo, nullptr);
    const std::wstring grown(3000, L'x');
    apitest::Engine engine;
    // Each read finds the item short at its length query and long at its text query.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(capture::ReadWindowText(items.list, false), grown) << round;
        EXPECT_EQ(capture::ReadWindowText(items.combo, false), grown) << round;
        EXPECT_EQ(RunTest(engine, L"LB_GETTEXT", items.list, 0), grown) << round;
        EXPECT_EQ(RunTest(engine, L"LB_GETTEXT", items.list, 1), L"3000") << round;
        EXPECT_EQ(RunTest(engine, L"CB_GETLBTEXT", items.combo, 0), grown) << round;
        EXPECT_EQ(RunTest(engine, L"CB_GETLBTEXT", items.combo, 1), L"3000") << round;
    }
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr)) << "the heap is whole";
}

TEST(ForeignItems, ItemThatGrowsBeyondTheBoundGivesAnEmptyTextAndHarmsNothing) {
    const size_t beyond = static_cast<size_t>(capture::kMaxTextLength) + 100000;
    apitest::Engine engine;
    // Wine carries each reply of this size through its server in one write of 2 MiB, which under
    // load now and then fails and ends the fixture: a round that lost its fixture before its
    // last read proves nothing and is run again with a new one.
    int whole = 0;
    for (int attempt = 0; attempt < 4 && whole == 0; ++attempt) {
        GrowingItems items(beyond);
        ASSERT_NE(items.combo, nullptr);
        EXPECT_EQ(capture::ReadWindowText(items.list, false), L"") << attempt;
        EXPECT_EQ(capture::ReadWindowText(items.combo, false), L"") << attempt;
        EXPECT_EQ(RunTest(engine, L"LB_GETTEXT", items.list, 0), L"") << attempt;
        EXPECT_EQ(RunTest(engine, L"CB_GETLBTEXT", items.combo, 0), L"") << attempt;
        if (IsWindow(items.combo)) ++whole;
    }
    EXPECT_EQ(whole, 1) << "no round kept its fixture to the end";
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr)) << "the heap is whole";
    // The receiver serves as before: a text within the bound is read whole.
    common::UniqueWindow top = testing_support::CreateTestWindow({.rect = {0, 0, 100, 100}});
    common::UniqueWindow list = testing_support::CreateTestWindow(
        {.parent = top.get(), .rect = {0, 0, 90, 90}, .className = L"LISTBOX"});
    SendMessageW(list.get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"after the guard"));
    EXPECT_EQ(capture::ReadWindowText(list.get(), false), L"after the guard");
    EXPECT_EQ(RunTest(engine, L"LB_GETTEXT", list.get(), 0), L"after the guard");
}

}  // namespace
