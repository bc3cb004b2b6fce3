// Runs of one test over many windows, as every capture makes them: each line is what Execute
// gives for the same test and choice, and a library a test loads is loaded once for the run.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "apitest/api_test.h"
#include "tests/apitest/api_test_util.h"
#include "tests/support/test_windows.h"
#include "winsys/fake_winsys.h"

namespace {

using apitest_testing::U8;
using testing_support::CreateTestWindow;

// Tests of both kinds, with choices in and outside their range, and a name outside the catalogue.
TEST(ApiRun, EachLineIsWhatExecuteGives) {
    common::UniqueWindow top = CreateTestWindow({.rect = {0, 0, 200, 100}, .text = L"run"});
    common::UniqueWindow child =
        CreateTestWindow({.parent = top.get(), .rect = {5, 5, 60, 30}, .text = L"child"});
    const HWND windows[] = {top.get(), child.get(), nullptr};
    apitest::Engine single;
    apitest::Engine run;
    for (const wchar_t* name : {L"GetAncestor", L"DwmGetWindowAttribute", L"GetWindowText",
                                L"GetLayeredWindowAttributes", L"WM_GETTEXT", L"NoSuchTest"}) {
        for (int32_t choice : {-1, 0, 1, 2, 9}) {
            SCOPED_TRACE(U8(name) + " " + std::to_string(choice));
            single.SetName(name);
            run.SetName(name);
            run.BeginRun(name, choice);
            EXPECT_TRUE(run.InRun());
            for (HWND h : windows) {
                EXPECT_EQ(run.ExecuteRun(h, {3, 4}), single.Execute(name, h, {3, 4}, choice));
                EXPECT_EQ(run.Index(), single.Index());
            }
            run.EndRun();
            EXPECT_FALSE(run.InRun());
        }
    }
}

// Like Execute, the first line of a run of a test other than the described one describes it and
// is empty; a run restarted for a new selection runs the new test at once.
TEST(ApiRun, DescribesAnotherTestOnItsFirstWindowAndFollowsANewSelection) {
    common::UniqueWindow w = CreateTestWindow({.rect = {0, 0, 100, 100}, .text = L"ラン"});
    apitest::Engine engine;
    engine.SetName(L"GetParent");
    engine.BeginRun(L"GetWindowText", 1);
    EXPECT_EQ(engine.ExecuteRun(w.get(), {}), L"");
    EXPECT_EQ(engine.Declaration(),
              L"int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount);");
    EXPECT_EQ(engine.ExecuteRun(w.get(), {}), L"2");
    engine.SetName(L"GetWindowTextLength");
    engine.BeginRun(L"GetWindowTextLength", 0);
    EXPECT_EQ(engine.ExecuteRun(w.get(), {}), L"2");
    engine.EndRun();
}

// The DWM test loads Dwmapi.dll from the system folder for every window outside a run, and once
// for a whole run; the library still comes from the folder the window system reports.
TEST(ApiRun, LoadsTheLibraryOfItsTestOnceForTheRun) {
    winsys::FakeWindowSystem fake;
    winsys::ScopedWindowSystem scope(fake);
    std::vector<HWND> windows;
    for (int i = 0; i < 20; ++i) windows.push_back(fake.Add({.rect = {0, 0, 10, 10}}));
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    fake.SetSystemDirectory(system);
    apitest::Engine engine;
    engine.SetName(L"DwmGetWindowAttribute");

    // Each load asks the window system for the system folder: twice, size and text.
    size_t before = fake.calls;
    std::vector<std::wstring> lines;
    for (HWND h : windows) lines.push_back(engine.Execute(L"DwmGetWindowAttribute", h, {}, 0));
    EXPECT_EQ(fake.calls - before, 2 * windows.size());

    before = fake.calls;
    engine.BeginRun(L"DwmGetWindowAttribute", 0);
    for (size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(engine.ExecuteRun(windows[i], {}), lines[i]);
    engine.EndRun();
    EXPECT_EQ(fake.calls - before, 2u);

    fake.SetSystemDirectory(L"");
    engine.BeginRun(L"DwmGetWindowAttribute", 0);
    EXPECT_EQ(engine.ExecuteRun(windows[0], {}), L"E_NOTIMPL False");
    engine.EndRun();
}

}  // namespace
