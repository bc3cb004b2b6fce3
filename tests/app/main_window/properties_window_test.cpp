// The properties window as the main window drives it: Alt+Enter, the window it shows live and
// paused, what closing it does, and messages that arrive while it reads another window.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "app/properties_window/properties_window.h"
#include "capture/properties/window_properties.h"
#include "tests/app/main_window/app_fixture.h"
#include "ui/clipboard.h"

namespace {

using app_testing::IniPath;
using app_testing::Pump;
using app_testing::ReadBytes;
using app_testing::SendKeys;
using testing_support::CreateTestWindow;
using testing_support::PumpMessages;

std::wstring CaptionOf(HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

std::wstring ExpectedCaption(HWND hwnd) {
    wchar_t handle[16] = {};
    swprintf(handle, 16, L"%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(hwnd)));
    return std::wstring(L"プロパティ - KelvoTestPlain ") + handle;
}

// A window whose first WM_GETTEXTLENGTH during a properties read (its first bounded send) runs an
// action from inside the read, as a message another program sends while the read waits does.
struct Reentry {
    static inline std::function<void()> action;
    static inline WNDPROC previous = nullptr;
    static inline app::ToolWindows* tools = nullptr;  // the test's, while installed
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        const app::PropertiesWindow* window = tools ? tools->PropertiesIfOpen() : nullptr;
        if (msg == WM_GETTEXTLENGTH && action && window && window->Reading())
            std::exchange(action, nullptr)();
        return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    }
    static void Install(app::ToolWindows& windows, HWND hwnd, std::function<void()> run) {
        tools = &windows;
        action = std::move(run);
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == &Proc) return;
        previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
};

class PropertiesWindowTest : public app_testing::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        top_ = CreateTestWindow(
            {.rect = {60, 60, 460, 360}, .text = L"Fixture", .exStyle = WS_EX_TOPMOST});
        child_ = CreateTestWindow({.parent = top_.get(), .rect = {10, 10, 210, 160}, .text = L"A"});
        PumpMessages();
        ASSERT_TRUE(SetCursorPos(100, 100));  // inside the child
        Open();
    }
    void TearDown() override {
        Reentry::action = nullptr;
        Reentry::tools = nullptr;
        AppFixture::TearDown();
    }
    app::PropertiesWindow& Properties() { return tools_.Properties(); }
    std::string SavedIni() {
        Close();
        return ReadBytes(IniPath());
    }

    common::UniqueWindow top_;
    common::UniqueWindow child_;
};

