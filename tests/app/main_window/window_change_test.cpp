// The window changes as the windows offer them, over the fixture's windows in another process:
// the submenu "ウィンドウを操作" and the undo in the main menu, and a style line of the
// properties window toggled by Space and undone by Ctrl+Z, each seen through the test's own
// query of the window.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/properties_window/properties_window.h"
#include "app/window_change/change_menu.h"
#include "tests/app/main_window/app_fixture.h"
#include "tests/fixture/fixture_changeable.h"

namespace {

using app_testing::Pump;
using app_testing::SendKeys;

class WindowChangeTest : public app_testing::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        process_ = std::make_unique<testing_support::ChildProcess>(
            L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
            L"\" --changeable");
        top_ = testing_support::WaitForWindow(fixture::kChangeableClass, fixture::kChangeableTitle,
                                              10000);
        ASSERT_NE(top_, nullptr);
        // The children come just after the window.
        for (int i = 0; i < 100 && !GetDlgItem(top_, fixture::kChangeableButtonId); ++i) Sleep(50);
        button_ = GetDlgItem(top_, fixture::kChangeableButtonId);
        ASSERT_NE(button_, nullptr);
        RECT rc{};
        GetWindowRect(button_, &rc);
        ASSERT_TRUE(SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        Open();
        Pump(300);
    }
    // The fixture's windows go with its process, before the next test looks for them.
    void TearDown() override {
        AppFixture::TearDown();
        process_.reset();
        for (int i = 0; i < 100 && top_ && IsWindow(top_); ++i) Sleep(50);
    }
    bool TabStop() const { return (GetWindowLongPtrW(button_, GWL_STYLE) & WS_TABSTOP) != 0; }

    std::unique_ptr<testing_support::ChildProcess> process_;
    HWND top_ = nullptr;
    HWND button_ = nullptr;
};

TEST_F(WindowChangeTest, SubmenuAndUndoInTheMainMenuAfterTheMessagesCommand) {
    const auto& items = window_->MainMenu().Items();
    ASSERT_GT(items.size(), 10u);
    EXPECT_EQ(items[6]->GetAction(), &Action(app::MainAction::Messages));
    // After the window list's command and the selectors' submenu.
    EXPECT_EQ(items[9]->Caption(), app::kChangeMenuCaption);
    EXPECT_EQ(items[9]->Submenu(), &window_->ChangeMenu());
    ui::Action& undo = Action(app::MainAction::UndoChange);
    EXPECT_EQ(items[10]->GetAction(), &undo);
    EXPECT_EQ(undo.Caption(), L"元に戻す(&U)");
    EXPECT_EQ(undo.GetShortCut().ToText(), L"Ctrl+Z");
    std::vector<std::wstring> captions;
    for (const auto& item : window_->ChangeMenu().Items()) {
        if (!item->IsSeparator()) captions.push_back(item->Caption());
    }
    EXPECT_EQ(captions, (std::vector<std::wstring>{
                            L"表示(&S)", L"非表示(&H)", L"有効にする(&E)", L"無効にする(&D)",
                            L"最前面に固定(&T)", L"最前面の固定を解除(&N)", L"前面へ移動(&F)",
                            L"最小化(&I)", L"最大化(&X)", L"元のサイズに戻す(&R)",
                            L"テキストを設定(&W)...", L"位置とサイズ(&B)...", L"閉じる(&C)..."}));

    // Live, the items act on the bold row's window: the fixture's button under the cursor.
    ASSERT_NE(window_->Picture().Frontmost(), nullptr);
    ASSERT_EQ(window_->Picture().Frontmost()->hwnd, button_);
    window_->ChangeMenu().Items()[4]->Click();  // 無効にする(&D)
    EXPECT_FALSE(IsWindowEnabled(button_));
    EXPECT_NE(window_->Caption().find(L"無効 - Button"), std::wstring::npos)
        << window_->Caption().size();
    undo.Execute();
    EXPECT_TRUE(IsWindowEnabled(button_));
    EXPECT_NE(window_->Caption().find(L"元に戻しました: 無効 - Button"), std::wstring::npos);
}

// The properties window of the button: its WS_TABSTOP line, toggled by Space, then Ctrl+Z in
// the same window puts the bit back.
TEST_F(WindowChangeTest, StyleLineToggledBySpaceAndUndoneByCtrlZ) {
    Action(app::MainAction::Properties).Execute();
    app::PropertiesWindow& properties = tools_.Properties();
    ASSERT_EQ(properties.ShownWindow(), button_);
    ui::StringGrid& grid = properties.Grid();
    const auto lineRow = [&grid](const std::wstring& name) {
        for (int row = 1; row < grid.RowCount(); ++row) {
            if (grid.Cell(1, row) == name) return row;
        }
        return -1;
    };
    const int row = lineRow(L"  WS_TABSTOP");
    ASSERT_GT(row, 0);
    ASSERT_TRUE(TabStop());
    EXPECT_EQ(grid.Cell(2, row), L"オン");
    ASSERT_TRUE(properties.StyleLineAt(lineRow(L"GWL_STYLE")).has_value());
    EXPECT_TRUE(properties.StyleLineAt(lineRow(L"GWL_STYLE"))->whole);
    EXPECT_FALSE(properties.StyleLineAt(lineRow(L"Class name")).has_value());
    EXPECT_GT(lineRow(L"  CS_DBLCLKS"), 0) << "the class style's lines";

    grid.SetSelection(1, row);
    SetForegroundWindow(properties.Hwnd());
    Pump(100);
    SendKeys({VK_SPACE});
    EXPECT_FALSE(TabStop()) << "Space did not clear WS_TABSTOP";
    Pump(300);
    EXPECT_EQ(grid.Cell(2, lineRow(L"  WS_TABSTOP")), L"オフ") << "the next read shows it";

    SetForegroundWindow(properties.Hwnd());
    Pump(100);
    SendKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(TabStop()) << "Ctrl+Z did not set WS_TABSTOP again";
    EXPECT_NE(window_->Caption().find(L"元に戻しました: GWL_STYLE"), std::wstring::npos);
}

// "テキストを設定..." asks in a small input box prefilled with the window's text; OK sets the
// text typed there, which the window answers to WM_GETTEXT.
TEST_F(WindowChangeTest, SetTextThroughTheInputBox) {
    ASSERT_EQ(window_->Picture().Frontmost()->hwnd, button_);
    std::wstring prefilled;
    std::thread user([&prefilled] {
        HWND box = nullptr;
        for (int i = 0; i < 200 && !box; ++i) {
            box = FindWindowW(L"#32770", L"テキストを設定");
            if (!box) Sleep(25);
        }
        if (!box) return;
        wchar_t text[64] = {};
        GetDlgItemTextW(box, 100, text, 64);
        prefilled = text;
        SetDlgItemTextW(box, 100, L"押してください");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    const auto& items = window_->ChangeMenu().Items();
    const auto item = std::find_if(items.begin(), items.end(), [](const auto& i) {
        return i->Caption() == L"テキストを設定(&W)...";
    });
    ASSERT_NE(item, items.end());
    (*item)->Click();
    user.join();
    EXPECT_EQ(prefilled, L"OK");
    wchar_t text[64] = {};
    DWORD_PTR copied = 0;
    ASSERT_TRUE(SendMessageTimeoutW(button_, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                                    SMTO_ABORTIFHUNG, 2000, &copied));
    EXPECT_STREQ(text, L"押してください");
    Action(app::MainAction::UndoChange).Execute();
    SendMessageTimeoutW(button_, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, &copied);
    EXPECT_STREQ(text, L"OK");
}

}  // namespace
