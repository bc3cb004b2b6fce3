// What only the fake can stage: hung and hostile windows, a tick counter about to wrap, missing
// run-time functions, processes and drives, windows vanishing during an enumeration.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "winsys/fake_winsys.h"

namespace {

using winsys::FakeKind;
using winsys::FakeWindowSystem;

TEST(FakeWindowSystem, TickCountWrapsModulo2To32) {
    FakeWindowSystem fake;
    fake.SetTick(0xFFFFFF00u);
    fake.AdvanceTick(0x200);
    EXPECT_EQ(fake.GetTickCount(), 0x100u);
}

TEST(FakeWindowSystem, HungWindowLeavesEverySendUnanswered) {
    FakeWindowSystem fake;
    HWND h = fake.Add({.text = L"busy", .hung = true});
    LRESULT r = 5;
    EXPECT_FALSE(fake.SendMessageTimeout(h, WM_GETTEXTLENGTH, 0, 0, &r));
    EXPECT_EQ(r, 0);
    // The plain text is held by the system itself and still readable.
    EXPECT_EQ(fake.GetWindowTextLength(h), 4);
}

TEST(FakeWindowSystem, CustomHandlerCanAnswerHostileValues) {
    FakeWindowSystem fake;
    HWND h = fake.Add({.onMessage = [](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_GETTEXTLENGTH) return false;
        result = 0x7FFFFFFF;
        return true;
    }});
    LRESULT r = 0;
    EXPECT_TRUE(fake.SendMessageTimeout(h, WM_GETTEXTLENGTH, 0, 0, &r));
    EXPECT_EQ(r, 0x7FFFFFFF);
    EXPECT_FALSE(fake.SendMessageTimeout(h, WM_GETTEXT, 10, 0, &r));
    ASSERT_EQ(fake.sent.size(), 2u);
    EXPECT_EQ(fake.sent[1].msg, static_cast<UINT>(WM_GETTEXT));
}

TEST(FakeWindowSystem, ComboBoxAnswersItsItems) {
    FakeWindowSystem fake;
    HWND c = fake.Add({.kind = FakeKind::ComboBox, .items = {L"x", L"yy"}, .curSel = 1});
    LRESULT r = 0;
    ASSERT_TRUE(fake.SendMessageTimeout(c, CB_GETCURSEL, 0, 0, &r));
    EXPECT_EQ(r, 1);
    ASSERT_TRUE(fake.SendMessageTimeout(c, CB_GETLBTEXTLEN, 1, 0, &r));
    EXPECT_EQ(r, 2);
    wchar_t buf[3] = {L'?', L'?', L'?'};
    ASSERT_TRUE(fake.SendMessageTimeout(c, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf), &r));
    EXPECT_STREQ(buf, L"yy");
    // A combo box knows nothing of list-box messages.
    ASSERT_TRUE(fake.SendMessageTimeout(c, LB_GETCURSEL, 0, 0, &r));
    EXPECT_EQ(r, 0);
}

TEST(FakeWindowSystem, MissingRunTimeFunctionsFail) {
    FakeWindowSystem fake;
    HWND h = fake.Add({.exStyle = WS_EX_LAYERED,
                       .layeredOk = true,
                       .layeredAlpha = 0,
                       .layeredFlags = LWA_ALPHA});
    BYTE alpha = 9;
    DWORD flags = 0;
    EXPECT_TRUE(fake.GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 0);
    fake.layeredAvailable = false;
    EXPECT_FALSE(fake.GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));

    fake.compositionEnabled = true;
    EXPECT_TRUE(fake.DwmIsCompositionEnabled());
    RECT rc{};
    EXPECT_TRUE(fake.DwmGetWindowAttribute(h, 9, &rc, sizeof rc).available);
    fake.dwmAvailable = false;
    EXPECT_FALSE(fake.DwmIsCompositionEnabled());
    EXPECT_FALSE(fake.DwmGetWindowAttribute(h, 9, &rc, sizeof rc).available);

    fake.SetCursor({5, 6});
    common::Point pt{};
    EXPECT_TRUE(fake.GetPhysicalCursorPos(pt));
    fake.physicalCursorAvailable = false;
    EXPECT_FALSE(fake.GetPhysicalCursorPos(pt));
    EXPECT_TRUE(fake.GetCursorPos(pt));
    EXPECT_EQ(pt, (common::Point{5, 6}));
}

TEST(FakeWindowSystem, ProcessesAndDrives) {
    FakeWindowSystem fake;
    fake.SetProcess(7,
                    {.moduleFileName = L"", .imageFileName = L"\\Device\\HarddiskVolume2\\a.exe"});
    fake.SetProcess(8, {.canOpen = false});
    fake.SetDrive(L'D', L"\\Device\\HarddiskVolume2");
    EXPECT_EQ(fake.OpenProcess(8), nullptr);
    EXPECT_EQ(fake.OpenProcess(9), nullptr);
    auto p = fake.OpenProcess(7);
    ASSERT_NE(p, nullptr);
    wchar_t buf[261] = {};
    EXPECT_EQ(p->GetModuleFileNameEx(buf, 260), 0u);
    EXPECT_NE(p->GetProcessImageFileName(buf, 260), 0u);
    EXPECT_STREQ(buf, L"\\Device\\HarddiskVolume2\\a.exe");
    EXPECT_EQ(fake.GetLogicalDrives(), 1u << 3);
    wchar_t dev[64] = {};
    EXPECT_EQ(fake.QueryDosDevice(L"D:", dev, 64), 25u);
    EXPECT_STREQ(dev, L"\\Device\\HarddiskVolume2");
    EXPECT_EQ(fake.QueryDosDevice(L"E:", dev, 64), 0u);
}

TEST(FakeWindowSystem, WindowDestroyedBeforeItsTurnIsNotReported) {
    FakeWindowSystem fake;
    HWND top = fake.Add({});
    HWND a = fake.Add({.parent = top});
    HWND b = fake.Add({.parent = top});
    fake.onEnumChild = [&](HWND h) {
        if (h == a) fake.Destroy(b);
    };
    std::vector<HWND> seen;
    fake.EnumChildWindows(top, [&](HWND h) {
        seen.push_back(h);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<HWND>{a}));
    EXPECT_FALSE(fake.IsWindow(b));
}

TEST(FakeWindowSystem, ClickThroughLayeredWindowIsPassedOverByWindowFromPoint) {
    FakeWindowSystem fake;
    HWND overlay =
        fake.Add({.rect = {0, 0, 100, 100}, .exStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT});
    HWND below = fake.Add({.rect = {0, 0, 100, 100}});
    EXPECT_EQ(fake.WindowFromPoint({50, 50}), below);
    fake.Get(overlay).exStyle = WS_EX_LAYERED;
    EXPECT_EQ(fake.WindowFromPoint({50, 50}), overlay);
    fake.BringToTop(below);
    EXPECT_EQ(fake.WindowFromPoint({50, 50}), below);
}

TEST(FakeWindowSystem, KeysAndMetrics) {
    FakeWindowSystem fake;
    fake.SetMetric(SM_SWAPBUTTON, 1);
    fake.SetKeyDown(VK_SHIFT, true);
    EXPECT_EQ(fake.GetSystemMetrics(SM_SWAPBUTTON), 1);
    EXPECT_NE(fake.GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(fake.GetAsyncKeyState(VK_CONTROL), 0);
}

}  // namespace
