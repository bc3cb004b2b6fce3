#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ui/action.h"
#include "ui/menu.h"

namespace {

using ui::Action;
using ui::ActionList;
using ui::ShortCut;

TEST(ShortCutText, AsMenusShowIt) {
    struct Case {
        ShortCut sc;
        const wchar_t* text;
    } cases[] = {
        {{'C', ShortCut::kCtrl}, L"Ctrl+C"},
        {{VK_F2, 0}, L"F2"},
        {{VK_F1, 0}, L"F1"},
        {{VK_ESCAPE, 0}, L"Esc"},
        {{VK_SPACE, 0}, L"Space"},
        {{VK_F4, ShortCut::kAlt}, L"Alt+F4"},
        {{'A', ShortCut::kShift | ShortCut::kCtrl | ShortCut::kAlt}, L"Shift+Ctrl+Alt+A"},
        {{VK_DELETE, ShortCut::kShift}, L"Shift+Del"},
        {{'7', 0}, L"7"},
        {{0, ShortCut::kCtrl}, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sc.ToText(), c.text);
}

class ActionTest : public ::testing::Test {
  protected:
    // The three window filters of the main window: one radio group that checks itself.
    void SetUp() override {
        for (Action* a : {&all, &inRect, &visible}) {
            a->SetAutoCheck(true).SetGroupIndex(1).OnExecute = [this](Action& sender) {
                ran.push_back(&sender);
                checkedWhenRun.push_back(sender.Checked());
            };
        }
        all.SetChecked(true);
    }

    ActionList list;
    Action& all = list.Add().SetCaption(L"すべて(&A)");
    Action& inRect = list.Add().SetCaption(L"マウス下にあるウィンドウのみ(&I)");
    Action& visible = list.Add().SetCaption(L"可視ウィンドウのみ(&V)");
    std::vector<Action*> ran;
    std::vector<bool> checkedWhenRun;
};

TEST_F(ActionTest, RadioGroupKeepsOneChecked) {
    EXPECT_TRUE(inRect.Execute());
    EXPECT_TRUE(inRect.Checked());
    EXPECT_FALSE(all.Checked());
    EXPECT_FALSE(visible.Checked());
    EXPECT_TRUE(checkedWhenRun.back());  // checked before the handler runs
    // A checked radio action stays checked when run again.
    inRect.Execute();
    EXPECT_TRUE(inRect.Checked());
    // Unchecking changes no other action: the group may end with none checked.
    inRect.SetChecked(false);
    EXPECT_FALSE(all.Checked() || inRect.Checked() || visible.Checked());
    // Setting one checked the way settings are loaded unchecks the rest.
    inRect.SetChecked(true);
    all.SetChecked(true);
    EXPECT_TRUE(all.Checked());
    EXPECT_FALSE(inRect.Checked());
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(ActionTest, GroupsAreSeparateAndGroupZeroIsNoGroup) {
    Action& other = list.Add().SetGroupIndex(2).SetChecked(true);
    Action& toggle = list.Add().SetAutoCheck(true);
    toggle.OnExecute = [](Action&) {};
    Action& manual = list.Add();
    manual.OnExecute = [](Action& a) { a.SetChecked(!a.Checked()); };
    visible.SetChecked(true);
    EXPECT_TRUE(other.Checked());
    toggle.Execute();
    EXPECT_TRUE(toggle.Checked());
    toggle.Execute();
    EXPECT_FALSE(toggle.Checked());
    // An action that does not check itself changes its state in its handler only.
    manual.Execute();
    EXPECT_TRUE(manual.Checked());
    EXPECT_TRUE(visible.Checked());
}

TEST_F(ActionTest, DisabledActionsDoNothing) {
    inRect.SetEnabled(false);
    EXPECT_FALSE(inRect.Execute());
    EXPECT_FALSE(inRect.Checked());
    EXPECT_TRUE(ran.empty());
    // An action without a handler reports that nothing ran.
    Action& bare = list.Add();
    EXPECT_FALSE(bare.Execute());
}

TEST_F(ActionTest, ShortcutsRunTheirAction) {
    int copies = 0, pauses = 0;
    list.Add().SetShortCut({'C', ShortCut::kCtrl}).OnExecute = [&](Action&) { ++copies; };
    Action& pause = list.Add().SetShortCut({VK_ESCAPE, 0});
    pause.OnExecute = [&](Action&) { ++pauses; };
    EXPECT_TRUE(list.HandleShortCut({'C', ShortCut::kCtrl}));
    EXPECT_FALSE(list.HandleShortCut({'C', 0}));
    EXPECT_FALSE(list.HandleShortCut({'C', ShortCut::kCtrl | ShortCut::kShift}));
    EXPECT_TRUE(list.HandleShortCut({VK_ESCAPE, 0}));
    pause.SetEnabled(false);
    EXPECT_FALSE(list.HandleShortCut({VK_ESCAPE, 0}));  // the key goes on to the control
    // Hidden actions keep their shortcut.
    pause.SetEnabled(true).SetVisible(false);
    EXPECT_TRUE(list.HandleShortCut({VK_ESCAPE, 0}));
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(pauses, 2);
    EXPECT_FALSE(list.HandleShortCut({}));
}

struct ItemInfo {
    std::wstring text;
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
};

std::vector<ItemInfo> ReadMenu(HMENU menu) {
    std::vector<ItemInfo> items;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[256] = {};
        MENUITEMINFOW mii{sizeof mii};
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        mii.dwTypeData = buffer;
        mii.cch = 256;
        EXPECT_TRUE(::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii));
        items.push_back({buffer, mii.fType, mii.fState, mii.wID});
    }
    return items;
}

TEST(PopupMenuTest, ItemsShowTheirActionsState) {
    ActionList list;
    Action& copy =
        list.Add().SetCaption(L"コピー(&C)").SetHint(L"コピー").SetShortCut({'C', ShortCut::kCtrl});
    Action& all = list.Add().SetCaption(L"すべて(&A)").SetAutoCheck(true).SetGroupIndex(1);
    Action& visible =
        list.Add().SetCaption(L"可視ウィンドウのみ(&V)").SetAutoCheck(true).SetGroupIndex(1);
    Action& hidden = list.Add().SetCaption(L"シンプル(&S)").SetVisible(false);
    Action& exit = list.Add().SetCaption(L"終了(&X)").SetShortCut({VK_F4, ShortCut::kAlt});
    all.SetChecked(true);
    ui::PopupMenu menu;
    menu.Add(copy);
    menu.AddSeparator();
    menu.Add(all);
    menu.Add(visible);
    menu.Add(hidden);
    menu.AddSeparator();
    menu.Add(exit);

    std::vector<ItemInfo> items = ReadMenu(menu.Refresh());
    ASSERT_EQ(items.size(), 6u);  // the hidden action's item is left out
    EXPECT_EQ(items[0].text, L"コピー(&C)\tCtrl+C");
    EXPECT_FALSE(items[0].state & MFS_CHECKED);
    EXPECT_TRUE(items[1].type & MFT_SEPARATOR);
    EXPECT_EQ(items[2].text, L"すべて(&A)");
    EXPECT_TRUE(items[2].type & MFT_RADIOCHECK);
    EXPECT_TRUE(items[2].state & MFS_CHECKED);
    EXPECT_TRUE(items[3].type & MFT_RADIOCHECK);
    EXPECT_FALSE(items[3].state & MFS_CHECKED);
    EXPECT_EQ(items[5].text, L"終了(&X)\tAlt+F4");
    EXPECT_FALSE(items[5].type & MFT_RADIOCHECK);
    EXPECT_EQ(menu.ItemFromCommand(items[5].id)->GetAction(), &exit);

    // Changes of the actions show in the menu's next build.
    visible.Execute();
    copy.SetEnabled(false).SetCaption(L"コピー!");
    hidden.SetVisible(true);
    items = ReadMenu(menu.Refresh());
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].text, L"コピー!\tCtrl+C");
    EXPECT_TRUE(items[0].state & MFS_DISABLED);
    EXPECT_FALSE(items[2].state & MFS_CHECKED);
    EXPECT_TRUE(items[3].state & MFS_CHECKED);
    EXPECT_EQ(items[4].text, L"シンプル(&S)");

    // Choosing an item runs its action.
    int exits = 0;
    exit.OnExecute = [&](Action&) { ++exits; };
    menu.ItemFromCommand(items[6].id)->Click();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(menu.ItemFromCommand(0), nullptr);
    EXPECT_EQ(menu.ItemFromCommand(99), nullptr);
}

