// The window list over real windows of the test: Ctrl+F and its place in the main menu, a search
// that finds a window deep inside another tree, Enter that shows it in the main window paused and
// selected, a bad query that keeps the last result, the change marks of a refresh, the settings,
// and the sizes at 192 DPI beside the main window's.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/rules/grid_columns.h"
#include "app/properties_window/properties_window.h"
#include "app/window_list/window_list_window.h"
#include "common/window_classes.h"
#include "tests/app/main_window/app_fixture.h"
#include "ui/clipboard.h"
#include "ui/dpi.h"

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

class WindowListTest : public app_testing::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        top_ = CreateTestWindow(
            {.rect = {80, 80, 480, 380}, .text = L"ListFixture", .exStyle = WS_EX_TOPMOST});
        child_ = CreateTestWindow(
            {.parent = top_.get(), .rect = {10, 10, 210, 160}, .text = L"A", .id = 7});
        deep_ = CreateTestWindow(
            {.parent = child_.get(), .rect = {5, 5, 50, 50}, .text = L"Deep", .id = 4242});
        PumpMessages();
        Open();
    }
    // The list, open, once it shows the result of its newest request.
    app::WindowListWindow& OpenList() {
        Action(app::MainAction::WindowList).Execute();
        app::WindowListWindow* list = tools_.WindowListIfOpen();
        EXPECT_NE(list, nullptr);
        Settle(*list);
        return *list;
    }
    static void Settle(app::WindowListWindow& list) {
        const DWORD start = GetTickCount();
        do {
            Pump(20);
        } while (!list.Settled() && GetTickCount() - start < 15000);
        Pump(20);
        ASSERT_TRUE(list.Settled());
    }
    static int RowOf(app::WindowListWindow& list, HWND hwnd, bool vanished = false) {
        for (int row = 1; row < list.Grid().RowCount(); ++row) {
            const app::ViewRow view = list.Changes().RowAt(row);
            if (view.record && view.record->hwnd == hwnd && view.vanished == vanished) return row;
        }
        return -1;
    }

    common::UniqueWindow top_;
    common::UniqueWindow child_;
    common::UniqueWindow deep_;
};

