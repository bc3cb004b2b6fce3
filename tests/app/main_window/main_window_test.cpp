// The main window as the program creates it, on real windows under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "app/main_window/font_metrics.h"
#include "capture/window_facts.h"
#include "tests/app/main_window/app_fixture.h"

namespace {

using testing_support::CreateTestWindow;
using testing_support::PumpMessages;

// The handle cell as the grid shows it: 8 hexadecimal digits and the signed 32-bit value.
std::wstring ExpectedHandleCell(HWND hwnd) {
    const auto value = static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd));
    wchar_t text[32];
    swprintf(text, 32, L"%08X %d", static_cast<uint32_t>(value), value);
    return text;
}

class MainWindowTest : public app_testing::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Open();
    }
    std::vector<std::wstring> Headers() {
        std::vector<std::wstring> h;
        for (int c = 0; c < grid().ColCount(); ++c) h.push_back(ShownCell(c, 0));
        return h;
    }
};

// Before its first message is handled: the capture timer's first tick (100 ms after the start)
// has not run, whatever the time the start took.
class MainWindowStartTest : public app_testing::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Open(false);
    }
    std::vector<std::wstring> Headers() {
        std::vector<std::wstring> h;
        for (int c = 0; c < grid().ColCount(); ++c) h.push_back(ShownCell(c, 0));
        return h;
    }
};

TEST_F(MainWindowStartTest, StartsWithTheDesignTimeLayout) {
    EXPECT_TRUE(window_->IsLive());
    EXPECT_EQ(grid().RowCount(), 5);
    EXPECT_EQ(grid().ColWidth(0), 0);
    EXPECT_EQ(Headers(), (std::vector<std::wstring>{L"", L"クラス名", L"ハンドル", L"テキスト",
                                                    L"Wサイズ", L"Cサイズ", L"C原点", L"Rect",
                                                    L"ID", L"Unicode", L"Visible", L"Enabled"}));
    for (int r = 1; r < grid().RowCount(); ++r) {
        for (int c = 0; c < grid().ColCount(); ++c) EXPECT_EQ(ShownCell(c, r), L"");
    }
    EXPECT_EQ(window_->ExeLabel().Caption(), L"");
    EXPECT_EQ(window_->Caption(), app::kAppTitle);
    EXPECT_EQ(window_->ApiCaption(),
              L"API Test DwmGetWindowAttribute/dwAttribute: DWMWA_NCRENDERING_ENABLED");
    EXPECT_TRUE(window_->CaptureTimer().Enabled());
    EXPECT_EQ(window_->CaptureTimer().Interval(), 100u);
    static_assert(app::MainWindow::kIdlePeriodMs == 1000);
    // The rows take the height the grid font needs.
    EXPECT_EQ(grid().DefaultRowHeight(), app::GetFontTextHeight(grid().GetFont(), L"A", 0) + 4);
}