TEST(PopupMenuTest, PlainItemsForTheColumnMenu) {
    ui::PopupMenu menu;
    std::vector<ui::MenuItem*> clicked;
    ui::MenuItem& name = menu.Add(L"クラス名(&N)").SetChecked(true).SetEnabled(false);
    ui::MenuItem& handle = menu.Add(L"ハンドル(&H)").SetChecked(true).SetAutoCheck(true);
    handle.SetHint(L"ウィンドウハンドル (16進 10進)").OnClick = [&](ui::MenuItem& sender) {
        clicked.push_back(&sender);
        EXPECT_FALSE(sender.Checked());  // already unchecked when the event runs
    };
    const std::vector<ItemInfo> items = ReadMenu(menu.Refresh());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].state & MFS_CHECKED);
    EXPECT_TRUE(items[0].state & MFS_DISABLED);
    EXPECT_FALSE(items[1].type & MFT_RADIOCHECK);
    name.Click();  // disabled: nothing
    EXPECT_TRUE(name.Checked());
    handle.Click();
    EXPECT_FALSE(handle.Checked());
    EXPECT_EQ(clicked, std::vector<ui::MenuItem*>{&handle});
    EXPECT_EQ(handle.Hint(), L"ウィンドウハンドル (16進 10進)");
}

