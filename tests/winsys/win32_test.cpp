// The real window system against real windows under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/test_windows.h"
#include "winsys/system_library.h"
#include "winsys/winsys.h"

namespace {

using testing_support::CreateTestWindow;

TEST(SystemFunction, MissingLibraryOrFunctionCountsAsFailure) {
    const winsys::SystemFunction<BOOL(WINAPI*)(LPPOINT)> present(L"User32.dll",
                                                                 "GetPhysicalCursorPos");
    EXPECT_TRUE(present);
    const winsys::SystemFunction<BOOL(WINAPI*)(LPPOINT)> noFunction(L"User32.dll",
                                                                    "NoSuchKelvoFunction");
    EXPECT_FALSE(noFunction);
    const winsys::SystemFunction<BOOL(WINAPI*)(LPPOINT)> noLibrary(L"NoSuchKelvo.dll",
                                                                   "GetPhysicalCursorPos");
    EXPECT_FALSE(noLibrary);
}

TEST(SystemFunction, LoadsFromTheSystemDirectoryOnly) {
    const std::wstring dir = winsys::SystemDirectoryPath();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), L'\\');
    common::UniqueModule dwm = winsys::LoadSystemLibrary(L"Dwmapi.dll");
    ASSERT_TRUE(dwm);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(dwm.get(), path, MAX_PATH);
    EXPECT_EQ(_wcsnicmp(path, dir.c_str(), dir.size()), 0) << "loaded from elsewhere";
}

TEST(Win32WindowSystem, CursorFollowsSetCursorPos) {
    winsys::WindowSystem& ws = winsys::Win32();
    // Wine brings up its display driver with the first window of a process; until then the
    // cursor reads (0, 0). The tool always has its windows before it samples the cursor.
    auto w = CreateTestWindow({.rect = {0, 0, 10, 10}});
    testing_support::PumpFor(200);
    ASSERT_TRUE(SetCursorPos(321, 234));
    common::Point pt{};
    ASSERT_TRUE(ws.GetCursorPos(pt));
    EXPECT_EQ(pt, (common::Point{321, 234}));
    common::Point physical{};
    ASSERT_TRUE(ws.GetPhysicalCursorPos(physical));
    EXPECT_EQ(physical, pt);
}

// The least rights that give a process's path: what an elevated process grants a normal one.
TEST(Win32WindowSystem, ProcessPathWithLimitedRights) {
    winsys::WindowSystem& ws = winsys::Win32();
    wchar_t own[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, own, MAX_PATH), 0u);
    auto limited = ws.OpenProcessLimited(GetCurrentProcessId());
    ASSERT_NE(limited, nullptr);
    wchar_t path[MAX_PATH] = {};
    const DWORD n = limited->QueryFullProcessImageName(path, MAX_PATH);
    EXPECT_EQ(n, wcslen(own));
    EXPECT_EQ(_wcsicmp(path, own), 0);
    EXPECT_EQ(limited->QueryFullProcessImageName(path, 4), 0u) << "too small a buffer fails";
    EXPECT_EQ(ws.OpenProcessLimited(0xFFFFFFF0u), nullptr) << "no such process";
}

TEST(Win32WindowSystem, DestroyedWindowFailsEveryQuery) {
    winsys::WindowSystem& ws = winsys::Win32();
    HWND gone;
    {
        auto w = CreateTestWindow({.rect = {0, 0, 10, 10}});
        gone = w.get();
        EXPECT_TRUE(ws.IsWindow(gone));
    }
    common::Rect rc{1, 2, 3, 4};
    EXPECT_FALSE(ws.IsWindow(gone));
    EXPECT_FALSE(ws.GetWindowRect(gone, rc));
    LRESULT r = 5;
    EXPECT_FALSE(ws.SendMessageTimeout(gone, WM_GETTEXTLENGTH, 0, 0, &r));
    EXPECT_EQ(r, 0);
}

TEST(Win32WindowSystem, OwnProcessGivesItsExePathInBothForms) {
    winsys::WindowSystem& ws = winsys::Win32();
    auto w = CreateTestWindow({.rect = {0, 0, 10, 10}});
    DWORD pid = 0;
    ws.GetWindowThreadProcessId(w.get(), &pid);
    EXPECT_EQ(pid, GetCurrentProcessId());
    auto process = ws.OpenProcess(pid);
    ASSERT_NE(process, nullptr);
    wchar_t module[261] = {};
    ASSERT_NE(process->GetModuleFileNameEx(module, 260), 0u);
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    EXPECT_EQ(_wcsicmp(module, own), 0);
    wchar_t image[261] = {};
    ASSERT_NE(process->GetProcessImageFileName(image, 260), 0u);
    EXPECT_EQ(std::wstring(image).rfind(L"\\Device\\", 0), 0u) << "not in device form";
}

TEST(Win32WindowSystem, ProcessThatCannotBeOpenedGivesNothing) {
    EXPECT_EQ(winsys::Win32().OpenProcess(0xFFFFFFF0u), nullptr);
}

// A window whose thread stops pumping: the send gives up, bounded by the time-out.
TEST(Win32WindowSystem, SendToAWindowThatDoesNotAnswerIsBounded) {
    std::atomic<HWND> hwnd{nullptr};
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread blocked([&] {
        auto w = CreateTestWindow({.rect = {0, 0, 10, 10}, .text = L"stuck"});
        hwnd = w.get();
        WaitForSingleObject(release, 20000);  // never pumps messages until released
    });
    while (!hwnd) Sleep(1);
    const DWORD start = GetTickCount();
    LRESULT r = 7;
    const bool answered = winsys::Win32().SendMessageTimeout(hwnd, WM_GETTEXTLENGTH, 0, 0, &r);
    const DWORD elapsed = GetTickCount() - start;
    SetEvent(release);
    blocked.join();
    CloseHandle(release);
    EXPECT_FALSE(answered);
    EXPECT_LT(elapsed, 3000u);
}

TEST(Win32WindowSystem, SystemDirectoryReportsItsSizeFirst) {
    winsys::WindowSystem& ws = winsys::Win32();
    const UINT needed = ws.GetSystemDirectory(nullptr, 0);
    ASSERT_GT(needed, 1u);
    std::wstring buf(needed, L'\0');
    EXPECT_EQ(ws.GetSystemDirectory(buf.data(), needed), needed - 1);
}

TEST(Win32WindowSystem, DriveLettersMapToDevices) {
    winsys::WindowSystem& ws = winsys::Win32();
    const DWORD drives = ws.GetLogicalDrives();
    ASSERT_NE(drives & (1u << 2), 0u) << "no drive C:";
    wchar_t device[260] = {};
    ASSERT_NE(ws.QueryDosDevice(L"C:", device, 260), 0u);
    EXPECT_EQ(std::wstring(device).rfind(L"\\Device\\", 0), 0u);
}

}  // namespace