TEST_F(WindowListTest, CtrlFOpensTheListAfterTheMessagesCommand) {
    ui::Action& action = Action(app::MainAction::WindowList);
    EXPECT_EQ(action.Caption(), L"ウィンドウを検索(&F)");
    EXPECT_EQ(action.GetShortCut().ToText(), L"Ctrl+F");
    const auto& items = window_->MainMenu().Items();
    ASSERT_GT(items.size(), 7u);
    EXPECT_EQ(items[6]->GetAction(), &Action(app::MainAction::Messages));
    EXPECT_EQ(items[7]->GetAction(), &action);

    SetForegroundWindow(window_->Hwnd());
    Pump(50);
    SendKeys({VK_CONTROL, 'F'});
    app::WindowListWindow* list = tools_.WindowListIfOpen();
    ASSERT_NE(list, nullptr);
    Settle(*list);
    EXPECT_TRUE(Checked(app::MainAction::WindowList));
    EXPECT_TRUE(list->Visible());
    wchar_t cls[64] = {};
    GetClassNameW(list->Hwnd(), cls, 64);
    EXPECT_STREQ(cls, common::kWindowListWindowClass);
    EXPECT_EQ(GetWindow(list->Hwnd(), GW_OWNER), ui::Application::Instance().OwnerWindow());
    EXPECT_NE(GetWindowLongW(list->Hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(GetWindowLongW(list->Hwnd(), GWL_STYLE) & WS_THICKFRAME, 0);
    // Every top-level window: the test's, under the test's own process, marked as the tool's.
    const std::wstring caption = CaptionOf(list->Hwnd());
    EXPECT_EQ(caption, app::ListCaption(list->View()));
    EXPECT_EQ(caption.rfind(L"ウィンドウ一覧 - ", 0), 0u) << caption;
    const int topRow = RowOf(*list, top_.get());
    ASSERT_GT(topRow, 0);
    const int processRow = RowOf(*list, app::ProcessRowHandle(GetCurrentProcessId()));
    ASSERT_GT(processRow, 0);
    EXPECT_LT(processRow, topRow);
    EXPECT_NE(list->CellText(3, processRow).find(L"このツール"), std::wstring::npos);
    EXPECT_EQ(RowOf(*list, deep_.get()), -1) << "a closed tree";

    // Closing it clears the command's check.
    list->Close();
    Pump(50);
    EXPECT_FALSE(list->Visible());
    EXPECT_FALSE(Checked(app::MainAction::WindowList));
}

// A window three levels down found by its ID, with its ancestors; Enter in the list shows it in
// the main window, paused, on its row.
TEST_F(WindowListTest, SearchFindsADeepWindowAndEnterShowsItPausedAndSelected) {
    app::WindowListWindow& list = OpenList();
    const size_t windows = list.View().windows;
    list.SetQuery(L"id:4242 class:KelvoTestPlain");
    Settle(list);
    ASSERT_TRUE(list.View().searching);
    EXPECT_EQ(list.View().matches, 1u);
    EXPECT_GE(list.View().windows, windows + 2) << "every child tree is searched";
    EXPECT_EQ(CaptionOf(list.Hwnd()),
              L"ウィンドウ一覧 - 1 / " + app::GroupedCount(list.View().windows) + L" 件");
    const int deepRow = RowOf(list, deep_.get());
    ASSERT_GT(deepRow, 0);
    EXPECT_TRUE(list.Changes().RowAt(deepRow).marks.frontmost) << "the match is bold";
    EXPECT_GT(RowOf(list, child_.get()), 0);
    EXPECT_GT(RowOf(list, top_.get()), 0);
    EXPECT_EQ(list.Grid().RowCount(), 6) << "header, desktop, process, top, child, deep";

    ASSERT_TRUE(list.SelectWindow(deep_.get()));
    EXPECT_EQ(list.SelectedWindow(), deep_.get());
    ASSERT_FALSE(Checked(app::MainAction::Pause));
    SetForegroundWindow(list.Hwnd());
    Pump(50);
    SendKeys({VK_RETURN});
    Pump(100);
    EXPECT_TRUE(Checked(app::MainAction::Pause));
    EXPECT_EQ(window_->Picture().top, top_.get());
    const int row = grid().Row();
    const app::ViewRow shown = window_->Changes().RowAt(row);
    ASSERT_NE(shown.record, nullptr);
    EXPECT_EQ(shown.record->hwnd, deep_.get());
    EXPECT_EQ(ShownCell(2, row), app::HandleCellText(deep_.get()));
    EXPECT_EQ(GetForegroundWindow(), window_->Hwnd());
}

TEST_F(WindowListTest, ABadQuerySaysWhyAndKeepsTheLastResult) {
    app::WindowListWindow& list = OpenList();
    list.SetQuery(L"text:ListFixture");
    Settle(list);
    const auto picture = list.View().picture;
    ASSERT_EQ(list.View().matches, 1u);
    list.SetQuery(L"class:");
    Pump(300);
    EXPECT_FALSE(list.QueryError().empty());
    EXPECT_EQ(list.View().picture, picture);
    EXPECT_GT(RowOf(list, top_.get()), 0);
    list.SetQuery(L"text:ListFixture -id:1");
    Settle(list);
    EXPECT_TRUE(list.QueryError().empty());
    EXPECT_NE(list.View().picture, picture);
}

// F5 reads again: a new window is green, a vanished one red and struck out, and the selection
// stays on its window though rows come before it.
TEST_F(WindowListTest, RefreshMarksNewAndVanishedWindowsAndKeepsTheSelection) {
    app::WindowListWindow& list = OpenList();
    ASSERT_TRUE(list.SelectWindow(top_.get()));
    common::UniqueWindow fresh =
        CreateTestWindow({.rect = {500, 80, 600, 180}, .text = L"Fresh", .exStyle = WS_EX_TOPMOST});
    PumpMessages();
    SetForegroundWindow(list.Hwnd());
    Pump(50);
    SendKeys({VK_F5});
    Settle(list);
    const int freshRow = RowOf(list, fresh.get());
    ASSERT_GT(freshRow, 0);
    EXPECT_EQ(list.Changes().MarkAt(freshRow, app::Kind::ClassName, GetTickCount()),
              app::CellMark::Added);
    EXPECT_EQ(list.SelectedWindow(), top_.get());
    EXPECT_EQ(list.Changes().MarkAt(RowOf(list, top_.get()), app::Kind::ClassName, GetTickCount()),
              app::CellMark::None);

    const HWND gone = fresh.get();
    fresh.reset();
    list.Refresh();
    Settle(list);
    const int goneRow = RowOf(list, gone, true);
    ASSERT_GT(goneRow, 0);
    EXPECT_EQ(list.Changes().MarkAt(goneRow, app::Kind::ClassName, GetTickCount()),
              app::CellMark::Removed);
    EXPECT_EQ(list.SelectedWindow(), top_.get());
}

// F4, Ctrl+C, F2 and Alt+Enter act on the selected row's window; a process row has none.
TEST_F(WindowListTest, CommandsActOnTheSelectedRowsWindow) {
    app::WindowListWindow& list = OpenList();
    ASSERT_TRUE(list.SelectWindow(app::ProcessRowHandle(GetCurrentProcessId())));
    EXPECT_EQ(list.SelectedWindow(), nullptr);
    ASSERT_TRUE(list.SelectWindow(top_.get()));
    SetForegroundWindow(list.Hwnd());
    Pump(50);
    SendKeys({VK_F4});
    EXPECT_TRUE(list.Highlight().FrameShowing());

    list.Grid().SetSelection(2, list.Grid().Row());  // the handle column
    SendKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(ui::GetClipboardText(), std::to_wstring(app::HandleValue(top_.get())));

    SendKeys({VK_F2});
    const std::wstring copied = ui::GetClipboardText();
    EXPECT_EQ(copied.rfind(L"クラス名\tハンドル\tテキスト", 0), 0u) << copied.substr(0, 80);
    EXPECT_NE(
        copied.find(L"  KelvoTestPlain\t" + app::HandleCellText(top_.get()) + L"\tListFixture\t"),
        std::wstring::npos);

    SetForegroundWindow(list.Hwnd());
    Pump(50);
    SendKeys({VK_MENU, VK_RETURN});
    Pump(300);
    EXPECT_TRUE(Checked(app::MainAction::Pause));
    EXPECT_TRUE(Checked(app::MainAction::Properties));
    ASSERT_NE(tools_.PropertiesIfOpen(), nullptr);
    EXPECT_TRUE(tools_.Properties().Visible());
    EXPECT_EQ(tools_.Properties().ShownWindow(), top_.get());
}

// The list's menu offers the selectors' and the changes' submenus for its selected row's window,
// and Ctrl+K there copies that window's selector in the syntax chosen last, shared with the main
// window.
TEST_F(WindowListTest, SelectorAndChangeSubmenusActOnTheSelectedRow) {
    app::WindowListWindow& list = OpenList();
    std::vector<ui::PopupMenu*> submenus;
    for (const auto& item : list.Menu().Items()) {
        if (item->Submenu()) submenus.push_back(item->Submenu());
    }
    EXPECT_EQ(submenus, (std::vector<ui::PopupMenu*>{&list.SelectorMenu(), &list.ChangeMenu()}));
    ASSERT_FALSE(list.ChangeMenu().Items().empty());

    list.SetQuery(L"id:4242 class:KelvoTestPlain");  // shows the deep window with its ancestors
    Settle(list);
    ASSERT_TRUE(list.SelectWindow(child_.get()));
    ui::MenuItem* path = nullptr;
    for (const auto& item : list.SelectorMenu().Items()) {
        if (item->Caption() == L"パス(&T)") path = item.get();
    }
    ASSERT_NE(path, nullptr);
    path->Click();
    const std::wstring copied = ui::GetClipboardText();
    EXPECT_NE(copied.find(L"/KelvoTestPlain[7]"), std::wstring::npos) << copied;
    EXPECT_EQ(tools_.Selectors().last, capture::SelectorSyntax::Path);

    ASSERT_TRUE(list.SelectWindow(deep_.get()));
    SetForegroundWindow(list.Hwnd());
    ::SetFocus(list.Grid().Hwnd());
    Pump(50);
    SendKeys({VK_CONTROL, 'K'});
    const std::wstring again = ui::GetClipboardText();
    EXPECT_NE(again.find(L"KelvoTestPlain[7]/KelvoTestPlain[4242]"), std::wstring::npos) << again;
}

TEST_F(WindowListTest, OpenStateBoundsAndWidthsAreKept) {
    app::WindowListWindow& list = OpenList();
    Close();
    const std::string ini = ReadBytes(IniPath());
    EXPECT_NE(ini.find("WindowList=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("App_TOOL_WindowList_Dpi"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[WindowListWidth]"), std::string::npos) << ini;
    app_testing::WriteIni("[Option]\r\nWindowList=1\r\n[WindowListWidth]\r\nClass=300\r\n");
    (void)list;
    Open();
    app::WindowListWindow* reopened = tools_.WindowListIfOpen();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->Visible());
    EXPECT_EQ(reopened->ColumnWidth(0), 300);
    EXPECT_EQ(reopened->Grid().ColWidth(1), 300);
}

// At 192 DPI the list's rows and default columns are the main window's, twice their 96 DPI size.
TEST_F(WindowListTest, RowsAndColumnsScaleAsTheMainWindows) {
    app::WindowListWindow& list = OpenList();
    ASSERT_EQ(list.Dpi(), 96);
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(list.Grid().DefaultRowHeight(), window_->Grid().DefaultRowHeight());
        EXPECT_EQ(list.Grid().GetFont().Height(), window_->Grid().GetFont().Height());
        for (size_t i = 0; i < app::WindowListWindow::kColumnCount; ++i)
            EXPECT_EQ(list.ColumnWidth(i), window_->ColumnWidth(i)) << i;
    };
    same("96 DPI");
    const int row96 = list.Grid().DefaultRowHeight();
    const int class96 = list.Grid().ColWidth(1);
    RECT box{};
    GetWindowRect(list.SearchBox().Hwnd(), &box);
    const int box96 = box.bottom - box.top;
    for (ui::Form* form : {static_cast<ui::Form*>(window_.get()), static_cast<ui::Form*>(&list)}) {
        const RECT suggested{40, 50, 40 + 1200, 50 + 900};
        SendMessageW(form->Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(192, 192),
                     reinterpret_cast<LPARAM>(&suggested));
        Pump();
    }
    ASSERT_EQ(list.Dpi(), 192);
    same("192 DPI");
    EXPECT_EQ(list.Grid().ColWidth(1), 2 * class96);
    EXPECT_GE(list.Grid().DefaultRowHeight() * 10, row96 * 17);
    EXPECT_EQ(list.Grid().Dpi(), 192);
    GetWindowRect(list.SearchBox().Hwnd(), &box);
    EXPECT_EQ(box.bottom - box.top, 2 * box96);
}

}  // namespace