// A submenu: its items sit in the parent's menu under one item, take command IDs after the
// parent's own, and run when chosen; the submenu's OnPopup runs with the parent's.
TEST(PopupMenuTest, SubmenuItemsAreChosenThroughTheParent) {
    ui::PopupMenu menu, sub;
    std::vector<std::wstring> clicked;
    menu.Add(L"上(&U)").OnClick = [&](ui::MenuItem&) { clicked.push_back(L"上"); };
    ui::MenuItem& opener = menu.AddSubmenu(L"ウィンドウを操作(&O)", sub);
    for (const wchar_t* caption : {L"表示", L"非表示"}) {
        sub.Add(caption).OnClick = [&clicked, caption](ui::MenuItem&) {
            clicked.push_back(caption);
        };
    }
    int prepared = 0;
    sub.OnPopup = [&](ui::PopupMenu&) { ++prepared; };
    const HMENU handle = menu.Refresh();
    const std::vector<ItemInfo> items = ReadMenu(handle);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, L"ウィンドウを操作(&O)");
    const HMENU subHandle = ::GetSubMenu(handle, 1);
    ASSERT_NE(subHandle, nullptr);
    const std::vector<ItemInfo> subItems = ReadMenu(subHandle);
    ASSERT_EQ(subItems.size(), 2u);
    EXPECT_EQ(subItems[1].text, L"非表示");
    EXPECT_NE(subItems[0].id, items[0].id);
    EXPECT_NE(subItems[0].id, subItems[1].id);
    EXPECT_EQ(menu.ItemFromCommand(items[1].id), nullptr) << "the opener is not chosen";
    ASSERT_NE(menu.ItemFromCommand(subItems[1].id), nullptr);
    menu.ItemFromCommand(subItems[1].id)->Click();
    menu.ItemFromCommand(items[0].id)->Click();
    EXPECT_EQ(clicked, (std::vector<std::wstring>{L"非表示", L"上"}));
    EXPECT_EQ(opener.Submenu(), &sub);
    EXPECT_EQ(prepared, 0);  // only Popup runs the events
    // Built again, the old menu and its submenu go together; the new one works alike.
    const std::vector<ItemInfo> again = ReadMenu(::GetSubMenu(menu.Refresh(), 1));
    ASSERT_EQ(again.size(), 2u);
    ASSERT_NE(menu.ItemFromCommand(again[0].id), nullptr);
    EXPECT_EQ(menu.ItemFromCommand(again[0].id)->Caption(), L"表示");
}

}  // namespace