TEST_F(PropertiesWindowTest, CommandInTheTableAndMenuAfterTheHighlight) {
    ui::Action& action = Action(app::MainAction::Properties);
    EXPECT_EQ(action.Caption(), L"プロパティ(&P)");
    EXPECT_EQ(action.Hint(), L"ウィンドウの詳しい情報を表示します");
    EXPECT_EQ(action.GetShortCut().ToText(), L"Alt+Enter");
    EXPECT_EQ(action.Category(), L"ウィンドウ");
    const auto& items = window_->MainMenu().Items();
    ASSERT_GT(items.size(), 5u);
    EXPECT_EQ(items[4]->GetAction(), &window_->ActionOf(app::MainAction::Highlight));
    EXPECT_EQ(items[5]->GetAction(), &action);
    // A tool window owned by the program's owner window, as the API-test window.
    ASSERT_NE(tools_.PropertiesIfOpen(), nullptr);
    EXPECT_EQ(GetWindow(Properties().Hwnd(), GW_OWNER), ui::Application::Instance().OwnerWindow());
    EXPECT_NE(GetWindowLongW(Properties().Hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(GetWindowLongW(Properties().Hwnd(), GWL_STYLE) & WS_THICKFRAME, 0);
}

// Stay on top takes the properties window into the topmost band with the main window, also when
// it is shown after the option was set.
TEST_F(PropertiesWindowTest, StaysOnTopWithTheMainWindow) {
    auto topmost = [](HWND hwnd) {
        return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    ASSERT_FALSE(Checked(app::MainAction::StayOnTop));
    Action(app::MainAction::StayOnTop).Execute();
    Action(app::MainAction::Properties).Execute();
    ASSERT_TRUE(Properties().Visible());
    EXPECT_TRUE(topmost(window_->Hwnd()));
    EXPECT_TRUE(topmost(Properties().Hwnd()));
    Action(app::MainAction::StayOnTop).Execute();
    EXPECT_FALSE(topmost(Properties().Hwnd()));

    // Started on top with the window open: it is created after the program went into the band.
    Close();
    app_testing::WriteIni("[Option]\r\nStayOnTop=1\r\nPropertiesWindow=1\r\n");
    Open();
    ASSERT_TRUE(Checked(app::MainAction::StayOnTop));
    ASSERT_TRUE(Properties().Visible());
    EXPECT_TRUE(topmost(Properties().Hwnd()));
}

// Alt+Enter in the main window opens the window on the bold row's window, and paused it follows
// the selected row.
TEST_F(PropertiesWindowTest, AltEnterShowsTheFrontmostWindowAndTheSelectedRowWhenPaused) {
    window_->CaptureNow();
    ASSERT_NE(tools_.PropertiesIfOpen(), nullptr);
    EXPECT_FALSE(Properties().Visible());
    SetForegroundWindow(window_->Hwnd());
    Pump(50);
    SendKeys({VK_MENU, VK_RETURN});
    Pump(300);
    ASSERT_TRUE(Checked(app::MainAction::Properties));
    ASSERT_TRUE(Properties().Visible());
    EXPECT_EQ(Properties().ShownWindow(), child_.get());
    EXPECT_EQ(CaptionOf(Properties().Hwnd()), ExpectedCaption(child_.get()));
    EXPECT_EQ(*capture::FindProperty(Properties().List(), capture::kSectionWindow, L"Text"), L"A");
    // The last section: the window's selectors, every form of a control.
    ASSERT_FALSE(Properties().List().empty());
    const capture::PropertySection& selectors = Properties().List().back();
    EXPECT_EQ(selectors.name, L"セレクター");
    ASSERT_EQ(selectors.lines.size(), 6u);
    EXPECT_EQ(selectors.lines[0].name, L"AutoIt window");
    EXPECT_EQ(selectors.lines[3].name, L"AutoHotkey ClassNN");
    EXPECT_EQ(selectors.lines[3].value, std::wstring(testing_support::kPlainClass) + L"1");
    EXPECT_EQ(selectors.lines[5].name, L"Path");

    // Paused, the selected row: the top-level window is row 1.
    Action(app::MainAction::Pause).Execute();
    SetForegroundWindow(window_->Hwnd());
    Pump(50);
    while (grid().Row() > 1) SendKeys({VK_UP});
    SendKeys({VK_DOWN});
    ASSERT_EQ(grid().Row(), 2);
    EXPECT_EQ(Properties().ShownWindow(), child_.get());
    SendKeys({VK_UP});
    ASSERT_EQ(grid().Row(), 1);
    EXPECT_EQ(Properties().ShownWindow(), top_.get());
    EXPECT_EQ(CaptionOf(Properties().Hwnd()), ExpectedCaption(top_.get()));

    // The command toggles: the window hides and the option is off at the end.
    Action(app::MainAction::Properties).Execute();
    EXPECT_FALSE(Properties().Visible());
    const std::string ini = SavedIni();
    EXPECT_NE(ini.find("PropertiesWindow=0"), std::string::npos) << ini;
}

// Keys in the properties window: Ctrl+C the selected line ("name<TAB>value", a heading as
// "[Section]"), F2 every line with the headings, as the command line's text.
TEST_F(PropertiesWindowTest, CtrlCCopiesTheSelectedLineAndF2TheWholeList) {
    window_->CaptureNow();
    Action(app::MainAction::Properties).Execute();
    ASSERT_EQ(Properties().ShownWindow(), child_.get());
    SetForegroundWindow(Properties().Hwnd());
    Pump(50);
    ui::StringGrid& list = Properties().Grid();
    ASSERT_EQ(list.Cell(1, 1), L"Window");
    ASSERT_EQ(list.Cell(1, 2), L"Handle");
    struct Case {
        int row;
        std::wstring text;
    };
    for (const Case& c : {Case{1, L"[Window]"}, Case{2, L"Handle\t" + list.Cell(2, 2)}}) {
        list.SetSelection(1, c.row);
        ui::SetClipboardText(L"-");
        SendKeys({VK_CONTROL, 'C'});
        EXPECT_EQ(ui::GetClipboardText(), c.text);
    }
    ui::SetClipboardText(L"-");
    SendKeys({VK_F2});
    const std::wstring all = ui::GetClipboardText();
    EXPECT_EQ(all, capture::PropertiesText(Properties().List()));
    for (const wchar_t* heading :
         {L"[Window]\r\n", L"[Styles]\r\n", L"[Class]\r\n", L"[Process and thread]\r\n",
          L"[DPI]\r\n", L"[Properties]\r\n", L"[Scroll bars]\r\n"})
        EXPECT_NE(all.find(heading), std::wstring::npos) << heading;
    EXPECT_NE(all.find(L"Text\tA\r\n"), std::wstring::npos);
}

// The user's close (caption button, system menu, Alt+F4: SC_CLOSE) hides the window and the
// option follows. A WM_CLOSE from anything else (taskkill sends one to every window) ends the
// program, whichever window hears it first, with the option as the user left it; the window's
// bounds are saved as it goes.
TEST_F(PropertiesWindowTest, ClosedByTheUserItHidesClosedFromOutsideTheProgramEnds) {
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wParam;
        bool programEnds;
        const char* option;
    };
    for (const Case& c : {Case{"user", WM_SYSCOMMAND, SC_CLOSE, false, "PropertiesWindow=0"},
                          Case{"outside", WM_CLOSE, 0, true, "PropertiesWindow=1"}}) {
        SCOPED_TRACE(c.name);
        DeleteFileW(IniPath().c_str());
        if (!window_ || !window_->Hwnd()) Open();
        Action(app::MainAction::Properties).Execute();
        ASSERT_TRUE(Properties().Visible());
        SendMessageW(Properties().Hwnd(), c.msg, c.wParam, 0);
        Pump(50);
        EXPECT_EQ(window_->Hwnd() == nullptr, c.programEnds);
        if (!c.programEnds) {
            EXPECT_FALSE(Properties().Visible());
            EXPECT_FALSE(Checked(app::MainAction::Properties));
        }
        const std::string ini = SavedIni();
        EXPECT_NE(ini.find(c.option), std::string::npos) << ini;
        for (const char* key : {"App_TOOL_Properties_Left=", "App_TOOL_Properties_Bottom=",
                                "App_TOOL_Properties_Dpi="})
            EXPECT_NE(ini.find(key), std::string::npos) << key;
        window_.reset();
    }
}

// A read of the properties waits for the other program; a close that comes meanwhile, to the
// main window or to the properties window itself, waits for the end of the read.
TEST_F(PropertiesWindowTest, ACloseDuringARefreshWaitsForItsEnd) {
    Action(app::MainAction::Properties).Execute();
    ASSERT_TRUE(Properties().Visible());

    bool ranInside = false;
    Reentry::Install(tools_, child_.get(), [&] {
        ranInside = true;
        EXPECT_TRUE(window_->Busy());
        EXPECT_TRUE(Properties().Reading());
        SendMessageW(Properties().Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(Properties().Visible()) << "the properties window hid during its read";
    });
    window_->CaptureNow();
    ASSERT_TRUE(ranInside);
    EXPECT_FALSE(Properties().Visible());
    EXPECT_FALSE(Checked(app::MainAction::Properties));
    EXPECT_EQ(Properties().ShownWindow(), child_.get());

    Action(app::MainAction::Properties).Execute();
    ranInside = false;
    Reentry::Install(tools_, child_.get(), [&] {
        ranInside = true;
        SendMessageW(window_->Hwnd(), WM_CLOSE, 0, 0);
        EXPECT_NE(window_->Hwnd(), nullptr) << "the main window went during the read";
    });
    window_->CaptureNow();
    ASSERT_TRUE(ranInside);
    EXPECT_EQ(*capture::FindProperty(Properties().List(), capture::kSectionWindow, L"Text"), L"A");
    Pump(100);
    EXPECT_EQ(window_->Hwnd(), nullptr) << "the deferred close did not run";
    const std::string ini = SavedIni();
    EXPECT_NE(ini.find("PropertiesWindow=1"), std::string::npos) << ini;
}

}  // namespace