TEST_F(MainWindowTest, SystemMenuAndCaptionHaveNoMaximize) {
    HMENU system = GetSystemMenu(window_->Hwnd(), FALSE);
    EXPECT_EQ(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(system, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    const LONG style = GetWindowLongW(window_->Hwnd(), GWL_STYLE);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_NE(style & WS_THICKFRAME, 0);
    EXPECT_EQ(GetWindow(window_->Hwnd(), GW_OWNER), ui::Application::Instance().OwnerWindow());
}

TEST_F(MainWindowTest, CaptureOverAFixtureFillsTheRows) {
    auto top = CreateTestWindow(
        {.rect = {60, 60, 460, 360}, .text = L"Fixture", .exStyle = WS_EX_TOPMOST});
    auto a =
        CreateTestWindow({.parent = top.get(), .rect = {10, 10, 210, 160}, .text = L"A", .id = 7});
    auto a1 =
        CreateTestWindow({.parent = a.get(), .rect = {20, 20, 120, 70}, .text = L"A1", .id = -1});
    auto hidden = CreateTestWindow(
        {.parent = top.get(), .rect = {220, 10, 300, 60}, .text = L"H", .style = 0});
    PumpMessages();
    ASSERT_TRUE(SetCursorPos(100, 100));  // inside A1
    window_->CaptureNow();

    ASSERT_EQ(grid().RowCount(), 5);
    const HWND expected[] = {top.get(), a.get(), a1.get(), hidden.get()};
    const wchar_t* const texts[] = {L"Fixture", L"A", L"A1", L"H"};
    for (int r = 1; r <= 4; ++r) {
        HWND h = expected[r - 1];
        EXPECT_EQ(ShownCell(1, r), L"KelvoTestPlain");
        EXPECT_EQ(ShownCell(2, r), ExpectedHandleCell(h));
        EXPECT_EQ(ShownCell(3, r), texts[r - 1]);
    }
    EXPECT_EQ(ShownCell(4, 3), L"20,20 100x50");   // A1 in A's client coordinates
    EXPECT_EQ(ShownCell(7, 3), L"90,90,190,140");  // A1 on the screen
    EXPECT_EQ(ShownCell(8, 3), L"-1");
    EXPECT_EQ(ShownCell(10, 4), L"False");
    // Flags: A1 is the frontmost window; H is invisible and away from the cursor.
    EXPECT_EQ(MarksCode(1), 0);
    EXPECT_EQ(MarksCode(2), 2 << 16);
    EXPECT_EQ(MarksCode(3), (3 << 16) | 1);
    EXPECT_EQ(MarksCode(4), (2 << 16) | 6);
    EXPECT_EQ(window_->Caption(), L"ウィンドウ情報 (100,100)");
    EXPECT_FALSE(window_->ExeLabel().Caption().empty());
}

// A capture of a thousand windows writes every row with no per-cell work for the window system:
// the grid asks for one repaint, when the capture is over, whether the rows are new or rewritten.
// The API test chosen, GetWindowText, answers each window's own text.
TEST_F(MainWindowTest, ACaptureOfAThousandWindowsAsksForOneRepaint) {
    Close();
    app_testing::WriteIni("[Index]\r\nAPIIndex=10\r\nParamIndex=0\r\n");
    Open();
    ASSERT_EQ(tools_.ApiTest().ApiName(), L"GetWindowText");
    auto top = CreateTestWindow(
        {.rect = {60, 60, 460, 360}, .text = L"Fixture", .exStyle = WS_EX_TOPMOST});
    std::vector<common::UniqueWindow> children;
    for (int i = 0; i < 999; ++i) {
        const int x = i % 50;
        const int y = i % 30;
        children.push_back(CreateTestWindow({.parent = top.get(),
                                             .rect = {x, y, x + 100, y + 60},
                                             .text = L"w" + std::to_wstring(i)}));
    }
    PumpMessages();
    ASSERT_TRUE(SetCursorPos(100, 100));
    int requests = 0;
    grid().OnInvalidate = [&](const RECT*) { ++requests; };
    for (const char* capture : {"first, new rows", "second, rewritten rows"}) {
        SCOPED_TRACE(capture);
        requests = 0;
        window_->CaptureNow();
        EXPECT_EQ(requests, 1);
        ASSERT_EQ(grid().RowCount(), 1001);
        EXPECT_EQ(ShownCell(1, 1000), L"KelvoTestPlain");
        EXPECT_EQ(ShownCell(3, 1000), L"w998");
        // w998 lies at (48, 8) in the fixture's client area, left of the cursor.
        EXPECT_EQ(MarksCode(1000), (2 << 16) | 2);
        app_testing::Pump();
    }
    grid().OnInvalidate = nullptr;
    ASSERT_EQ(window_->Records().size(), 1000u);
    EXPECT_EQ(window_->Records()[0].apiTest, L"Fixture");
    for (size_t i : {size_t{1}, size_t{500}, size_t{999}}) {
        EXPECT_EQ(window_->Records()[i].apiTest, L"w" + std::to_wstring(i - 1));
    }
}

TEST_F(MainWindowTest, EachWheelMessageScrollsOneRow) {
    grid().SetRowCount(200);
    grid().SetTopRow(50);
    const int top = grid().TopRow();
    SendMessageW(grid().Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-360)), 0);
    EXPECT_EQ(grid().TopRow(), top + 1) << "three notches in one message: one row";
    SendMessageW(grid().Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    SendMessageW(grid().Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(grid().TopRow(), top - 1);
}

TEST_F(MainWindowTest, HidingAColumnMovesTheLaterOnesLeftAndKeepsTheirWidths) {
    ui::PopupMenu& columns = window_->ColumnMenu();
    const int sizeWidth = window_->ColumnWidth(3);
    columns.Items()[2]->Click();  // テキスト
    EXPECT_EQ(grid().ColCount(), 11);
    EXPECT_EQ(ShownCell(3, 0), L"Wサイズ");
    EXPECT_EQ(grid().ColWidth(3), sizeWidth);
    columns.Items()[0]->Click();  // the class name cannot be hidden
    EXPECT_EQ(ShownCell(1, 0), L"クラス名");
    columns.Items()[2]->Click();
    EXPECT_EQ(ShownCell(3, 0), L"テキスト");
}

TEST_F(MainWindowTest, SizeFitMakesTheClientAreaExactlyTheGrid) {
    window_->ActionOf(app::MainAction::SizeToFit).Execute();
    int width = 0;
    for (int c = 0; c < grid().ColCount(); ++c) width += grid().ColWidth(c) + 1;
    EXPECT_EQ(window_->ClientWidth(), width);
    EXPECT_EQ(window_->ClientHeight(), grid().RowCount() * (grid().DefaultRowHeight() + 1) + 19);
}

// Exit hides the window before it closes, so it is gone from the screen before anything is
// written.
LRESULT CALLBACK WatchProc(int code, WPARAM wParam, LPARAM lParam);
HWND g_watched;
std::vector<UINT> g_seen;

LRESULT CALLBACK WatchProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->hwnd == g_watched &&
        ((msg->message == WM_SHOWWINDOW && msg->wParam == FALSE) || msg->message == WM_DESTROY))
        g_seen.push_back(msg->message);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MainWindowTest, ExitHidesBeforeClosing) {
    g_watched = window_->Hwnd();
    g_seen.clear();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchProc, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    window_->ActionOf(app::MainAction::Exit).Execute();
    PumpMessages();
    UnhookWindowsHookEx(hook);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0], static_cast<UINT>(WM_SHOWWINDOW));
    EXPECT_EQ(g_seen[1], static_cast<UINT>(WM_DESTROY));
    EXPECT_FALSE(window_->IsLive());
    EXPECT_FALSE(window_->CaptureTimer().Enabled());
}

}  // namespace
