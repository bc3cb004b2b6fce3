// One keyboard across the tool's windows, with real windows and real keys: the main window's
// commands that act on "the window" work from a tool window that has no use for their key, on
// that window's target; the tool window's own keys stay its own.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/messages_window/messages_window.h"
#include "app/properties_window/properties_window.h"
#include "tests/app/main_window/app_fixture.h"
#include "ui/clipboard.h"

namespace {

using app_testing::Pump;
using app_testing::SendKeys;
using testing_support::CreateTestWindow;
using testing_support::PumpMessages;

class ToolKeysTest : public app_testing::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        top_ = CreateTestWindow(
            {.rect = {60, 60, 460, 360}, .text = L"Fixture", .exStyle = WS_EX_TOPMOST});
        child_ = CreateTestWindow({.parent = top_.get(), .rect = {10, 10, 210, 160}, .text = L"A"});
        PumpMessages();
        ASSERT_TRUE(SetCursorPos(100, 100));  // inside the child
        Open();
        window_->CaptureNow();
    }
    void TearDown() override {
        tools_.FreeMessages();
        AppFixture::TearDown();
    }

    // The properties window open and focused on `shown`, while the main window, paused, has
    // another row selected: its own target is not the properties window's.
    app::PropertiesWindow& FocusedProperties(HWND shown, HWND mainTarget) {
        Action(app::MainAction::Pause).Execute();
        for (int row = 1; row < grid().RowCount(); ++row) {
            if (RowWindow(row) == mainTarget) grid().SetSelection(1, row);
        }
        Action(app::MainAction::Properties).Execute();
        app::PropertiesWindow& properties = tools_.Properties();
        properties.ShowProperties(shown);
        SetForegroundWindow(properties.Hwnd());
        Pump(100);
        return properties;
    }
    HWND RowWindow(int row) {
        const app::ViewRow view = window_->Changes().RowAt(row);
        return view.record ? view.record->hwnd : nullptr;
    }

    common::UniqueWindow top_;
    common::UniqueWindow child_;
};

TEST_F(ToolKeysTest, CtrlMInThePropertiesWindowLogsItsWindow) {
    app::PropertiesWindow& properties = FocusedProperties(top_.get(), child_.get());
    ASSERT_EQ(RowWindow(grid().Row()), child_.get());
    ASSERT_EQ(properties.ShownWindow(), top_.get());
    ASSERT_EQ(GetForegroundWindow(), properties.Hwnd());
    ASSERT_EQ(tools_.MessagesIfOpen(), nullptr);
    SendKeys({VK_CONTROL, 'M'});
    Pump(300);
    ASSERT_NE(tools_.MessagesIfOpen(), nullptr) << "Ctrl+M in the properties window did nothing";
    EXPECT_TRUE(tools_.Messages().Visible());
    EXPECT_EQ(tools_.Messages().Target(), top_.get());
}

// The other keys of the table that act on the window, from the properties window: Esc pauses
// and resumes, Alt+Enter hides it again; its own Ctrl+C still copies its line, not the main
// window's cell.
TEST_F(ToolKeysTest, OtherKeysPassAndOwnKeysStay) {
    app::PropertiesWindow& properties = FocusedProperties(top_.get(), child_.get());
    ASSERT_TRUE(Checked(app::MainAction::Pause));
    SendKeys({VK_ESCAPE});
    Pump(100);
    EXPECT_FALSE(Checked(app::MainAction::Pause));
    SendKeys({VK_ESCAPE});
    Pump(100);
    EXPECT_TRUE(Checked(app::MainAction::Pause));

    properties.Grid().SetSelection(1, 1);
    ui::SetClipboardText(L"-");
    SendKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(ui::GetClipboardText(), L"[Window]");

    SendKeys({VK_MENU, VK_RETURN});
    Pump(100);
    EXPECT_FALSE(Checked(app::MainAction::Properties));
    EXPECT_FALSE(properties.Visible());
}

// The menu key (Shift+F10) opens the main menu, with Ctrl the column menu, and in the messages
// window its menu: every command that has no key of its own is reached without the mouse.
TEST_F(ToolKeysTest, TheMenuKeyOpensEachWindowsMenu) {
    static std::wstring opened;
    auto watch = [](const wchar_t* name) {
        return [name](ui::PopupMenu&) {
            opened = name;
            SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
                KillTimer(nullptr, id);
                EndMenu();
            });
        };
    };
    window_->MainMenu().OnPopup = watch(L"main");
    window_->ColumnMenu().OnPopup = watch(L"column");
    app::MessagesWindow& messages = tools_.Messages();
    messages.Menu().OnPopup = watch(L"messages");
    struct Case {
        HWND window;
        std::initializer_list<WORD> keys;
        const wchar_t* menu;
    };
    for (const Case& c : {Case{window_->Hwnd(), {VK_SHIFT, VK_F10}, L"main"},
                          Case{window_->Hwnd(), {VK_CONTROL, VK_SHIFT, VK_F10}, L"column"},
                          Case{messages.Hwnd(), {VK_SHIFT, VK_F10}, L"messages"}}) {
        opened.clear();
        SetForegroundWindow(c.window);
        Pump(100);
        SendKeys(c.keys);
        Pump(300);
        EXPECT_EQ(opened, c.menu);
    }
}

}  // namespace
