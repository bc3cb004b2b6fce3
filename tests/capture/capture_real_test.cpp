// Facts and the capture cycle against real windows and controls under Wine.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "capture/capture_cycle.h"
#include "capture/window_facts.h"
#include "common/text.h"
#include "tests/capture/recording_host.h"
#include "tests/fixture/fixture_hang.h"
#include "tests/support/test_windows.h"
#include "winsys/fake_winsys.h"

namespace {

using testing_support::CreateTestWindow;
using testing_support::PumpMessages;

LRESULT CALLBACK AbsurdLengthProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETTEXTLENGTH) return 0x7FFFFFFF;
    if (msg == LB_GETTEXTLEN || msg == CB_GETLBTEXTLEN) return -7;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

const wchar_t* AbsurdClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = AbsurdLengthProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KelvoAbsurd";
        RegisterClassExW(&wc);
        registered = true;
    }
    return L"KelvoAbsurd";
}

class RealControls : public testing::Test {
  protected:
    void SetUp() override {
        capture::Options().fastText = true;
        top_ = CreateTestWindow(
            {.rect = {200, 200, 600, 500}, .text = L"Fixture", .exStyle = WS_EX_TOPMOST});
        listSel_ = Control(L"LISTBOX", {10, 10, 110, 90}, LBS_NOTIFY);
        listNone_ = Control(L"LISTBOX", {120, 10, 220, 90}, LBS_NOTIFY);
        listEmpty_ = Control(L"LISTBOX", {230, 10, 330, 90}, LBS_NOTIFY);
        combo_ = Control(L"COMBOBOX", {10, 100, 150, 300}, CBS_DROPDOWNLIST);
        edit_ = Control(L"EDIT", {160, 100, 300, 125}, ES_AUTOHSCROLL);
        absurd_ = Control(AbsurdClass(), {10, 200, 100, 250}, 0);
        for (HWND list : {listSel_, listNone_}) {
            for (const wchar_t* s : {L"alpha", L"beta", L"gamma"})
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
        SendMessageW(listSel_, LB_SETCURSEL, 2, 0);
        for (const wchar_t* s : {L"赤", L"緑"})
            SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessageW(combo_, CB_SETCURSEL, 1, 0);
        SetWindowTextW(edit_, L"エディット");
        PumpMessages();
    }
    void TearDown() override { capture::Options().fastText = true; }

    HWND Control(const wchar_t* cls, common::Rect rc, DWORD style) {
        children_.push_back(CreateTestWindow(
            {.parent = top_.get(), .rect = rc, .style = WS_VISIBLE | style, .className = cls}));
        return children_.back().get();
    }

    common::UniqueWindow top_;
    std::vector<common::UniqueWindow> children_;
    HWND listSel_{}, listNone_{}, listEmpty_{}, combo_{}, edit_{}, absurd_{};
};

TEST_F(RealControls, TextsWithFastTextOnAndOff) {
    struct Case {
        HWND* hwnd;
        const wchar_t* slow;
        const wchar_t* fast;
    };
    const Case cases[] = {
        {&listSel_, L"gamma", L""},
        {&listNone_, L"alpha", L""},
        {&listEmpty_, L"", L""},
        {&combo_, L"緑", L"緑"},  // a drop-down list shows its selection as its text
        {&edit_, L"エディット", L"エディット"},
        {&absurd_, L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(capture::ReadWindowText(*c.hwnd, false), c.slow)
            << capture::GetWindowClassName(*c.hwnd).size();
        EXPECT_EQ(capture::ReadWindowText(*c.hwnd, true), c.fast);
    }
}

// A window of another process that stops answering: every message gives up within its
// time-out, so reading its text is bounded. Its child holds no text of its own and answers
// WM_GETTEXT with one (fixture_hang.h): the same read finds it while the child answers, and an
// empty text once the system counts the thread as hung.
TEST(RealWindows, WindowThatStopsAnsweringIsReadWithinBounds) {
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --hang-on-request KelvoHung");
    HWND top = testing_support::WaitForWindow(L"KelvoFixture", L"KelvoHung", 10000);
    ASSERT_NE(top, nullptr);
    HWND child = nullptr;
    for (DWORD start = GetTickCount(); !child && GetTickCount() - start < 5000; Sleep(20)) {
        child = GetWindow(top, GW_CHILD);  // the fixture makes its child right after
    }
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(capture::ReadWindowText(child, true), L"") << "the text is only a message's answer";
    EXPECT_EQ(capture::ReadWindowText(child, false), fixture::kMessageText);

    ASSERT_TRUE(PostMessageW(top, fixture::kMsgStopAnswering, 0, 0));
    // The system counts a thread as hung some seconds after it stopped answering.
    for (DWORD start = GetTickCount(); !IsHungAppWindow(top); Sleep(100)) {
        ASSERT_LT(GetTickCount() - start, 20000u) << "the fixture never counted as hung";
    }
    const DWORD start = GetTickCount();
    EXPECT_EQ(capture::ReadWindowText(child, false), L"");
    EXPECT_EQ(capture::ReadWindowText(top, false), L"KelvoHung");  // the title needs no message
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_LT(elapsed, 5000u) << "every message is bounded";
}

TEST_F(RealControls, RecordOfAControl) {
    capture::WindowRecord r;
    r.hwnd = edit_;
    capture::FillWindowRecord(r, nullptr);
    EXPECT_EQ(r.className, L"Edit");
    EXPECT_EQ(r.realClassName, L"Edit");
    EXPECT_EQ(r.text, L"エディット");
    EXPECT_EQ(r.windowBounds, (common::Bounds{160, 100, 140, 25}));
    EXPECT_EQ(r.screenRect, (common::Rect{360, 300, 500, 325}));
    EXPECT_TRUE(r.visible);
    EXPECT_TRUE(r.enabled);
    EXPECT_TRUE(r.unicode);
}

TEST_F(RealControls, WholeCaptureOverTheFixture) {
    RecordingHost host;
    capture::CaptureCycle cycle(host);
    host.cycle = &cycle;
    capture::Options().fastText = false;
    ASSERT_TRUE(SetCursorPos(400, 310));  // over the edit control
    cycle.CaptureNow();
    const std::vector<std::wstring> expected{L"KelvoTestPlain", L"ListBox",  L"ListBox",
                                             L"ListBox",        L"ComboBox", L"Edit",
                                             L"KelvoAbsurd"};
    std::vector<std::wstring> names = host.ClassNames();
    // A combo box may have child windows of its own (its list); keep the windows we made.
    std::erase_if(names, [](const std::wstring& n) { return n == L"ComboLBox"; });
    EXPECT_EQ(names, expected);
    EXPECT_EQ(host.Handle(1), top_.get());
    ASSERT_EQ(host.MarkedRows().size(), 1u);
    EXPECT_EQ(host.Handle(host.MarkedRows()[0]), edit_);
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    EXPECT_EQ(_wcsicmp(host.Picture().exePath.c_str(), exe), 0);
    EXPECT_EQ(host.Picture().point, (common::Point{400, 310}));
}

TEST(RealWindows, RegionThatExcludesTheCursorShowsTheWindowBelow) {
    auto below = CreateTestWindow({.rect = {100, 100, 400, 400}, .exStyle = WS_EX_TOPMOST});
    auto shaped = CreateTestWindow({.rect = {100, 100, 400, 400}, .exStyle = WS_EX_TOPMOST});
    SetWindowRgn(shaped.get(), CreateRectRgn(0, 0, 100, 100), TRUE);
    PumpMessages();
    EXPECT_EQ(capture::GetTopWindowUnderPoint({150, 150}), shaped.get());
    EXPECT_EQ(capture::GetTopWindowUnderPoint({300, 300}), below.get());
}

TEST(RealWindows, LayeredClickThroughOverlay) {
    auto below = CreateTestWindow({.rect = {100, 100, 400, 400}, .exStyle = WS_EX_TOPMOST});
    auto overlay = CreateTestWindow(
        {.rect = {100, 100, 400, 400},
         .exStyle = WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW});
    auto inner = CreateTestWindow({.parent = overlay.get(), .rect = {50, 50, 150, 150}});
    SetLayeredWindowAttributes(overlay.get(), 0, 128, LWA_ALPHA);
    PumpMessages();
    EXPECT_EQ(capture::GetWindowUnderPoint({200, 200}), inner.get());
    SetLayeredWindowAttributes(overlay.get(), 0, 0, LWA_ALPHA);
    PumpMessages();
    EXPECT_EQ(capture::GetTopWindowUnderPoint({200, 200}), below.get());
}

TEST(RealWindows, ExePathOfAnotherProcess) {
    wchar_t cmd[] = L"notepad.exe";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    common::UniqueProcess process(pi.hProcess);
    common::UniqueKernelHandle thread(pi.hThread);
    WaitForInputIdle(process.get(), 10000);
    HWND found = nullptr;
    for (int i = 0; i < 100 && !found; ++i) {
        struct Search {
            DWORD pid;
            HWND hwnd;
        } s{pi.dwProcessId, nullptr};
        EnumWindows(
            [](HWND h, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                DWORD pid = 0;
                GetWindowThreadProcessId(h, &pid);
                if (pid == s->pid && IsWindowVisible(h)) {
                    s->hwnd = h;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&s));
        found = s.hwnd;
        if (!found) Sleep(100);
    }
    ASSERT_NE(found, nullptr);
    const std::wstring path = capture::GetWindowExeName(found);
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), 10000);
    ASSERT_GT(path.size(), 12u);
    EXPECT_EQ(_wcsicmp(path.substr(path.size() - 12).c_str(), L"\\notepad.exe"), 0) << path.size();
    EXPECT_EQ(path[1], L':');
}

// The pointer over the bare desktop, on the real system and on the fake alike: the desktop has
// no root, so no top-level window is found, nothing is enumerated, and the capture shows one
// empty row, marked, with no executable.
class BareDesktop : public testing::TestWithParam<bool> {};

TEST_P(BareDesktop, CaptureShowsOneEmptyRow) {
    winsys::FakeWindowSystem fake;
    fake.Add({.className = L"Top", .rect = {0, 0, 400, 300}});
    std::optional<winsys::ScopedWindowSystem> scope;
    common::Point pt;
    if (GetParam()) {
        // The bottom right corner of the screen, where no test puts a window. A window of a
        // program that an earlier test ended may still be on the list for a moment.
        pt = {GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3};
        ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
        const auto windowThere = [&] {
            bool found = false;
            winsys::Win32().EnumWindows([&](HWND h) {
                common::Rect rc;
                found = winsys::Win32().IsWindowVisible(h) &&
                        winsys::Win32().GetWindowRect(h, rc) && rc.Contains(pt);
                return !found;
            });
            return found;
        };
        for (DWORD start = GetTickCount(); windowThere() && GetTickCount() - start < 10000;)
            Sleep(50);
        ASSERT_FALSE(windowThere()) << "a window is in the way";
        ASSERT_EQ(WindowFromPoint({pt.x, pt.y}), GetDesktopWindow());
    } else {
        scope.emplace(fake);
        pt = {1900, 1060};
        fake.SetCursor(pt);
    }
    winsys::WindowSystem& ws = winsys::Current();
    EXPECT_EQ(ws.GetAncestor(ws.WindowFromPoint(pt), GA_ROOT), nullptr);
    EXPECT_EQ(capture::GetTopWindowUnderPoint(pt), nullptr);

    RecordingHost host;
    capture::CaptureCycle cycle(host);
    host.cycle = &cycle;
    cycle.CaptureNow();
    std::string names;
    for (size_t i = 0; i < cycle.List().size(); ++i)
        names += common::WideToUtf8(cycle.List()[i].className) + " ";
    ASSERT_EQ(cycle.List().size(), 1u) << names;
    EXPECT_EQ(cycle.List()[0].hwnd, nullptr);
    EXPECT_EQ(cycle.List()[0].className, L"");
    EXPECT_EQ(host.RowCount(), 2);
    EXPECT_EQ(host.MarkedRows(), std::vector<size_t>{1});
    EXPECT_EQ(host.Marks(1), RowMarksOf(0, true)) << "an empty row, marked frontmost only";
    EXPECT_EQ(host.Picture().exePath, L"");
    EXPECT_EQ(host.Picture().point, pt);
}

INSTANTIATE_TEST_SUITE_P(RealAndFake, BareDesktop, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Real" : "Fake"; });

}  // namespace
